// A key held down when a message box or a modal window appears (Return that
// answered the window before it, say): the server's repeats of it answer
// nothing there, while a new press does, and a key pressed after the window
// appeared repeats as always. Keys go through the X server (XTest), which
// repeats a held key as it does a person's, in either of its two ways: with
// detectable autorepeat, which GDK asks for (press, press, ..., release),
// and without it (a release and a press of one time stamp per repeat).

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <utility>
#include <vector>

#include "tests/gui/display.h"
#include "ui/testing.h"
#include "ui/ui.h"

// After the class library's headers, whose names Xlib's macros would take.
#include <X11/XKBlib.h>
#include <gdk/gdkx.h>

using namespace ui;
using namespace display;

namespace {

::testing::Environment* const env = ::testing::AddGlobalTestEnvironment(new gtkloop::GtkEnvironment);

class HeldKeys : public ui::testing::UiTest {};

// While it lives, the server repeats a held key after 250 ms, 30 times a
// second, in the way chosen; afterwards as before.
class Repeat {
public:
    explicit Repeat(bool detectable) : dpy_(GDK_DISPLAY_XDISPLAY(gdk_display_get_default())) {
        XkbGetAutoRepeatRate(dpy_, XkbUseCoreKbd, &delay_, &interval_);
        XkbSetAutoRepeatRate(dpy_, XkbUseCoreKbd, 250, 33);
        XAutoRepeatOn(dpy_);
        Bool supported = False;
        XkbSetDetectableAutoRepeat(dpy_, detectable ? True : False, &supported);
        XSync(dpy_, False);
    }
    ~Repeat() {
        XkbSetAutoRepeatRate(dpy_, XkbUseCoreKbd, delay_, interval_);
        Bool supported = False;
        XkbSetDetectableAutoRepeat(dpy_, True, &supported);
        XSync(dpy_, False);
    }

private:
    Display* dpy_;
    unsigned delay_ = 0, interval_ = 0;
};

// Counts the presses of keys that reach this process, as the X server sends
// them and before GTK or the program sees them: a held key's repeats among
// them, whether the program then answers them or not.
class Presses {
public:
    Presses() { gdk_window_add_filter(nullptr, &Seen, this); }
    ~Presses() { gdk_window_remove_filter(nullptr, &Seen, this); }
    Presses(const Presses&) = delete;
    Presses& operator=(const Presses&) = delete;

    // The presses of the key of `keysym` that reached the top-level window
    // of `window`.
    int Of(KeySym keysym, GtkWidget* window) const {
        if (!window || !window->window) return 0;
        const unsigned code = XKeysymToKeycode(GDK_DISPLAY_XDISPLAY(gdk_display_get_default()), keysym);
        int n = 0;
        for (const auto& [key, top] : seen_) n += key == code && top == GDK_WINDOW_XID(window->window);
        return n;
    }

private:
    static GdkFilterReturn Seen(GdkXEvent* xevent, GdkEvent*, gpointer self) {
        const XEvent* e = static_cast<XEvent*>(xevent);
        if (e->type != KeyPress) return GDK_FILTER_CONTINUE;
        GdkWindow* w = gdk_window_lookup(e->xkey.window);
        if (w) static_cast<Presses*>(self)->seen_.emplace_back(e->xkey.keycode, GDK_WINDOW_XID(gdk_window_get_toplevel(w)));
        return GDK_FILTER_CONTINUE;
    }
    std::vector<std::pair<unsigned, XID>> seen_;
};

// Counts the answers a dialog gives while it lives.
class Answers {
public:
    explicit Answers(GtkWidget* dialog) : dialog_(dialog) {
        g_signal_connect(dialog_, "response", CB(+[](GtkDialog*, gint, gpointer n) { ++*static_cast<int*>(n); }),
                         &count_);
    }
    ~Answers() { g_signal_handlers_disconnect_matched(dialog_, G_SIGNAL_MATCH_DATA, 0, 0, nullptr, nullptr, &count_); }
    Answers(const Answers&) = delete;
    Answers& operator=(const Answers&) = delete;
    int Count() const { return count_; }

private:
    GtkWidget* dialog_;
    int count_ = 0;
};

// How long a key is held, longer than the repeat delay Repeat sets: the hold
// is what the tests do to the program. The server's repeats may still come
// late on a busy machine, so a hold goes on until enough of them have
// reached the window.
constexpr auto kHold = std::chrono::milliseconds(900);
constexpr int kRepeats = 5;

// Handles messages while `keysym` is held down since `since`: for kHold at
// least, and on until `count` presses of it have reached `window`; whether
// they did.
bool HoldOn(const Presses& presses, KeySym keysym, GtkWidget* window, std::chrono::steady_clock::time_point since,
            int count) {
    return SettleUntil([&] {
        return std::chrono::steady_clock::now() - since >= kHold && presses.Of(keysym, window) >= count;
    });
}

// A modal window with an edit and a default button.
struct Dialog {
    TForm form{nullptr};
    TEdit edit{&form};
    TButton ok{&form};
    Dialog() {
        form.SetBounds(100, 100, 240, 110);
        form.SetCaption("Переход по заданному времени");
        edit.SetParent(&form);
        edit.SetBounds(8, 8, 220, 24);
        ok.SetParent(&form);
        ok.SetBounds(8, 60, 75, 25);
        ok.SetCaption("OK");
        ok.SetDefault(true);
        ok.SetModalResult(mrOk);
    }
};

TEST_F(HeldKeys, ReturnHeldWhenAWindowAppearsAnswersNothingThereANewPressDoes) {
    TForm main(nullptr);
    main.SetBounds(0, 0, 200, 100);
    Application.SetMainForm(&main);
    main.Show();
    ASSERT_TRUE(SettleUntil([&] { return HasKeyboard(main); })) << "the main window did not take the keyboard";
    for (const bool detectable : {true, false}) {
        SCOPED_TRACE(detectable ? "detectable autorepeat" : "release and press per repeat");
        Repeat repeat(detectable);
        Presses presses;

        // A message box. Only the repeats of the held Return reach it: its
        // first press went to the main window.
        bool repeated = false, upWhileHeld = false;
        auto pressed = std::chrono::steady_clock::now();
        Later hold(10, [&] {
            GtkWidget* box = nullptr;
            ASSERT_TRUE(SettleUntil([&] { return (box = MessageBoxShown(true)) != nullptr; })) << "no message box";
            Answers answers(box);
            repeated = HoldOn(presses, XK_Return, box, pressed, kRepeats);
            upWhileHeld = answers.Count() == 0;
            Xdo("keyup Return");
            Key("Return");
        });
        pressed = std::chrono::steady_clock::now();
        Xdo("keydown Return");
        EXPECT_EQ(MessageDlg("Replase existing file?", mtWarning, {mbYes, mbNo}), mrYes);
        hold.timer.SetEnabled(false);
        EXPECT_TRUE(repeated) << "the server's repeats did not reach the box";
        EXPECT_TRUE(upWhileHeld) << "the repeats answered the box";
        Xdo("keyup Return");
        Drain();

        // A modal window: held Return does not press its default button; a
        // key pressed after it appeared types and repeats, and a new Return
        // presses the button.
        Dialog d;
        bool repeatedReturn = false, shownWhileHeld = false, repeatedX = false;
        Later type(10, [&] {
            repeatedReturn = HoldOn(presses, XK_Return, W(d.form), pressed, kRepeats);
            shownWhileHeld = d.form.Visible() && d.form.ModalResult() == mrNone;
            Xdo("keyup Return");
            Drain();
            gtk_widget_grab_focus(W(d.edit));
            const auto x = std::chrono::steady_clock::now();
            Xdo("keydown x");
            repeatedX = HoldOn(presses, XK_x, W(d.form), x, 1 + kRepeats);
            Xdo("keyup x");
            Key("Return");
        });
        pressed = std::chrono::steady_clock::now();
        Xdo("keydown Return");
        EXPECT_EQ(d.form.ShowModal(), mrOk);
        type.timer.SetEnabled(false);
        EXPECT_TRUE(repeatedReturn) << "the server's repeats of Return did not reach the window";
        EXPECT_TRUE(shownWhileHeld) << "the repeats pressed the default button";
        EXPECT_TRUE(repeatedX) << "the server's repeats of x did not reach the window";
        EXPECT_GE(d.edit.Text().size(), size_t(1 + kRepeats)) << "x held in the edit did not repeat: \"" << d.edit.Text() << "\"";
        EXPECT_EQ(d.edit.Text().find_first_not_of('x'), std::string::npos) << d.edit.Text();
        Xdo("keyup Return x");
        Drain();
    }
}

// Return let go while another program's window had the focus never reaches
// the program as released: when the focus comes back, its next press is a
// new one, not a repeat.
TEST_F(HeldKeys, KeyLetGoInAnotherProgramsWindowAnswersAtItsNextPress) {
    TForm main(nullptr);
    main.SetBounds(0, 0, 200, 100);
    Application.SetMainForm(&main);
    main.Show();
    ASSERT_TRUE(SettleUntil([&] { return HasKeyboard(main); })) << "the main window did not take the keyboard";
    Repeat repeat(true);
    Presses presses;
    // The other program: a window of a connection of its own.
    Display* other = XOpenDisplay(nullptr);
    ASSERT_NE(other, nullptr);
    const Window elsewhere = XCreateSimpleWindow(other, DefaultRootWindow(other), 600, 600, 100, 100, 0, 0, 0);
    XMapWindow(other, elsewhere);
    XSync(other, False);

    bool repeated = false, unanswered = false, left = false, back = false, answeredAtOnce = false;
    auto pressed = std::chrono::steady_clock::now();
    Later away(10, [&] {
        GtkWidget* box = nullptr;
        ASSERT_TRUE(SettleUntil([&] { return (box = MessageBoxShown(true)) != nullptr; })) << "no message box";
        Answers answers(box);
        repeated = HoldOn(presses, XK_Return, box, pressed, kRepeats);
        unanswered = answers.Count() == 0;
        XSetInputFocus(other, elsewhere, RevertToParent, CurrentTime);
        XSync(other, False);
        left = SettleUntil([&] { return !gtk_window_is_active(GTK_WINDOW(box)); });
        Xdo("keyup Return");
        XSetInputFocus(other, GDK_WINDOW_XID(box->window), RevertToParent, CurrentTime);
        XSync(other, False);
        back = SettleUntil([&] { return gtk_window_is_active(GTK_WINDOW(box)); });
        // Key returns once the press has been handled; the box is hidden
        // only once this returns, and its answer is counted here.
        Key("Return");
        answeredAtOnce = answers.Count() > 0;
        if (!answeredAtOnce) Key("Return");
    });
    pressed = std::chrono::steady_clock::now();
    Xdo("keydown Return");
    EXPECT_EQ(MessageDlg("Replase existing file?", mtWarning, {mbYes, mbNo}), mrYes);
    away.timer.SetEnabled(false);
    EXPECT_TRUE(repeated) << "the server's repeats did not reach the box";
    EXPECT_TRUE(unanswered) << "the repeats answered the box";
    EXPECT_TRUE(left) << "the other program's window did not take the focus";
    EXPECT_TRUE(back) << "the box did not get the focus back";
    EXPECT_TRUE(answeredAtOnce) << "the first press after the focus came back was taken for a repeat";
    Xdo("keyup Return");
    XDestroyWindow(other, elsewhere);
    XCloseDisplay(other);
    Drain();
}

}  // namespace
