// A key held down when a message box or a modal window appears (Return that
// answered the window before it, say): the server's repeats of it answer
// nothing there, while a new press does, and a key pressed after the window
// appeared repeats as always. Keys go through the X server (XTest), which
// repeats a held key as it does a person's, in either of its two ways: with
// detectable autorepeat, which GDK asks for (press, press, ..., release),
// and without it (a release and a press of one time stamp per repeat).

#include <gtest/gtest.h>

#include <string>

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

bool MessageBoxShown() {
    bool shown = false;
    GList* tops = gtk_window_list_toplevels();
    for (GList* l = tops; l; l = l->next)
        shown = shown || (GTK_IS_MESSAGE_DIALOG(l->data) && gtk_widget_get_visible(GTK_WIDGET(l->data)));
    g_list_free(tops);
    return shown;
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
    Settle(300);
    for (const bool detectable : {true, false}) {
        SCOPED_TRACE(detectable ? "detectable autorepeat" : "release and press per repeat");
        Repeat repeat(detectable);

        // A message box.
        bool upWhileHeld = false;
        Later hold(1200, [&] {
            upWhileHeld = MessageBoxShown();
            Xdo("keyup Return");
            Settle(300);
            Key("Return");
        });
        Xdo("keydown Return");
        EXPECT_EQ(MessageDlg("Replase existing file?", mtWarning, {mbYes, mbNo}), mrYes);
        EXPECT_TRUE(upWhileHeld) << "the repeats answered the box";
        Xdo("keyup Return");
        Settle(300);

        // A modal window: held Return does not press its default button; a
        // key pressed after it appeared types and repeats, and a new Return
        // presses the button.
        Dialog d;
        bool shownWhileHeld = false;
        Later type(1200, [&] {
            shownWhileHeld = d.form.Visible() && d.form.ModalResult() == mrNone;
            Xdo("keyup Return");
            Settle(200);
            gtk_widget_grab_focus(W(d.edit));
            Xdo("keydown x");
            Settle(900);
            Xdo("keyup x");
            Settle(200);
            Key("Return");
        });
        Xdo("keydown Return");
        EXPECT_EQ(d.form.ShowModal(), mrOk);
        EXPECT_TRUE(shownWhileHeld) << "the repeats pressed the default button";
        EXPECT_GE(d.edit.Text().size(), 5u) << "x held in the edit did not repeat: \"" << d.edit.Text() << "\"";
        EXPECT_EQ(d.edit.Text().find_first_not_of('x'), std::string::npos) << d.edit.Text();
        Xdo("keyup Return x");
        Settle(300);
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
    Settle(300);
    Repeat repeat(true);
    // The other program: a window of a connection of its own.
    Display* other = XOpenDisplay(nullptr);
    ASSERT_NE(other, nullptr);
    const Window elsewhere = XCreateSimpleWindow(other, DefaultRootWindow(other), 600, 600, 100, 100, 0, 0, 0);
    XMapWindow(other, elsewhere);
    XSync(other, False);

    bool answeredAtOnce = false;
    Later away(800, [&] {
        GtkWidget* box = nullptr;
        GList* tops = gtk_window_list_toplevels();
        for (GList* l = tops; l; l = l->next)
            if (GTK_IS_MESSAGE_DIALOG(l->data) && gtk_widget_get_visible(GTK_WIDGET(l->data))) box = GTK_WIDGET(l->data);
        g_list_free(tops);
        ASSERT_NE(box, nullptr) << "the repeats answered the box";
        XSetInputFocus(other, elsewhere, RevertToParent, CurrentTime);
        XSync(other, False);
        Settle(200);
        Xdo("keyup Return");
        Settle(200);
        XSetInputFocus(other, GDK_WINDOW_XID(box->window), RevertToParent, CurrentTime);
        XSync(other, False);
        Settle(300);
        // The box is hidden only once this returns; its answer is seen here.
        int answers = 0;
        g_signal_connect(box, "response", CB(+[](GtkDialog*, gint, gpointer n) { ++*static_cast<int*>(n); }),
                         &answers);
        Key("Return");
        answeredAtOnce = SettleUntil([&] { return answers > 0; }, 2000);
        if (!answeredAtOnce) Key("Return");
        g_signal_handlers_disconnect_matched(box, G_SIGNAL_MATCH_DATA, 0, 0, nullptr, nullptr, &answers);
    });
    Xdo("keydown Return");
    EXPECT_EQ(MessageDlg("Replase existing file?", mtWarning, {mbYes, mbNo}), mrYes);
    EXPECT_TRUE(answeredAtOnce) << "the first press after the focus came back was taken for a repeat";
    Xdo("keyup Return");
    XDestroyWindow(other, elsewhere);
    XCloseDisplay(other);
    Settle(300);
}

}  // namespace
