// What is left after the program is killed or told to end while it records,
// tried as a person would: the real program on a display against the
// simulated device, driven by clicks and typing (XTest through xdotool).
// Runs on the X server ctest gives it, where the main window stands at the
// place its settings give, (0, 0), without a window manager's frame.

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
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
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tests/device/devices.h"
#include "tests/support/file_contents.h"
#include "tests/support/onscreen.h"
#include "tests/support/pictures.h"
#include "tests/support/wait.h"
#include "ui/canvas.h"
#include "workstation/recfiles.h"
#include "workstation/recording.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

using onscreen::WaitUntilDrawn;
using testsupport::Shell;
using testsupport::WaitFor;

// Tool-bar buttons, in the main window's own coordinates.
constexpr const char* kOpen = "11 37";
constexpr const char* kStart = "234 37";
constexpr const char* kMark = "786 37";
constexpr const char* kFileMenu = "15 8";

std::vector<uint8_t> Bytes(const fs::path& p) { return testsupport::FileBytes(p); }

class Recovery : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display: run it through ctest (or tests/with_xvfb)";
        dir_ = onscreen::CopyOfProgram("vardelo-recovery");
        ASSERT_FALSE(dir_.empty());
        WriteSettings();
        ASSERT_TRUE(sim_.Start({"--link", (dir_ / "ttyS0").string()})) << SimDevicePath();
        ::setenv("VARDELO_TTY_PREFIX", (dir_ / "ttyS").c_str(), 1);
        rec_ = dir_ / "run.dat";
    }
    void TearDown() override {
        sim_.Stop();
        ::unsetenv("VARDELO_TTY_PREFIX");
        onscreen::CleanUp(other_.pid, {});
        onscreen::CleanUp(pid_, dir_);
    }

    // Settings with the main window at (0, top), and `more` after them.
    void WriteSettings(int top = 0, const std::string& more = "") {
        std::ofstream(dir_ / "Vardelo.ini") << "[Options]\nTimerWorkInterval=10\nNPoints=100\n"
                                            << "[Disign]\nMainWndTop=" << top << "\nMainWndLeft=0\n"
                                            << more;
    }

    // Starts the program (its standard error into the file `errors` when
    // one is given) and waits for its main window.
    void Launch(const fs::path& errors = {}) {
        pid_ = onscreen::Launch(dir_, {}, errors);
        ASSERT_GT(pid_, 0);
        ASSERT_TRUE(WaitFor([&] { return !(win_ = WindowNamed("^Vardelo Sorvanti")).empty(); }))
            << "the main window did not appear";
    }
    // The program's visible windows whose name matches `pattern`.
    std::vector<std::string> Windows(const std::string& pattern) const { return onscreen::WindowsOf(pid_, pattern); }
    std::string WindowNamed(const std::string& pattern) const {
        const std::vector<std::string> w = Windows(pattern);
        return w.empty() ? std::string() : w.front();
    }
    // The program's windows besides its main window that have a title of
    // their own: its dialogs and boxes, not its menus and hints (which GTK
    // names after the program).
    std::vector<std::string> OtherWindows() const {
        const std::vector<std::string> popUps = Windows("^vardelo$");
        std::vector<std::string> found;
        for (const std::string& id : Windows(""))
            if (id != win_ && std::find(popUps.begin(), popUps.end(), id) == popUps.end()) found.push_back(id);
        return found;
    }
    // Waits for a window of the program besides its main window and
    // `before` (the window that was shown before it); its id, or empty. A
    // window that is mapped takes keys: the program's modal loop holds
    // them for it from the moment it is shown.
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
    // Opens the File menu and closes it again; false when it does not open,
    // as while a box waits for an answer. The program handles input in
    // order, so once the menu opened, whatever the input before it led to
    // is done.
    bool FileMenuOpens() {
        Click(kFileMenu);
        if (!WaitFor([&] { return onscreen::MenuShown(pid_); })) return false;
        Shell("xdotool key Escape");
        return WaitFor([&] { return !onscreen::MenuShown(pid_); });
    }
    // Answers the file dialog that a click opened with a typed path; the
    // dialog's window id.
    std::string AnswerFileDialog(const fs::path& path) {
        const std::string dialog = WaitForWindowAfter("");
        EXPECT_FALSE(dialog.empty()) << "no file dialog";
        if (dialog.empty()) return {};
        Shell("xdotool key ctrl+a type --delay 10 '" + path.string() + "'");
        // The chooser may have completed a name behind the cursor while we
        // typed, left selected: Delete takes it away.
        Shell("xdotool key Delete");
        Shell("xdotool key Return");
        return dialog;
    }
    // Start, the save dialog answered with rec_, and the marks made with the
    // mark button once `records` records are on disk, each click once the
    // mark before it is on disk.
    void RecordAndMark(int marks, int64_t records) {
        Click(kStart);
        AnswerFileDialog(rec_);
        ASSERT_TRUE(WaitFor([&] { return fs::exists(rec_) && int64_t(fs::file_size(rec_)) >= 8 + 20 * records; }))
            << "the recording did not grow";
        for (int i = 0; i < marks; ++i) {
            Click(kMark);
            ASSERT_TRUE(WaitFor([&] { return MarksOnDisk() == i + 1; })) << "mark " << i + 1 << " did not reach the disk";
        }
    }
    int32_t MarksOnDisk() const {
        auto t = std::make_unique<TPhysEvent>();
        return rec::ReadEventFile((dir_ / "run.evt").string(), *t) ? t->Count : -1;
    }
    int WaitForExit(double seconds = testsupport::kPatience) {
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
    // The main window, or the window `id` ("root": the whole screen), for a
    // person to look at.
    void Screenshot(const std::string& name, const std::string& id = "") {
        Shell("import -window " + (id.empty() ? win_ : id) + " " + (picturetest::PictureFolder() / name).string());
    }
    // A recording of no records, complete, with its companion files.
    void ExpectCompleteEmptyRecording() {
        const std::vector<uint8_t> file = Bytes(rec_);
        ASSERT_EQ(file.size(), 16u);
        EXPECT_GE(rec::DecodeDouble(file.data() + 8), rec::DecodeDouble(file.data()));
        EXPECT_EQ(MarksOnDisk(), 0);
        std::vector<std::string> info;
        ASSERT_TRUE(rec::ReadDescriptionFile((dir_ / "run.txt").string(), info));
        EXPECT_EQ(info.size(), 17u);
    }

    // The helpers drive pid_ and win_; a second instance of the program
    // waits in other_ meanwhile, and Swap turns to it and back.
    struct Instance {
        pid_t pid = -1;
        std::string win;
    };
    void Swap() {
        std::swap(pid_, other_.pid);
        std::swap(win_, other_.win);
    }

    fs::path dir_, rec_;
    SimProcess sim_;
    pid_t pid_ = -1;
    std::string win_;
    Instance other_;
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
    const std::string box = WaitForWindowAfter("");
    ASSERT_FALSE(box.empty()) << "no message about the interrupted recording";
    WaitUntilDrawn(box);
    Screenshot("recovery-interrupted-message.png", "root");
    Shell("xdotool key Return");
    ASSERT_TRUE(WaitFor([&] { return Shell("xdotool getwindowname " + win_) == "Vardelo Sorvanti - run.dat"; }));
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
    WaitUntilDrawn(WaitForWindowAfter(""));
    Screenshot("recovery-cut-after-eight-bytes.png", "root");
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
    WaitUntilDrawn(WaitForWindowAfter(""));
    Screenshot("recovery-not-a-recording.png", "root");
    Shell("xdotool key Return");
    ASSERT_TRUE(WaitFor([&] { return boxes() == 0; }));
    // Once the menu opens, Open has ended: a second box would have come
    // before, and would have kept the menu shut.
    EXPECT_TRUE(FileMenuOpens()) << "the main window takes no clicks after the box";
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
        WriteSettings();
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

// Whatever window Start shows, a signal to end that arrives while it is up
// leaves either no recording begun or a complete one, and the program ends
// as it does from anywhere else.
TEST_F(Recovery, SignalInsideEveryWindowOfStartLeavesNoRecordingOrACompleteOne) {
    enum class Left { Nothing, AsItWas, CompleteEmpty };
    const struct {
        const char* window;
        std::string settings;  // added to the fixture's
        bool nameGiven;        // the save dialog answered
        bool existing;         // a file of the chosen name there before
        bool eventFolder;      // a folder in the event file's place until the signal
        int boxesAnswered;     // boxes answered with Enter before the window meant
        Left left;
    } cases[] = {
        {"name dialog", "", false, false, false, 0, Left::Nothing},
        {"replace question", "", true, true, false, 0, Left::AsItWas},
        {"description dialog", "[Options]\nShowInfoFlag=1\n", true, false, false, 0, Left::Nothing},
        {"companion error box", "", true, false, true, 0, Left::CompleteEmpty},
        // No device file behind port 2.
        {"port error box", "[DAQ]\nPort=2\n", true, false, false, 0, Left::CompleteEmpty},
        {"device error box", "[DAQ]\nPort=2\n", true, false, false, 1, Left::CompleteEmpty},
    };
    const std::vector<uint8_t> old = {0, 0, 0, 0, 0, 0, 0xe0, 0x3f, 1, 2, 3};
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.window);
        for (const char* name : {"run.dat", "run.evt", "run.txt"}) fs::remove_all(dir_ / name);
        WriteSettings(0, c.settings);
        if (c.existing) std::ofstream(rec_, std::ios::binary).write(reinterpret_cast<const char*>(old.data()), old.size());
        if (c.eventFolder) fs::create_directory(dir_ / "run.evt");
        Launch();
        Click(kStart);
        std::string shown = c.nameGiven ? WaitForWindowAfter(AnswerFileDialog(rec_)) : WaitForWindowAfter("");
        for (int i = 0; i < c.boxesAnswered && !shown.empty(); ++i) {
            Shell("xdotool key Return");
            shown = WaitForWindowAfter(shown);
        }
        ASSERT_FALSE(shown.empty()) << "the window did not appear";
        WaitUntilDrawn(shown);
        Screenshot("recovery-signal-in-start-" + std::to_string(++n) + ".png", "root");
        if (c.eventFolder) fs::remove(dir_ / "run.evt");  // so the close can write it

        kill(pid_, SIGTERM);
        ASSERT_EQ(WaitForExit(), 0);
        switch (c.left) {
        case Left::Nothing: EXPECT_FALSE(fs::exists(rec_)); break;
        case Left::AsItWas: EXPECT_EQ(Bytes(rec_), old); break;
        case Left::CompleteEmpty: ExpectCompleteEmptyRecording(); break;
        }
    }
}

// A second instance asked to record into the file the first one is
// recording refuses before it changes anything; the first one's recording
// ends whole, every record in its place.
TEST_F(Recovery, SecondInstanceRefusesTheFileTheFirstIsRecordingInto) {
    Launch();
    RecordAndMark(1, 30);
    ASSERT_TRUE(WaitFor([&] { return MarksOnDisk() == 1; }));

    // The second one below the first, so that each can be clicked.
    Swap();
    WriteSettings(500);
    Launch();
    const std::vector<uint8_t> before = Bytes(rec_);
    Click(kStart);
    const std::string refusal = WaitForWindowAfter(AnswerFileDialog(rec_));
    ASSERT_FALSE(refusal.empty()) << "no message from the second instance";
    WaitUntilDrawn(refusal);
    Screenshot("recovery-second-instance-refused.png", "root");
    Shell("xdotool key Return");
    EXPECT_TRUE(WaitFor([&] { return OtherWindows().empty(); })) << "the refusal stayed after Return";
    kill(pid_, SIGTERM);
    EXPECT_EQ(WaitForExit(), 0);
    Swap();

    // The first one wrote on meanwhile, and goes on.
    const std::vector<uint8_t> during = Bytes(rec_);
    ASSERT_GT(during.size(), before.size());
    EXPECT_TRUE(std::equal(before.begin(), before.end(), during.begin())) << "the file was changed under the recording";
    ASSERT_TRUE(WaitFor([&] { return fs::file_size(rec_) >= during.size() + 20 * 20; }));
    kill(pid_, SIGTERM);
    ASSERT_EQ(WaitForExit(), 0);

    const std::vector<uint8_t> file = Bytes(rec_);
    ASSERT_EQ((file.size() - 16) % 20, 0u) << file.size();
    EXPECT_TRUE(std::equal(during.begin(), during.end(), file.begin()));
    const int64_t n = int64_t(file.size() - 16) / 20;
    uint32_t previous = 0;
    for (int64_t k = 0; k < n; ++k) {
        const SampleRecord r = rec::DecodeRecord(file.data() + 8 + 20 * k);
        if (k > 0) {
            EXPECT_GE(r.TimeMs, previous + 10) << "record " << k + 1;
        }
        EXPECT_NE(r.Value[0], 0) << "record " << k + 1;
        previous = r.TimeMs;
    }
    EXPECT_EQ(MarksOnDisk(), 1);
}

// A close started by a signal waits for nobody: what cannot be written is
// told on standard error, and the exit status says so.
TEST_F(Recovery, SignalToEndWithFilesThatCannotBeWrittenEndsAtOnceAndSaysWhat) {
    const fs::path errors = dir_ / "stderr.txt";
    Launch(errors);
    RecordAndMark(1, 30);
    ASSERT_TRUE(WaitFor([&] { return MarksOnDisk() == 1; }));
    for (const char* name : {"run.evt", "Vardelo.ini"}) {
        fs::remove(dir_ / name);
        fs::create_directory(dir_ / name);
    }
    kill(pid_, SIGTERM);
    EXPECT_EQ(WaitForExit(), EX_IOERR);

    const std::vector<uint8_t> file = Bytes(rec_);
    ASSERT_GE(file.size(), 16u + 20 * 30);
    EXPECT_EQ((file.size() - 16) % 20, 0u) << "no stop time: " << file.size();
    const std::string told = testsupport::FileText(errors);
    for (const char* name : {"run.evt", "Vardelo.ini"})
        EXPECT_NE(told.find("vardelo: Unable to create file \"" + (dir_ / name).string() + "\""), std::string::npos)
            << told;

    // Closed from its menu, the program shows what it could not write; a
    // signal then ends it without waiting for the box to be answered.
    fs::remove(dir_ / "Vardelo.ini");
    WriteSettings();
    Launch(errors);
    fs::remove(dir_ / "Vardelo.ini");
    fs::create_directory(dir_ / "Vardelo.ini");
    Click(kFileMenu);
    ASSERT_TRUE(WaitFor([&] { return onscreen::MenuShown(pid_); })) << "the File menu did not open";
    Shell("xdotool key Up Return");  // "Выход", the menu's last item
    ASSERT_FALSE(WaitForWindowAfter("").empty()) << "no box for the settings";
    kill(pid_, SIGTERM);
    EXPECT_EQ(WaitForExit(), EX_IOERR);
    EXPECT_NE(testsupport::FileText(errors).find("Vardelo.ini"), std::string::npos);
}

}  // namespace
