#pragma once
// Forms, the application object with its message loop, and the screen.

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "ui/controls.h"
#include "ui/interaction.h"

namespace ui {

class TMainMenu;
class TButton;
class TTimer;

// Told by the application when a run of handlers begins and when it has
// ended; see TApplication::SetHandlerWatch.
class THandlerWatch {
public:
    virtual ~THandlerWatch() = default;
    virtual void HandlerBegins() = 0;
    virtual void HandlerEnds() = 0;
};

// Height of a form's menu bar. A form's Width and Height are those of its
// window with the menu bar; ClientHeight is the area below the menu bar.
constexpr int32_t kMenuBarHeight = 23;

class TForm : public TWinControl {
public:
    // Forms start hidden. The owner is usually &Application, which frees
    // its forms when the program ends.
    explicit TForm(TComponent* owner);
    ~TForm() override;

    int32_t ClientHeight() const override;
    void SetClientWidth(int32_t v) override { SetWidth(v); }
    void SetClientHeight(int32_t v) override;
    int32_t MenuBarHeight() const;

    TFormBorderStyle BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(TFormBorderStyle s);
    TBorderIcons BorderIcons() const { return borderIcons_; }
    void SetBorderIcons(TBorderIcons icons);
    TFormStyle FormStyle() const { return formStyle_; }
    void SetFormStyle(TFormStyle s);
    // poScreenCenter centres the form on the screen whenever it is shown
    // (so do the other centring positions: this library has one screen and
    // places no form over another).
    TPosition Position() const { return position_; }
    void SetPosition(TPosition p) { position_ = p; }
    bool CentredOnShow() const;

    TMainMenu* Menu() const { return menu_; }
    void SetMenu(TMainMenu* menu);

    // Showing and hiding run OnShow and OnHide. Showing a form that is
    // shown already runs nothing; its window comes back if it was
    // minimised.
    void SetVisible(bool v) override;
    // Closing: a modal form gets the result mrCancel and its modal loop
    // ends (OnClose then runs there); any other form runs OnClose with the
    // action caHide and then does what the action says: caNone nothing,
    // caHide hide, caFree release. Closing the main form ends the program
    // (Application.Terminate) unless OnClose answers caNone.
    void Close();
    // Frees the form once the handler that asked has returned (the next
    // time messages are handled).
    void Release();

    // Shows the form modally until its ModalResult is not mrNone: a button
    // whose ModalResult is set, Close, the close box or Escape end it.
    // OnClose runs then (caNone keeps the form open); the form is hidden
    // and the result returned. Without a display or a script this throws
    // ENoDisplay. A visible form cannot be shown modally.
    TModalResult ShowModal();
    bool Modal() const { return modal_; }
    TModalResult ModalResult() const { return modalResult_; }
    void SetModalResult(TModalResult r) { modalResult_ = r; }

    // Keyboard input, as the peer or a test delivers it: OnKeyPress first
    // (setting the key to 0 consumes it); then Enter clicks the default
    // button and Escape clicks the cancel button, or cancels a modal form
    // that has none.
    void KeyPress(char& key);
    TButton* DefaultButton() const;
    TButton* CancelButton() const;

    // Runs OnCreate as the form's creation handler: an escaping error is
    // shown in the error box and creation goes on. Application.CreateForm
    // calls it once the form's components exist.
    void DoCreate();

    TNotifyEvent OnCreate;
    TNotifyEvent OnShow;
    TNotifyEvent OnHide;
    TNotifyEvent OnDestroy;
    TCloseEvent OnClose;
    TKeyPressEvent OnKeyPress;

    void CreateHandle() override;
    // Library side: the main menu's items were added, removed or moved.
    void MenuChanged();

private:
    TFormBorderStyle borderStyle_ = bsSizeable;
    TBorderIcons borderIcons_{biSystemMenu, biMinimize, biMaximize};
    TFormStyle formStyle_ = fsNormal;
    TPosition position_ = poDesigned;
    TMainMenu* menu_ = nullptr;
    int menuNote_ = 0;
    bool modal_ = false;
    TModalResult modalResult_ = mrNone;
};

class TApplication : public TComponent {
public:
    TApplication();
    ~TApplication() override;

    const std::string& Title() const { return title_; }
    void SetTitle(const std::string& t) { title_ = t; }

    TForm* MainForm() const { return mainForm_; }
    void SetMainForm(TForm* f);

    // Creates a form owned by the application, stores it in `ref` and then
    // runs its creation handler, so the handler can already reach the
    // form's global. The first form created becomes the main form.
    template <class T, class... Args>
    T* CreateForm(T*& ref, Args&&... args) {
        T* f = new T(this, std::forward<Args>(args)...);
        ref = f;
        if (!mainForm_) SetMainForm(f);
        f->DoCreate();
        return f;
    }

    // Shows the main form and handles messages until Terminate. Without a
    // display it returns as soon as nothing is left to wait for (no queued
    // call, no enabled timer).
    void Run();
    // Handles everything pending without waiting: the display's events,
    // queued calls, due timers, forms released. Handlers may call it again
    // from inside (the program's own loops do).
    void ProcessMessages();
    // Waits for the next event or timer (without a display: sleeps until
    // the next timer is due) and handles it.
    void HandleMessage() { HandleMessageUntil(-1); }
    // The same, waiting at most until the monotonic clock (rt::MonotonicUs)
    // reaches `deadlineUs`, to the microsecond; a negative deadline sets no
    // limit. Without a display it sleeps until the deadline or the next
    // timer, whichever comes first, or returns at once when there is
    // neither. While nothing arrives the display is not asked again.
    void HandleMessageUntil(int64_t deadlineUs);
    // Ends the wait of HandleMessageUntil under way, or else the next one, at
    // once. Another thread may call it (and nothing else of the class
    // library).
    void Wake();
    // See TWidgetSet::KeepRefreshBeat; nothing without a display.
    void KeepRefreshBeat(bool keep);
    void Terminate() { terminated_ = true; }
    bool Terminated() const { return terminated_; }

    // The program is asked from outside to end (SIGINT, SIGTERM, SIGHUP).
    // The widget set calls this from its message loop, never inside the
    // signal handler. Runs OnTerminationRequest guarded, as a handler is run
    // (without one: Terminate); a request that arrives while one is being
    // handled is dropped.
    void TerminationRequested(int signal);
    std::function<void(int signal)> OnTerminationRequest;

    // The display is gone (its server ended, the connection broke). The
    // widget set calls this from wherever it noticed, which may be deep in
    // a modal loop or a handler, and then ends the process with the status
    // returned, running nothing else. First every control is cut off from
    // its peer and the widget set and its dialogs are removed, so that
    // nothing touches a window again (a box asked for meanwhile throws
    // ENoDisplay); then OnDisplayLost runs, told the display's name. Without
    // it, or when it throws, the status is 1.
    int DisplayLost(const std::string& display);
    std::function<int(const std::string& display)> OnDisplayLost;

    // Runs `fn` as an event handler is run: an error that escapes it is
    // shown in the error box and the caller goes on. Failures of the seam
    // itself (ESeamFailure) pass through. Every handler of the program runs
    // this way: a person's action delivered by a peer, a queued call, a
    // timer.
    void Guard(const std::function<void()>& fn);
    // Installs `watch` (nullptr removes it) and returns the one before. It
    // is told when a handler begins at the nesting depth of the caller plus
    // one, and when the run of handlers that began with it has ended,
    // whatever they ran meanwhile (nested handlers, modal windows). A loop
    // that runs inside a handler learns this way when the handlers it lets
    // run begin and end. While the caller's ProcessMessages or
    // HandleMessageUntil is under way, a run goes on until what was pending
    // has been handled, including the person's input that came meanwhile:
    // the press and the release of one click, each with its handlers, make
    // one run. Anywhere else a run is one handler.
    THandlerWatch* SetHandlerWatch(THandlerWatch* watch);
    // The error box: shows the message of an error that escaped a handler.
    void ShowException(const std::string& message);
    // Runs `fn`, guarded, from the next ProcessMessages.
    void QueueAsyncCall(std::function<void()> fn);
    int QueuedCalls() const { return int(queue_.size()); }

    // A message box with Windows-style flags (MB_OK, MB_YESNO,
    // MB_ICONWARNING...); returns IDOK, IDYES... (the modal results).
    TModalResult MessageBox(const std::string& text, const std::string& caption, uint32_t flags);

    // The timers' clock: monotonic milliseconds, moved on by tests.
    int64_t ClockMs() const;
    void AdvanceClockForTesting(int64_t ms) { clockOffset_ += ms; }
    // Stops the clock where it stands, so that it moves only as a test moves
    // it: a test that tells 249 ms from 250 ms cannot have the machine's own
    // time slip in between.
    void HoldClockForTesting();
    // Back to the state of a fresh program (for tests): no main form, not
    // terminated, no queued calls, the clock running and unshifted.
    void ResetForTesting();

    // Frees every form the application owns (the program does this after
    // Run; the destructor does it as well).
    void DestroyForms();

    // Library side.
    void ReleaseForm(TForm* f);
    void TimerChanged(TTimer* t);
    void RemoveTimer(TTimer* t);

private:
    void RunQueued();
    void FireTimers();
    void FreeReleased();
    int64_t NextTimerDelay() const;
    bool Idle() const;

    std::string title_;
    TForm* mainForm_ = nullptr;
    int mainNote_ = 0;
    bool terminated_ = false;
    bool terminationHandling_ = false;
    std::deque<std::function<void()>> queue_;
    std::vector<TForm*> released_;
    std::vector<TTimer*> timers_;
    int64_t clockOffset_ = 0;
    int64_t clockHeldAt_ = -1;  // the monotonic time the clock stands at; -1: running
    bool errorBoxOpen_ = false;
    int handlerDepth_ = 0;
    THandlerWatch* watch_ = nullptr;
    int watchDepth_ = 0;  // the depth whose handlers the watch is told of
    THandlerWatch* runWatch_ = nullptr;  // told that a run began and not yet that it ended
    bool watchedPump_ = false;  // messages are being handled at the depth below the watched one
    // Ends the run under way, if any.
    void EndHandlerRun();
    // Marks a pump of messages at the depth below the watched one, which
    // ends the run of handlers when it ends.
    struct WatchedPump;
    // Wake without a display.
    std::mutex wakeMutex_;
    std::condition_variable wakeCond_;
    bool woken_ = false;
};

// Flags and answers of TApplication::MessageBox.
constexpr uint32_t MB_OK = 0x00;
constexpr uint32_t MB_OKCANCEL = 0x01;
constexpr uint32_t MB_YESNOCANCEL = 0x03;
constexpr uint32_t MB_YESNO = 0x04;
constexpr uint32_t MB_ICONERROR = 0x10;
constexpr uint32_t MB_ICONQUESTION = 0x20;
constexpr uint32_t MB_ICONWARNING = 0x30;
constexpr uint32_t MB_ICONINFORMATION = 0x40;
constexpr TModalResult IDOK = mrOk;
constexpr TModalResult IDCANCEL = mrCancel;
constexpr TModalResult IDYES = mrYes;
constexpr TModalResult IDNO = mrNo;

class TScreen {
public:
    // Without a display the screen counts as 1024 x 768.
    int32_t Width() const;
    int32_t Height() const;
    TCursor Cursor() const { return cursor_; }
    void SetCursor(TCursor c);
    // The families of the installed fonts (fontconfig), sorted, each once.
    const TStrings& Fonts();

private:
    TCursor cursor_ = crDefault;
    TStrings fonts_;
    bool fontsRead_ = false;
};

// The class library's millisecond tick count: local wall-clock time in
// milliseconds since 1970 (it jumps when the system time is set, and does
// not wrap at midnight).
int64_t GetTickCount();

extern TScreen Screen;
extern TApplication Application;

}  // namespace ui
