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
#include "workstation/recfiles.h"

#include <X11/XKBlib.h>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using onscreen::Shell;

constexpr const char* kStart = "234 37";
// The description dialog's OK button, in the dialog's own coordinates.
constexpr const char* kInfoOk = "371 340";

bool WaitFor(const std::function<bool()>& ready, double seconds = 15) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
        if (ready()) return true;
        std::this_thread::sleep_for(100ms);
    }
    return ready();
}

class HeldReturn : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display (run under xvfb-run)";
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

    // The program's visible windows other than its main window.
    std::vector<std::string> Others() const {
        std::istringstream ids(
            Shell("xdotool search --all --onlyvisible --pid " + std::to_string(pid_) + " --name '' 2>/dev/null"));
        std::vector<std::string> found;
        for (std::string id; ids >> id;)
            if (id != win_) found.push_back(id);
        return found;
    }
    std::string Name(const std::string& id) const {
        std::string n = Shell("xdotool getwindowname " + id + " 2>/dev/null");
        while (!n.empty() && n.back() == '\n') n.pop_back();
        return n;
    }
    // Holds Return down for `seconds`, then lets it go.
    static void HoldReturn(double seconds) {
        Shell("xdotool keydown Return");
        std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
        Shell("xdotool keyup Return");
        std::this_thread::sleep_for(500ms);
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
        std::istringstream ids(Shell("xdotool search --all --onlyvisible --pid " + std::to_string(pid_) +
                                     " --name '^Vardelo Sorvanti' 2>/dev/null"));
        return static_cast<bool>(ids >> win_);
    })) << "the main window did not appear";
    std::this_thread::sleep_for(500ms);
    Shell("xdotool mousemove --window " + win_ + " " + kStart + " click 1");
    ASSERT_TRUE(WaitFor([&] { return Others().size() == 1; })) << "no file dialog";
    std::this_thread::sleep_for(500ms);
    Shell("xdotool key ctrl+a type --delay 10 '" + rec.string() + "'");
    std::this_thread::sleep_for(300ms);
    Shell("xdotool key Delete");
    std::this_thread::sleep_for(200ms);

    // The press confirms the name; its repeats leave the question up.
    HoldReturn(1.5);
    std::vector<std::string> shown = Others();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(Name(shown[0]), "Warning") << "not the replace question";
    EXPECT_EQ(testsupport::FileBytes(rec), old);

    // A new press answers Yes; held on, its repeats leave the description
    // dialog that follows as it came, and the recording not yet begun.
    HoldReturn(1.5);
    shown = Others();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(Name(shown[0]), "Информация");
    EXPECT_EQ(testsupport::FileBytes(rec), old);

    // Keys pressed now reach the description, and OK begins the recording.
    Shell("xdotool type --delay 30 'Rat 7'");
    std::this_thread::sleep_for(300ms);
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
