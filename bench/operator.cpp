// What the operator waits for, measured through the real window: a copy of
// the program runs on $DISPLAY (an X server without a window manager, as
// xvfb-run gives), this program works it with real input through the X
// server's test extension and watches the screen by reading the window back.
//
// - Opening: the Open button, then the recording chosen in the file dialog
//   in two ways: its name typed into "Location" and Return, or a
//   double-click on it in the list. The time runs from the press of Return,
//   or the second press of the double-click, until the screen shows the
//   charts and results of the opened recording exactly as they stand once
//   everything has settled (taken beforehand from the same opening); the
//   time until the file dialog has left the screen is printed beside it.
//   The recording is the 1 GB one of 50 million records, dense as a
//   recording on disk is (every record written), in the cache, and with
//   --cold also dropped from the cache before each opening. It is written
//   once into the benchmark's data folder (<build>/bench-data, or --data)
//   and kept there for later runs. Between two openings another recording
//   is opened, so that each timed one changes the screen. The program runs
//   with GTK settings of its own (XDG_CONFIG_HOME): the file dialog at its
//   default size and place, with its "Location" entry shown.
// - Paging: a click on "Вперед" (press and release at once, as a quick
//   click gives them) until the next page of a dense recording stands on the
//   screen as it does once settled; every page's picture is taken in a first
//   pass, then the moves are timed in a second.
//
// The figures are printed, never judged: a loaded machine shifts them, so
// the load average is printed beside them.
//
//   xvfb-run -n 59 -s "-screen 0 1280x1024x24" build/bench/bench_operator [--opens N] [--moves N] [--cold]
//       [--program PATH] [--data DIR]
//
// --program times another build of the program (an earlier one, say) in the
// same way.

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/XTest.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "bench/support.h"
#include "tests/support/program_copy.h"
#include "workstation/recfiles.h"

namespace {

namespace fs = std::filesystem;

// The program's copy and its process, cleaned up however this one ends.
fs::path g_program;
pid_t g_pid = -1;

[[noreturn]] void Fail(const std::string& why) {
    std::fprintf(stderr, "bench_operator: %s\n", why.c_str());
    onscreen::CleanUp(g_pid, g_program);
    std::exit(2);
}

double NowMs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

void SleepMs(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// Where the main window's controls lie in its client area (the tool bar's
// buttons are 23 pixels wide, its separators 8, below a menu bar of 23).
constexpr int kOpenX = 11, kForwardX = 134, kToolY = 37;
// The first file of the list in the file dialog at its default size, with
// its "Location" entry shown.
constexpr int kFirstFileX = 213, kFirstFileY = 135;
// The part of the main window that a page and a recording change: both page
// controls with their charts and result memos, and the full-recording chart.
constexpr int kAreaTop = 52, kAreaWidth = 817, kAreaHeight = 560 - kAreaTop;

class Watcher {
public:
    Watcher() {
        dpy_ = XOpenDisplay(nullptr);
        if (!dpy_) Fail("no display: run under xvfb-run");
        // Windows come and go while they are looked at: an error on one that
        // has gone is no failure.
        XSetErrorHandler(+[](Display*, XErrorEvent*) { return 0; });
        int ev = 0, err = 0, major = 0, minor = 0;
        if (!XTestQueryExtension(dpy_, &ev, &err, &major, &minor)) Fail("the X server has no test extension");
        if (!XShmQueryExtension(dpy_)) Fail("the X server has no shared-memory images");
        root_ = DefaultRootWindow(dpy_);
        img_ = XShmCreateImage(dpy_, DefaultVisual(dpy_, DefaultScreen(dpy_)), DefaultDepth(dpy_, DefaultScreen(dpy_)),
                               ZPixmap, nullptr, &shm_, kAreaWidth, kAreaHeight);
        shm_.shmid = shmget(IPC_PRIVATE, size_t(img_->bytes_per_line) * img_->height, IPC_CREAT | 0600);
        if (shm_.shmid < 0) Fail("no shared memory");
        shm_.shmaddr = img_->data = static_cast<char*>(shmat(shm_.shmid, nullptr, 0));
        shm_.readOnly = False;
        XShmAttach(dpy_, &shm_);
        XSync(dpy_, False);
        shmctl(shm_.shmid, IPC_RMID, nullptr);
    }
    ~Watcher() {
        XShmDetach(dpy_, &shm_);
        XDestroyImage(img_);
        shmdt(shm_.shmaddr);
        XCloseDisplay(dpy_);
    }

    // The top-level window of that title that is on the screen.
    std::optional<Window> Find(const std::string& title) {
        Window r = 0, parent = 0, *children = nullptr;
        unsigned n = 0;
        std::optional<Window> found;
        if (!XQueryTree(dpy_, root_, &r, &parent, &children, &n)) return found;
        for (unsigned i = 0; i < n && !found; ++i) {
            XWindowAttributes a{};
            if (!XGetWindowAttributes(dpy_, children[i], &a) || a.map_state != IsViewable) continue;
            char* name = nullptr;
            if (XFetchName(dpy_, children[i], &name) && name) {
                if (title == name) found = children[i];
                XFree(name);
            }
        }
        if (children) XFree(children);
        return found;
    }
    std::optional<Window> WaitFor(const std::string& title, int ms = 10000) {
        const double end = NowMs() + ms;
        while (NowMs() < end) {
            if (auto w = Find(title)) return w;
            SleepMs(10);
        }
        return std::nullopt;
    }
    bool Viewable(Window w) {
        XWindowAttributes a{};
        return XGetWindowAttributes(dpy_, w, &a) && a.map_state == IsViewable;
    }

    void SetMain(Window w) { Origin(w, mainX_, mainY_); }
    void Origin(Window w, int& x, int& y) {
        Window child = 0;
        XTranslateCoordinates(dpy_, w, root_, 0, 0, &x, &y, &child);
    }

    // Pointer and keys, as a person gives them.
    void MoveTo(int x, int y) {
        XTestFakeMotionEvent(dpy_, DefaultScreen(dpy_), x, y, CurrentTime);
        XFlush(dpy_);
    }
    // Out of every window: no hint pops up over the area watched.
    void MoveAway() { MoveTo(DisplayWidth(dpy_, 0) - 1, DisplayHeight(dpy_, 0) - 1); }
    void ClickInMain(int x, int y) {
        MoveTo(mainX_ + x, mainY_ + y);
        XTestFakeButtonEvent(dpy_, 1, True, CurrentTime);
        XTestFakeButtonEvent(dpy_, 1, False, CurrentTime);
        XFlush(dpy_);
        MoveAway();
    }
    void Button(bool press) {
        XTestFakeButtonEvent(dpy_, 1, press, CurrentTime);
        XFlush(dpy_);
    }
    void Key(KeySym sym, bool press) {
        XTestFakeKeyEvent(dpy_, XKeysymToKeycode(dpy_, sym), press, CurrentTime);
        XFlush(dpy_);
    }
    // Lower-case letters, digits and '.' need no shift.
    void Type(const std::string& text) {
        for (char c : text) {
            const KeySym sym = c == '.' ? XK_period : KeySym(c);
            Key(sym, true);
            Key(sym, false);
            // A person's pace: the dialog completes a name as it is typed,
            // and keys faster than its completion can garble it.
            SleepMs(150);
        }
    }

    // The watched area as the screen shows it now.
    std::vector<char> Grab() {
        XShmGetImage(dpy_, root_, img_, mainX_, mainY_ + kAreaTop, AllPlanes);
        return {img_->data, img_->data + size_t(img_->bytes_per_line) * img_->height};
    }
    // Whether the area shows `picture`. A look copies a few megabytes in
    // the X server, which also draws what the program sends: the next look
    // waits half a millisecond, so that the looking does not hold back what
    // it waits for.
    bool Shows(const std::vector<char>& picture) {
        XShmGetImage(dpy_, root_, img_, mainX_, mainY_ + kAreaTop, AllPlanes);
        if (std::memcmp(img_->data, picture.data(), picture.size()) == 0) return true;
        std::this_thread::sleep_for(std::chrono::microseconds(500));
        return false;
    }
    // Waits until the area has stood unchanged for `quietMs`; what it shows.
    std::vector<char> Settled(int quietMs = 500, int ms = 20000) {
        std::vector<char> last = Grab();
        double since = NowMs();
        const double end = since + ms;
        while (NowMs() < end) {
            SleepMs(20);
            std::vector<char> now = Grab();
            if (now != last) {
                last = std::move(now);
                since = NowMs();
            } else if (NowMs() - since >= quietMs) {
                return last;
            }
        }
        Fail("the window never settled");
    }

private:
    Display* dpy_ = nullptr;
    Window root_ = 0;
    XImage* img_ = nullptr;
    XShmSegmentInfo shm_{};
    int mainX_ = 0, mainY_ = 0;
};

struct Options {
    int opens = 20;
    int moves = 100;
    bool cold = false;
    std::string program;  // another build of the program, for a comparison
    std::string data = std::string(VARDELO_BUILD_DIR) + "/bench-data";  // where the 1 GB recording is kept
};

Options Parse(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto number = [&] {
            if (i + 1 >= argc) Fail(a + " wants a number");
            return std::atoi(argv[++i]);
        };
        if (a == "--opens") o.opens = number();
        else if (a == "--moves") o.moves = number();
        else if (a == "--cold") o.cold = true;
        else if (a == "--program" && i + 1 < argc) o.program = argv[++i];
        else if (a == "--data" && i + 1 < argc) o.data = argv[++i];
        else Fail("unknown argument \"" + a + "\" (--opens N, --moves N, --cold, --program PATH, --data DIR)");
    }
    if (o.opens < 1 || o.moves < 1) Fail("--opens and --moves want 1 or more");
    return o;
}

struct Figures {
    std::vector<double> values;
    double Percentile(double p) const {
        std::vector<double> v = values;
        std::sort(v.begin(), v.end());
        const size_t i = std::min(v.size() - 1, size_t(p / 100.0 * double(v.size() - 1) + 0.5));
        return v[i];
    }
    int CountUnder(double limit) const { return int(std::count_if(values.begin(), values.end(), [&](double x) { return x < limit; })); }
};

void PrintFigures(const char* what, const Figures& f, double goal) {
    std::printf("%s: %zu times, median %.1f ms, 95th percentile %.1f ms, max %.1f ms; %d under %.0f ms\n", what,
                f.values.size(), f.Percentile(50), f.Percentile(95), f.Percentile(100), f.CountUnder(goal), goal);
    std::printf("  each (ms):");
    for (double v : f.values) std::printf(" %.1f", v);
    std::printf("\n");
}

class Session {
public:
    Session(Watcher& screen, const fs::path& records) : s_(screen), records_(records) {}

    void Start(const fs::path& program) {
        g_pid = onscreen::Launch(program, records_);
        if (g_pid <= 0) Fail("the program did not start");
        const auto main = s_.WaitFor("Vardelo Sorvanti");
        if (!main) Fail("the main window did not appear");
        s_.MoveAway();
        s_.SetMain(*main);
        s_.Settled();
        // Placed where its settings say once shown: read again.
        s_.SetMain(*main);
    }

    // The Open button; the dialog, its folder read and drawn.
    Window ShowOpenDialog() {
        s_.ClickInMain(kOpenX, kToolY);
        const auto dialog = s_.WaitFor("Open");
        if (!dialog) Fail("the open dialog did not appear");
        SleepMs(700);
        return *dialog;
    }
    // The name typed into "Location", which has the focus, over whatever it
    // shows (Ctrl+A first: a build that leaves the name shown unselected
    // would otherwise get the typed name in front of it); the dialog is left
    // waiting for Return.
    void TypeName(const std::string& name) {
        s_.Key(XK_Control_L, true);
        s_.Key(XK_a, true);
        s_.Key(XK_a, false);
        s_.Key(XK_Control_L, false);
        SleepMs(100);
        s_.Type(name);
        SleepMs(400);  // the name's completion settled
    }
    void Return() {
        s_.Key(XK_Return, true);
        s_.Key(XK_Return, false);
    }
    // Opens untimed and waits until the window has settled with its title.
    std::vector<char> Open(const std::string& name) {
        ShowOpenDialog();
        TypeName(name);
        Return();
        if (!s_.WaitFor("Vardelo Sorvanti - " + name)) Fail(name + " was not opened");
        return s_.Settled();
    }
    // The first recording of the list opened by a double-click, or `name`
    // typed and Return: the time from the double-click's second press, or
    // from Return, until the dialog has left the screen, and until the
    // screen shows `settled`.
    std::pair<double, double> TimedOpen(const std::string& name, bool doubleClick, const std::vector<char>& settled,
                                        bool cold) {
        const Window dialog = ShowOpenDialog();
        int x = 0, y = 0;
        if (doubleClick) {
            s_.Origin(dialog, x, y);
            s_.MoveTo(x + kFirstFileX, y + kFirstFileY);
            SleepMs(100);
            // Chosen first, and given time to settle: the file the dialog
            // offers again (the one opened last) may still be selected as
            // its folder's reading ends, and a double-click opens what is
            // selected.
            s_.Button(true);
            s_.Button(false);
            SleepMs(400);
            s_.Button(true);
            s_.Button(false);
            SleepMs(60);
        } else {
            TypeName(name);
        }
        if (cold) benchsupport::DropCachedPages((records_ / name).string());
        const double t0 = NowMs();
        if (doubleClick) {
            s_.Button(true);
            s_.Button(false);
        } else {
            Return();
        }
        double gone = -1;
        while (NowMs() - t0 < 10000) {
            if (gone < 0 && !s_.Viewable(dialog)) gone = NowMs() - t0;
            if (s_.Shows(settled)) return {gone < 0 ? NowMs() - t0 : gone, NowMs() - t0};
        }
        Fail(std::string("the opened recording never stood on the screen as it did before (") +
             (doubleClick ? "double-click" : "typed name") + ")");
    }
    double TimedForward(const std::vector<char>& page) {
        const double t0 = NowMs();
        s_.ClickInMain(kForwardX, kToolY);
        while (NowMs() - t0 < 10000)
            if (s_.Shows(page)) return NowMs() - t0;
        Fail("the next page never stood on the screen as it did before");
    }
    std::vector<char> Forward(const std::vector<char>& before) {
        s_.ClickInMain(kForwardX, kToolY);
        for (int i = 0; i < 500 && s_.Shows(before); ++i) SleepMs(10);
        return s_.Settled(300);
    }

private:
    Watcher& s_;
    fs::path records_;
};

}  // namespace

int main(int argc, char** argv) {
    const Options o = Parse(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    Watcher screen;

    const fs::path program = onscreen::CopyOfProgram("vardelo-bench-operator");
    if (program.empty()) Fail("cannot copy the program");
    g_program = program;
    if (!o.program.empty()) {
        std::error_code ec;
        fs::copy_file(o.program, program / "vardelo", fs::copy_options::overwrite_existing, ec);
        if (ec) Fail("cannot copy " + o.program);
    }
    const fs::path records = program / "records";
    fs::create_directories(records);
    std::printf("the 1 GB recording in %s (written there once)\n", o.data.c_str());
    const std::string kept = benchsupport::KeptRecordingFile(o.data, "dense-50M.dat", 50'000'000);
    std::error_code linked;
    fs::create_symlink(fs::absolute(kept), records / "big.dat", linked);
    if (linked) Fail("cannot link the 1 GB recording into " + records.string());
    std::printf("making the other recordings in %s\n", records.c_str());
    // Every record its own value: pages that all differ. 1000 records a page
    // (the program's default), one page more than the moves.
    const int64_t pages = o.moves + 1;
    benchsupport::MakeRecordingFile((records / "pages.dat").string(), pages * 1000 + 500, false);
    // Another picture to stand between two timed openings.
    std::vector<SampleRecord> few(300);
    for (int k = 0; k < 300; ++k) few[size_t(k)] = {uint32_t(k) * 10, {k, 2 * k, 3 * k, 4 * k}};
    rec::WriteRecordingFile((records / "other.dat").string(), 0.5, few.data(), 300, 0.6);
    for (const char* name : {"big", "pages", "other"}) rec::WriteEventFile((records / name).string() + ".evt", {});

    // GTK's settings and its list of recent files, of their own.
    setenv("XDG_CONFIG_HOME", (program / "config").c_str(), 1);
    setenv("XDG_DATA_HOME", (program / "share").c_str(), 1);
    fs::create_directories(program / "share");
    fs::create_directories(program / "config" / "gtk-2.0");
    std::ofstream(program / "config" / "gtk-2.0" / "gtkfilechooser.ini")
        << "[Filechooser Settings]\nLocationMode=filename-entry\n";
    Session session(screen, records);
    session.Start(program);
    std::printf("the program runs; opening\n");

    std::printf("load average before: %s\n", benchsupport::LoadAverage().c_str());
    const std::vector<char> big = session.Open("big.dat");
    struct Series {
        const char* what;
        bool doubleClick, cold;
        Figures gone, shown;
    };
    std::vector<Series> series = {{"typed name, Return", false, false, {}, {}},
                                  {"double-click", true, false, {}, {}}};
    if (o.cold) {
        series.push_back({"typed name, Return, dropped from the cache", false, true, {}, {}});
        series.push_back({"double-click, dropped from the cache", true, true, {}, {}});
    }
    for (int i = 0; i < o.opens; ++i)
        for (Series& x : series) {
            session.Open("other.dat");
            const auto [gone, all] = session.TimedOpen("big.dat", x.doubleClick, big, x.cold);
            x.gone.values.push_back(gone);
            x.shown.values.push_back(all);
        }
    std::printf("load average after the openings: %s\n", benchsupport::LoadAverage().c_str());
    for (const Series& x : series) {
        PrintFigures((std::string("open the 1 GB recording, ") + x.what + ": to the dialog gone").c_str(), x.gone,
                     100);
        PrintFigures((std::string("open the 1 GB recording, ") + x.what + ": to the recording on screen").c_str(),
                     x.shown, 100);
    }

    // The pictures of every page first, then the same moves timed.
    std::vector<std::vector<char>> page{session.Open("pages.dat")};
    for (int k = 1; k <= o.moves; ++k) page.push_back(session.Forward(page.back()));
    session.Open("other.dat");
    if (session.Open("pages.dat") != page[0]) Fail("the first page looks different the second time");
    Figures moves;
    for (int k = 1; k <= o.moves; ++k) {
        moves.values.push_back(session.TimedForward(page[size_t(k)]));
        SleepMs(150);
    }
    std::printf("load average after the moves: %s\n", benchsupport::LoadAverage().c_str());
    PrintFigures("page forward: click to the next page on screen", moves, 20);

    onscreen::CleanUp(g_pid, g_program);
    return 0;
}
