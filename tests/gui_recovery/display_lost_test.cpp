// The display going away under the program (an ssh session dropping, a
// desktop session ending): the real program records against the simulated
// device on an X server of the test's own, which the test then kills, with
// or without a window of the program open. The program must end as a close
// started by a signal does, every frame the device sent on disk.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <sysexits.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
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
#include "tests/support/xserver.h"
#include "workstation/recfiles.h"
#include "workstation/recording.h"

// After the others, whose names Xlib's macros would take.
#include "tests/support/caught_up.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using onscreen::Shell;

// Tool-bar buttons and the file menu, in the main window's own coordinates.
constexpr const char* kStart = "234 37";
constexpr const char* kSavePage = "34 37";
constexpr const char* kEventEditor = "526 37";
constexpr const char* kFileMenu = "15 8";

using testsupport::WaitFor;

// CPU seconds a running process has used so far (user and system).
double CpuSeconds(pid_t pid) {
    std::istringstream in(testsupport::FileText("/proc/" + std::to_string(pid) + "/stat"));
    std::string field;
    // The name (field 2) may hold spaces; the fields after ")" count from 3.
    std::getline(in, field, ')');
    double utime = 0, stime = 0;
    for (int i = 3; i <= 15 && in >> field; ++i) {
        if (i == 14) utime = std::stod(field);
        if (i == 15) stime = std::stod(field);
    }
    return (utime + stime) / double(::sysconf(_SC_CLK_TCK));
}

class DisplayLost : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display: run it through ctest (or tests/with_xvfb)";
        savedDisplay_ = std::getenv("DISPLAY");
        dir_ = onscreen::CopyOfProgram("vardelo-lost");
        ASSERT_FALSE(dir_.empty());
        rec_ = dir_ / "run.dat";
        std::ofstream(dir_ / "Vardelo.ini") << "[Options]\nTimerWorkInterval=10\nNPoints=100\n"
                                            << "[Disign]\nMainWndTop=0\nMainWndLeft=0\n";
        // Each answer comes 100 ms late, so that an exchange is nearly always
        // under way when the display goes.
        ASSERT_TRUE(sim_.Start({"--link", (dir_ / "ttyS0").string(), "--delay-ms", "100", "--count",
                                (dir_ / "count").string()}))
            << SimDevicePath();
        ::setenv("VARDELO_TTY_PREFIX", (dir_ / "ttyS").c_str(), 1);
        // The X server the program runs on, which the test kills.
        ASSERT_TRUE(x_.Start()) << x_.Error();
        display_ = x_.Display();
        ::setenv("DISPLAY", display_.c_str(), 1);
    }
    void TearDown() override {
        onscreen::CleanUp(pid_, dir_);
        x_.Stop();
        sim_.Stop();
        ::unsetenv("VARDELO_TTY_PREFIX");
        if (!savedDisplay_.empty()) ::setenv("DISPLAY", savedDisplay_.c_str(), 1);
    }

    // The program's windows besides its main window that have a title of
    // their own: its dialogs and boxes, not its menus and hints (which GTK
    // names after the program).
    std::vector<std::string> OtherWindows() const {
        const std::vector<std::string> popUps = onscreen::WindowsOf(pid_, "^vardelo$");
        std::vector<std::string> found;
        for (const std::string& id : onscreen::WindowsOf(pid_))
            if (id != win_ && std::find(popUps.begin(), popUps.end(), id) == popUps.end()) found.push_back(id);
        return found;
    }
    // Waits for a window of the program besides the main window and
    // `before`. A window that is mapped takes keys: the program's modal loop
    // holds them for it from the moment it is shown.
    std::string WaitForWindowAfter(const std::string& before) const {
        std::string found;
        WaitFor([&] {
            for (const std::string& id : OtherWindows())
                if (id != before) found = id;
            return !found.empty();
        });
        return found;
    }
    void Click(const char* at) { Shell("xdotool mousemove --window " + win_ + " " + at + " click 1"); }

    // The program started, recording into rec_ from the device.
    void StartRecording() {
        pid_ = onscreen::Launch(dir_, {}, dir_ / "stderr.txt");
        ASSERT_GT(pid_, 0);
        win_.clear();
        ASSERT_TRUE(WaitFor([&] {
            const std::vector<std::string> w = onscreen::WindowsOf(pid_, "^Vardelo Sorvanti");
            if (!w.empty()) win_ = w.front();
            return !win_.empty();
        })) << "the main window did not appear";
        Click(kStart);
        ASSERT_FALSE(WaitForWindowAfter("").empty()) << "no file dialog";
        Shell("xdotool key ctrl+a type --delay 10 '" + rec_.string() + "'");
        // The chooser may have completed a name behind the cursor while we
        // typed, left selected: Delete takes it away.
        Shell("xdotool key Delete Return");
        ASSERT_TRUE(WaitFor([&] { return fs::exists(rec_) && fs::file_size(rec_) >= 8 + 20 * 10; }))
            << "the recording did not grow";
    }

    // Kills the X server and waits for the program to end; its exit status.
    int KillDisplay() {
        const double cpuBefore = CpuSeconds(pid_);
        const auto killed = std::chrono::steady_clock::now();
        ::kill(x_.Pid(), SIGKILL);
        x_.Stop();
        int status = -1;
        rusage usage{};
        const bool ended = WaitFor([&] {
            int st = 0;
            if (::wait4(pid_, &st, WNOHANG, &usage) != pid_) return false;
            status = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
            return true;
        });
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - killed).count();
        if (!ended) {
            ADD_FAILURE() << "still running " << seconds << " s after the display went, CPU "
                          << CpuSeconds(pid_) - cpuBefore << " s meanwhile";
            return -1;
        }
        pid_ = -1;
        const double cpu = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
        std::printf("ended %.2f s after the display went, with %.2f s of CPU meanwhile\n", seconds, cpu - cpuBefore);
        return status;
    }

    // Replies the device sent, once the one under way (if any) has gone out:
    // the count has stood still for a second, ten times the delay of a
    // reply. No request comes once the program has ended, so nothing can
    // follow a reply so long overdue.
    int64_t FramesSent() {
        std::string last;
        WaitFor([&] {
            std::this_thread::sleep_for(1s);
            const std::string now = testsupport::FileText(dir_ / "count");
            const bool settled = now == last;
            last = now;
            return settled;
        });
        return last.empty() ? 0 : std::stoll(last);
    }

    std::string savedDisplay_;
    fs::path dir_, rec_;
    SimProcess sim_;
    testsupport::XServer x_;
    std::string display_;
    pid_t pid_ = -1;
    std::string win_;
};

TEST_F(DisplayLost, RecordingIsCompletedWithEveryFrameAndTheSettingsWrittenWhateverWindowIsOpen) {
    enum class Open { Nothing, EventEditor, FileDialog, CloseFailureBox };
    const struct {
        const char* name;
        Open open;
        std::vector<const char*> unwritable;  // companions that cannot be written
        int status;
    } cases[] = {
        {"no window", Open::Nothing, {}, 0},
        {"event editor", Open::EventEditor, {}, 0},
        {"file dialog", Open::FileDialog, {"run.evt"}, EX_IOERR},
        // Closed from the menu, the companions refused: the box that tells
        // it is up when the display goes.
        {"close's failure box", Open::CloseFailureBox, {"run.evt", "run.txt"}, EX_IOERR},
    };
    bool first = true;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (!first) {
            TearDown();
            SetUp();
        }
        first = false;
        StartRecording();
        for (const char* name : c.unwritable) {
            fs::remove(dir_ / name);
            fs::create_directory(dir_ / name);
        }
        switch (c.open) {
        case Open::Nothing:
            // A write to the dropped connection raises SIGPIPE, which must
            // not end the program before it has closed. A process that the
            // signal ends runs no more after it was sent: an answer to a
            // ping sent afterwards shows it is still there.
            ::kill(pid_, SIGPIPE);
            EXPECT_TRUE(testsupport::CaughtUp(win_)) << "no answer to a ping after SIGPIPE";
            ASSERT_EQ(::waitpid(pid_, nullptr, WNOHANG), 0) << "SIGPIPE ended the program";
            break;
        case Open::EventEditor: Click(kEventEditor); break;
        case Open::FileDialog: Click(kSavePage); break;
        case Open::CloseFailureBox:
            Click(kFileMenu);
            ASSERT_TRUE(WaitFor([&] { return onscreen::MenuShown(pid_); })) << "the file menu did not open";
            Shell("xdotool key Up Return");  // "Выход", the menu's last item
            break;
        }
        if (c.open != Open::Nothing) {
            ASSERT_FALSE(WaitForWindowAfter("").empty()) << "the window did not appear";
        }

        ASSERT_EQ(KillDisplay(), c.status);
        const std::string told = testsupport::FileText(dir_ / "stderr.txt");
        EXPECT_EQ(told.rfind("vardelo: lost the display \"" + display_ + "\"\n", 0), 0u) << told;
        std::istringstream lines(told);
        for (std::string line; std::getline(lines, line);) {
            EXPECT_EQ(line.rfind("vardelo: ", 0), 0u) << told;
        }
        for (const char* name : c.unwritable) {
            EXPECT_NE(told.find("vardelo: Unable to create file \"" + (dir_ / name).string() + "\""), std::string::npos)
                << told;
        }

        // Every frame the device sent is a record, and the stop time follows.
        const std::vector<uint8_t> file = testsupport::FileBytes(rec_);
        const int64_t frames = FramesSent();
        ASSERT_GE(frames, 10);
        ASSERT_EQ(int64_t(file.size()), 16 + 20 * frames);
        const double start = rec::DecodeDouble(file.data()), stop = rec::DecodeDouble(file.data() + file.size() - 8);
        EXPECT_TRUE(stop >= 0 && stop < 1 && (stop >= start || start > 0.99)) << start << " " << stop;
        for (int64_t k = 0; k < frames; ++k) {
            EXPECT_NE(rec::DecodeRecord(file.data() + 8 + 20 * k).Value[0], 0) << "record " << k + 1;
        }

        auto events = std::make_unique<TPhysEvent>();
        std::vector<std::string> info;
        if (c.unwritable.empty()) {
            EXPECT_TRUE(rec::ReadEventFile((dir_ / "run.evt").string(), *events));
            ASSERT_TRUE(rec::ReadDescriptionFile((dir_ / "run.txt").string(), info));
            EXPECT_EQ(info.size(), 17u);
        }
        EXPECT_NE(testsupport::FileText(dir_ / "Vardelo.ini").find("GraphFontStyle=0\n"), std::string::npos)
            << "settings not written";
    }
}

// The display named for the program to open is not there, or none is named.
TEST_F(DisplayLost, DisplayThatCannotBeOpenedIsNamed) {
    const std::string gone = x_.Display();
    x_.Stop();
    for (const bool named : {true, false}) {
        SCOPED_TRACE(named);
        if (!named) ::unsetenv("DISPLAY");
        pid_ = onscreen::Launch(dir_, {}, dir_ / "stderr.txt");
        ASSERT_GT(pid_, 0);
        int st = 0;
        ASSERT_EQ(::waitpid(pid_, &st, 0), pid_);
        pid_ = -1;
        EXPECT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 1) << st;
        EXPECT_EQ(testsupport::FileText(dir_ / "stderr.txt"),
                  named ? "vardelo: cannot open the display \"" + gone + "\"\n"
                        : "vardelo: cannot open the display (DISPLAY is not set)\n");
    }
}

}  // namespace
