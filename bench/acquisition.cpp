// The acquisition benchmark: the main window's Start, answered through the
// scripted seam, records from the simulated device on a pseudo-terminal for
// a given time; then the figures of the run are printed: the CPU the
// program used (user + system, its own process only), the samples it took
// against the nominal rate, the steps between the times of successive
// records and the ticks lost.
//
// Options (--help lists them): the interval, a reply delay of the device
// (0.87 ms is the line's limit at 115,200 baud for four inputs), the
// length, a bare client taking samples from the same device afterwards for
// comparison (the exchange alone, paced by the same rule, no window), and
// the display mode: the windows shown on $DISPLAY with the touch panel and
// the four measurement windows, optionally with a load script working them
// through real X input (tab switches, menus by mouse and by keyboard,
// paging on the touch panel, the pointer over the charts).
//
// The figures are printed, never judged: a loaded machine shifts them, so
// the load average is printed beside them.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/program.h"
#include "bench/support.h"
#include "device/conectlink.h"
#include "runtime/clock.h"
#include "ui/extctrls.h"
#include "ui/forms.h"
#include "ui/script.h"
#include "workstation/acquisition.h"
#include "workstation/recording.h"
#include "workstation/unit1.h"
#ifdef VARDELO_BENCH_GTK
#include "ui/gtk/gtkwidgetset.h"
#endif

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct Options {
    int interval = 10;
    long delayUs = 0;
    double seconds = 10;
    int npoints = 0;
    bool bare = false;
    bool display = false;
    bool load = false;
};

const char* kUsage =
    "usage: bench_acquisition [--interval MS] [--delay-us US] [--seconds S]\n"
    "                         [--npoints N] [--bare] [--display [--load]]\n"
    "  --interval MS   TimerWorkInterval (default 10)\n"
    "  --delay-us US   the simulated device answers each request US microseconds late\n"
    "  --seconds S     length of the recording (default 10)\n"
    "  --npoints N     samples per sweep (default the program's, 1000)\n"
    "  --bare          then a bare client (the exchange alone) for the same time\n"
    "  --display       show the windows on $DISPLAY (run under xvfb-run)\n"
    "  --load          with --display: work the window through real X input meanwhile\n";

[[noreturn]] void Fail(const std::string& message) {
    std::fprintf(stderr, "bench_acquisition: %s\n", message.c_str());
    std::exit(2);
}

Options ParseArguments(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto number = [&]() -> double {
            if (i + 1 >= argc) Fail(a + " wants a value");
            char* end = nullptr;
            const double v = std::strtod(argv[++i], &end);
            if (*argv[i] == '\0' || *end != '\0' || !(v >= 0)) Fail(a + " wants a number, not \"" + argv[i] + "\"");
            return v;
        };
        if (a == "--interval") o.interval = int(number());
        else if (a == "--delay-us") o.delayUs = long(number());
        else if (a == "--seconds") o.seconds = number();
        else if (a == "--npoints") o.npoints = int(number());
        else if (a == "--bare") o.bare = true;
        else if (a == "--display") o.display = true;
        else if (a == "--load") o.load = true;
        else if (a == "--help" || a == "-h") {
            std::fputs(kUsage, stdout);
            std::exit(0);
        } else {
            std::fputs(kUsage, stderr);
            Fail("unknown argument \"" + a + "\"");
        }
    }
    if (o.interval < 1) Fail("--interval wants 1 ms or more");
    if (o.load && !o.display) Fail("--load needs --display");
    return o;
}

double CpuSeconds() {
    rusage u{};
    ::getrusage(RUSAGE_SELF, &u);
    auto s = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return s(u.ru_utime) + s(u.ru_stime);
}

double WallSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

std::string Shell(const std::string& cmd) {
    std::string out;
    if (FILE* p = ::popen(cmd.c_str(), "r")) {
        char buf[256];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
        ::pclose(p);
    }
    while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
    return out;
}

// A child process in a process group of its own, so that it is ended with
// everything it started.
class Child {
public:
    ~Child() { End(); }
    bool Start(const std::vector<std::string>& args, bool quiet = false) {
        posix_spawnattr_t attr;
        posix_spawnattr_init(&attr);
        posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP);
        posix_spawnattr_setpgroup(&attr, 0);
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        if (quiet) posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
        std::vector<char*> argv;
        for (const std::string& s : args) argv.push_back(const_cast<char*>(s.c_str()));
        argv.push_back(nullptr);
        const int r = posix_spawn(&pid_, argv[0], &fa, &attr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&fa);
        posix_spawnattr_destroy(&attr);
        if (r != 0) pid_ = -1;
        return pid_ > 0;
    }
    void End() {
        if (pid_ <= 0) return;
        ::kill(-pid_, SIGTERM);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

private:
    pid_t pid_ = -1;
};

// The simulated device behind <dir>/ttyS0, the device file of port 1.
class Device {
public:
    bool Start(const fs::path& dir, long delayUs) {
        int out[2];
        if (::pipe(out) != 0) return false;
        const std::string program = std::string(VARDELO_BUILD_DIR) + "/simdevice";
        const std::string link = (dir / "ttyS0").string();
        const std::string delay = std::to_string(delayUs);
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        posix_spawn_file_actions_adddup2(&fa, out[1], 1);
        posix_spawn_file_actions_addclose(&fa, out[0]);
        char* argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>("--link"),
                        const_cast<char*>(link.c_str()),    const_cast<char*>("--delay-us"),
                        const_cast<char*>(delay.c_str()),   nullptr};
        const int r = posix_spawn(&pid_, program.c_str(), &fa, nullptr, argv, environ);
        posix_spawn_file_actions_destroy(&fa);
        ::close(out[1]);
        if (r != 0) {
            ::close(out[0]);
            pid_ = -1;
            return false;
        }
        // Its first line, the device end's path, tells that it is ready.
        char c = 0;
        while (::read(out[0], &c, 1) == 1 && c != '\n') {
        }
        ::close(out[0]);
        return c == '\n';
    }
    ~Device() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGTERM);
        ::waitpid(pid_, nullptr, 0);
    }

private:
    pid_t pid_ = -1;
};

// What a run measured: the CPU and wall time between the first message
// round of the loop and the Stop, and the times of the records written.
struct Run {
    double cpu = 0, wall = 0;
    std::vector<uint32_t> times;
    std::vector<int64_t> exchangeUs;  // each exchange's length, where it was timed (the bare client)
};

std::vector<uint32_t> RecordTimes(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    const std::vector<uint8_t> b{std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
    std::vector<uint32_t> times;
    for (int64_t k = 0; k < rec::RecordCount(int64_t(b.size())); ++k)
        times.push_back(rec::DecodeRecord(b.data() + rec::HeaderSize + rec::RecordSize * k).TimeMs);
    return times;
}

const char* kLoadScript = R"SH(
W=$1 P=$2
i=0
sweep() { for x in 80 180 280 380 480 560; do xdotool mousemove --window $W $x $1; sleep 0.02; done; }
while :; do
  case $((i % 10)) in
    0) xdotool mousemove --window $W 105 65 click 1 ;;
    1) xdotool mousemove --window $W 105 245 click 1 ;;
    2) sweep 140 ;;
    3) xdotool mousemove --window $W 20 10 click 1; sleep 0.4; xdotool key Escape ;;
    4) xdotool mousemove --window $W 35 65 click 1 ;;
    5) xdotool mousemove --window $W 35 245 click 1 ;;
    6) xdotool mousemove --window $W 300 140 key F10; sleep 0.3; xdotool key Right; sleep 0.3; xdotool key Escape ;;
    7) xdotool mousemove --window $P 99 33 click 1 ;;
    8) xdotool mousemove --window $P 165 33 click 1 ;;
    9) sweep 320 ;;
  esac
  i=$((i + 1))
  sleep 0.25
done
)SH";

std::string WindowId(const std::string& name) {
    return Shell("xdotool search --onlyvisible --pid " + std::to_string(::getpid()) + " --name '^" + name +
                 "$' 2>/dev/null | head -1");
}

// Handles messages for a while, so that the windows are mapped and drawn.
void Settle(double seconds) {
    const double end = WallSeconds() + seconds;
    while (WallSeconds() < end) {
        ui::Application.ProcessMessages();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

Run Record(const Options& o, const fs::path& dir) {
    const std::string path = (dir / "bench.dat").string();
    Form1->TimerWorkInterval = o.interval;
    if (o.npoints > 0) Form1->NPoints = o.npoints;
    Form1->ShowInfoFlag = false;

    Child load;
    ui::Application.MainForm()->Show();
    ui::Application.ProcessMessages();
    if (o.display) {
        for (auto item : {&TForm1::ItemCoord1Click, &TForm1::ItemCoord2Click, &TForm1::ItemCoord4Click,
                          &TForm1::ItemCoord5Click})
            (Form1->*item)(nullptr);
        Settle(1.5);
        if (o.load) {
            const std::string main = WindowId("Vardelo Sorvanti"), panel = WindowId("Сенсорная панель");
            if (main.empty() || panel.empty()) Fail("the main window or the touch panel is not on the display");
            if (!load.Start({"/bin/sh", "-c", kLoadScript, "load", main, panel}, true)) Fail("cannot start the load script");
        }
    }

    Run run;
    double cpu0 = 0, wall0 = 0;
    ui::Application.QueueAsyncCall([&] {
        cpu0 = CpuSeconds();
        wall0 = WallSeconds();
    });
    ui::TTimer stop(nullptr);
    stop.SetInterval(uint32_t(std::lround(o.seconds * 1000)));
    stop.OnTimer = [&](ui::TObject*) {
        stop.SetEnabled(false);
        run.cpu = CpuSeconds() - cpu0;
        run.wall = WallSeconds() - wall0;
        load.End();
        Form1->StopClick(nullptr);
    };
    stop.SetEnabled(true);

    ui::testing::TScript script;
    script.SetReporter([](const std::string& m) { std::fprintf(stderr, "bench_acquisition: %s\n", m.c_str()); });
    script.ExpectSaveDialog(path);
    Form1->StartClick(nullptr);
    load.End();
    if (!script.Verify()) Fail("the recording did not run as scripted");
    // Record 1 carries 0, the time the clock started, before the device was
    // opened (which waits 50 ms); the steps are counted from record 2, the
    // first tick.
    run.times = RecordTimes(path);
    if (!run.times.empty()) run.times.erase(run.times.begin());
    return run;
}

// The bare client: the exchange alone, paced by the loop's own rule.
Run BareClient(const Options& o) {
    Run run;
    const int32_t interval = acq::EffectiveInterval(o.interval);
    std::array<int32_t, 4> map{0, 1, 2, 3}, values{};
    if (!CONECT::INITCONECT(4, map.data())) Fail("the bare client cannot open the device");
    const double cpu0 = CpuSeconds(), wall0 = WallSeconds();
    const int64_t t0 = rt::MonotonicUs();
    int64_t last = 0;
    while (WallSeconds() - wall0 < o.seconds) {
        const int64_t now = rt::MonotonicUs() - t0;
        const acq::TPace pace = acq::Pace(now, last, interval);
        if (!pace.Tick) {
            const int64_t due = t0 + pace.DueUs;
            const timespec at{time_t(due / 1000000), long(due % 1000000) * 1000};
            ::clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, nullptr);
            continue;
        }
        const int64_t sent = rt::MonotonicUs();
        if (!CONECT::GETRES(4, values.data())) Fail("the device stopped answering the bare client");
        run.exchangeUs.push_back(rt::MonotonicUs() - sent);
        run.times.push_back(uint32_t(last));
        last = now / 1000;
    }
    run.cpu = CpuSeconds() - cpu0;
    run.wall = WallSeconds() - wall0;
    CONECT::DONECONECT();
    return run;
}

double Percentile(const std::vector<int64_t>& sorted, double p) {
    if (sorted.empty()) return 0;
    const size_t k = size_t(std::ceil(p * double(sorted.size())));
    return double(sorted[std::min(sorted.size(), std::max<size_t>(k, 1)) - 1]);
}

double SamplesPerSecond(const std::vector<uint32_t>& times) {
    if (times.size() < 2 || times.back() == times.front()) return 0;
    return double(times.size() - 1) * 1000.0 / double(times.back() - times.front());
}

// The figures of one run: a block of lines, then one row of the table.
void Report(const Options& o, const std::string& who, const Run& run) {
    const std::vector<uint32_t>& t = run.times;
    std::vector<int64_t> steps;
    for (size_t k = 1; k < t.size(); ++k) steps.push_back(int64_t(t[k]) - int64_t(t[k - 1]));
    std::sort(steps.begin(), steps.end());
    const double nominal = 1000.0 / o.interval;
    size_t within = 0, unequal = 0;
    for (int64_t s : steps) {
        within += std::llabs(s - o.interval) <= 1;
        unequal += s != o.interval;
    }
    const int64_t lost = t.size() < 2 ? 0 : int64_t(t.back() - t.front()) / o.interval + 1 - int64_t(t.size());
    const double share = run.wall > 0 ? 100.0 * run.cpu / run.wall : 0;
    const double rate = SamplesPerSecond(t);
    const double n = double(std::max<size_t>(steps.size(), 1));
    const double p50 = Percentile(steps, 0.5), p99 = Percentile(steps, 0.99), p999 = Percentile(steps, 0.999),
                 max = Percentile(steps, 1.0);

    std::printf("%s: CPU %.2f %% of one core (%.3f s over %.3f s)\n", who.c_str(), share, run.cpu, run.wall);
    std::printf("%s: samples %zu, %.1f /s against %.1f nominal (%.2f %%), ticks lost %lld\n", who.c_str(), t.size(),
                rate, nominal, 100.0 * rate / nominal, (long long)lost);
    std::printf("%s: steps (ms) p50 %.0f, p99 %.0f, p99.9 %.0f, max %.0f; within 1 ms of the interval %.2f %%, "
                "not equal to it %.2f %%\n",
                who.c_str(), p50, p99, p999, max, 100.0 * double(within) / n, 100.0 * double(unequal) / n);
    std::printf("| %s | %d ms | %ld us | %s | %s | %.2f %% | %.1f / %.0f | %.2f %% | %.2f %% | %.0f / %.0f / %.0f / %.0f | %lld |\n",
                who.c_str(), o.interval, o.delayUs, o.display ? (o.load ? "display, load" : "display") : "no display",
                benchsupport::LoadAverage().c_str(), share, rate, nominal, 100.0 * double(within) / n, 100.0 * double(unequal) / n,
                p50, p99, p999, max, (long long)lost);
    if (!run.exchangeUs.empty()) {
        // How long the line itself took, request to reply: what no client
        // can make shorter, and what delays a tick when it runs past one.
        std::vector<int64_t> x = run.exchangeUs;
        std::sort(x.begin(), x.end());
        const auto over = size_t(x.end() - std::upper_bound(x.begin(), x.end(), int64_t(o.delayUs) + 2000));
        std::printf("%s: exchanges (us) p50 %.0f, p99 %.0f, max %.0f; over 2 ms beyond the reply delay %.2f %%\n",
                    who.c_str(), Percentile(x, 0.5), Percentile(x, 0.99), Percentile(x, 1.0),
                    100.0 * double(over) / double(x.size()));
    }
}

}  // namespace

int main(int argc, char** argv) {
    const Options o = ParseArguments(argc, argv);
#ifdef VARDELO_BENCH_GTK
    if (o.display && !ui::gtk::Install(nullptr, nullptr)) Fail("cannot open the display");
#else
    if (o.display) Fail("built without the GTK peers");
#endif

    std::string tmpl = (fs::temp_directory_path() / "vardelo-bench-XXXXXX").string();
    if (::mkdtemp(tmpl.data()) == nullptr) Fail("cannot make a temporary folder");
    const fs::path dir = tmpl;
    std::ofstream(dir / "Vardelo.ini") << "[Options]\nTouchPanelFlag=" << (o.display ? 1 : 0)
                                       << "\n[DAQ]\nPort=1\nBaudRate=115200\nChannelsQuantityReal=4\n";
    SetExeNameForTesting((dir / "vardelo").string());
    ::setenv(CONECT::TTY_PREFIX_VARIABLE, (dir / "ttyS").c_str(), 1);

    int status = 0;
    {
        Device device;
        if (!device.Start(dir, o.delayUs)) Fail("cannot start the simulated device");
        const std::string loadBefore = benchsupport::LoadAverage();
        try {
            CreateProgramWindows();
            const Run run = Record(o, dir);
            std::printf("acquisition: interval %d ms, device reply delay %ld us, %.1f s, %s%s; load average (1 min) "
                        "%s at the start\n",
                        o.interval, o.delayUs, o.seconds, o.display ? "on the display" : "display-free",
                        o.load ? ", operator's load" : "", loadBefore.c_str());
            Report(o, "program", run);
            if (o.bare) {
                const Run bare = BareClient(o);
                Report(o, "bare client", bare);
                std::printf("the program took %.1f %% of the bare client's samples/s\n",
                            100.0 * SamplesPerSecond(run.times) / std::max(SamplesPerSecond(bare.times), 1e-9));
            }
        } catch (const std::exception& e) {
            std::fprintf(stderr, "bench_acquisition: %s\n", e.what());
            status = 1;
        }
        ui::Application.DestroyForms();
    }
#ifdef VARDELO_BENCH_GTK
    ui::gtk::Uninstall();
#endif
    std::error_code ec;
    fs::remove_all(dir, ec);
    return status;
}
