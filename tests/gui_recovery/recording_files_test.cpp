// What the files of a recording are kept from, tried as a person would: the
// real program on a display, one instance or two, driven by clicks and
// typing (XTest through xdotool). A page saved over a recording's
// description, or a second instance's Start on the file the first records
// into, leave every file as it was and the window as the Part's other
// refusals leave it. Runs under xvfb-run, where the main windows stand at the
// places their settings give, without a window manager's frame.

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
#include "workstation/recfiles.h"
#include "workstation/recording.h"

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

std::string Shell(const std::string& cmd) {
    std::string out = onscreen::Shell(cmd);
    while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
    return out;
}

bool WaitFor(const std::function<bool()>& ready, double seconds = 20) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
        if (ready()) return true;
        std::this_thread::sleep_for(100ms);
    }
    return ready();
}

class RecordingFiles : public ::testing::Test {
protected:
    struct Instance {
        pid_t pid = -1;
        std::string win;
    };

    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display (run under xvfb-run)";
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
        std::this_thread::sleep_for(500ms);
    }
    std::vector<std::string> Windows(const Instance& i, const std::string& pattern) const {
        std::istringstream ids(Shell("xdotool search --all --onlyvisible --pid " + std::to_string(i.pid) +
                                     " --name '" + pattern + "' 2>/dev/null"));
        std::vector<std::string> found;
        for (std::string id; ids >> id;) found.push_back(id);
        return found;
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
    // A click that opens a file dialog, answered with a typed path.
    void ChooseFile(const Instance& i, const char* button, const fs::path& path) {
        Click(i, button);
        ASSERT_TRUE(WaitForOthers(i, 1)) << "no file dialog";
        std::this_thread::sleep_for(700ms);  // drawn and taking keys
        Shell("xdotool key ctrl+a type --delay 10 '" + path.string() + "'");
        std::this_thread::sleep_for(300ms);
        // A name the chooser completed behind the cursor goes.
        Shell("xdotool key Delete");
        std::this_thread::sleep_for(200ms);
        Shell("xdotool key Return");
    }
    // The one box the command answered with: photographed, then answered.
    void AnswerTheBox(const Instance& i, const std::string& picture) {
        ASSERT_TRUE(WaitFor([&] {
            const std::vector<std::string> o = Others(i);
            return o.size() == 1 && Shell("xdotool getwindowname " + o.front()) == "Vardelo Sorvanti";
        })) << "no message box";
        std::this_thread::sleep_for(500ms);
        Shell("import -window root " + picturetest::PicturePath("recording-files", picture));
        Shell("xdotool key Return");
        ASSERT_TRUE(WaitForOthers(i, 0));
        std::this_thread::sleep_for(1s);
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
    std::this_thread::sleep_for(1s);
    EXPECT_TRUE(Others(a_).empty()) << "a box came with the page";
    EXPECT_EQ(testsupport::FileBytes(description), before);

    // The replay runs from after the first page to the end (2 s), where its
    // picture stands still.
    Click(a_, kReplay);
    ui::TBitmap last = Chart1(a_, "replay-running");
    ASSERT_TRUE(WaitFor([&] {
        std::this_thread::sleep_for(1s);
        ui::TBitmap now = Chart1(a_, "replay-end");
        const bool still = picturetest::SamePixels(now, last);
        last = now;
        return still;
    }, 30)) << "the replay did not come to an end";
    Click(a_, kReplay);
    std::this_thread::sleep_for(2s);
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
    std::this_thread::sleep_for(500ms);
    ChooseFile(b_, kSavePage, twoInfo);
    AnswerTheBox(b_, "second-instance-page-refused");
    EXPECT_EQ(testsupport::FileBytes(twoInfo), info);

    const ui::TBitmap browsing = Chart1(b_, "second-instance-browsing");
    ChooseFile(b_, kStart, two);
    AnswerTheBox(b_, "second-instance-start-refused");
    ASSERT_TRUE(WaitFor([&] { return Caption(b_) == "Vardelo Sorvanti"; })) << Caption(b_);
    std::this_thread::sleep_for(500ms);
    EXPECT_FALSE(picturetest::SamePixels(Chart1(b_, "second-instance-closed"), browsing)) << "the page stayed";
    // Nothing is open: Forward moves nothing and asks nothing.
    Click(b_, kForward);
    std::this_thread::sleep_for(1s);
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
