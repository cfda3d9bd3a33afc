/*
 * Implements forms (showing, closing, the modal loop, Enter and Escape handling), the
 * application's message loop, and the screen. Every pump runs the same steps in order: the
 * display's events, queued calls, due timers, the freeing of released forms, the end of a watched
 * run of handlers, and finally the repainting of pictures. Forms hand themselves to
 * Application.ReleaseForm to be deleted later, and timers register through TimerChanged. Each
 * handler runs through Guard, which counts nesting depth and tells an installed THandlerWatch when
 * a run of handlers begins and ends.
 */
#include "ui/forms.h"

#include <pango/pangocairo.h>
#include <sys/time.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <ctime>
#include <strings.h>
#include <thread>

#include "runtime/clock.h"
#include "ui/dialogs.h"
#include "ui/extctrls.h"
#include "ui/menus.h"
#include "ui/peer.h"
#include "ui/stdctrls.h"

namespace ui {

// A new form is hidden, does not take its parent's font, and starts at the origin with a size of
// 320 x 240.
TForm::TForm(TComponent* owner) : TWinControl(owner) {
    SetVisibleFlag(false);
    SetParentFont(false);
    SetBounds(0, 0, 320, 240);
}

TForm::~TForm() {
    // BeginDestroy comes first so that Destroying() is already true while OnDestroy and the child
    // components run. CreateHandle and ShowModal's error path check that flag.
    BeginDestroy();
    if (OnDestroy) {
        try {
            OnDestroy(this);
        } catch (...) {
            // A destructor cannot report; the form goes all the same.
        }
    }
    DestroyComponents();
    // Clearing the menu removes this form's free notification, so freeing the menu later cannot
    // call into a deleted form.
    SetMenu(nullptr);
    DestroyHandle();
}

// The bar counts only when a menu is set and has at least one item. For example, Height 240 with a
// filled menu gives a ClientHeight of 217.
int32_t TForm::MenuBarHeight() const { return menu_ && menu_->Items().Count() > 0 ? kMenuBarHeight : 0; }

// Clamped at zero: a form 10 pixels high with a menu bar has a ClientHeight of 0, not -13.
int32_t TForm::ClientHeight() const { return std::max(Height() - MenuBarHeight(), 0); }

void TForm::SetClientHeight(int32_t v) { SetHeight(v + MenuBarHeight()); }

void TForm::SetBorderStyle(TFormBorderStyle s) {
    if (s == borderStyle_) return;
    borderStyle_ = s;
    Changed(chBorder);
}

void TForm::SetBorderIcons(TBorderIcons icons) {
    if (icons == borderIcons_) return;
    borderIcons_ = icons;
    Changed(chBorder);
}

void TForm::SetFormStyle(TFormStyle s) {
    if (s == formStyle_) return;
    formStyle_ = s;
    Changed(chBorder);
}

void TForm::SetMenu(TMainMenu* menu) {
    if (menu == menu_) return;
    if (menu_) {
        menu_->RemoveFreeNotification(menuNote_);
        menu_->form_ = nullptr;
    }
    menu_ = menu;
    // Reset so that a form without a menu keeps no stale notification id.
    menuNote_ = 0;
    if (menu_) {
        menu_->form_ = this;
        // If the menu is freed first, this clears menu_, so the form never holds a dangling
        // pointer.
        menuNote_ = menu_->AddFreeNotification([this](TComponent*) {
            menu_ = nullptr;
            Changed(chMenu);
        });
    }
    Changed(chMenu);
    // The client area's height depends on MenuBarHeight, so the controls are laid out again.
    AlignControls();
}

void TForm::MenuChanged() {
    Changed(chMenu);
    AlignControls();
}

bool TForm::CentredOnShow() const {
    return position_ == poScreenCenter || position_ == poDesktopCenter || position_ == poMainFormCenter ||
           position_ == poOwnerFormCenter;
}

void TForm::SetVisible(bool v) {
    if (v == Visible()) {
        if (v) Changed(chVisible);
        return;
    }
    if (v) {
        CreateHandle();
        // The form is centred from its current size. On a 1024 x 768 screen, a 320 x 240 form goes
        // to (352, 264).
        if (CentredOnShow())
            SetBounds((Screen.Width() - Width()) / 2, (Screen.Height() - Height()) / 2, Width(), Height());
        TWinControl::SetVisible(true);
        if (OnShow) OnShow(this);
    } else {
        TWinControl::SetVisible(false);
        if (OnHide) OnHide(this);
    }
}

void TForm::Close() {
    // The modal loop in ShowModal runs OnClose itself, so it is not run here.
    if (modal_) {
        modalResult_ = mrCancel;
        return;
    }
    TCloseAction action = caHide;
    if (OnClose) OnClose(this, action);
    if (action == caNone) return;
    // For the main form, caHide and caFree both only terminate; the form is neither hidden nor
    // freed.
    if (Application.MainForm() == this) {
        Application.Terminate();
        return;
    }
    if (action == caFree) Release();
    else Hide();
}

void TForm::Release() {
    // The form is hidden now but deleted only by FreeReleased on a later pump, so the handler that
    // called this can still use it.
    Hide();
    Application.ReleaseForm(this);
}

TModalResult TForm::ShowModal() {
    if (modal_) throw EInvalidOperation("The form " + Name() + " is shown modally already");
    if (Visible()) throw EInvalidOperation("Cannot make a visible window modal");
    TInteraction& ix = RequireInteraction("ShowModal of the form " + Name());
    modalResult_ = mrNone;
    modal_ = true;
    Changed(chModal);
    TCloseAction action = caHide;
    try {
        Show();
        for (;;) {
            ix.RunModal(*this);
            // A loop that returns without a result counts as a cancel.
            if (modalResult_ == mrNone) modalResult_ = mrCancel;
            action = caHide;
            if (OnClose) OnClose(this, action);
            // If OnClose answers caNone, the result is cleared and the loop runs again, unless the
            // application has been terminated meanwhile.
            if (action != caNone || Application.Terminated()) break;
            modalResult_ = mrNone;
        }
    } catch (...) {
        // On an error the form is marked hidden without calling Hide, so OnHide does not run. A
        // form being destroyed reports no changes at all.
        modal_ = false;
        if (!Destroying()) {
            Changed(chModal);
            SetVisibleFlag(false);
            Changed(chVisible);
        }
        throw;
    }
    modal_ = false;
    Changed(chModal);
    // The normal exit hides through Hide, so OnHide runs. A caFree from the last OnClose then
    // releases the form.
    Hide();
    if (action == caFree) Release();
    return modalResult_;
}

namespace {
// Depth-first search in control order, where the first match wins. Only buttons that are showing
// and enabled count, and a control is tested as a button before its own children are searched.
TButton* FindButton(const TWinControl* w, bool wantDefault) {
    for (int i = 0; i < w->ControlCount(); ++i) {
        TControl* c = w->Controls(i);
        if (auto* b = dynamic_cast<TButton*>(c))
            if ((wantDefault ? b->Default() : b->Cancel()) && b->Showing() && b->Enabled()) return b;
        if (auto* wc = dynamic_cast<TWinControl*>(c))
            if (TButton* b = FindButton(wc, wantDefault)) return b;
    }
    return nullptr;
}
}  // namespace

TButton* TForm::DefaultButton() const { return FindButton(this, true); }
TButton* TForm::CancelButton() const { return FindButton(this, false); }

void TForm::KeyPress(char& key) {
    if (OnKeyPress) OnKeyPress(this, key);
    // If OnKeyPress set the key to 0, neither branch matches and nothing else happens.
    if (key == VK_RETURN) {
        if (TButton* b = DefaultButton()) {
            // The key is consumed before the click, so the caller sees it handled even if Click
            // throws.
            key = 0;
            b->Click();
        }
    } else if (key == VK_ESCAPE) {
        if (TButton* b = CancelButton()) {
            key = 0;
            b->Click();
        } else if (modal_) {
            key = 0;
            modalResult_ = mrCancel;
        }
    }
}

void TForm::DoCreate() {
    // An error from OnCreate goes to the error box, and CreateForm carries on.
    Application.Guard([this] {
        if (OnCreate) OnCreate(this);
    });
}

void TForm::CreateHandle() {
    // A peer is made only when a widget set exists and the form is not being destroyed. Without a
    // peer, no child gets a handle either.
    if (!HandleAllocated() && !Destroying())
        if (TWidgetSet* ws = WidgetSet()) SetPeer(ws->CreatePeer(*this));
    if (!HandleAllocated()) return;
    // The loop runs over a copy, since creating a child's handle may change controls_.
    for (TControl* c : std::vector<TControl*>(controls_)) c->CreateHandle();
}

// ---------------------------------------------------------------------------

TApplication::TApplication() : TComponent(nullptr) {}

TApplication::~TApplication() {
    BeginDestroy();
    DestroyForms();
}

void TApplication::DestroyForms() {
    DestroyComponents();
    released_.clear();
}

// The free notification clears mainForm_ if the main form is freed elsewhere.
void TApplication::SetMainForm(TForm* f) {
    if (f == mainForm_) return;
    if (mainForm_) mainForm_->RemoveFreeNotification(mainNote_);
    mainForm_ = f;
    mainNote_ = 0;
    if (f) mainNote_ = f->AddFreeNotification([this](TComponent*) { mainForm_ = nullptr; });
}

void TApplication::Run() {
    if (mainForm_ && !terminated_) Guard([this] { mainForm_->Show(); });
    while (!terminated_) {
        // Without a display, the loop ends as soon as no queued call, released form or active
        // timer remains.
        if (!WidgetSet() && Idle()) break;
        HandleMessage();
    }
}

struct TApplication::WatchedPump {
    TApplication& app;
    bool outer;
    explicit WatchedPump(TApplication& a)
        : app(a), outer(a.watch_ && a.handlerDepth_ == a.watchDepth_ - 1 && !a.watchedPump_) {
        if (outer) app.watchedPump_ = true;
    }
    // Before the pictures are painted: the run holds nothing beyond the
    // handlers and what was pending with them.
    void End() {
        if (!outer) return;
        app.watchedPump_ = false;
        outer = false;
        app.EndHandlerRun();
    }
    ~WatchedPump() { End(); }
};

void TApplication::ProcessMessages() {
    WatchedPump pump(*this);
    if (TWidgetSet* ws = WidgetSet()) ws->ProcessMessages();
    RunQueued();
    FireTimers();
    FreeReleased();
    // The run ends before repainting, so the watch hears of its end before the pictures are
    // painted.
    pump.End();
    if (TWidgetSet* ws = WidgetSet()) ws->RefreshPictures();
}

void TApplication::HandleMessageUntil(int64_t deadlineUs) {
    WatchedPump pump(*this);
    TWidgetSet* ws = WidgetSet();
    // Wait only while nothing of ours is pending, then handle what came; the
    // caller tests its own condition after every call, so nothing may be
    // handled and then waited on in the same call.
    bool waited = false;
    // There is no wait while calls or released forms are pending. A delay of 0 means a timer is
    // already due, and -1 means there is no timer, which leaves only the caller's deadline.
    if (queue_.empty() && released_.empty()) {
        const int64_t delay = NextTimerDelay();
        int64_t until = deadlineUs;
        if (delay > 0) {
            // The delay is capped before being scaled to microseconds so neither the product nor
            // the sum can overflow. For example, a 250 ms delay at 1,000,000 us gives 1,250,250 us
            // minus 250 ms, that is 1,250,000; a deadline of 1,100,000 wins.
            const int64_t timerDue = rt::MonotonicUs() + std::min<int64_t>(delay, INT64_MAX / 4000) * 1000;
            until = until < 0 ? timerDue : std::min(until, timerDue);
        }
        if (delay != 0) {
            if (ws) {
                ws->WaitMessage(until);
                waited = true;
            } else if (until >= 0) {
                std::unique_lock<std::mutex> lock(wakeMutex_);
                const auto deadline = std::chrono::steady_clock::time_point(std::chrono::microseconds(until));
                wakeCond_.wait_until(lock, deadline, [this] { return woken_; });
                // Clearing the flag consumes the Wake. A Wake that came before the wait makes the
                // predicate true at once.
                woken_ = false;
            }
        }
    }
    // What the wait handled is done; a display that was not waited on is
    // asked for what is pending, and so is one whose events began a run of
    // handlers: the input that came meanwhile belongs to it (the release of
    // a click whose press waited).
    if (ws && (!waited || runWatch_)) ws->ProcessMessages();
    RunQueued();
    FireTimers();
    FreeReleased();
    pump.End();
    if (ws) ws->RefreshPictures();
}

void TApplication::Wake() {
    if (TWidgetSet* ws = WidgetSet()) {
        ws->Wake();
        return;
    }
    std::lock_guard<std::mutex> lock(wakeMutex_);
    woken_ = true;
    wakeCond_.notify_all();
}

void TApplication::KeepRefreshBeat(bool keep) {
    if (TWidgetSet* ws = WidgetSet()) ws->KeepRefreshBeat(keep);
}

bool TApplication::Idle() const { return queue_.empty() && released_.empty() && NextTimerDelay() < 0; }

THandlerWatch* TApplication::SetHandlerWatch(THandlerWatch* watch) {
    // Any run under way ends first, so the outgoing watch is told of its end.
    EndHandlerRun();
    THandlerWatch* old = watch_;
    watch_ = watch;
    watchDepth_ = handlerDepth_ + 1;
    return old;
}

void TApplication::EndHandlerRun() {
    THandlerWatch* told = runWatch_;
    runWatch_ = nullptr;
    // Only the watch still installed is told.
    if (told && told == watch_) told->HandlerEnds();
}

void TApplication::Guard(const std::function<void()>& fn) {
    struct Depth {
        TApplication& app;
        bool watched = false;
        explicit Depth(TApplication& a) : app(a) {
            // A handler entering at the watched depth begins a run unless one is already open.
            // Inside a watched pump, several handlers share one run this way.
            if (++app.handlerDepth_ == app.watchDepth_ && app.watch_) {
                watched = true;
                if (app.runWatch_ != app.watch_) {
                    app.runWatch_ = app.watch_;
                    app.watch_->HandlerBegins();
                }
            }
        }
        ~Depth() {
            // Inside a watched pump, the run stays open until WatchedPump::End; elsewhere each
            // handler is its own run.
            if (watched && !app.watchedPump_) app.EndHandlerRun();
            --app.handlerDepth_;
        }
    } depth(*this);
    try {
        fn();
    } catch (const ESeamFailure&) {
        throw;
    } catch (const std::exception& e) {
        ShowException(e.what());
    } catch (...) {
        ShowException("Unknown error");
    }
}

void TApplication::TerminationRequested(int signal) {
    // A request that arrives while one is being handled is dropped. The Done guard clears the flag
    // on every exit, including a throw from Guard.
    if (terminationHandling_) return;
    terminationHandling_ = true;
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{terminationHandling_};
    if (!OnTerminationRequest) {
        Terminate();
        return;
    }
    Guard([&] { OnTerminationRequest(signal); });
}

int TApplication::DisplayLost(const std::string& display) {
    // The peers and the widget set are removed before the program's handler runs, so nothing in it
    // can touch a window.
    CutPeersOff();
    SetWidgetSet(nullptr);
    SetInteraction(nullptr);
    Terminate();
    if (!OnDisplayLost) return 1;
    try {
        return OnDisplayLost(display);
    } catch (...) {
        return 1;
    }
}

void TApplication::ShowException(const std::string& message) {
    TMessageRequest r;
    r.Kind = TMessageKind::Error;
    r.Text = message;
    r.Caption = title_;
    r.Type = mtError;
    r.Buttons = {mbOK};
    RequireInteraction("the error box \"" + message + "\"").Message(r);
}

void TApplication::QueueAsyncCall(std::function<void()> fn) { queue_.push_back(std::move(fn)); }

void TApplication::RunQueued() {
    // Calls queued while these run wait for the next round, so a call that
    // queues itself again cannot hold this one forever.
    size_t n = queue_.size();
    // Only the calls already queued run. For example, with two queued calls where the first queues
    // a third, two run now and the third waits for the next pump. The emptiness test covers a
    // handler that cleared the queue.
    while (n-- > 0 && !queue_.empty()) {
        std::function<void()> fn = std::move(queue_.front());
        queue_.pop_front();
        Guard(fn);
    }
}

TModalResult TApplication::MessageBox(const std::string& text, const std::string& caption, uint32_t flags) {
    TMessageRequest r;
    r.Text = text;
    r.Caption = caption;
    // The low four bits choose the buttons and the next four the icon. For example, 0x34 gives
    // Yes/No with mtWarning, and an unknown 0x02 gives OK alone.
    switch (flags & 0x0F) {
    case MB_OKCANCEL: r.Buttons = {mbOK, mbCancel}; break;
    case MB_YESNOCANCEL: r.Buttons = {mbYes, mbNo, mbCancel}; break;
    case MB_YESNO: r.Buttons = {mbYes, mbNo}; break;
    default: r.Buttons = {mbOK}; break;
    }
    switch (flags & 0xF0) {
    case MB_ICONERROR: r.Type = mtError; break;
    case MB_ICONQUESTION: r.Type = mtConfirmation; break;
    case MB_ICONWARNING: r.Type = mtWarning; break;
    case MB_ICONINFORMATION: r.Type = mtInformation; break;
    default: r.Type = mtCustom; break;
    }
    return RequireInteraction("the message \"" + text + "\"").Message(r);
}

// A held clock stands still except for the test offset. For example, held at 5000 and advanced by
// 250, it reads 5250.
int64_t TApplication::ClockMs() const { return (clockHeldAt_ < 0 ? rt::MonotonicMs() : clockHeldAt_) + clockOffset_; }

void TApplication::HoldClockForTesting() {
    if (clockHeldAt_ < 0) clockHeldAt_ = rt::MonotonicMs();
}

void TApplication::ResetForTesting() {
    SetDialogFolder({});
    terminated_ = false;
    terminationHandling_ = false;
    queue_.clear();
    clockOffset_ = 0;
    clockHeldAt_ = -1;
    SetMainForm(nullptr);
    FreeReleased();
    // Every timer's count starts again from the reset clock.
    for (TTimer* t : timers_) t->DueMs = ClockMs() + t->Interval();
}

void TApplication::ReleaseForm(TForm* f) {
    // A form released twice is queued once. Its free notification removes it from the list if
    // something else frees it first.
    if (std::find(released_.begin(), released_.end(), f) != released_.end()) return;
    released_.push_back(f);
    f->AddFreeNotification([this](TComponent* c) { std::erase(released_, static_cast<TForm*>(c)); });
}

void TApplication::FreeReleased() {
    while (!released_.empty()) {
        // The loop takes forms from the back and rechecks emptiness, because deleting a form may
        // release further forms.
        TForm* f = released_.back();
        released_.pop_back();
        delete f;
    }
}

void TApplication::TimerChanged(TTimer* t) {
    if (std::find(timers_.begin(), timers_.end(), t) == timers_.end()) timers_.push_back(t);
    // Registers each timer once. Every change restarts the count: due = now + Interval.
    t->DueMs = ClockMs() + t->Interval();
}

void TApplication::RemoveTimer(TTimer* t) { std::erase(timers_, t); }

int64_t TApplication::NextTimerDelay() const {
    int64_t now = ClockMs();
    int64_t best = -1;
    for (TTimer* t : timers_) {
        // A timer whose handler is still running is skipped, so a pump inside that handler cannot
        // fire it again.
        if (!t->Active() || !t->OnTimer || t->Firing) continue;
        // Overdue timers give 0. For example, due at 1300 with now at 1000 gives 300, and due at
        // 900 gives 0.
        int64_t d = std::max<int64_t>(t->DueMs - now, 0);
        if (best < 0 || d < best) best = d;
    }
    return best;
}

void TApplication::FireTimers() {
    for (TTimer* t : std::vector<TTimer*>(timers_)) {
        // A handler may free other timers (or its own).
        if (std::find(timers_.begin(), timers_.end(), t) == timers_.end()) continue;
        if (!t->Active() || !t->OnTimer || t->Firing) continue;
        int64_t now = ClockMs();
        if (now < t->DueMs) continue;
        // The next due time counts from now, not from the old due time. So a tick 3 s late fires
        // once, and the next one comes Interval later.
        t->DueMs = now + t->Interval();
        t->Firing = true;
        // The handler is called through a copy, so reassigning OnTimer inside the handler does not
        // affect the call under way.
        TNotifyEvent fn = t->OnTimer;
        try {
            Guard([&] { fn(t); });
        } catch (...) {
            // Firing is cleared only on a timer that is still registered, since a handler may have
            // freed it.
            if (std::find(timers_.begin(), timers_.end(), t) != timers_.end()) t->Firing = false;
            throw;
        }
        if (std::find(timers_.begin(), timers_.end(), t) != timers_.end()) t->Firing = false;
    }
}

// ---------------------------------------------------------------------------

int32_t TScreen::Width() const {
    // These are the fallbacks whenever the widget set leaves the size unset.
    int32_t w = 1024, h = 768;
    if (TWidgetSet* ws = WidgetSet()) ws->ScreenSize(w, h);
    return w;
}

int32_t TScreen::Height() const {
    int32_t w = 1024, h = 768;
    if (TWidgetSet* ws = WidgetSet()) ws->ScreenSize(w, h);
    return h;
}

void TScreen::SetCursor(TCursor c) {
    cursor_ = c;
    if (TWidgetSet* ws = WidgetSet()) ws->SetCursor(c);
}

const TStrings& TScreen::Fonts() {
    // The font families are read once per program. Later font installs are not seen.
    if (!fontsRead_) {
        fontsRead_ = true;
        std::vector<std::string> names;
        PangoFontMap* map = pango_cairo_font_map_get_default();
        PangoFontFamily** families = nullptr;
        int n = 0;
        pango_font_map_list_families(map, &families, &n);
        for (int i = 0; i < n; ++i) names.emplace_back(pango_font_family_get_name(families[i]));
        g_free(families);
        std::sort(names.begin(), names.end(),
                  [](const std::string& a, const std::string& b) { return strcasecmp(a.c_str(), b.c_str()) < 0; });
        // unique compares names exactly, so names that differ only in case both stay, and only
        // exact duplicates next to each other after the case-blind sort are dropped.
        names.erase(std::unique(names.begin(), names.end()), names.end());
        fonts_.Clear();
        for (auto& s : names) fonts_.Add(s);
    }
    return fonts_;
}

int64_t GetTickCount() {
    timeval tv{};
    gettimeofday(&tv, nullptr);
    time_t secs = tv.tv_sec;
    tm local{};
    localtime_r(&secs, &local);
    // The local UTC offset shifts the count to local time. At UTC+2 it adds 7200 s, that is
    // 7,200,000 ms.
    return (int64_t(tv.tv_sec) + local.tm_gmtoff) * 1000 + tv.tv_usec / 1000;
}

// The screen before the application: forms freed by the application's
// destructor may still ask the screen.
TScreen Screen;
TApplication Application;

}  // namespace ui
