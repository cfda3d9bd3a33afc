// What is left after the program is killed or told to end while it records,
// tried as a person would: the real program on a display against the
// simulated device, driven by clicks and typing (XTest through xdotool).
// Runs under xvfb-run, where the main window stands at the place its
// settings give, (0, 0), without a window manager's frame.

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/device/devices.h"
#include "tests/support/file_contents.h"
#include "tests/support/onscreen.h"
#include "workstation/recfiles.h"
#include "workstation/recording.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Tool-bar buttons, in the main window's own coordinates.
constexpr const char* kOpen = "11 37";
constexpr const char* kStart = "234 37";
constexpr const char* kMark = "786 37";

// What a command printed, without its last line feed.
std::string Shell(const std::string& cmd) {
    std::string out = onscreen::Shell(cmd);
    while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
    return out;
}

std::vector<uint8_t> Bytes(const fs::path& p) { return testsupport::FileBytes(p); }

// Waits up to `seconds` for `ready`.
bool WaitFor(const std::function<bool()>& ready, double seconds = 15) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
        if (ready()) return true;
        std::this_thread::sleep_for(100ms);
    }
    return ready();
}

class Recovery : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display (run under xvfb-run)";
        dir_ = onscreen::CopyOfProgram("vardelo-recovery");
        ASSERT_FALSE(dir_.empty());
        std::ofstream(dir_ / "Vardelo.ini") << "[Options]\nTimerWorkInterval=10\nNPoints=100\n"
                                               "[Disign]\nMainWndTop=0\nMainWndLeft=0\n";
        ASSERT_TRUE(sim_.Start({"--link", (dir_ / "ttyS0").string()})) << SimDevicePath();
        ::setenv("VARDELO_TTY_PREFIX", (dir_ / "ttyS").c_str(), 1);
        rec_ = dir_ / "run.dat";
    }
    void TearDown() override {
        sim_.Stop();
        ::unsetenv("VARDELO_TTY_PREFIX");
        onscreen::CleanUp(pid_, dir_);
    }

    // Starts the program and waits for its main window.
    void Launch() {
        pid_ = onscreen::Launch(dir_);
        ASSERT_GT(pid_, 0);
        ASSERT_TRUE(WaitFor([&] { return !(win_ = WindowNamed("^Vardelo Sorvanti")).empty(); }))
            << "the main window did not appear";
        std::this_thread::sleep_for(500ms);
    }
    // The program's visible windows whose name matches `pattern`.
    std::vector<std::string> Windows(const std::string& pattern) const {
        std::istringstream ids(Shell("xdotool search --onlyvisible --pid " + std::to_string(pid_) + " --name '" +
                                     pattern + "' 2>/dev/null"));
        std::vector<std::string> found;
        for (std::string id; ids >> id;) found.push_back(id);
        return found;
    }
    std::string WindowNamed(const std::string& pattern) const {
        const std::vector<std::string> w = Windows(pattern);
        return w.empty() ? std::string() : w.front();
    }
    void Click(const char* at) { Shell("xdotool mousemove --window " + win_ + " " + at + " click 1"); }
    // Answers the file dialog that a click opened with a typed path.
    void AnswerFileDialog(const fs::path& path) {
        ASSERT_TRUE(WaitFor([&] { return Windows("").size() >= 2; })) << "no file dialog";
        std::this_thread::sleep_for(700ms);
        Shell("xdotool key ctrl+a type --delay 10 '" + path.string() + "'");
        std::this_thread::sleep_for(300ms);
        // The chooser may have completed a name behind the cursor while we
        // typed, left selected: Delete takes it away.
        Shell("xdotool key Delete");
        std::this_thread::sleep_for(200ms);
        Shell("xdotool key Return");
    }
    // Start, the save dialog answered with rec_, and the marks made with the
    // mark button once `records` records are on disk.
    void RecordAndMark(int marks, int64_t records) {
        Click(kStart);
        AnswerFileDialog(rec_);
        ASSERT_TRUE(WaitFor([&] { return fs::exists(rec_) && int64_t(fs::file_size(rec_)) >= 8 + 20 * records; }))
            << "the recording did not grow";
        for (int i = 0; i < marks; ++i) {
            Click(kMark);
            std::this_thread::sleep_for(300ms);
        }
    }
    int32_t MarksOnDisk() const {
        auto t = std::make_unique<TPhysEvent>();
        return rec::ReadEventFile((dir_ / "run.evt").string(), *t) ? t->Count : -1;
    }
    int WaitForExit(double seconds = 15) {
        int code = -1;
        WaitFor([&] {
            int st = 0;
            if (waitpid(pid_, &st, WNOHANG) != pid_) return false;
            pid_ = -1;
            code = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
            return true;
        }, seconds);
        return code;
    }
    void Screenshot(const std::string& name) {
        const fs::path pictures = fs::path(VARDELO_BUILD_DIR) / "test-pictures";
        fs::create_directories(pictures);
        Shell("import -window " + win_ + " " + (pictures / name).string());
    }

    fs::path dir_, rec_;
    SimProcess sim_;
    pid_t pid_ = -1;
    std::string win_;
};

TEST_F(Recovery, KilledRecordingOpensWithEveryRecordAndMarkAndIsCompleted) {
    Launch();
    RecordAndMark(2, 50);
    ASSERT_TRUE(WaitFor([&] { return MarksOnDisk() == 2; })) << "the marks did not reach the disk";
    kill(pid_, SIGKILL);
    ASSERT_EQ(WaitForExit(), 128 + SIGKILL);

    // Whole records and no stop time; the description of Start is there.
    const std::vector<uint8_t> left = Bytes(rec_);
    ASSERT_EQ((left.size() - 8) % 20, 0u) << left.size();
    const int64_t n = int64_t(left.size() - 8) / 20;
    std::vector<std::string> info;
    ASSERT_TRUE(rec::ReadDescriptionFile((dir_ / "run.txt").string(), info));
    EXPECT_EQ(info.size(), 17u);

    Launch();
    Click(kOpen);
    AnswerFileDialog(rec_);
    ASSERT_TRUE(WaitFor([&] { return Windows("").size() >= 2; })) << "no message about the interrupted recording";
    std::this_thread::sleep_for(500ms);
    Screenshot("recovery-interrupted-message.png");
    Shell("xdotool key Return");
    ASSERT_TRUE(WaitFor([&] { return Shell("xdotool getwindowname " + win_) == "Vardelo Sorvanti - run.dat"; }));
    std::this_thread::sleep_for(500ms);
    Screenshot("recovery-opened.png");

    // Completed: every record as it was, then start time + last TimeMs.
    const std::vector<uint8_t> done = Bytes(rec_);
    ASSERT_EQ(int64_t(done.size()), 16 + 20 * n);
    EXPECT_TRUE(std::equal(left.begin(), left.end(), done.begin()));
    const SampleRecord last = rec::DecodeRecord(left.data() + 8 + 20 * (n - 1));
    EXPECT_DOUBLE_EQ(rec::DecodeDouble(done.data() + 16 + 20 * n - 8),
                     rec::CompletedStopTime(rec::DecodeDouble(left.data()), last.TimeMs));
    EXPECT_EQ(MarksOnDisk(), 2);

    kill(pid_, SIGTERM);
    EXPECT_EQ(WaitForExit(), 0);
    EXPECT_EQ(Bytes(rec_), done) << "browsing changed the recording";
}

// A record cut 8 bytes into its write leaves the size of a complete
// recording; a description chosen through "All Files" is no recording.
TEST_F(Recovery, OpenCompletesARecordCutAfterEightBytesAndRefusesADescription) {
    const fs::path cut = dir_ / "cut.dat", note = dir_ / "note.txt";
    constexpr int64_t n = 40;
    std::vector<SampleRecord> records;
    for (int64_t k = 0; k <= n; ++k) records.push_back({uint32_t(10 * k), {int32_t(500 + k), 300, 200, 100}});
    rec::WriteRecordingFile(cut.string(), 0.5, records.data(), n + 1, 0.6);
    fs::resize_file(cut, 8 + 20 * n + 8);
    const std::vector<uint8_t> left = Bytes(cut);
    rec::WriteEventFile((dir_ / "cut.evt").string(), TPhysEvent{});
    std::ofstream(note) << "Date: 13-8-11\nTime: 09:05:03\nOperator: \n";
    const std::vector<uint8_t> text = Bytes(note);

    // Message boxes carry the program's title, as the main window did
    // before a recording was opened.
    auto boxes = [&] {
        size_t count = 0;
        for (const std::string& w : Windows("^Vardelo Sorvanti$")) count += w != win_;
        return count;
    };
    Launch();
    Click(kOpen);
    AnswerFileDialog(cut);
    ASSERT_TRUE(WaitFor([&] { return boxes() == 1; })) << "no message about the cut record";
    std::this_thread::sleep_for(500ms);
    Screenshot("recovery-cut-after-eight-bytes.png");
    Shell("xdotool key Return");
    ASSERT_TRUE(WaitFor([&] { return Shell("xdotool getwindowname " + win_) == "Vardelo Sorvanti - cut.dat"; }));
    const std::vector<uint8_t> done = Bytes(cut);
    ASSERT_EQ(int64_t(done.size()), 16 + 20 * n);
    EXPECT_TRUE(std::equal(done.begin(), done.end() - 8, left.begin()));
    EXPECT_DOUBLE_EQ(rec::DecodeDouble(done.data() + done.size() - 8), rec::CompletedStopTime(0.5, 10 * (n - 1)));

    // The description gets one box, and nothing follows it.
    ASSERT_TRUE(WaitFor([&] { return boxes() == 0; }));
    Click(kOpen);
    AnswerFileDialog(note);
    ASSERT_TRUE(WaitFor([&] { return boxes() == 1; })) << "no message about the description";
    std::this_thread::sleep_for(500ms);
    Shell("import -window root " + (fs::path(VARDELO_BUILD_DIR) / "test-pictures" / "recovery-not-a-recording.png").string());
    Shell("xdotool key Return");
    ASSERT_TRUE(WaitFor([&] { return boxes() == 0; }));
    std::this_thread::sleep_for(1s);
    EXPECT_EQ(boxes(), 0u) << "a second message followed";
    EXPECT_EQ(Bytes(note), text);
    EXPECT_EQ(Shell("xdotool getwindowname " + win_), "Vardelo Sorvanti - cut.dat");

    kill(pid_, SIGTERM);
    EXPECT_EQ(WaitForExit(), 0);
}

TEST_F(Recovery, SignalsToEndCompleteTheRecordingWriteTheSettingsAndExitCleanly) {
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(sig);
        fs::remove(rec_);
        std::ofstream(dir_ / "Vardelo.ini") << "[Options]\nTimerWorkInterval=10\nNPoints=100\n"
                                               "[Disign]\nMainWndTop=0\nMainWndLeft=0\n";
        Launch();
        RecordAndMark(1, 30);
        ASSERT_TRUE(WaitFor([&] { return MarksOnDisk() == 1; }));
        kill(pid_, sig);
        ASSERT_EQ(WaitForExit(), 0);

        const std::vector<uint8_t> file = Bytes(rec_);
        ASSERT_GE(file.size(), 16u + 20 * 30);
        EXPECT_EQ((file.size() - 16) % 20, 0u) << "no stop time: " << file.size();
        EXPECT_EQ(MarksOnDisk(), 1);
        std::ifstream ini(dir_ / "Vardelo.ini");
        const std::string text{std::istreambuf_iterator<char>(ini), std::istreambuf_iterator<char>()};
        EXPECT_NE(text.find("GraphFontStyle=0\n"), std::string::npos) << "settings not written: " << text;
    }
}

}  // namespace
