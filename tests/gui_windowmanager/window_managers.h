// The program's windows in this test program, created once as at start,
// and a fixture that runs a test under a desktop's window manager, which it
// starts on the display ctest gives the test program and stops again (the other display tests
// run without one): openbox, and jwm, which draws its buttons from the
// windows' Motif hints. Include it after the program's own headers: it
// brings Xlib's macros (Button4, ...), which are names there too.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <thread>

#include "app/program.h"
#include "tests/support/fresh_folder.h"
#include "tests/support/gtkloop.h"
#include "tests/support/onscreen.h"
#include "ui/gtk/gtkpeers.h"
#include "workstation/unit1.h"

#include <gdk/gdkx.h>

namespace wmtest {

using namespace onscreen;
using gtkloop::Drain;
using gtkloop::SettleUntil;

struct WindowManager {
    const char* Name;
    const char* Command;
    // The _NET_WM_NAME of its check window, once it manages the screen.
    const char* Ident;
    // Whether what it offers (_NET_WM_ALLOWED_ACTIONS) follows the functions
    // of the Motif hints. openbox takes only move and resize from them: it
    // offers close on every window, and minimise on every window but tool
    // bars and menus.
    bool FollowsHints;
    // Whether it minimises a tool bar (a measurement window) when asked.
    bool MinimisesToolBars;
};

inline void PrintTo(const WindowManager& wm, std::ostream* os) { *os << wm.Name; }

inline const WindowManager kManagers[] = {
    {"openbox", "openbox --sm-disable", "Openbox", false, false},
    {"jwm", "jwm", "JWM", true, true},
};

// The value of property `name` of window `id` as xprop prints it after
// " = "; empty when the window does not have it.
inline std::string Property(const std::string& id, const std::string& name) {
    std::string out = Shell("xprop -id " + id + " " + name + " 2>/dev/null");
    size_t eq = out.find(" = ");
    if (eq == std::string::npos) return {};
    out = out.substr(eq + 3);
    while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
    return out;
}

// ICCCM state of a client window: "Normal", "Iconic", or empty while it is
// withdrawn.
inline std::string WmState(const std::string& id) {
    std::string out = Shell("xprop -id " + id + " WM_STATE 2>/dev/null");
    size_t p = out.find("window state: ");
    if (p == std::string::npos) return {};
    std::istringstream in(out.substr(p + 14));
    std::string s;
    in >> s;
    return s;
}

// The program's windows in this process, created once as at start, with
// their settings file in a folder of their own.
class ProgramWindows : public ::testing::Environment {
public:
    void SetUp() override {
        dir_ = testsupport::FreshFolder("vardelo-wm");
        ASSERT_FALSE(dir_.empty());
        SetExeNameForTesting((dir_ / "vardelo").string());
        CreateProgramWindows();
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

private:
    fs::path dir_;
};

inline ::testing::Environment* const gtkEnv = ::testing::AddGlobalTestEnvironment(new gtkloop::GtkEnvironment);
inline ::testing::Environment* const programEnv = ::testing::AddGlobalTestEnvironment(new ProgramWindows);

// The _NET_WM_NAME of the window manager's check window; empty while no
// window manager holds the screen.
inline std::string ManagerName() {
    // "_NET_SUPPORTING_WM_CHECK(WINDOW): window id # 0x..."
    std::string check = Shell("xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null");
    size_t p = check.find("# ");
    std::string id;
    if (p != std::string::npos) std::istringstream(check.substr(p + 2)) >> id;
    return id.empty() ? std::string() : Property(id, "_NET_WM_NAME");
}

class UnderWindowManager : public ProgramOnScreen, public ::testing::WithParamInterface<WindowManager> {
protected:
    void SetUp() override {
        ProgramOnScreen::SetUp();
        if (IsSkipped()) return;
        const WindowManager& wm = GetParam();
        wm_ = fork();
        ASSERT_GE(wm_, 0);
        if (wm_ == 0) {
            // Never outlives the test: the next display tests need a screen
            // without a window manager.
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            int null = open("/dev/null", O_WRONLY);
            dup2(null, 1);
            dup2(null, 2);
            execl("/bin/sh", "sh", "-c", (std::string("exec ") + wm.Command).c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        ASSERT_TRUE(WaitFor([&] { return ManagerName().find(wm.Ident) != std::string::npos; }))
            << wm.Name << " did not start";
        // It names itself a moment before it manages windows, and a window
        // mapped in that moment is lost: a probe is shown until it is framed.
        GtkWidget* probe = gtk_window_new(GTK_WINDOW_TOPLEVEL);
        gtk_widget_show(probe);
        const std::string id = std::to_string(GDK_WINDOW_XID(probe->window));
        bool managing = false;
        for (int i = 0; i < 10 && !managing; ++i) {
            managing = SettleUntil([&] { return WmState(id) == "Normal"; }, 5000);
            if (!managing) {
                gtk_widget_hide(probe);
                Drain();
                gtk_widget_show(probe);
            }
        }
        gtk_widget_destroy(probe);
        gdk_flush();
        ASSERT_TRUE(managing) << wm.Name << " manages no window";
    }

    void TearDown() override {
        gdk_flush();  // windows the test hid or freed leave the screen first
        if (wm_ > 0) {
            kill(wm_, SIGTERM);
            waitpid(wm_, nullptr, 0);
            // The next one starts on a screen that this one has let go.
            EXPECT_TRUE(WaitFor([] { return ManagerName().empty(); })) << GetParam().Name << " held the screen";
        }
        ProgramOnScreen::TearDown();
    }

    std::string Picture(const std::string& what) const { return std::string(GetParam().Name) + "-" + what; }

    pid_t wm_ = -1;
};

}  // namespace wmtest
