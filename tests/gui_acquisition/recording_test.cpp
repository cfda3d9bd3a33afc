// Recording on a display (the X server ctest gives the test program) against
// the simulated device: the person's clicks on the tool bar reach the running
// loop through real X input, and the ticks go on while the window's thread is
// busy with work of the toolkit's own. The person acts once what the last
// click did has come about, as the loop's own timers see it.

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <algorithm>
#include <atomic>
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
#include "runtime/clock.h"
#include "runtime/datetime.h"
#include "tests/device/devices.h"
#include "tests/support/file_contents.h"
#include "tests/support/fresh_folder.h"
#include "tests/support/gtkloop.h"
#include "tests/support/wait.h"
#include "ui/gtk/gtkpeers.h"
#include "ui/gtk/gtkwidgetset.h"
#include "ui/script.h"
#include "ui/ui.h"
#include "workstation/recfiles.h"
#include "workstation/recording.h"
#include "workstation/unit1.h"

#include <gdk/gdkx.h>

extern char** environ;

namespace {

namespace fs = std::filesystem;

class GtkEnvironment : public ::testing::Environment {
public:
    void SetUp() override { ASSERT_TRUE(ui::gtk::Install(nullptr, nullptr)) << "no display: run it through ctest (or tests/with_xvfb)"; }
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

// The presses of the left button this process receives, while it lives: the
// time of day at which the X server made each, on this process's clock.
class Clicks {
public:
    explicit Clicks(GtkWidget* any) {
        // The server's clock against this process's monotonic one, from the
        // shortest of a few round trips (the server's time lies within it).
        int64_t shortest = INT64_MAX;
        for (int i = 0; i < 10; ++i) {
            const int64_t before = rt::MonotonicUs();
            const uint32_t server = gdk_x11_get_server_time(gtk_widget_get_window(any));
            const int64_t after = rt::MonotonicUs();
            if (after - before >= shortest) continue;
            shortest = after - before;
            offsetMs_ = int64_t(server) - (before + after) / 2000;
        }
        gdk_window_add_filter(nullptr, &Filter, this);
    }
    ~Clicks() { gdk_window_remove_filter(nullptr, &Filter, this); }
    const std::vector<double>& Times() const { return times_; }

private:
    static GdkFilterReturn Filter(GdkXEvent* x, GdkEvent*, gpointer data) {
        auto* self = static_cast<Clicks*>(data);
        const XEvent* e = static_cast<const XEvent*>(x);
        if (e->type != ButtonPress || e->xbutton.button != 1) return GDK_FILTER_CONTINUE;
        const int64_t madeMs = int64_t(e->xbutton.time) - self->offsetMs_;
        self->times_.push_back(rt::Time() - double(rt::MonotonicMs() - madeMs) / 86400000.0);
        return GDK_FILTER_CONTINUE;
    }
    int64_t offsetMs_ = 0;
    std::vector<double> times_;
};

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
        gtkloop::Drain();
        // Ends a recording the person's clicks did not end.
        guard_.SetEnabled(false);
        guard_.SetInterval(uint32_t(testsupport::kPatience * 1000));
        guard_.OnTimer = [this](ui::TObject*) {
            guard_.SetEnabled(false);
            ADD_FAILURE() << "the recording was still running after " << testsupport::kPatience << " s";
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
    // Whether the commands Person started still run.
    bool PersonActing() {
        if (pid_ > 0 && ::waitpid(pid_, nullptr, WNOHANG) == pid_) pid_ = -1;
        return pid_ > 0;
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
    // Pause once the recording runs; Resume after a second paused; Stop
    // once records came again.
    bool downWhilePaused = false;
    int step = 0;
    int64_t since = 0;
    ui::TTimer person(nullptr);
    person.SetInterval(20);
    person.OnTimer = [&](ui::TObject*) {
        if (PersonActing()) return;
        const int64_t now = rt::MonotonicMs();
        switch (step) {
        case 0:
            if (Written() < 20) return;
            Person("xdotool mousemove " + pause + " click 1");
            break;
        case 1:
            if (!Form1->Paused) return;
            since = now;
            break;
        case 2:
            if (now - since < 1000) return;
            downWhilePaused = Form1->BtnPause->Down() && Form1->Paused;
            Person("xdotool click 1");
            break;
        case 3:
            if (Form1->Paused) return;
            since = Written();
            break;
        case 4:
            if (Written() < since + 20) return;
            Person("xdotool mousemove " + stop + " click 1");
            break;
        default: return;
        }
        ++step;
    };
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
    // Each click is timed (time of day, as the recording's start) by the X
    // server as it makes it: the time the event carries, on this process's
    // clock. What the person waits before a click is a person's pace, not a
    // bound; they begin once the recording runs.
    Clicks clicked(gtkloop::W(*Form1));
    std::atomic<bool> running{false};
    ui::TTimer started(nullptr);
    started.SetInterval(20);
    started.OnTimer = [&](ui::TObject*) {
        if (Written() < 2) return;
        started.SetEnabled(false);
        running = true;
    };
    std::thread person([&] {
        if (!testsupport::WaitFor([&] { return running.load(); })) return;
        const std::pair<int, std::string> clicks[] = {{900, pause}, {800, pause}, {700, mark}, {700, stop}};
        for (const auto& [afterMs, at] : clicks) {
            if (std::system(("xdotool mousemove " + at).c_str()) != 0) return;
            std::this_thread::sleep_for(std::chrono::milliseconds(afterMs));
            if (std::system("xdotool click 1") != 0) return;
        }
    });
    Record();
    person.join();
    ASSERT_EQ(clicked.Times().size(), 4u);
    const std::vector<double>& clickedAt = clicked.Times();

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
    EXPECT_LE(tickAfter(events.Times[0]), elapsedMs(clickedAt[0]) + 100) << "Pause";
    EXPECT_LE(tickAfter(events.Times[2]), elapsedMs(clickedAt[2]) + 100) << "the mark";
    // The first tick after the pause came with Resume.
    size_t resumed = 0;
    while (resumed < r.size() && r[resumed].TimeMs != uint32_t(std::lround(events.Times[1] * 1000))) ++resumed;
    ASSERT_LT(resumed + 2, r.size());
    EXPECT_LE(r[resumed + 2].TimeMs, elapsedMs(clickedAt[1]) + 100) << "Resume";
    // One exchange: the longest step between two ticks outside the pause.
    uint32_t exchange = 0;
    for (size_t k = 1; k < r.size(); ++k)
        if (k != resumed + 2) exchange = std::max(exchange, r[k].TimeMs - r[k - 1].TimeMs);
    EXPECT_GE(exchange, 600u);
    EXPECT_LE(elapsedMs(stopped), elapsedMs(clickedAt[3]) + exchange + 100) << "Stop";
}

TEST_F(RecordingOnScreen, TicksGoOnWhileTheToolkitKeepsTheWindowBusy) {
    // Work of the toolkit's own, not a handler of the program: a redraw or
    // a menu taking long. The window's thread is held for 300 ms.
    struct Busy {
        int64_t before = -1, after = -1;
    } busy;
    // Once the recording runs, the idle; once it has run, Stop.
    int step = 0;
    ui::TTimer steps(nullptr);
    steps.SetInterval(20);
    steps.OnTimer = [&](ui::TObject*) {
        if (step == 0 && Written() >= 10) {
            ++step;
            g_idle_add(+[](gpointer data) -> gboolean {
                auto* b = static_cast<Busy*>(data);
                b->before = Written();
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
                b->after = Written();
                return FALSE;
            }, &busy);
        } else if (step == 1 && busy.after >= 0) {
            ++step;
            Form1->StopClick(nullptr);
        }
    };
    Record();

    ASSERT_GE(busy.before, 0) << "the idle did not run";
    // At 10 ms some 30 ticks fall into the 300 ms; a loaded machine may
    // take fewer, but not none.
    EXPECT_GE(busy.after - busy.before, 5);
    EXPECT_TRUE(Form1->Stopped);
}

}  // namespace
