// The exchange thread of a recording: it paces the ticks, exchanges with
// the device, filters the reading and writes the record, and hands each
// whole sample to the window's thread, which draws it. So the person's work
// with the window (menus, tabs, the pictures reaching the screen) delays no
// tick.
//
// A handler of the program never runs beside a tick: while one runs (a
// command, a queued call, a timer, and whatever modal window it shows) the
// thread waits, and a tick under way ends before the handler begins. A
// handler that waits for the tick under way runs before the next tick
// begins, however long the exchange takes and however soon the next tick
// is due, and so do the others of its run (the press and the release of a
// click). So every handler sees the recording as it stood between two
// ticks, as when the ticks ran in the window's thread: Pause, Stop and
// marks take effect after at most the exchange under way, a mark takes the
// time of the latest sample recorded, and a modal window holds the ticks
// until it is closed and its handler has ended. The settings the tick
// reads are taken from the window after every run of handlers, so a change
// takes effect from the next tick.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "ui/forms.h"
#include "workstation/acquisition.h"
#include "workstation/recording.h"

namespace acq {

// What the ticks read of the window: the tick's settings, the calibration
// pairs (indexed 1..4) and whether the recording is paused.
struct TExchangeSettings {
    TTickSettings Tick;
    std::array<double, 5> a{};
    std::array<double, 5> b{};
    bool Paused = false;
};

// One sample, as the window's part of the tick takes it.
struct TSample {
    int64_t TickMs = 0;            // the time its record carries
    std::array<int32_t, 4> Out{};  // the values recorded
    std::array<double, 5> a{};     // the calibration in force at the tick
    std::array<double, 5> b{};
};

// Why the thread ended on its own; it then ticks no more.
struct TExchangeFault {
    bool DeviceSilent = false;  // an exchange failed: the sample was not taken
    std::string WriteError;     // a record the file refused, taken off again
    bool Any() const { return DeviceSilent || !WriteError.empty(); }
};

// What the thread works on. It alone writes them from its start until Stop
// has returned; a handler may read them meanwhile.
struct TExchangeState {
    std::unique_ptr<rec::RecordWriter> Writer;
    int64_t* WritePos = nullptr;         // offset of the next record
    double* LastSampleTime = nullptr;    // seconds; the latest sample recorded
    THistories* RawHistory = nullptr;
    THistories* FilteredHistory = nullptr;
};

// A lock granted in the order it was asked for. The exchange thread takes
// it for each tick and the window's thread for each run of handlers, so a
// handler that waits for the tick under way runs before the next tick
// begins, and a tick that waits for a run of handlers comes before the
// next run. (A plain mutex is not fair: the thread, back for its next tick
// within microseconds of the last, would win it again and again.)
class TTurnLock {
public:
    void lock();
    void unlock();

private:
    std::atomic<uint32_t> next_{0};     // the turn the next to ask gets
    std::atomic<uint32_t> serving_{0};  // the turn that holds the lock
    std::atomic<uint32_t> sleepers_{0};
};

class TExchange : public ui::THandlerWatch {
public:
    // Samples the window has not taken yet; a thread that finds the queue
    // full waits, and its ticks are lost as they were when the window's
    // thread ticked and was held.
    static constexpr std::size_t Capacity = 4096;
    // The window's thread takes the samples by itself each time it wakes to
    // repaint the pictures: about every 30 ms while a trace is on the
    // screen, for as long as each of those looks finds samples to draw
    // (whether or not they moved a pixel). The
    // thread wakes it with the first sample recorded after a look that found
    // none (the traces then move again at once, however long the interval),
    // and, where nothing is repainted (no display, the charts hidden), with
    // the first sample recorded this long after the window's thread took
    // the ones before. Once per look, however many samples follow.
    static constexpr int64_t TakeAfterUs = 250000;

    // Starts the thread; its first tick falls due `interval` ms after t0Us
    // (the monotonic clock in microseconds at the recording's start).
    // `settings` gives the window's settings; it is called in the window's
    // thread only. The exchange watches the handlers run from the caller's
    // depth on (ui::TApplication::SetHandlerWatch).
    TExchange(TExchangeState state, int64_t t0Us, std::function<TExchangeSettings()> settings);
    // Stops and joins the thread.
    ~TExchange() override;
    TExchange(const TExchange&) = delete;
    TExchange& operator=(const TExchange&) = delete;

    // In the window's thread. The samples recorded since the last call, in
    // order. The thread wakes the application (ui::TApplication::Wake) as
    // TakeAfterUs tells, and when it has ended on its own.
    std::vector<TSample> Take();
    // Why the thread ended on its own, if it did.
    TExchangeFault Fault() const;
    // No tick begins after this returns, and none is under way: the device
    // link, the file and the state above are the caller's again.
    void Stop();

    void HandlerBegins() override;
    void HandlerEnds() override;

private:
    void Run();
    void Publish(const TExchangeSettings& s);

    TExchangeState state_;
    const int64_t t0Us_;
    std::function<TExchangeSettings()> settingsOf_;
    ui::THandlerWatch* previousWatch_ = nullptr;

    // Held for the whole of each tick by the thread, and for the whole of
    // each run of handlers by the window's thread.
    TTurnLock tick_;
    bool handlerRuns_ = false;  // the window's thread holds tick_ for a run of handlers

    // Wakes the thread from its sleep: bumped at every change of what it
    // waits on (the settings, room in the queue, the stop).
    void Signal();
    std::atomic<uint32_t> signals_{0};

    mutable std::mutex mutex_;  // guards what follows
    TExchangeSettings settings_;
    std::deque<TSample> queue_;
    TExchangeFault fault_;
    bool stopping_ = false;
    int64_t lastTakeUs_;  // when the window's thread last took the samples
    bool tookNone_ = true;  // that look found no sample
    bool woken_ = false;    // the window's thread was woken since that look

    std::thread thread_;
};

}  // namespace acq
