// What the files of a recording are kept from, tried as a person would: the
// real program on a display, one instance or two, driven by clicks and
// typing (XTest through xdotool). A page saved over a recording's
// description, or a second instance's Start on the file the first records
// into, leave every file as it was and the window as the program's other
// refusals leave it. Runs on the X server ctest gives it, where the main
// windows stand at the places their settings give, without a window
// manager's frame.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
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
#include "tests/support/pictures.h"
#include "ui/canvas.h"
#include "tests/support/wait.h"
#include "workstation/recfiles.h"
#include "workstation/recording.h"

// After the others, whose names Xlib's macros would take.
#include "tests/support/caught_up.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Tool-bar buttons, in the main window's own coordinates.
constexpr const char* kOpen = "11 37";
constexpr const char* kSavePage = "34 37";
constexpr const char* kForward = "133 37";
constexpr const char* kReplay = "203 37";
constexpr const char* kStart = "234 37";
// Most of the channel 1 chart, as "import -crop" takes it.
constexpr const char* kChart1 = "560x130+10+80";

constexpr const char* kDescription =
    "Date: 13-8-11\nTime: 09:05:03\nChannel 1 calibrate coef.: \nA =  0\nB =  1\n"
    "Operator: Ivanova\n\nObject information: rat 7, 310 g\n";

using testsupport::CaughtUp;
using testsupport::Shell;
using testsupport::WaitFor;

class RecordingFiles : public ::testing::Test {
protected:
    struct Instance {
        pid_t pid = -1;
        std::string win;
    };

    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display: run it through ctest (or tests/with_xvfb)";
        dir_ = onscreen::CopyOfProgram("vardelo-recfiles");
        ASSERT_FALSE(dir_.empty());
        ASSERT_TRUE(sim_.Start({"--link", (dir_ / "ttyS0").string()})) << SimDevicePath();
        ::setenv("VARDELO_TTY_PREFIX", (dir_ / "ttyS").c_str(), 1);
    }
    void TearDown() override {
        sim_.Stop();
        ::unsetenv("VARDELO_TTY_PREFIX");
        onscreen::CleanUp(b_.pid, {});
        onscreen::CleanUp(a_.pid, dir_);
    }

    // Starts an instance whose main window stands at (0, top) and waits for
    // that window. Both instances share the folder and its settings file,
    // which each reads at its start.
    void Launch(Instance& i, int top) {
        std::ofstream(dir_ / "Vardelo.ini") << "[Options]\nTimerWorkInterval=10\nNPoints=100\n"
                                            << "[Disign]\nMainWndTop=" << top << "\nMainWndLeft=0\n";
        i.pid = onscreen::Launch(dir_);
        ASSERT_GT(i.pid, 0);
        ASSERT_TRUE(WaitFor([&] { return !(i.win = MainWindow(i)).empty(); })) << "the main window did not appear";
    }
    std::vector<std::string> Windows(const Instance& i, const std::string& pattern) const {
        return onscreen::WindowsOf(i.pid, pattern);
    }
    std::string MainWindow(const Instance& i) const {
        const std::vector<std::string> w = Windows(i, "^Vardelo Sorvanti");
        return w.empty() ? std::string() : w.front();
    }
    // The instance's windows besides its main window: a dialog or a box. A
    // hint, shown under the pointer left on a button, has no title of its
    // own and is not counted.
    std::vector<std::string> Others(const Instance& i) const {
        std::vector<std::string> out;
        for (const std::string& id : Windows(i, ""))
            if (id != i.win && Shell("xdotool getwindowname " + id) != "vardelo") out.push_back(id);
        return out;
    }
    bool WaitForOthers(const Instance& i, size_t n) const {
        return WaitFor([&] { return Others(i).size() == n; });
    }
    std::string Caption(const Instance& i) const { return Shell("xdotool getwindowname " + i.win); }
    void Click(const Instance& i, const char* at) {
        Shell("xdotool mousemove --window " + i.win + " " + at + " click 1");
    }
    // A click that opens a file dialog, answered with a typed path. A
    // mapped dialog takes keys: the program's modal loop holds them for it
    // from the moment it is shown.
    void ChooseFile(const Instance& i, const char* button, const fs::path& path) {
        Click(i, button);
        ASSERT_TRUE(WaitForOthers(i, 1)) << "no file dialog";
        Shell("xdotool key ctrl+a type --delay 10 '" + path.string() + "'");
        // The chooser may have completed a name behind the cursor while we
        // typed, left selected: Delete takes it away.
        Shell("xdotool key Delete");
        Shell("xdotool key Return");
    }
    // The one box the command answered with: photographed, then answered.
    void AnswerTheBox(const Instance& i, const std::string& picture) {
        ASSERT_TRUE(WaitFor([&] {
            const std::vector<std::string> o = Others(i);
            return o.size() == 1 && Shell("xdotool getwindowname " + o.front()) == "Vardelo Sorvanti";
        })) << "no message box";
        onscreen::WaitUntilDrawn(Others(i).front());
        Shell("import -window root " + picturetest::PicturePath("recording-files", picture));
        Shell("xdotool key Return");
        ASSERT_TRUE(WaitForOthers(i, 0));
        ASSERT_TRUE(CaughtUp(i.win)) << "the program did not answer a ping";
        EXPECT_TRUE(Others(i).empty()) << "a second window followed";
    }
    ui::TBitmap Chart1(const Instance& i, const std::string& name) {
        const std::string png = picturetest::PicturePath("recording-files", name);
        Shell("import -window " + i.win + " -crop " + kChart1 + " +repage " + png);
        ui::TBitmap b;
        EXPECT_TRUE(b.LoadFromPng(png)) << name;
        return b;
    }

    // A finished recording of n records 10 ms apart with an empty event file.
    fs::path MakeRecording(const std::string& name, int n) {
        std::vector<SampleRecord> records;
        for (int k = 0; k < n; ++k) records.push_back({uint32_t(10 * k), {500 + 40 * (k % 25), 300, 200, 100}});
        const fs::path path = dir_ / (name + ".dat");
        rec::WriteRecordingFile(path.string(), 0.5, records.data(), n, 0.6);
        rec::WriteEventFile((dir_ / (name + ".evt")).string(), TPhysEvent{});
        return path;
    }

    int WaitForExit(Instance& i) {
        int code = -1;
        WaitFor([&] {
            int st = 0;
            if (waitpid(i.pid, &st, WNOHANG) != i.pid) return false;
            i.pid = -1;
            code = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
            return true;
        });
        return code;
    }

    fs::path dir_;
    SimProcess sim_;
    Instance a_, b_;
};

// The page of the recording shown, saved under its own description's name:
// refused, the description byte for byte as the operator left it; any other
// text file is still written without a question. Smooth replay run into the
// end and pressed again keeps the sweep it left.
TEST_F(RecordingFiles, APageIsNeverSavedOverTheDescriptionOfTheRecordingShown) {
    const fs::path own = MakeRecording("own", 300);
    const fs::path description = dir_ / "own.txt";
    std::ofstream(description) << kDescription;
    const std::vector<uint8_t> before = testsupport::FileBytes(description);

    Launch(a_, 0);
    ChooseFile(a_, kOpen, own);
    ASSERT_TRUE(WaitFor([&] { return Caption(a_) == "Vardelo Sorvanti - own.dat"; }));
    ChooseFile(a_, kSavePage, description);
    AnswerTheBox(a_, "page-over-description");
    EXPECT_EQ(testsupport::FileBytes(description), before);

    const fs::path page = dir_ / "page.txt";
    ChooseFile(a_, kSavePage, page);
    ASSERT_TRUE(WaitFor([&] { return fs::exists(page) && fs::file_size(page) > 0; })) << "no page written";
    ASSERT_TRUE(CaughtUp(a_.win)) << "the program did not answer a ping";
    EXPECT_TRUE(Others(a_).empty()) << "a box came with the page";
    EXPECT_EQ(testsupport::FileBytes(description), before);

    // The replay runs from after the first page to the end (2 s, a step each
    // 10 ms), where its picture stands still: the same over a second, a
    // hundred steps of a replay that still ran.
    Click(a_, kReplay);
    ui::TBitmap last = Chart1(a_, "replay-running");
    ASSERT_TRUE(WaitFor([&] {
        std::this_thread::sleep_for(1s);  // the time the picture must stand still
        ui::TBitmap now = Chart1(a_, "replay-end");
        const bool still = picturetest::SamePixels(now, last);
        last = now;
        return still;
    })) << "the replay did not come to an end";
    // Pressed again, once the program has taken the click: a replay begun
    // anew would clear the charts at once and show them at the next refresh
    // (some 30 ms); the chart is looked at for a second more, a time in
    // which a sweep that was kept cannot change however busy the machine.
    Click(a_, kReplay);
    ASSERT_TRUE(CaughtUp(a_.win)) << "the program did not answer a ping";
    std::this_thread::sleep_for(1s);
    EXPECT_TRUE(picturetest::SamePixels(Chart1(a_, "replay-again"), last)) << "the sweep left was not kept";

    kill(a_.pid, SIGTERM);
    EXPECT_EQ(WaitForExit(a_), 0);
    EXPECT_EQ(testsupport::FileBytes(description), before);
}

// A second instance, browsing a recording of its own while the first
// records: its page is refused over the first one's description, and its
// Start on the file the first records into leaves nothing open, as a Start
// given up does. Killed afterwards, the first leaves its own description.
TEST_F(RecordingFiles, ASecondInstanceLeavesTheFilesOfTheRecordingTheFirstMakes) {
    const fs::path two = dir_ / "two.dat", twoInfo = dir_ / "two.txt";
    const fs::path first = MakeRecording("first", 300);

    Launch(a_, 0);
    ChooseFile(a_, kStart, two);
    // The description of Start is on the disk as soon as the recording runs.
    ASSERT_TRUE(WaitFor([&] {
        std::vector<std::string> lines;
        return fs::exists(two) && fs::file_size(two) >= 8 + 20 * 30 &&
               rec::ReadDescriptionFile(twoInfo.string(), lines) && lines.size() == 17;
    })) << "the recording did not start";
    const std::vector<uint8_t> info = testsupport::FileBytes(twoInfo);

    Launch(b_, 500);
    ChooseFile(b_, kOpen, first);
    ASSERT_TRUE(WaitFor([&] { return Caption(b_) == "Vardelo Sorvanti - first.dat"; }));
    Click(b_, kForward);
    ChooseFile(b_, kSavePage, twoInfo);
    AnswerTheBox(b_, "second-instance-page-refused");
    EXPECT_EQ(testsupport::FileBytes(twoInfo), info);

    const ui::TBitmap browsing = Chart1(b_, "second-instance-browsing");
    ChooseFile(b_, kStart, two);
    AnswerTheBox(b_, "second-instance-start-refused");
    ASSERT_TRUE(WaitFor([&] { return Caption(b_) == "Vardelo Sorvanti"; })) << Caption(b_);
    EXPECT_TRUE(WaitFor([&] {
        return !picturetest::SamePixels(Chart1(b_, "second-instance-closed"), browsing);
    })) << "the page stayed";
    // Nothing is open: Forward moves nothing and asks nothing.
    Click(b_, kForward);
    ASSERT_TRUE(CaughtUp(b_.win)) << "the program did not answer a ping";
    EXPECT_TRUE(Others(b_).empty());
    EXPECT_EQ(Caption(b_), "Vardelo Sorvanti");

    const uintmax_t size = fs::file_size(two);
    ASSERT_TRUE(WaitFor([&] { return fs::file_size(two) > size; })) << "the first instance stopped recording";
    kill(a_.pid, SIGKILL);
    EXPECT_EQ(WaitForExit(a_), 128 + SIGKILL);
    EXPECT_EQ(testsupport::FileBytes(twoInfo), info);
    kill(b_.pid, SIGTERM);
    EXPECT_EQ(WaitForExit(b_), 0);
    EXPECT_EQ(testsupport::FileBytes(twoInfo), info);
}

}  // namespace
