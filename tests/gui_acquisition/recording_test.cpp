// Recording on a display (under xvfb-run) against the simulated device: the
// person's clicks on the tool bar reach the running loop through real X
// input, and the ticks go on while the window's thread is busy with work of
// the toolkit's own.

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "app/program.h"
#include "device/conectlink.h"
#include "runtime/datetime.h"
#include "tests/device/devices.h"
#include "tests/support/file_contents.h"
#include "tests/support/fresh_folder.h"
#include "ui/gtk/gtkpeers.h"
#include "ui/gtk/gtkwidgetset.h"
#include "ui/script.h"
#include "ui/ui.h"
#include "workstation/recfiles.h"
#include "workstation/recording.h"
#include "workstation/unit1.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

class GtkEnvironment : public ::testing::Environment {
public:
    void SetUp() override { ASSERT_TRUE(ui::gtk::Install(nullptr, nullptr)) << "run under xvfb-run"; }
    void TearDown() override { ui::gtk::Uninstall(); }
};
::testing::Environment* const env = ::testing::AddGlobalTestEnvironment(new GtkEnvironment);

std::vector<SampleRecord> Records(const std::string& path) {
    const std::vector<uint8_t> b = testsupport::FileBytes(path);
    std::vector<SampleRecord> records;
    for (int64_t k = 0; k < rec::RecordCount(int64_t(b.size())); ++k)
        records.push_back(rec::DecodeRecord(b.data() + rec::HeaderSize + rec::RecordSize * k));
    return records;
}

class RecordingOnScreen : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = testsupport::FreshFolder("vardelo-guiacq");
        ASSERT_FALSE(dir_.empty());
        ui::Application.ResetForTesting();
        SetExeNameForTesting((dir_ / "vardelo").string());
        ::setenv(CONECT::TTY_PREFIX_VARIABLE, (dir_ / "ttyS").c_str(), 1);
        ASSERT_TRUE(sim_.Start({"--link", (dir_ / "ttyS0").string()})) << SimDevicePath();
        CreateProgramWindows();
        Form1->TimerWorkInterval = 10;
        Form1->ShowInfoFlag = false;
        ui::Application.MainForm()->Show();
        Settle(1000);
        // Ends a recording the person's clicks did not end.
        guard_.SetEnabled(false);
        guard_.SetInterval(20000);
        guard_.OnTimer = [this](ui::TObject*) {
            guard_.SetEnabled(false);
            ADD_FAILURE() << "the recording was still running after 20 s";
            Form1->StopClick(nullptr);
        };
    }
    void TearDown() override {
        guard_.SetEnabled(false);
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
        ui::Application.DestroyForms();
        ui::Application.ResetForTesting();
        CONECT::DONECONECT();
        sim_.Stop();
        SetExeNameForTesting("");
        ::unsetenv(CONECT::TTY_PREFIX_VARIABLE);
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    static void Settle(int ms) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (std::chrono::steady_clock::now() < end) {
            ui::Application.ProcessMessages();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }

    // The middle of a control on the screen, for the pointer.
    static std::string Centre(ui::TControl* c) {
        auto* peer = dynamic_cast<ui::gtk::ControlPeer*>(c->Peer());
        if (!peer || !peer->Widget()) return "";
        GtkWidget* w = peer->Widget();
        gint x = 0, y = 0;
        gdk_window_get_origin(gtk_widget_get_window(w), &x, &y);
        GtkAllocation a;
        gtk_widget_get_allocation(w, &a);
        return std::to_string(x + a.x + a.width / 2) + " " + std::to_string(y + a.y + a.height / 2);
    }

    // Runs the shell commands in the background, as a person acting while
    // the loop runs in this thread.
    void Person(const std::string& script) {
        const char* argv[] = {"/bin/sh", "-c", script.c_str(), nullptr};
        ASSERT_EQ(posix_spawn(&pid_, "/bin/sh", nullptr, nullptr, const_cast<char**>(argv), environ), 0);
    }

    void Record() {
        ui::testing::TScript script;
        script.SetReporter([](const std::string& m) { ADD_FAILURE() << m; });
        script.ExpectSaveDialog(Path("run.dat"));
        guard_.SetEnabled(true);
        Form1->StartClick(nullptr);
        guard_.SetEnabled(false);
    }

    std::string Path(const std::string& name) const { return (dir_ / name).string(); }
    static int64_t Written() { return Form1->DataStream ? Form1->DataStream->RecordCount() : -1; }

    fs::path dir_;
    SimProcess sim_;
    pid_t pid_ = -1;
    ui::TTimer guard_{nullptr};
};

TEST_F(RecordingOnScreen, PauseResumeAndStopClickedOnTheToolBarTakeEffect) {
    const std::string pause = Centre(Form1->BtnPause), stop = Centre(Form1->BtnStop);
    ASSERT_FALSE(pause.empty());
    ASSERT_FALSE(stop.empty());
    bool downWhilePaused = false;
    ui::TTimer look(nullptr);
    look.SetInterval(1500);  // between the two clicks on Pause
    look.OnTimer = [&](ui::TObject*) {
        look.SetEnabled(false);
        downWhilePaused = Form1->BtnPause->Down() && Form1->Paused;
    };
    Person("sleep 1; xdotool mousemove " + pause + " click 1; sleep 1; xdotool click 1; sleep 1; xdotool mousemove " +
           stop + " click 1");
    Record();

    EXPECT_TRUE(Form1->Stopped);
    EXPECT_TRUE(downWhilePaused);
    EXPECT_FALSE(Form1->BtnPause->Down());
    TPhysEvent events;
    ASSERT_TRUE(rec::ReadEventFile(Path("run.evt"), events));
    ASSERT_EQ(events.Count, 2);
    EXPECT_EQ(events.Texts[0], "Pause");
    EXPECT_EQ(events.Texts[1], "Resume");
    EXPECT_EQ(events.Times[0], events.Times[1]);

    // The file is complete, and no sample was taken while paused. The
    // pause took the time of the latest record; the first record after it
    // carries the last tick before it, the next one comes the pause's
    // length later.
    const std::vector<SampleRecord> r = Records(Path("run.dat"));
    EXPECT_EQ(fs::file_size(Path("run.dat")), 16 + 20 * r.size());
    const uint32_t paused = uint32_t(std::lround(events.Times[0] * 1000));
    size_t k = 0;
    while (k < r.size() && r[k].TimeMs != paused) ++k;
    ASSERT_LT(k + 2, r.size()) << "no record carries the time of the pause";
    EXPECT_LT(r[k + 1].TimeMs - r[k].TimeMs, 500u);
    EXPECT_GE(r[k + 2].TimeMs - r[k + 1].TimeMs, 500u);
    for (size_t i = 1; i < r.size(); ++i) {
        EXPECT_GE(r[i].TimeMs - r[i - 1].TimeMs, 10u) << i;
    }
}

// A slow line (each reply 600 ms late, as at 100 to 600 baud): a tick is due
// again the moment one ends. Pause, Resume, a mark and Stop clicked on the
// tool bar each take effect after at most the exchange under way. A mark
// (or pause) takes the time of the latest record, so the record after it
// carries when the tick began after which the click was handled: no later
// than the click. Resume waits for no exchange, and Stop's time lies within
// one exchange of its click.
TEST_F(RecordingOnScreen, OnASlowLineClicksTakeEffectAfterAtMostTheExchangeUnderWay) {
    sim_.Stop();
    ASSERT_TRUE(sim_.Start({"--link", (dir_ / "ttyS0").string(), "--delay-ms", "600"}));
    const std::string pause = Centre(Form1->BtnPause), mark = Centre(Form1->BtnMsgSave), stop = Centre(Form1->BtnStop);
    ASSERT_FALSE(pause.empty() || mark.empty() || stop.empty());
    // Each click is timed (time of day, as the recording's start) as xdotool
    // is asked to make it, the pointer already in place.
    std::vector<double> clicked;
    std::thread person([&] {
        const std::pair<int, std::string> clicks[] = {{900, pause}, {800, pause}, {700, mark}, {700, stop}};
        for (const auto& [afterMs, at] : clicks) {
            if (std::system(("xdotool mousemove " + at).c_str()) != 0) return;
            std::this_thread::sleep_for(std::chrono::milliseconds(afterMs));
            clicked.push_back(rt::Time());
            if (std::system("xdotool click 1") != 0) return;
        }
    });
    Record();
    person.join();
    ASSERT_EQ(clicked.size(), 4u);

    TPhysEvent events;
    ASSERT_TRUE(rec::ReadEventFile(Path("run.evt"), events));
    ASSERT_EQ(events.Count, 3);
    EXPECT_EQ(events.Texts[0], "Pause");
    EXPECT_EQ(events.Texts[1], "Resume");
    EXPECT_EQ(events.Texts[2], "Event1");
    const std::vector<uint8_t> bytes = testsupport::FileBytes(Path("run.dat"));
    const std::vector<SampleRecord> r = Records(Path("run.dat"));
    ASSERT_EQ(bytes.size(), 16 + 20 * r.size());
    const double start = rec::DecodeDouble(bytes.data()), stopped = rec::DecodeDouble(bytes.data() + bytes.size() - 8);
    auto elapsedMs = [&](double timeOfDay) { return (timeOfDay - start) * 86400000.0; };
    // When the tick began that was under way when an event was made.
    auto tickAfter = [&](double eventSeconds) -> double {
        for (size_t k = 0; k + 1 < r.size(); ++k)
            if (r[k].TimeMs == uint32_t(std::lround(eventSeconds * 1000))) return r[k + 1].TimeMs;
        ADD_FAILURE() << "no record after the event at " << eventSeconds << " s";
        return 1e9;
    };
    EXPECT_LE(tickAfter(events.Times[0]), elapsedMs(clicked[0]) + 100) << "Pause";
    EXPECT_LE(tickAfter(events.Times[2]), elapsedMs(clicked[2]) + 100) << "the mark";
    // The first tick after the pause came with Resume.
    size_t resumed = 0;
    while (resumed < r.size() && r[resumed].TimeMs != uint32_t(std::lround(events.Times[1] * 1000))) ++resumed;
    ASSERT_LT(resumed + 2, r.size());
    EXPECT_LE(r[resumed + 2].TimeMs, elapsedMs(clicked[1]) + 100) << "Resume";
    // One exchange: the longest step between two ticks outside the pause.
    uint32_t exchange = 0;
    for (size_t k = 1; k < r.size(); ++k)
        if (k != resumed + 2) exchange = std::max(exchange, r[k].TimeMs - r[k - 1].TimeMs);
    EXPECT_GE(exchange, 600u);
    EXPECT_LE(elapsedMs(stopped), elapsedMs(clicked[3]) + exchange + 100) << "Stop";
}

TEST_F(RecordingOnScreen, TicksGoOnWhileTheToolkitKeepsTheWindowBusy) {
    // Work of the toolkit's own, not a handler of the program: a redraw or
    // a menu taking long. The window's thread is held for 300 ms.
    struct Busy {
        int64_t before = -1, after = -1;
    } busy;
    ui::TTimer start(nullptr);
    start.SetInterval(500);
    start.OnTimer = [&](ui::TObject*) {
        start.SetEnabled(false);
        g_idle_add(+[](gpointer data) -> gboolean {
            auto* b = static_cast<Busy*>(data);
            b->before = Written();
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            b->after = Written();
            return FALSE;
        }, &busy);
    };
    ui::TTimer stop(nullptr);
    stop.SetInterval(1500);
    stop.OnTimer = [&](ui::TObject*) {
        stop.SetEnabled(false);
        Form1->StopClick(nullptr);
    };
    Record();

    ASSERT_GE(busy.before, 0) << "the idle did not run";
    // At 10 ms some 30 ticks fall into the 300 ms; a loaded machine may
    // take fewer, but not none.
    EXPECT_GE(busy.after - busy.before, 5);
    EXPECT_TRUE(Form1->Stopped);
}

}  // namespace
