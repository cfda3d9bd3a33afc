// Return held down past the server's key repeat while Start asks its
// questions: the name typed in the real save dialog names an existing
// recording, and the repeats of the Return that confirmed it must not
// answer "Replase existing file?" with its default Yes, nor the description
// dialog after it. The real program against the simulated device, driven
// through the X server (XTest through xdotool) as a person's keyboard is.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/device/devices.h"
#include "tests/support/file_contents.h"
#include "tests/support/onscreen.h"
#include "tests/support/wait.h"
#include "workstation/recfiles.h"

// After the others, whose names Xlib's macros would take.
#include <X11/XKBlib.h>
#include <X11/keysym.h>

#include "tests/support/caught_up.h"
#include "tests/support/key_presses.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using onscreen::Shell;
using testsupport::WaitFor;

constexpr const char* kStart = "234 37";
// The description dialog's OK button, in the dialog's own coordinates.
constexpr const char* kInfoOk = "371 340";

class HeldReturn : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display: run it through ctest (or tests/with_xvfb)";
        // The server repeats a held key after 300 ms, 30 times a second.
        dpy_ = XOpenDisplay(nullptr);
        ASSERT_NE(dpy_, nullptr);
        XkbGetAutoRepeatRate(dpy_, XkbUseCoreKbd, &delay_, &interval_);
        XkbSetAutoRepeatRate(dpy_, XkbUseCoreKbd, 300, 33);
        XAutoRepeatOn(dpy_);
        XSync(dpy_, False);

        dir_ = onscreen::CopyOfProgram("vardelo-held");
        ASSERT_FALSE(dir_.empty());
        std::ofstream(dir_ / "Vardelo.ini") << "[Options]\nTimerWorkInterval=10\nNPoints=100\nShowInfoFlag=1\n"
                                            << "[Disign]\nMainWndTop=0\nMainWndLeft=0\n";
        ASSERT_TRUE(sim_.Start({"--link", (dir_ / "ttyS0").string()})) << SimDevicePath();
        ::setenv("VARDELO_TTY_PREFIX", (dir_ / "ttyS").c_str(), 1);
    }
    void TearDown() override {
        Shell("xdotool keyup Return");
        onscreen::CleanUp(pid_, dir_);
        sim_.Stop();
        ::unsetenv("VARDELO_TTY_PREFIX");
        if (dpy_) {
            XkbSetAutoRepeatRate(dpy_, XkbUseCoreKbd, delay_, interval_);
            XCloseDisplay(dpy_);
        }
    }

    // The program's windows besides its main window that have a title of
    // their own: its dialogs and boxes, not its menus and hints (which GTK
    // names after the program).
    std::vector<std::string> Others() const {
        const std::vector<std::string> popUps = onscreen::WindowsOf(pid_, "^vardelo$");
        std::vector<std::string> found;
        for (const std::string& id : onscreen::WindowsOf(pid_))
            if (id != win_ && std::find(popUps.begin(), popUps.end(), id) == popUps.end()) found.push_back(id);
        return found;
    }
    std::string Name(const std::string& id) const { return Shell("xdotool getwindowname " + id + " 2>/dev/null"); }

    // Holds Return down for 1.5 s, longer than the repeat delay: the hold is
    // what the test does to the program. It goes on until the server has
    // made five repeats of the key, which a busy machine may delay; once it
    // is let go, the program has handled them all. Whether it got them.
    bool HoldReturn() {
        testsupport::KeyPresses presses(XK_Return);
        if (!presses.Ok()) {
            ADD_FAILURE() << "the X server's key presses cannot be recorded";
            return false;
        }
        Shell("xdotool keydown Return");
        std::this_thread::sleep_for(1500ms);
        const bool repeated = WaitFor([&] { return presses.Count() >= 1 + 5; });
        Shell("xdotool keyup Return");
        EXPECT_TRUE(repeated) << "the server did not repeat the held key";
        const bool handled = testsupport::CaughtUp(win_);
        EXPECT_TRUE(handled) << "the program did not answer a ping";
        return repeated && handled;
    }

    Display* dpy_ = nullptr;
    unsigned delay_ = 0, interval_ = 0;
    fs::path dir_;
    SimProcess sim_;
    pid_t pid_ = -1;
    std::string win_;
};

TEST_F(HeldReturn, RepeatsAnswerNeitherTheReplaceQuestionNorTheDescriptionANewPressDoes) {
    const fs::path rec = dir_ / "run.dat";
    const std::vector<uint8_t> old = {0, 0, 0, 0, 0, 0, 0xe0, 0x3f, 1, 2, 3};
    std::ofstream(rec, std::ios::binary).write(reinterpret_cast<const char*>(old.data()), std::streamsize(old.size()));

    pid_ = onscreen::Launch(dir_);
    ASSERT_GT(pid_, 0);
    ASSERT_TRUE(WaitFor([&] {
        const std::vector<std::string> w = onscreen::WindowsOf(pid_, "^Vardelo Sorvanti");
        if (!w.empty()) win_ = w.front();
        return !win_.empty();
    })) << "the main window did not appear";
    Shell("xdotool mousemove --window " + win_ + " " + kStart + " click 1");
    // A mapped dialog takes keys: the program's modal loop holds them for
    // it from the moment it is shown.
    ASSERT_TRUE(WaitFor([&] { return Others().size() == 1; })) << "no file dialog";
    Shell("xdotool key ctrl+a type --delay 10 '" + rec.string() + "'");
    // The chooser may have completed a name behind the cursor while we
    // typed, left selected: Delete takes it away.
    Shell("xdotool key Delete");

    // The press confirms the name; its repeats leave the question up.
    ASSERT_TRUE(HoldReturn());
    std::vector<std::string> shown = Others();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(Name(shown[0]), "Warning") << "not the replace question";
    EXPECT_EQ(testsupport::FileBytes(rec), old);

    // A new press answers Yes; held on, its repeats leave the description
    // dialog that follows as it came, and the recording not yet begun.
    ASSERT_TRUE(HoldReturn());
    shown = Others();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(Name(shown[0]), "Информация");
    EXPECT_EQ(testsupport::FileBytes(rec), old);

    // Keys pressed now reach the description, and OK begins the recording.
    Shell("xdotool type --delay 30 'Rat 7'");
    Shell("xdotool mousemove --window " + shown[0] + " " + kInfoOk + " click 1");
    ASSERT_TRUE(WaitFor([&] { return fs::file_size(rec) >= 8 + 20 * 20; })) << "the recording did not begin";
    std::vector<std::string> info;
    ASSERT_TRUE(rec::ReadDescriptionFile((dir_ / "run.txt").string(), info));
    EXPECT_EQ(info.size(), 17u) << "the repeats reached the description";
    std::string text;
    for (const std::string& l : info) text += l + "\n";
    EXPECT_NE(text.find("Rat 7"), std::string::npos) << text;

    kill(pid_, SIGTERM);
    int st = 0;
    ASSERT_TRUE(WaitFor([&] { return waitpid(pid_, &st, WNOHANG) == pid_; })) << "the program did not end";
    pid_ = -1;
    EXPECT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 0) << st;
}

}  // namespace
