// The live trace as the operator sees it: the real program, started as a
// person starts it (its copy in a folder of its own, the simulated device),
// records with its default settings, and channel 1's chart is read back from
// the screen every few milliseconds. The samples must reach the screen at
// the pictures' refresh rate, about 33 times a second, at 10 ms and at 1 ms,
// without a window manager and under openbox, in the layout a new user has
// and with the touch panel and the four measurement windows open.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <utility>

#include "device/conectlink.h"
#include "tests/device/devices.h"
#include "tests/support/onscreen.h"
#include "tests/support/wait.h"

// After the others, whose names Xlib's macros would take.
#include "tests/support/screen_changes.h"

namespace {

using namespace onscreen;

// At least 25 changes a second, and no sample recorded waits more than
// 100 ms for the screen to change: the time from a sample written to the
// recording file after a change of the chart until its next change. So a
// stretch without samples (the device or the exchange held up by a busy
// machine) is no fault of the screen's; nor is a gap through which the
// watcher itself was held up for more than 25 ms. A busy machine can still
// hold the window's thread back now and then, so a watch whose only fault is
// a wait of at most 200 ms is repeated once. A trace that moves a quarter of
// a second at a time fails at once.
constexpr double kRate = 25, kLongestWaitMs = 100, kReadPauseMs = 25, kLoadWaitMs = 200;

// Channel 1's chart lies at (6, 81) of the main window; its plot, inside
// the frame, at (56, 101), 498 x 79 pixels (a 600 x 150 chart).
constexpr int kPlotX = 6 + 51, kPlotY = 81 + 21, kPlotW = 600 - 102, kPlotH = 150 - 71;
// The tool bar's Start button.
constexpr const char* kStart = "234 37";

struct Case {
    int interval;  // TimerWorkInterval, ms
    bool openbox;
    bool full;  // the touch panel and the four measurement windows open
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.interval << " ms, " << (c.openbox ? "openbox" : "no window manager") << ", "
        << (c.full ? "touch panel and measurement windows" : "default layout");
}

using testsupport::WaitFor;

// The _NET_WM_NAME of the window manager's check window; empty while none
// holds the screen.
std::string ManagerName() {
    const std::string check = Shell("xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null");
    const size_t p = check.find("# ");
    std::string id;
    if (p != std::string::npos) std::istringstream(check.substr(p + 2)) >> id;
    if (id.empty()) return {};
    const std::string name = Shell("xprop -id " + id + " _NET_WM_NAME 2>/dev/null");
    return name.find('"') == std::string::npos ? std::string() : name.substr(name.find('"'));
}

// openbox on the display; each case starts from the state it needs.
class WindowManager {
public:
    ~WindowManager() { Stop(); }
    bool Start() {
        if (pid_ > 0) return true;
        pid_ = fork();
        if (pid_ < 0) return false;
        if (pid_ == 0) {
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            const int null = open("/dev/null", O_WRONLY);
            dup2(null, 1);
            dup2(null, 2);
            execlp("openbox", "openbox", "--sm-disable", static_cast<char*>(nullptr));
            _exit(127);
        }
        return WaitFor([] { return ManagerName().find("Openbox") != std::string::npos; });
    }
    void Stop() {
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
        WaitFor([] { return ManagerName().empty(); });
    }

private:
    pid_t pid_ = -1;
};

// When the recording file grew, looked at every 2 ms from its making until
// Stop: the times the samples reached it (each tick writes its record at
// once), in monotonic milliseconds.
class RecordingGrowth {
public:
    explicit RecordingGrowth(std::string path) : path_(std::move(path)), thread_([this] { Run(); }) {}
    ~RecordingGrowth() { Stop(); }
    std::vector<double> Stop() {
        done_ = true;
        if (thread_.joinable()) thread_.join();
        return grew_;
    }

private:
    void Run() {
        std::error_code ec;
        uintmax_t size = std::filesystem::file_size(path_, ec);
        while (!done_) {
            std::this_thread::sleep_for(2ms);
            const uintmax_t now = std::filesystem::file_size(path_, ec);
            if (!ec && now > size) grew_.push_back(screenchanges::NowMs());
            if (!ec) size = now;
        }
    }
    std::string path_;
    std::vector<double> grew_;
    std::atomic<bool> done_{false};
    std::thread thread_;
};

// Whether the window manager has put its frame around window `id`.
bool Framed(const std::string& id) {
    return Shell("xprop -id " + id + " _NET_FRAME_EXTENTS 2>/dev/null").find(" = ") != std::string::npos;
}

// The windows of other programs that stand over everything without the
// window manager (GTK's pop-up menus among them), on the screen now.
std::set<Window> PopUps(Display* d) {
    std::set<Window> found;
    Window root = 0, parent = 0, *children = nullptr;
    unsigned n = 0;
    if (!XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &n)) return found;
    for (unsigned i = 0; i < n; ++i) {
        XWindowAttributes a{};
        if (XGetWindowAttributes(d, children[i], &a) && a.map_state == IsViewable && a.override_redirect)
            found.insert(children[i]);
    }
    if (children) XFree(children);
    return found;
}

// openbox, when a case wants it; the next display tests find the screen
// without a window manager.
WindowManager g_openbox;

class LiveTrace : public ProgramOnScreen {
protected:
    static void TearDownTestSuite() { g_openbox.Stop(); }

    void TearDown() override {
        if (dpy_) XCloseDisplay(dpy_);
        ProgramOnScreen::TearDown();
        sim_.Stop();
        prefix_.reset();
    }

    // The screen as the case wants it, the settings of a new user with its
    // interval and layout, and the simulated device (with `device`'s
    // options).
    void Prepare(const Case& c, std::vector<std::string> device = {}) {
        if (c.openbox) {
            ASSERT_TRUE(g_openbox.Start()) << "openbox did not start";
        } else {
            g_openbox.Stop();
        }
        std::ofstream(dir_ / "Vardelo.ini") << "[Options]\nTimerWorkInterval=" << c.interval
                                            << "\nTouchPanelFlag=" << (c.full ? 1 : 0) << "\n";
        prefix_.emplace(dir_ / "ttyS");
        device.insert(device.end(), {"--link", (dir_ / "ttyS0").string()});
        ASSERT_TRUE(sim_.Start(device)) << SimDevicePath();
        dpy_ = XOpenDisplay(nullptr);
        ASSERT_NE(dpy_, nullptr);
    }

    // Starts the program; its main window, framed when a window manager
    // runs.
    std::string LaunchMain(const Case& c) {
        Launch(dir_);
        const std::string main = WaitForWindow();
        EXPECT_FALSE(main.empty()) << "the main window did not appear";
        if (!main.empty() && c.openbox) {
            EXPECT_TRUE(WaitFor([&] { return Framed(main); })) << "openbox did not frame the main window";
        }
        return main;
    }

    // Start, a name typed into the save dialog, Return.
    void StartRecording(const std::string& main) {
        Click(main, kStart);
        const std::string save = WaitForWindow("^Save$");
        ASSERT_FALSE(save.empty()) << "Start asked for no file name";
        // The proposed name stands in its entry, selected, from the moment
        // the dialog is shown; the keys go to it once it has the focus
        // (which openbox gives it a moment after it appears).
        ASSERT_TRUE(WaitFor([&] { return Shell("xdotool getwindowfocus 2>/dev/null") == save; }))
            << "the save dialog did not get the focus";
        Shell("xdotool type --delay 20 live");
        Shell("xdotool key Return");
        ASSERT_FALSE(WaitForWindow("^Vardelo Sorvanti - live.dat$").empty()) << "the recording did not start";
        PointerAway();
    }

    // Where channel 1's plot lies on the screen.
    std::pair<int, int> PlotOnScreen(const std::string& main) {
        int x = 0, y = 0;
        Window child = 0;
        XTranslateCoordinates(dpy_, Window(std::stoul(main)), DefaultRootWindow(dpy_), kPlotX, kPlotY, &x, &y,
                              &child);
        return {x, y};
    }

    // Watches channel 1's plot as the bound above says, at least `rate`
    // changes a second; `what` names the case in the messages and in the
    // picture taken.
    void ExpectTraceAtTheRefreshRate(const std::string& main, const std::string& what, double rate = kRate) {
        for (int attempt = 1;; ++attempt) {
            RecordingGrowth samples((dir_ / "live.dat").string());
            const screenchanges::Changes seen = WatchPlot(main, 4.0, attempt == 1 ? 5 : 0);
            const double wait = seen.LongestWaitMs(samples.Stop(), kReadPauseMs);
            std::printf("[ live trace ] %s: %s; a sample waited %.1f ms at most\n", what.c_str(),
                        seen.Summary().c_str(), wait);
            const bool often = seen.PerSecond() >= rate;
            if (often && wait <= kLongestWaitMs) return;
            if (attempt == 1 && often && wait <= kLoadWaitMs) continue;
            Photograph("root", "live-trace-" + what);
            EXPECT_GE(seen.PerSecond(), rate) << seen.Summary();
            EXPECT_LE(wait, kLongestWaitMs) << seen.Summary();
            return;
        }
    }

    // Watches channel 1's plot on the screen for a while, once it has
    // changed `first` times: the trace under way, and what a window that
    // covered the chart left drawn again.
    screenchanges::Changes WatchPlot(const std::string& main, double seconds, int first) {
        const auto [x, y] = PlotOnScreen(main);
        screenchanges::AreaWatch watch(x, y, kPlotW, kPlotH);
        EXPECT_TRUE(watch.Ok()) << "the screen cannot be read back";
        EXPECT_TRUE(watch.WaitForChanges(first, testsupport::kPatience)) << "the trace does not move";
        return watch.Watch(seconds);
    }

    void Click(const std::string& window, const std::string& at, int button = 1) {
        Shell("xdotool mousemove --window " + window + " " + at + " click " + std::to_string(button));
    }
    // Out of every window: no hint or highlight changes the screen meanwhile.
    void PointerAway() {
        Shell("xdotool mousemove " + std::to_string(DisplayWidth(dpy_, 0) - 1) + " " +
              std::to_string(DisplayHeight(dpy_, 0) - 1));
    }

    // "Измерения", the second item of the chart's pop-up menu at (x, y) of
    // the main window, shows the measurement window `title`.
    void ShowMeasurements(const std::string& main, int x, int y, const std::string& title) {
        const std::set<Window> before = PopUps(dpy_);
        Click(main, std::to_string(x) + " " + std::to_string(y), 3);
        ASSERT_TRUE(WaitFor([&] {
            for (Window w : PopUps(dpy_))
                if (!before.count(w)) return true;
            return false;
        })) << "no pop-up menu over the chart at " << x << ", " << y;
        Shell("xdotool key Down Down Return");
        ASSERT_FALSE(WaitForWindow("^" + title + "$").empty()) << title << " was not shown";
    }

    SimProcess sim_;
    std::optional<TtyPrefix> prefix_;
    Display* dpy_ = nullptr;
};

class LiveTraceOnScreen : public LiveTrace, public ::testing::WithParamInterface<Case> {
protected:
    void SetUp() override {
        LiveTrace::SetUp();
        if (IsSkipped()) return;
        Prepare(GetParam());
    }
};

TEST_P(LiveTraceOnScreen, NewSamplesReachTheScreenAtTheRefreshRate) {
    const Case& c = GetParam();
    const std::string main = LaunchMain(c);
    ASSERT_FALSE(main.empty());
    if (c.full) {
        ASSERT_FALSE(WaitForWindow("^Сенсорная панель$").empty()) << "the touch panel was not shown";
        // Channels 1 and 2 on the first tabs, 3 and 4 on the second; the
        // first tabs again for the watch.
        ShowMeasurements(main, 300, 120, "Channel 1");
        ShowMeasurements(main, 300, 300, "Channel 2");
        Click(main, "72 65");
        Click(main, "72 245");
        ShowMeasurements(main, 300, 120, "Channel 3");
        ShowMeasurements(main, 300, 300, "Channel 4");
        Click(main, "25 65");
        Click(main, "25 245");
    }
    StartRecording(main);

    // The first sweep under way, with the windows the save dialog covered
    // drawn again.
    ExpectTraceAtTheRefreshRate(main, std::to_string(c.interval) + "ms-" + (c.openbox ? "openbox" : "nowm") +
                                          (c.full ? "-full" : "-default"));
}

INSTANTIATE_TEST_SUITE_P(Layouts, LiveTraceOnScreen,
                         ::testing::Values(Case{10, false, false}, Case{1, false, false}, Case{10, false, true},
                                           Case{1, false, true}, Case{10, true, false}, Case{1, true, false},
                                           Case{10, true, true}, Case{1, true, true}),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             const Case& c = info.param;
                             return std::to_string(c.interval) + "ms_" + (c.openbox ? "openbox" : "NoWindowManager") +
                                    (c.full ? "_FullLayout" : "_DefaultLayout");
                         });

// A main window minimised by the window manager is left alone while it is
// away, and shows the trace moving again once it is back, from the state
// the recording has reached meanwhile.
TEST_F(LiveTrace, MinimisedUnderOpenboxAndShownAgainTheTraceMovesOn) {
    const Case c{10, true, false};
    Prepare(c);
    const std::string main = LaunchMain(c);
    ASSERT_FALSE(main.empty());
    StartRecording(main);
    {
        const auto [x, y] = PlotOnScreen(main);
        screenchanges::AreaWatch watch(x, y, kPlotW, kPlotH);
        ASSERT_TRUE(watch.WaitForChanges(1, testsupport::kPatience))
            << "the trace did not move before the window was minimised";
    }

    auto state = [&] { return Shell("xprop -id " + main + " WM_STATE 2>/dev/null"); };
    const std::pair<int, int> place = PlotOnScreen(main);
    Shell("xdotool windowminimize " + main);
    ASSERT_TRUE(WaitFor([&] { return state().find("Iconic") != std::string::npos; })) << "not minimised";
    // A sweep goes on meanwhile: a second and a half of records.
    const uintmax_t away = std::filesystem::file_size(dir_ / "live.dat");
    ASSERT_TRUE(WaitFor([&] { return std::filesystem::file_size(dir_ / "live.dat") >= away + 20 * 150; }))
        << "the recording did not go on";
    Shell("xdotool windowactivate " + main);
    // openbox shows the window growing back into its place.
    ASSERT_TRUE(WaitFor([&] { return state().find("Normal") != std::string::npos && PlotOnScreen(main) == place; }))
        << "not shown again where it was";
    PointerAway();

    ExpectTraceAtTheRefreshRate(main, "minimised-and-back");
}

// A level trace at one sample a refresh: about every other sample moves it
// on by a pixel, and the others leave the chart's pixels as they were. Such
// a sample does not stop the refreshes, so the one after it still reaches
// the screen at the next refresh, not when the exchange wakes the window's
// thread for samples that waited a quarter of a second.
TEST_F(LiveTrace, ALevelTraceMovesOnAtEachRefreshThoughASampleChangesNoPixel) {
    const Case c{30, false, false};
    std::ofstream(dir_ / "level.txt") << "500 500 500 500\n";
    Prepare(c, {"--script", (dir_ / "level.txt").string()});
    const std::string main = LaunchMain(c);
    ASSERT_FALSE(main.empty());
    StartRecording(main);

    // 498 pixels for the 1000 samples of a sweep, one sample each 30 ms.
    ExpectTraceAtTheRefreshRate(main, "level-30ms", 12);
}

}  // namespace
