// The windows under a desktop's window manager, which each test starts on
// the display ctest gives the test program and stops again (the other
// display tests run without one): the title-bar buttons each window asks
// for and is given, dialogs centred with their frames, windows that come
// back from the minimised state when they are shown, and a window waiting
// for an answer that comes back at once when it is minimised. Every test
// runs under two window managers of Debian: openbox, and jwm, which draws
// its buttons from the windows' Motif hints.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "device/daqsetup.h"
#include "workstation/dlgabout.h"
#include "workstation/paramdlg.h"
#include "workstation/unit1.h"
// Last: Xlib's macros.
#include "tests/gui_windowmanager/window_managers.h"

namespace {

using namespace wmtest;
using gtkloop::Drain;

// _MOTIF_WM_HINTS: flags, functions, decorations, input mode, status.
std::vector<long> MotifHints(const std::string& id) {
    std::vector<long> v;
    std::istringstream in(Property(id, "_MOTIF_WM_HINTS"));
    std::string item;
    while (std::getline(in, item, ',')) v.push_back(std::strtol(item.c_str(), nullptr, 0));
    return v;
}

// What the window manager offers on the window, among what takes a
// title-bar button or a border: "CLOSE", "MINIMIZE", "MAXIMIZE_HORZ",
// "MAXIMIZE_VERT", "RESIZE".
std::set<std::string> Buttons(const std::string& id) {
    static const std::set<std::string> kinds = {"CLOSE", "MINIMIZE", "MAXIMIZE_HORZ", "MAXIMIZE_VERT", "RESIZE"};
    std::set<std::string> r;
    std::istringstream in(Property(id, "_NET_WM_ALLOWED_ACTIONS"));
    std::string item;
    while (std::getline(in, item, ',')) {
        size_t p = item.find("_NET_WM_ACTION_");
        if (p != std::string::npos && kinds.count(item.substr(p + 15))) r.insert(item.substr(p + 15));
    }
    return r;
}

bool Viewable(const std::string& id) {
    return Shell("xwininfo -id " + id + " 2>/dev/null").find("IsViewable") != std::string::npos;
}

// Whether the window manager has let the window go after it was hidden.
bool Withdrawn(const std::string& id) {
    const std::string state = WmState(id);
    return state != "Normal" && state != "Iconic";
}

// From inside the loop of a message box: waits for the box on the screen,
// lets `look` look at it and answers it with OK. False when no message box
// came; every dialog on the screen is then answered, so that the test goes
// on to fail rather than wait for ever.
bool AnswerMessageBox(const std::function<void(GtkWidget*)>& look) {
    GtkWidget* box = nullptr;
    if (SettleUntil([&] { return (box = gtkloop::MessageBoxShown()) != nullptr; })) {
        look(box);
        gtk_dialog_response(GTK_DIALOG(box), ui::mrOk);
        return true;
    }
    GList* tops = gtk_window_list_toplevels();
    for (GList* l = tops; l; l = l->next)
        if (GTK_IS_DIALOG(l->data) && gtk_widget_get_visible(GTK_WIDGET(l->data)))
            gtk_dialog_response(GTK_DIALOG(l->data), ui::mrOk);
    g_list_free(tops);
    return false;
}

// The window with the window manager's frame around it, on the screen: the
// client's place and size widened by the frame's extents (_NET_FRAME_EXTENTS:
// left, right, top, bottom).
struct Frame {
    int X = 0, Y = 0, Width = 0, Height = 0;
};

Frame FrameOf(const std::string& id) {
    Frame f;
    std::istringstream in(Shell("xwininfo -id " + id + " 2>/dev/null"));
    std::string line;
    auto value = [&line](const char* key, int& out) {
        size_t p = line.find(key);
        if (p != std::string::npos) out = std::atoi(line.c_str() + p + std::strlen(key));
    };
    while (std::getline(in, line)) {
        value("Absolute upper-left X:", f.X);
        value("Absolute upper-left Y:", f.Y);
        value("  Width:", f.Width);
        value("  Height:", f.Height);
    }
    int l = 0, r = 0, t = 0, b = 0;
    if (std::sscanf(Property(id, "_NET_FRAME_EXTENTS").c_str(), "%d, %d, %d, %d", &l, &r, &t, &b) != 4) return {};
    return {f.X - l, f.Y - t, f.Width + l + r, f.Height + t + b};
}

std::string IdOf(ui::TForm& f) {
    auto* p = dynamic_cast<ui::gtk::FormPeer*>(f.Peer());
    if (!p || !p->Widget()->window) return {};
    return std::to_string(GDK_WINDOW_XID(p->Widget()->window));
}

// What the Parts name: every window has the close box alone (with the window
// menu), but the measurement windows have no button at all.
const std::vector<long> kCloseBoxOnly = {0x3, 0x24, 0x1a, 0x0, 0x0};  // move, close; border, title, menu
const std::vector<long> kNoButton = {0x3, 0x4, 0xa, 0x0, 0x0};        // move; border, title

void ExpectButtons(const WindowManager& wm, const std::string& id, bool closeBox, const std::string& name) {
    EXPECT_EQ(MotifHints(id), closeBox ? kCloseBoxOnly : kNoButton) << name;
    const std::set<std::string> b = Buttons(id);
    if (wm.FollowsHints) {
        EXPECT_EQ(b, closeBox ? std::set<std::string>{"CLOSE"} : std::set<std::string>{}) << name;
    } else {
        EXPECT_FALSE(b.count("MAXIMIZE_HORZ") || b.count("MAXIMIZE_VERT") || b.count("RESIZE")) << name;
        if (!closeBox) {
            EXPECT_FALSE(b.count("MINIMIZE")) << name;
        }
    }
}

}  // namespace

TEST_P(UnderWindowManager, EveryWindowAsksForTheButtonsOfItsPart) {
    const WindowManager& wm = GetParam();
    std::vector<ui::TForm*> forms;
    for (int i = 0; i < ui::Application.ComponentCount(); ++i)
        if (auto* f = dynamic_cast<ui::TForm*>(ui::Application.Components(i))) forms.push_back(f);
    ASSERT_EQ(forms.size(), 24u);
    TSetupDlg setup(nullptr);
    forms.push_back(&setup);

    for (ui::TForm* f : forms) {
        f->Show();
        std::string id;
        ASSERT_TRUE(SettleUntil([&] {
            id = IdOf(*f);
            return !id.empty() && !Property(id, "_NET_WM_ALLOWED_ACTIONS").empty();
        })) << f->Name() << " was not managed";
        ExpectButtons(wm, id, f->Name().rfind("XYWINDOWCH", 0) != 0, f->Name());
        f->Hide();
    }

    // A message box is a dialog with its close box.
    bool found = false, seen = false;
    gtkloop::Later answer(100, [&] {
        found = AnswerMessageBox([&](GtkWidget* d) {
            const std::string id = std::to_string(GDK_WINDOW_XID(d->window));
            seen = SettleUntil([&] { return !Property(id, "_NET_WM_ALLOWED_ACTIONS").empty(); });
            ExpectButtons(wm, id, true, "message box");
        });
    });
    ui::MessageDlg("Vardelo Sorvanti", "Invalid parameter!", ui::mtError, {ui::mbOK});
    ASSERT_TRUE(found) << "no message box was shown";
    EXPECT_TRUE(seen) << "the message box was not managed";
}

TEST_P(UnderWindowManager, CentredDialogsStandInTheMiddleWithTheirFrames) {
    for (ui::TForm* f : {static_cast<ui::TForm*>(ParamDlg), static_cast<ui::TForm*>(DlgAbout)}) {
        // The first showing, when the window has had no frame yet, and the
        // next.
        for (int showing = 1; showing <= 2; ++showing) {
            f->Show();
            // Framed, in the middle, and the form knows where the frame
            // stands. (At its first showing under another window manager
            // than the last, it is placed for the last one's frame and then
            // moved.)
            Frame fr;
            const bool centred = SettleUntil([&] {
                const std::string id = IdOf(*f);
                fr = id.empty() ? Frame{} : FrameOf(id);
                return fr.Height > f->Height() && std::abs(fr.X - (ui::Screen.Width() - fr.Width) / 2) <= 1 &&
                       std::abs(fr.Y - (ui::Screen.Height() - fr.Height) / 2) <= 1 && f->Left() == fr.X &&
                       f->Top() == fr.Y;
            });
            EXPECT_TRUE(centred) << f->Name() << " showing " << showing << ": frame " << fr.Width << "x"
                                 << fr.Height << " at " << fr.X << "," << fr.Y << ", form at " << f->Left() << ","
                                 << f->Top();
            if (showing == 1) {
                Drain();
                Photograph("root", Picture("centred-" + f->Name()));
            }
            const std::string id = IdOf(*f);
            f->Hide();
            EXPECT_TRUE(SettleUntil([&] { return Withdrawn(id); })) << f->Name() << " was not let go when hidden";
        }
    }
}

TEST_P(UnderWindowManager, ShowingBringsAMinimisedWindowBack) {
    ui::TForm f(nullptr);
    f.SetCaption("Окно");
    f.SetBorderStyle(ui::bsSingle);
    f.SetBorderIcons({ui::biSystemMenu, ui::biMinimize});
    f.SetBounds(100, 100, 200, 100);
    f.Show();
    std::string id;
    ASSERT_TRUE(SettleUntil([&] {
        id = IdOf(f);
        return !id.empty() && WmState(id) == "Normal";
    }));
    auto minimise = [&] {
        Shell("xdotool windowminimize " + id);
        return SettleUntil([&] { return WmState(id) == "Iconic"; });
    };
    auto back = [&] { return SettleUntil([&] { return WmState(id) == "Normal" && Viewable(id); }); };

    ASSERT_TRUE(minimise());
    f.Show();  // shown already
    EXPECT_TRUE(back()) << "Show of a shown, minimised window";

    ASSERT_TRUE(minimise());
    f.Hide();  // as a toggle hides it, and shows it again
    ASSERT_TRUE(SettleUntil([&] { return Withdrawn(id); })) << "not let go when hidden";
    f.Show();
    EXPECT_TRUE(back()) << "Show of a window hidden while minimised";
    f.Hide();
}

// A window that waits for an answer blocks every other one: minimised, it
// comes back at once, and so does the main window when the window manager
// took it along (openbox does). Both kinds: a modal form and a GTK dialog.
TEST_P(UnderWindowManager, AMinimisedModalWindowComesBackAtOnce) {
    Form1->Show();
    const std::string main = [] {
        std::string id;
        SettleUntil([&] {
            id = IdOf(*Form1);
            return !id.empty() && WmState(id) == "Normal";
        });
        return id;
    }();
    ASSERT_FALSE(main.empty()) << "the main window was not managed";

    // Minimises the window through the window manager, as its title-bar
    // button does, and tells whether it was minimised and is back in sight
    // with the main window.
    auto minimiseAndLook = [&](GtkWidget* w, const std::string& what) {
        const std::string id = std::to_string(GDK_WINDOW_XID(w->window));
        ASSERT_TRUE(SettleUntil([&] { return WmState(id) == "Normal" && Viewable(id); })) << what << " not shown";
        bool minimised = false;
        gulong watch = g_signal_connect(w, "window-state-event",
                                        CB(+[](GtkWidget*, GdkEventWindowState* e, gpointer seen) -> gboolean {
                                            if (e->new_window_state & GDK_WINDOW_STATE_ICONIFIED)
                                                *static_cast<bool*>(seen) = true;
                                            return FALSE;
                                        }),
                                        &minimised);
        Shell("xdotool windowminimize " + id);
        // It comes back by itself, which no wait of the test's can hasten:
        // "at once" cannot be told from "a moment later" on a busy machine.
        const bool back = SettleUntil([&] {
            return minimised && WmState(id) == "Normal" && Viewable(id) && WmState(main) == "Normal" &&
                   Viewable(main);
        });
        g_signal_handler_disconnect(w, watch);
        EXPECT_TRUE(minimised) << what << " was never minimised";
        EXPECT_TRUE(back) << what << ": " << WmState(id) << ", main window " << WmState(main);
    };

    gtkloop::Later about(300, [&] {
        minimiseAndLook(gtkloop::W(*DlgAbout), "the about box");
        DlgAbout->SetModalResult(ui::mrOk);
    });
    DlgAbout->ShowModal();

    bool boxShown = false;
    gtkloop::Later box(300, [&] {
        boxShown = AnswerMessageBox([&](GtkWidget* d) { minimiseAndLook(d, "a message box"); });
    });
    ui::MessageDlg("Vardelo Sorvanti", "Invalid parameter!", ui::mtError, {ui::mbOK});
    EXPECT_TRUE(boxShown) << "no message box was shown";
    Form1->Hide();
}

TEST_P(UnderWindowManager, MeasurementWindowHasNoButtonAndComesBackWhenToggled) {
    const WindowManager& wm = GetParam();
    Launch();
    const std::string main = WaitForWindow();
    ASSERT_FALSE(main.empty()) << "the main window did not appear";
    // "Измерения", the second item of the pop-up menu of the chart of
    // "Канал 1"; done once the menu has closed.
    auto toggle = [&] {
        Shell("xdotool mousemove --window " + main + " 300 120 click 3");
        ASSERT_TRUE(WaitForPopUp()) << "no pop-up menu";
        Shell("xdotool key Down Down Return");
        ASSERT_TRUE(WaitForNoPopUp()) << "the pop-up menu stayed open";
    };
    toggle();
    const std::string xy = WaitForWindow("^Channel 1$");
    ASSERT_FALSE(xy.empty()) << "the measurement window did not appear";
    ASSERT_TRUE(WaitFor([&] { return !Property(xy, "_NET_WM_ALLOWED_ACTIONS").empty(); }))
        << "the measurement window was not managed";
    ExpectButtons(wm, xy, false, "measurement window");
    Photograph("root", Picture("measurement-window"));

    // openbox does not minimise a tool bar; jwm does. Either way the toggle
    // brings it back: it hides the window, and then shows it.
    Shell("xdotool windowminimize " + xy);
    if (wm.MinimisesToolBars) {
        ASSERT_TRUE(WaitFor([&] { return WmState(xy) == "Iconic"; })) << "not minimised";
    }
    toggle();
    ASSERT_TRUE(WaitFor([&] { return Withdrawn(xy); })) << "the toggle did not hide it: " << WmState(xy);
    toggle();
    EXPECT_TRUE(WaitFor([&] { return WmState(xy) == "Normal" && Viewable(xy); })) << "state " << WmState(xy);
}

INSTANTIATE_TEST_SUITE_P(Desktop, UnderWindowManager, ::testing::ValuesIn(kManagers),
                         [](const ::testing::TestParamInfo<WindowManager>& i) { return std::string(i.param.Name); });
