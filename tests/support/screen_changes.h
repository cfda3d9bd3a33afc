// How often an area of the screen changes, read back from the X server (not
// from the program's bitmaps): what the person in front of it sees move. An
// area is read every few milliseconds through a shared-memory image and
// compared with the read before; each difference is one change. For the
// display tests and the timed programs alike; needs no test framework.
#pragma once

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace screenchanges {

inline double NowMs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// What one watch saw: when each change was seen, over how long.
struct Changes {
    double startMs = 0;        // monotonic milliseconds
    double seconds = 0;
    std::vector<double> atMs;  // monotonic milliseconds
    // The watcher's own longest pause between two reads, over the watch and
    // within each gap (the one after the last change last): changes the
    // program made while the watcher was held up are seen as one.
    double longestReadPauseMs = 0;
    std::vector<double> readPauseInGapMs;

    double PerSecond() const { return seconds > 0 ? double(atMs.size()) / seconds : 0; }
    // The gaps between successive changes, and from the start of the watch
    // to the first change and from the last one to its end: a picture that
    // stands still at either end of the watch is a gap too.
    std::vector<double> Gaps() const {
        std::vector<double> g;
        double before = startMs;
        for (double t : atMs) {
            g.push_back(t - before);
            before = t;
        }
        g.push_back(startMs + seconds * 1000 - before);
        return g;
    }
    double MedianGapMs() const {
        std::vector<double> g = Gaps();
        std::sort(g.begin(), g.end());
        return g[g.size() / 2];
    }
    double LongestGapMs() const {
        const std::vector<double> g = Gaps();
        return *std::max_element(g.begin(), g.end());
    }
    int GapsOver(double ms) const {
        const std::vector<double> g = Gaps();
        return int(std::count_if(g.begin(), g.end(), [ms](double x) { return x > ms; }));
    }
    // The longest a thing that arrived at one of `arrivalsMs` (ascending)
    // waited until the area next changed: from the first arrival after a
    // change to the next change, or to the end of the watch. Gaps through
    // which the watcher paused for longer than `readPauseMs` are not
    // judged. A gap in which nothing arrived is none of the waits.
    double LongestWaitMs(const std::vector<double>& arrivalsMs, double readPauseMs) const {
        const std::vector<double> g = Gaps();
        double longest = 0, before = startMs;
        for (size_t i = 0; i < g.size(); ++i) {
            const double next = i < atMs.size() ? atMs[i] : startMs + seconds * 1000;
            const auto first = std::upper_bound(arrivalsMs.begin(), arrivalsMs.end(), before);
            if (first != arrivalsMs.end() && *first < next && i < readPauseInGapMs.size() &&
                readPauseInGapMs[i] <= readPauseMs)
                longest = std::max(longest, next - *first);
            before = next;
        }
        return longest;
    }
    std::string Summary() const {
        char buf[200];
        std::snprintf(buf, sizeof buf, "%.1f changes/s over %.1f s, median gap %.1f ms, longest %.1f ms (reads paused "
                      "at most %.1f ms)",
                      PerSecond(), seconds, MedianGapMs(), LongestGapMs(), longestReadPauseMs);
        return buf;
    }
};

// Reads a w x h area of the screen, at (x, y) of the root window, from a
// connection of its own.
class AreaWatch {
public:
    AreaWatch(int x, int y, int w, int h) : x_(x), y_(y) {
        dpy_ = XOpenDisplay(nullptr);
        if (!dpy_ || !XShmQueryExtension(dpy_)) return;
        const int screen = DefaultScreen(dpy_);
        img_ = XShmCreateImage(dpy_, DefaultVisual(dpy_, screen), unsigned(DefaultDepth(dpy_, screen)), ZPixmap,
                               nullptr, &shm_, unsigned(w), unsigned(h));
        if (!img_) return;
        shm_.shmid = shmget(IPC_PRIVATE, size_t(img_->bytes_per_line) * size_t(img_->height), IPC_CREAT | 0600);
        if (shm_.shmid < 0) return;
        shm_.shmaddr = img_->data = static_cast<char*>(shmat(shm_.shmid, nullptr, 0));
        shm_.readOnly = False;
        attached_ = XShmAttach(dpy_, &shm_);
        XSync(dpy_, False);
        shmctl(shm_.shmid, IPC_RMID, nullptr);
    }
    ~AreaWatch() {
        if (attached_) XShmDetach(dpy_, &shm_);
        if (img_) XDestroyImage(img_);  // the shared segment is detached below
        if (shm_.shmaddr) shmdt(shm_.shmaddr);
        if (dpy_) XCloseDisplay(dpy_);
    }
    AreaWatch(const AreaWatch&) = delete;
    AreaWatch& operator=(const AreaWatch&) = delete;

    bool Ok() const { return attached_; }

    // Reads the area every `everyMs` until it has changed `n` times, for at
    // most `seconds`; whether it did.
    bool WaitForChanges(int n, double seconds, int everyMs = 5) {
        if (!Ok()) return false;
        const size_t size = size_t(img_->bytes_per_line) * size_t(img_->height);
        std::vector<char> last(size);
        Read();
        std::memcpy(last.data(), img_->data, size);
        const double end = NowMs() + seconds * 1000;
        for (int seen = 0; seen < n;) {
            if (NowMs() >= end) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(everyMs));
            Read();
            if (std::memcmp(last.data(), img_->data, size) != 0) {
                std::memcpy(last.data(), img_->data, size);
                ++seen;
            }
        }
        return true;
    }

    // Reads the area every `everyMs` for `seconds` and notes each change.
    Changes Watch(double seconds, int everyMs = 5) {
        Changes c;
        if (!Ok()) return c;
        const size_t n = size_t(img_->bytes_per_line) * size_t(img_->height);
        std::vector<char> last(n);
        Read();
        std::memcpy(last.data(), img_->data, n);
        c.startMs = NowMs();
        const double end = c.startMs + seconds * 1000;
        double readAt = c.startMs, pauseInGap = 0;
        for (double now = c.startMs; now < end; now = NowMs()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(everyMs));
            Read();
            const double at = NowMs();
            pauseInGap = std::max(pauseInGap, at - readAt);
            c.longestReadPauseMs = std::max(c.longestReadPauseMs, at - readAt);
            readAt = at;
            if (at >= end) break;
            if (std::memcmp(last.data(), img_->data, n) != 0) {
                std::memcpy(last.data(), img_->data, n);
                c.atMs.push_back(at);
                c.readPauseInGapMs.push_back(pauseInGap);
                pauseInGap = 0;
            }
        }
        c.readPauseInGapMs.push_back(pauseInGap);
        c.seconds = seconds;
        return c;
    }

private:
    void Read() { XShmGetImage(dpy_, DefaultRootWindow(dpy_), img_, x_, y_, AllPlanes); }

    Display* dpy_ = nullptr;
    XImage* img_ = nullptr;
    XShmSegmentInfo shm_{};
    bool attached_ = false;
    int x_ = 0, y_ = 0;
};

}  // namespace screenchanges
