// The acquisition benchmark: the main window's Start, answered through the
// scripted seam, records from the simulated device on a pseudo-terminal for
// a given time; then the figures of the run are printed: the CPU the
// program used (user + system, its own process only, and each of its
// threads from /proc with its wake-ups), the samples it took against the
// nominal rate, the steps between the times of successive records and the
// ticks lost.
//
// With --bare the program's runs alternate with runs of a bare client, a
// process of its own that does only what any client of the line must: the
// request, the reply, the record written, the sleep to the next tick's
// deadline by the program's pacing rule and a sync of its file once a
// second, with the same timer slack and scheduler request as the program's
// exchange thread. It shares no code with the program beyond the port
// settings, so the two differ only by what the program adds. For each
// figure the benchmark prints the program's value over the bare client's of
// the same pair, with the median and range over the pairs: a loaded machine
// shifts both alike, which the figures alone do not show.
//
// Options (--help lists them): the interval, a reply delay of the device
// (0.87 ms is the line's limit at 115,200 baud for four inputs), the
// length, the bare client and the number of pairs, and the display mode:
// the windows shown on $DISPLAY, first in the layout a new user has (the
// main window alone), then with the touch panel and the four measurement
// windows, optionally with a load script working them through real X input
// (tab switches, menus by mouse and by keyboard, paging on the touch panel,
// the pointer over the charts). On a display the benchmark also reads
// channel 1's chart back from the screen while each run lasts, in a process
// of its own, and prints how often what the screen shows changed: what the
// CPU pays for. It takes the X server's CPU from /proc too (the server of
// $DISPLAY on this machine, or the process --xserver names), the same way
// during the bare client's runs, so that the server's work for the
// program's windows is counted with the program; the screen is read during
// the bare client's runs as well, so that the reading costs both alike.
//
// The figures are printed, never judged; the load average is printed beside
// them.

#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/program.h"
#include "bench/support.h"
#include "device/conectframe.h"
#include "device/conectlink.h"
#include "runtime/clock.h"
#include "tests/support/shell.h"
#include "tests/support/wait.h"
#include "ui/extctrls.h"
#include "ui/forms.h"
#include "ui/script.h"
#include "workstation/recording.h"
#include "workstation/touchpanelwnd.h"
#include "workstation/unit1.h"
#ifdef VARDELO_BENCH_GTK
#include "ui/gtk/gtkwidgetset.h"
#endif
#ifdef VARDELO_BENCH_SCREEN
// After the others, whose names Xlib's macros would take.
#include "tests/support/screen_changes.h"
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
    int pairs = 3;
    bool display = false;
    bool load = false;
    std::string layout;  // with --display: "default", "full", or empty for both
    pid_t xserver = 0;
    // The bare client's own run, in a process of its own (internal).
    std::string bareLine, bareFile;
    // The screen's watch, in a process of its own (internal): the main
    // window's id and the seconds to watch.
    std::string watchWindow;
    double watchSeconds = 0;
};

const char* kUsage =
    "usage: bench_acquisition [--interval MS] [--delay-us US] [--seconds S]\n"
    "                         [--npoints N] [--bare [--pairs N]]\n"
    "                         [--display [--layout default|full] [--load] [--xserver PID]]\n"
    "  --interval MS   TimerWorkInterval (default 10)\n"
    "  --delay-us US   the simulated device answers each request US microseconds late\n"
    "  --seconds S     length of each recording (default 10)\n"
    "  --npoints N     samples per sweep (default the program's, 1000)\n"
    "  --bare          alternate the program with a bare client of the line, each for\n"
    "                  the same time, and print the program's figures over the client's\n"
    "  --pairs N       with --bare: how many program, client pairs (default 3)\n"
    "  --display       show the windows on $DISPLAY (run under xvfb-run): the main window\n"
    "                  alone, then with the touch panel and the measurement windows\n"
    "  --layout L      with --display: only the default layout, or only the full one\n"
    "  --load          with --display: work the window through real X input meanwhile\n"
    "  --xserver PID   with --display: the X server whose CPU is counted (default: the\n"
    "                  server of $DISPLAY found among this machine's processes)\n";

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
        else if (a == "--pairs") o.pairs = int(number());
        else if (a == "--display") o.display = true;
        else if (a == "--load") o.load = true;
        else if (a == "--layout" && i + 1 < argc) o.layout = argv[++i];
        else if (a == "--xserver") o.xserver = pid_t(number());
        else if (a == "--bare-client" && i + 2 < argc) {
            o.bareLine = argv[++i];
            o.bareFile = argv[++i];
        } else if (a == "--watch" && i + 2 < argc) {
            o.watchWindow = argv[++i];
            o.watchSeconds = number();
        } else if (a == "--help" || a == "-h") {
            std::fputs(kUsage, stdout);
            std::exit(0);
        } else {
            std::fputs(kUsage, stderr);
            Fail("unknown argument \"" + a + "\"");
        }
    }
    if (o.interval < 1) Fail("--interval wants 1 ms or more");
    if (o.pairs < 1) Fail("--pairs wants 1 or more");
    if (o.load && !o.display) Fail("--load needs --display");
    if (!o.layout.empty() && o.layout != "default" && o.layout != "full") Fail("--layout wants default or full");
    if (!o.layout.empty() && !o.display) Fail("--layout needs --display");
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

using testsupport::Shell;

// ---------------------------------------------------------------------------
// The bare client

// The scheduler's attributes of a thread (the kernel's struct sched_attr).
struct SchedAttr {
    uint32_t size;
    uint32_t policy;
    uint64_t flags;
    int32_t nice;
    uint32_t priority;
    uint64_t runtime;
    uint64_t deadline;
    uint64_t period;
};

// What the program's exchange thread asks of the system for its ticks: a
// timer slack of 1 ns and a time slice of 0.1 ms.
void AsExchangeThread() {
    ::prctl(PR_SET_TIMERSLACK, 1UL, 0, 0, 0);
    SchedAttr attr{};
    if (::syscall(SYS_sched_getattr, 0, &attr, sizeof attr, 0) != 0 || attr.policy != SCHED_OTHER) return;
    attr.size = sizeof attr;
    attr.flags &= 0x01;
    attr.runtime = 100000;
    ::syscall(SYS_sched_setattr, 0, &attr, 0);
}

// This thread's voluntary context switches: its sleeps, each ended by a
// wake-up.
uint64_t OwnWakeups() {
    std::ifstream status("/proc/thread-self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("voluntary_ctxt_switches:", 0) == 0) return std::strtoull(line.c_str() + 24, nullptr, 10);
    return 0;
}

// This thread's CPU time in seconds, as the scheduler counts it.
double OwnCpuSeconds() {
    uint64_t ns = 0;
    std::ifstream("/proc/thread-self/schedstat") >> ns;
    return double(ns) / 1e9;
}

int64_t MonotonicUs() {
    timespec t{};
    ::clock_gettime(CLOCK_MONOTONIC, &t);
    return int64_t(t.tv_sec) * 1000000 + t.tv_nsec / 1000;
}

// Runs in a process of its own and writes, on standard output, its CPU (the
// whole process's), its wall seconds, the wake-ups and the CPU of its ticks'
// thread, and then the length of each exchange in microseconds; the
// records go to `file` as in a recording (an 8-byte header, then 20 bytes
// per sample: the time of the previous tick in ms and four values).
int BareClient(const Options& o) {
    constexpr int kInputs = 4;
    const int fd = ::open(o.bareLine.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    termios t{};
    if (fd < 0 || ::tcgetattr(fd, &t) != 0) Fail("the bare client cannot open " + o.bareLine);
    ::fcntl(fd, F_SETFL, 0);
    CONECT::ConfigurePort(t, B115200);
    ::tcsetattr(fd, TCSANOW, &t);
    ::tcflush(fd, TCIFLUSH);
    const int out = ::open(o.bareFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (out < 0) Fail("the bare client cannot create " + o.bareFile);
    const uint8_t header[8] = {};
    if (::pwrite(out, header, sizeof header, 0) != ssize_t(sizeof header)) Fail("the bare client cannot write");

    // The sync runs beside the ticks, as the program's does.
    std::mutex m;
    std::condition_variable cv;
    bool done = false;
    std::thread sync([&] {
        std::unique_lock<std::mutex> lock(m);
        while (!cv.wait_for(lock, std::chrono::seconds(1), [&] { return done; })) ::fdatasync(out);
    });

    AsExchangeThread();
    std::vector<int64_t> exchanges;
    exchanges.reserve(size_t(o.seconds * 1000.0 / o.interval) + 16);
    const double cpu0 = CpuSeconds(), ticksCpu0 = OwnCpuSeconds();
    const uint64_t wakeups0 = OwnWakeups();
    const int64_t t0 = MonotonicUs();
    const int64_t endUs = t0 + int64_t(o.seconds * 1e6);
    int64_t last = 0;  // ms: when the previous tick fired
    int64_t offset = sizeof header;
    for (;;) {
        const int64_t now = MonotonicUs();
        if (now >= endUs) break;
        // The program's pacing rule: due once the whole milliseconds elapsed
        // have grown by the interval.
        const int64_t due = t0 + (last + o.interval) * 1000;
        if (now < due) {
            const timespec at{time_t(due / 1000000), long(due % 1000000) * 1000};
            ::clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, nullptr);
            continue;
        }
        const uint8_t request = CONECT::STARTBYTE;
        if (::write(fd, &request, 1) != 1) Fail("the bare client cannot write the request");
        uint8_t reply[2 * kInputs + 1];
        size_t got = 0;
        while (got < sizeof reply) {
            const ssize_t r = ::read(fd, reply + got, sizeof reply - got);
            if (r < 0 && errno == EINTR) continue;
            if (r <= 0) Fail("the device stopped answering the bare client");
            got += size_t(r);
        }
        exchanges.push_back(MonotonicUs() - now);
        uint8_t record[20];
        const uint32_t timeMs = uint32_t(last);
        std::memcpy(record, &timeMs, 4);
        for (int k = 0; k < kInputs; ++k) {
            const int32_t v = int32_t(reply[2 * k] | (reply[2 * k + 1] << 8));
            std::memcpy(record + 4 + 4 * k, &v, 4);
        }
        if (::pwrite(out, record, sizeof record, offset) != ssize_t(sizeof record)) Fail("the bare client cannot write");
        offset += sizeof record;
        last = (now - t0) / 1000;
    }
    const double cpu = CpuSeconds() - cpu0, wall = double(MonotonicUs() - t0) / 1e6;
    const uint64_t wakeups = OwnWakeups() - wakeups0;
    const double ticksCpu = OwnCpuSeconds() - ticksCpu0;
    {
        std::lock_guard<std::mutex> lock(m);
        done = true;
    }
    cv.notify_all();
    sync.join();
    ::close(out);
    ::close(fd);
    std::printf("%.6f %.6f %llu %.6f\n", cpu, wall, (unsigned long long)wakeups, ticksCpu);
    for (int64_t x : exchanges) std::printf("%lld\n", (long long)x);
    return 0;
}

// ---------------------------------------------------------------------------
// Processes

// The load script, a shell in a process group of its own.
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
    // The shell ends after the step under way, closing whatever menu that
    // step left open, so that the next run finds the windows as they were.
    void End() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGTERM);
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

// ---------------------------------------------------------------------------
// The screen and the X server

// Channel 1's plot on the main window: the chart at (6, 81), its plot inside
// the frame (a 600 x 150 chart).
constexpr int kPlotX = 6 + 51, kPlotY = 81 + 21, kPlotW = 600 - 102, kPlotH = 150 - 71;

// Runs in a process of its own: reads channel 1's plot back from the screen
// for the seconds asked and writes, on standard output, the changes a second,
// the median and the longest gap between two changes (ms).
int WatchScreen(const Options& o) {
#ifdef VARDELO_BENCH_SCREEN
    Display* d = XOpenDisplay(nullptr);
    if (!d) Fail("the screen's watch cannot open the display");
    int x = 0, y = 0;
    Window child = 0;
    XTranslateCoordinates(d, Window(std::stoul(o.watchWindow)), DefaultRootWindow(d), kPlotX, kPlotY, &x, &y, &child);
    XCloseDisplay(d);
    screenchanges::AreaWatch watch(x, y, kPlotW, kPlotH);
    if (!watch.Ok()) Fail("the screen cannot be read back");
    const screenchanges::Changes c = watch.Watch(o.watchSeconds);
    std::printf("%.3f %.3f %.3f\n", c.PerSecond(), c.MedianGapMs(), c.LongestGapMs());
    return 0;
#else
    (void)o;
    Fail("built without shared-memory images");
#endif
}

// The X server of $DISPLAY on this machine: the process of an X server whose
// command line names the display (":N"), else the one that holds the
// display's local socket open (a server started with -displayfd, as the
// tests' with_xvfb starts it, names no display); 0 where none is found (a
// display of another machine, a server by another name).
pid_t FindXServer() {
    const char* display = std::getenv("DISPLAY");
    if (!display || display[0] != ':') return 0;
    const std::string name = std::string(display).substr(0, std::string(display).find('.'));
    static const std::set<std::string> servers = {"Xvfb", "Xorg", "X", "Xephyr", "Xvnc", "Xwayland"};
    // The inodes of the sockets listening at the display's name, in the file
    // system or in the abstract namespace.
    std::set<std::string> sockets;
    {
        const std::string path = "/tmp/.X11-unix/X" + name.substr(1);
        std::ifstream unix("/proc/net/unix");
        std::string line;
        std::getline(unix, line);  // the heading
        while (std::getline(unix, line)) {
            std::istringstream fields(line);
            std::string num, refs, protocol, flags, type, state, inode, at;
            if (!(fields >> num >> refs >> protocol >> flags >> type >> state >> inode >> at)) continue;
            if (at == path || at == "@" + path) sockets.insert("socket:[" + inode + "]");
        }
    }
    std::error_code ec;
    pid_t holder = 0;
    for (const auto& entry : fs::directory_iterator("/proc", ec)) {
        const std::string pid = entry.path().filename().string();
        if (pid.empty() || pid.find_first_not_of("0123456789") != std::string::npos) continue;
        std::ifstream f(entry.path() / "cmdline", std::ios::binary);
        std::vector<std::string> args;
        for (std::string a; std::getline(f, a, '\0');) args.push_back(a);
        if (args.empty() || !servers.count(fs::path(args[0]).filename().string())) continue;
        if (std::find(args.begin() + 1, args.end(), name) != args.end()) return pid_t(std::atoi(pid.c_str()));
        std::error_code fdError;
        for (const auto& fd : fs::directory_iterator(entry.path() / "fd", fdError)) {
            std::error_code linkError;
            if (sockets.count(fs::read_symlink(fd.path(), linkError).string())) holder = pid_t(std::atoi(pid.c_str()));
        }
    }
    return holder;
}

// A process's CPU time in seconds, all its threads, as the scheduler counts
// it; -1 where it cannot be read.
double ProcessCpuSeconds(pid_t pid) {
    if (pid <= 0) return -1;
    std::error_code ec;
    uint64_t ns = 0;
    bool any = false;
    for (const auto& entry : fs::directory_iterator("/proc/" + std::to_string(pid) + "/task", ec)) {
        uint64_t t = 0;
        if (std::ifstream(entry.path() / "schedstat") >> t) {
            ns += t;
            any = true;
        }
    }
    return any ? double(ns) / 1e9 : -1;
}

// What the screen showed of channel 1's plot during a run.
struct Screen {
    bool watched = false;
    double rate = 0, medianGap = 0, longestGap = 0;
};

// This benchmark run again in a process of its own with `args` after the
// program's name, its standard output kept for when it has ended.
class OwnRun {
public:
    OwnRun() = default;
    OwnRun(const OwnRun&) = delete;
    OwnRun& operator=(const OwnRun&) = delete;
    ~OwnRun() {
        std::string ignored;
        Finish(ignored);
    }
    // Whether the process started.
    bool Start(const std::vector<std::string>& args) {
        int fds[2];
        if (::pipe(fds) != 0) return false;
        const std::string self = fs::read_symlink("/proc/self/exe").string();
        std::vector<char*> argv{const_cast<char*>(self.c_str())};
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        posix_spawn_file_actions_adddup2(&fa, fds[1], 1);
        posix_spawn_file_actions_addclose(&fa, fds[0]);
        const int r = posix_spawn(&pid_, self.c_str(), &fa, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&fa);
        ::close(fds[1]);
        if (r != 0) {
            pid_ = -1;
            ::close(fds[0]);
            return false;
        }
        fd_ = fds[0];
        return true;
    }
    // Reads what the process prints until it ends, into `text`; whether it
    // was started and ended with status 0.
    bool Finish(std::string& text) {
        if (pid_ <= 0) return false;
        char buf[4096];
        for (ssize_t n; (n = ::read(fd_, buf, sizeof buf)) > 0;) text.append(buf, size_t(n));
        ::close(fd_);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }

private:
    pid_t pid_ = -1;
    int fd_ = -1;
};

// The screen's watch in a process of its own (its CPU is no part of the
// program's), started with a run and read when the run has ended.
class ScreenWatch {
public:
    void Start(const std::string& window, double seconds) {
        if (!window.empty()) run_.Start({"--watch", window, std::to_string(seconds)});
    }
    Screen Finish() {
        Screen s;
        std::string text;
        s.watched = run_.Finish(text) && std::istringstream(text) >> s.rate >> s.medianGap >> s.longestGap;
        return s;
    }

private:
    OwnRun run_;
};

// How long the screen is watched in a run of `seconds`: it ends before Stop
// redraws the charts.
double WatchedSeconds(double seconds) { return std::max(0.5, seconds - 0.5); }

// ---------------------------------------------------------------------------
// Measuring

// One thread's CPU time (ns, as the scheduler counts it) and its voluntary
// context switches, each of which is a sleep and the wake-up that ends it.
struct TaskTimes {
    std::string name;
    uint64_t runNs = 0;
    uint64_t wakeups = 0;
};

std::map<pid_t, TaskTimes> Tasks() {
    std::map<pid_t, TaskTimes> tasks;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator("/proc/self/task", ec)) {
        const pid_t tid = pid_t(std::atoi(entry.path().filename().c_str()));
        TaskTimes t;
        std::ifstream(entry.path() / "comm") >> t.name;
        std::ifstream(entry.path() / "schedstat") >> t.runNs;
        std::ifstream status(entry.path() / "status");
        for (std::string line; std::getline(status, line);)
            if (line.rfind("voluntary_ctxt_switches:", 0) == 0) t.wakeups = std::strtoull(line.c_str() + 24, nullptr, 10);
        tasks[tid] = t;
    }
    return tasks;
}

struct ThreadFigure {
    std::string name;
    double cpuPct = 0;    // of one core
    double wakeups = 0;   // a second
};

// What a run measured: the CPU and wall time between the first message
// round of the loop and the Stop, the times of the records written, and the
// program's threads; on a display the X server's CPU over the same time and
// what the screen showed.
struct Run {
    double cpu = 0, wall = 0;
    std::string load;
    std::vector<uint32_t> times;
    std::vector<int64_t> exchangeUs;  // each exchange's length, where it was timed (the bare client)
    std::vector<ThreadFigure> threads;
    double xserverPct = -1;  // of one core; -1: not measured
    Screen screen;
};

// The threads' share over a run: the window's thread is the process's
// first; the recording's threads are those started for it.
std::vector<ThreadFigure> ThreadFigures(const std::set<pid_t>& before, const std::map<pid_t, TaskTimes>& from,
                                        const std::map<pid_t, TaskTimes>& to, double wall) {
    std::vector<ThreadFigure> figures;
    for (const auto& [tid, t] : to) {
        const auto f = from.find(tid);
        const TaskTimes start = f == from.end() ? TaskTimes{} : f->second;
        ThreadFigure fig;
        if (tid == ::getpid()) fig.name = "window";
        else if (t.name == "exchange") fig.name = "exchange";
        else if (!before.count(tid)) fig.name = "flush";
        else fig.name = "other (" + t.name + ")";
        fig.cpuPct = 100.0 * double(t.runNs - start.runNs) / 1e9 / wall;
        fig.wakeups = double(t.wakeups - start.wakeups) / wall;
        if (fig.name.rfind("other", 0) == 0 && fig.cpuPct < 0.005) continue;
        figures.push_back(fig);
    }
    return figures;
}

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
trap 'xdotool key Escape; exit 0' TERM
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
    7) [ -n "$P" ] && xdotool mousemove --window $P 99 33 click 1 ;;
    8) [ -n "$P" ] && xdotool mousemove --window $P 165 33 click 1 ;;
    9) sweep 320 ;;
  esac
  i=$((i + 1))
  sleep 0.25
done
)SH";

// This process's window named `name` once the server shows it, which a busy
// machine may take a while to do; empty when it never does.
std::string WindowId(const std::string& name) {
    std::string id;
    testsupport::WaitFor([&] {
        id = Shell("xdotool search --onlyvisible --pid " + std::to_string(::getpid()) + " --name '^" + name +
                   "$' 2>/dev/null | head -1");
        return !id.empty();
    });
    return id;
}

// Handles messages for a while, so that the windows are mapped and drawn.
void Settle(double seconds) {
    const double end = WallSeconds() + seconds;
    while (WallSeconds() < end) {
        ui::Application.ProcessMessages();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

// The main window as a new user has it: once, before the first run.
void ShowWindows(const Options& o) {
    Form1->TimerWorkInterval = o.interval;
    if (o.npoints > 0) Form1->NPoints = o.npoints;
    Form1->ShowInfoFlag = false;
    ui::Application.MainForm()->Show();
    ui::Application.ProcessMessages();
    if (o.display) Settle(1.5);
}

// The windows as an operator may have them while recording: the touch panel
// and the four measurement windows beside the main window.
void ShowFullLayout() {
    Form1->TouchPanelFlag = true;
    TouchPanelWnd->Show();
    const struct {
        ui::TMenuItem* item;
        void (TForm1::*toggle)(ui::TObject*);
    } measurements[] = {{Form1->ItemCoord1, &TForm1::ItemCoord1Click},
                        {Form1->ItemCoord2, &TForm1::ItemCoord2Click},
                        {Form1->ItemCoord4, &TForm1::ItemCoord4Click},
                        {Form1->ItemCoord5, &TForm1::ItemCoord5Click}};
    for (const auto& m : measurements)
        if (!m.item->Checked()) (Form1->*m.toggle)(nullptr);
    Settle(1.5);
}

Run Record(const Options& o, const std::string& path) {
    const std::string main = o.display ? WindowId("Vardelo Sorvanti.*") : std::string();
    if (o.display && main.empty()) Fail("the main window is not on the display");
    Child load;
    if (o.load) {
        // The touch panel is worked when it is shown (the full layout).
        const std::string panel = WindowId("Сенсорная панель");
        if (!load.Start({"/bin/sh", "-c", kLoadScript, "load", main, panel}, true)) Fail("cannot start the load script");
    }

    Run run;
    run.load = benchsupport::LoadAverage();
    std::set<pid_t> before;
    for (const auto& [tid, t] : Tasks()) before.insert(tid);
    std::map<pid_t, TaskTimes> tasks0;
    double cpu0 = 0, wall0 = 0, xserver0 = -1;
    ScreenWatch screen;
    ui::Application.QueueAsyncCall([&] {
        tasks0 = Tasks();
        cpu0 = CpuSeconds();
        wall0 = WallSeconds();
        xserver0 = ProcessCpuSeconds(o.xserver);
        screen.Start(main, WatchedSeconds(o.seconds));
    });
    ui::TTimer stop(nullptr);
    stop.SetInterval(uint32_t(std::lround(o.seconds * 1000)));
    stop.OnTimer = [&](ui::TObject*) {
        stop.SetEnabled(false);
        run.cpu = CpuSeconds() - cpu0;
        run.wall = WallSeconds() - wall0;
        const double xserver = ProcessCpuSeconds(o.xserver);
        if (xserver0 >= 0 && xserver >= 0) run.xserverPct = 100.0 * (xserver - xserver0) / run.wall;
        run.threads = ThreadFigures(before, tasks0, Tasks(), run.wall);
        // The load ends once the recording is complete: its end waits for
        // the step under way, which would hold the ticks here.
        Form1->StopClick(nullptr);
    };
    stop.SetEnabled(true);

    ui::testing::TScript script;
    script.SetReporter([](const std::string& m) { std::fprintf(stderr, "bench_acquisition: %s\n", m.c_str()); });
    script.ExpectSaveDialog(path);
    Form1->StartClick(nullptr);
    load.End();
    run.screen = screen.Finish();
    if (!script.Verify()) Fail("the recording did not run as scripted");
    // Record 1 carries 0, the time the clock started, before the device was
    // opened (which waits 50 ms); the steps are counted from record 2, the
    // first tick.
    run.times = RecordTimes(path);
    if (!run.times.empty()) run.times.erase(run.times.begin());
    return run;
}

// The bare client in a process of its own, on the same device. On a display
// the X server's CPU is taken and the screen watched meanwhile, as during
// the program's runs.
Run RecordBare(const Options& o, const fs::path& dir, const std::string& path) {
    Run run;
    run.load = benchsupport::LoadAverage();
    ScreenWatch screen;
    if (o.display) screen.Start(WindowId("Vardelo Sorvanti.*"), WatchedSeconds(o.seconds));
    const double xserver0 = ProcessCpuSeconds(o.xserver), wall0 = WallSeconds();
    const std::string line = (dir / "ttyS0").string();
    const std::string interval = std::to_string(o.interval), seconds = std::to_string(o.seconds);
    OwnRun bare;
    if (!bare.Start({"--interval", interval, "--seconds", seconds, "--bare-client", line, path}))
        Fail("cannot start the bare client");
    std::string text;
    const bool ended = bare.Finish(text);
    const double xserver = ProcessCpuSeconds(o.xserver), wall = WallSeconds() - wall0;
    if (xserver0 >= 0 && xserver >= 0) run.xserverPct = 100.0 * (xserver - xserver0) / wall;
    run.screen = screen.Finish();
    if (!ended) Fail("the bare client failed");
    std::istringstream in(text);
    unsigned long long wakeups = 0;
    double ticksCpu = 0;
    in >> run.cpu >> run.wall >> wakeups >> ticksCpu;
    for (long long x; in >> x;) run.exchangeUs.push_back(x);
    // Its sync thread wakes once a second besides.
    run.threads.push_back({"ticks", 100.0 * ticksCpu / std::max(run.wall, 1e-9), double(wakeups) / std::max(run.wall, 1e-9)});
    run.times = RecordTimes(path);
    if (!run.times.empty()) run.times.erase(run.times.begin());
    return run;
}

// ---------------------------------------------------------------------------
// Reporting

double Percentile(const std::vector<int64_t>& sorted, double p) {
    if (sorted.empty()) return 0;
    const size_t k = size_t(std::ceil(p * double(sorted.size())));
    return double(sorted[std::min(sorted.size(), std::max<size_t>(k, 1)) - 1]);
}

double SamplesPerSecond(const std::vector<uint32_t>& times) {
    if (times.size() < 2 || times.back() == times.front()) return 0;
    return double(times.size() - 1) * 1000.0 / double(times.back() - times.front());
}

struct Figures {
    double cpuPct = 0, rate = 0, withinPct = 0, unequalPct = 0, p50 = 0, p99 = 0, p999 = 0, max = 0;
    int64_t lost = 0;
    // On a display: the X server's CPU over the run, the run's own with it,
    // and what the screen showed of channel 1's plot.
    double xserverPct = 0, withXserverPct = 0, screenRate = 0, screenMedianGap = 0, screenLongestGap = 0;
};

Figures FiguresOf(const Options& o, const Run& run) {
    const std::vector<uint32_t>& t = run.times;
    std::vector<int64_t> steps;
    for (size_t k = 1; k < t.size(); ++k) steps.push_back(int64_t(t[k]) - int64_t(t[k - 1]));
    std::sort(steps.begin(), steps.end());
    size_t within = 0, unequal = 0;
    for (int64_t s : steps) {
        within += std::llabs(s - o.interval) <= 1;
        unequal += s != o.interval;
    }
    const double n = double(std::max<size_t>(steps.size(), 1));
    Figures f;
    f.cpuPct = run.wall > 0 ? 100.0 * run.cpu / run.wall : 0;
    f.rate = SamplesPerSecond(t);
    f.withinPct = 100.0 * double(within) / n;
    f.unequalPct = 100.0 * double(unequal) / n;
    f.p50 = Percentile(steps, 0.5);
    f.p99 = Percentile(steps, 0.99);
    f.p999 = Percentile(steps, 0.999);
    f.max = Percentile(steps, 1.0);
    f.lost = t.size() < 2 ? 0 : int64_t(t.back() - t.front()) / o.interval + 1 - int64_t(t.size());
    f.xserverPct = std::max(run.xserverPct, 0.0);
    f.withXserverPct = f.cpuPct + f.xserverPct;
    f.screenRate = run.screen.rate;
    f.screenMedianGap = run.screen.medianGap;
    f.screenLongestGap = run.screen.longestGap;
    return f;
}

std::string Format(const char* format, double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, format, v);
    return buf;
}

std::string Mode(const Options& o, const std::string& layout) {
    if (!o.display) return "no display";
    return layout + (o.load ? ", operator's load" : ", idle");
}

// The figures of one run: a block of lines, then one row of the table.
void Report(const Options& o, const std::string& layout, const std::string& who, const Run& run) {
    const Figures f = FiguresOf(o, run);
    const double nominal = 1000.0 / o.interval;
    const bool bare = who.rfind("bare", 0) == 0;
    std::printf("%s: CPU %.2f %% of one core (%.3f s over %.3f s; %s), load average %s\n", who.c_str(), f.cpuPct,
                run.cpu, run.wall, bare ? "the whole process: its ticks' and its sync thread" : "the whole process",
                run.load.c_str());
    for (const ThreadFigure& t : run.threads)
        std::printf("%s: thread %s %.2f %% of one core, %.1f wake-ups/s\n", who.c_str(), t.name.c_str(), t.cpuPct,
                    t.wakeups);
    if (run.xserverPct >= 0)
        std::printf("%s: X server %.2f %% of one core over the same time; with it %.2f %%\n", who.c_str(),
                    run.xserverPct, f.withXserverPct);
    if (run.screen.watched && !bare)
        std::printf("%s: the screen (channel 1's plot read back) changed %.1f times a second, median gap %.1f ms, "
                    "longest %.1f ms\n",
                    who.c_str(), run.screen.rate, run.screen.medianGap, run.screen.longestGap);
    std::printf("%s: samples %zu, %.1f /s against %.1f nominal (%.2f %%), ticks lost %lld\n", who.c_str(),
                run.times.size(), f.rate, nominal, 100.0 * f.rate / nominal, (long long)f.lost);
    std::printf("%s: steps (ms) p50 %.0f, p99 %.0f, p99.9 %.0f, max %.0f; within 1 ms of the interval %.2f %%, "
                "not equal to it %.2f %%\n",
                who.c_str(), f.p50, f.p99, f.p999, f.max, f.withinPct, f.unequalPct);
    std::printf("| %s | %d ms | %ld us | %s | %s | %.2f %% | %s | %s | %.1f / %.0f | %.2f %% | %.2f %% | "
                "%.0f / %.0f / %.0f / %.0f | %lld |\n",
                who.c_str(), o.interval, o.delayUs, Mode(o, layout).c_str(), run.load.c_str(), f.cpuPct,
                run.xserverPct >= 0 ? Format("%.2f %%", run.xserverPct).c_str() : "-",
                run.screen.watched && !bare ? Format("%.1f/s", run.screen.rate).c_str() : "-", f.rate,
                nominal, f.withinPct, f.unequalPct, f.p50, f.p99, f.p999, f.max, (long long)f.lost);
    if (!run.exchangeUs.empty()) {
        // How long the line itself took, request to reply: what delays a
        // tick when it runs past one.
        std::vector<int64_t> x = run.exchangeUs;
        std::sort(x.begin(), x.end());
        const auto over = size_t(x.end() - std::upper_bound(x.begin(), x.end(), int64_t(o.delayUs) + 2000));
        std::printf("%s: exchanges (us) p50 %.0f, p99 %.0f, max %.0f; over 2 ms beyond the reply delay %.2f %%\n",
                    who.c_str(), Percentile(x, 0.5), Percentile(x, 0.99), Percentile(x, 1.0),
                    100.0 * double(over) / double(x.size()));
    }
}

// "median (min–max)" of the values.
std::string Spread(std::vector<double> v, const char* format) {
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    const double median = n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
    char buf[128];
    const std::string f = std::string(format) + " (" + format + " to " + format + ")";
    std::snprintf(buf, sizeof buf, f.c_str(), median, v.front(), v.back());
    return buf;
}

// The program against the bare client, pair by pair.
void Compare(const Options& o, const std::string& layout, const std::vector<Run>& program,
             const std::vector<Run>& bare) {
    std::vector<Figures> p, b;
    for (const Run& r : program) p.push_back(FiguresOf(o, r));
    for (const Run& r : bare) b.push_back(FiguresOf(o, r));
    std::vector<double> loads;
    for (const std::vector<Run>* runs : {&program, &bare})
        for (const Run& r : *runs) loads.push_back(std::atof(r.load.c_str()));
    std::printf("\nprogram against the bare client, %zu pairs, interval %d ms, device reply delay %ld us, %s; "
                "load average (1 min) %s\n",
                p.size(), o.interval, o.delayUs, Mode(o, layout).c_str(), Spread(loads, "%.2f").c_str());
    std::printf("| figure | program | bare client | program / bare | program - bare |\n|---|---|---|---|---|\n");
    enum Needs { ForAll, ForXServer, ForScreen };
    struct Row {
        const char* name;
        double Figures::*field;
        const char* format;
        Needs needs;
    };
    const Row rows[] = {
        {"CPU, % of one core (each a whole process)", &Figures::cpuPct, "%.2f", ForAll},
        {"X server's CPU over the same time, % of one core", &Figures::xserverPct, "%.2f", ForXServer},
        {"CPU with the X server's, % of one core", &Figures::withXserverPct, "%.2f", ForXServer},
        {"screen: changes/s of channel 1's plot", &Figures::screenRate, "%.1f", ForScreen},
        {"screen: median gap, ms", &Figures::screenMedianGap, "%.1f", ForScreen},
        {"screen: longest gap, ms", &Figures::screenLongestGap, "%.1f", ForScreen},
        {"samples/s", &Figures::rate, "%.1f", ForAll},
        {"steps within 1 ms, %", &Figures::withinPct, "%.2f", ForAll},
        {"step p99, ms", &Figures::p99, "%.0f", ForAll},
        {"step p99.9, ms", &Figures::p999, "%.0f", ForAll},
        {"longest step, ms", &Figures::max, "%.0f", ForAll}};
    const bool xserver = !program.empty() && program.front().xserverPct >= 0;
    const bool screen = !program.empty() && program.front().screen.watched;
    for (const Row& row : rows) {
        if ((row.needs == ForXServer && !xserver) || (row.needs == ForScreen && !screen)) continue;
        std::vector<double> pv, bv, ratio, diff;
        for (size_t k = 0; k < p.size(); ++k) {
            pv.push_back(p[k].*row.field);
            bv.push_back(b[k].*row.field);
            ratio.push_back(b[k].*row.field > 0 ? p[k].*row.field / (b[k].*row.field) : 0);
            diff.push_back(p[k].*row.field - b[k].*row.field);
        }
        // The bare client shows nothing on the screen.
        if (row.needs == ForScreen)
            std::printf("| %s | %s | - | - | - |\n", row.name, Spread(pv, row.format).c_str());
        else
            std::printf("| %s | %s | %s | %s | %s |\n", row.name, Spread(pv, row.format).c_str(),
                        Spread(bv, row.format).c_str(), Spread(ratio, "%.3f").c_str(),
                        Spread(diff, row.format).c_str());
    }
    // The threads, by name, over the pairs.
    for (const auto& [who, runs] : {std::pair{"program's", &program}, std::pair{"bare client's", &bare}}) {
        std::map<std::string, std::pair<std::vector<double>, std::vector<double>>> threads;
        for (const Run& r : *runs)
            for (const ThreadFigure& t : r.threads) {
                threads[t.name].first.push_back(t.cpuPct);
                threads[t.name].second.push_back(t.wakeups);
            }
        for (const auto& [name, v] : threads)
            std::printf("| %s %s thread: CPU %%, wake-ups/s | %s; %s | | | |\n", who, name.c_str(),
                        Spread(v.first, "%.2f").c_str(), Spread(v.second, "%.1f").c_str());
    }
}

}  // namespace

int main(int argc, char** argv) {
    Options o = ParseArguments(argc, argv);
    if (!o.bareLine.empty()) return BareClient(o);
    if (!o.watchWindow.empty()) return WatchScreen(o);
#ifdef VARDELO_BENCH_GTK
    if (o.display && !ui::gtk::Install(nullptr, nullptr)) Fail("cannot open the display");
#else
    if (o.display) Fail("built without the GTK peers");
#endif
    if (o.display && o.xserver == 0) o.xserver = FindXServer();

    std::string tmpl = (fs::temp_directory_path() / "vardelo-bench-XXXXXX").string();
    if (::mkdtemp(tmpl.data()) == nullptr) Fail("cannot make a temporary folder");
    const fs::path dir = tmpl;
    std::ofstream(dir / "Vardelo.ini") << "[Options]\nTouchPanelFlag=0\n[DAQ]\nPort=1\nBaudRate=115200\n"
                                          "ChannelsQuantityReal=4\n";
    SetExeNameForTesting((dir / "vardelo").string());
    ::setenv(CONECT::TTY_PREFIX_VARIABLE, (dir / "ttyS").c_str(), 1);

    // The layout a new user has first; the full one, which only adds
    // windows, after it.
    std::vector<std::string> layouts = {""};
    if (o.display) {
        layouts.clear();
        if (o.layout != "full") layouts.push_back("default layout");
        if (o.layout != "default") layouts.push_back("touch panel and measurement windows");
    }

    int status = 0;
    {
        Device device;
        if (!device.Start(dir, o.delayUs)) Fail("cannot start the simulated device");
        try {
            CreateProgramWindows();
            ShowWindows(o);
            std::printf("acquisition: interval %d ms, device reply delay %ld us, %.1f s, %s%s%s\n", o.interval,
                        o.delayUs, o.seconds, o.display ? "on the display" : "display-free",
                        o.load ? ", operator's load" : "",
                        o.bare ? (", " + std::to_string(o.pairs) + " pairs with the bare client").c_str() : "");
            if (o.display) {
                if (o.xserver > 0) std::printf("the X server: process %d\n", int(o.xserver));
                else std::printf("the X server: not found on this machine (--xserver PID names it)\n");
            }
            for (size_t l = 0; l < layouts.size(); ++l) {
                const std::string& layout = layouts[l];
                if (layout.rfind("touch panel", 0) == 0) ShowFullLayout();
                if (o.display) std::printf("\n%s\n", layout.c_str());
                std::vector<Run> program, bare;
                for (int k = 1; k <= (o.bare ? o.pairs : 1); ++k) {
                    const std::string n = std::to_string(l + 1) + "-" + std::to_string(k);
                    program.push_back(Record(o, (dir / ("program" + n + ".dat")).string()));
                    Report(o, layout, o.bare ? "program " + n : "program", program.back());
                    std::fflush(stdout);
                    if (!o.bare) continue;
                    bare.push_back(RecordBare(o, dir, (dir / ("bare" + n + ".dat")).string()));
                    Report(o, layout, "bare client " + n, bare.back());
                    std::fflush(stdout);
                }
                if (o.bare) Compare(o, layout, program, bare);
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
