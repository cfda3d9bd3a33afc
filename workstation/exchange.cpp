#include "workstation/exchange.h"

#include <linux/futex.h>
#include <sched.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <climits>
#include <ctime>
#include <utility>

#include "device/conectlink.h"
#include "runtime/clock.h"

namespace acq {

namespace {

// The scheduler's attributes of a thread (the kernel's struct sched_attr,
// which the C library does not declare).
struct SchedAttr {
    uint32_t size;
    uint32_t policy;
    uint64_t flags;
    int32_t nice;
    uint32_t priority;
    uint64_t runtime;  // ns; for an ordinary thread, the time slice it asks for
    uint64_t deadline;
    uint64_t period;
};
constexpr uint64_t ResetOnFork = 0x01;

// The exchange runs for a fraction of a millisecond per tick and then sleeps;
// asking for a slice that short lets the scheduler run it as soon as it wakes
// rather than after the window's thread has used up its own, longer slice on
// the same processor. It takes no more of the processor than before, needs no
// privilege, and a kernel that knows no such request ignores it. A thread
// started under another policy or niceness keeps it.
void RequestShortSlice() {
    SchedAttr attr{};
    if (::syscall(SYS_sched_getattr, 0, &attr, sizeof attr, 0) != 0 || attr.policy != SCHED_OTHER) return;
    attr.size = sizeof attr;
    attr.flags &= ResetOnFork;  // the only flag a bare attribute set can carry back
    attr.runtime = 100000;
    ::syscall(SYS_sched_setattr, 0, &attr, 0);
}

// Sleeps while `word` still holds `seen`, until a wake or, when deadlineUs is
// not negative, until that time on the monotonic clock (FUTEX_WAIT_BITSET
// takes an absolute time there). It may also return early, for no reason:
// the callers look at the word again.
void FutexWait(std::atomic<uint32_t>& word, uint32_t seen, int64_t deadlineUs = -1) {
    timespec at{};
    timespec* timeout = nullptr;
    if (deadlineUs >= 0) {
        at.tv_sec = time_t(deadlineUs / 1000000);
        at.tv_nsec = long(deadlineUs % 1000000) * 1000;
        timeout = &at;
    }
    ::syscall(SYS_futex, reinterpret_cast<uint32_t*>(&word), FUTEX_WAIT_BITSET_PRIVATE, seen, timeout, nullptr,
              FUTEX_BITSET_MATCH_ANY);
}

// Wakes every sleeper on `word`.
void FutexWakeAll(std::atomic<uint32_t>& word) {
    ::syscall(SYS_futex, reinterpret_cast<uint32_t*>(&word), FUTEX_WAKE_PRIVATE, INT32_MAX, nullptr, nullptr, 0);
}

}  // namespace

void TTurnLock::lock() {
    const uint32_t mine = next_.fetch_add(1);
    for (;;) {
        uint32_t serving = serving_.load();
        if (serving == mine) return;
        // Announced before the last look, so that an unlock after it wakes
        // this sleep.
        sleepers_.fetch_add(1);
        serving = serving_.load();
        if (serving != mine) FutexWait(serving_, serving);
        sleepers_.fetch_sub(1);
    }
}

void TTurnLock::unlock() {
    serving_.fetch_add(1);
    // No call to the kernel while nobody waits: the ticks' usual case.
    if (sleepers_.load() > 0) FutexWakeAll(serving_);
}

TExchange::TExchange(TExchangeState state, int64_t t0Us, std::function<TExchangeSettings()> settings)
    : state_(std::move(state)), t0Us_(t0Us), settingsOf_(std::move(settings)), lastTakeUs_(t0Us) {
    settings_ = settingsOf_();
    previousWatch_ = ui::Application.SetHandlerWatch(this);
    thread_ = std::thread([this] { Run(); });
}

void TExchange::Signal() {
    signals_.fetch_add(1);
    FutexWakeAll(signals_);
}

TExchange::~TExchange() {
    Stop();
    thread_.join();
    ui::Application.SetHandlerWatch(previousWatch_);
}

std::vector<TSample> TExchange::Take() {
    std::vector<TSample> samples;
    bool wasFull = false;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        wasFull = queue_.size() >= Capacity;
        samples.assign(queue_.begin(), queue_.end());
        queue_.clear();
        lastTakeUs_ = rt::MonotonicUs();
        tookNone_ = samples.empty();
        woken_ = false;
    }
    if (wasFull) Signal();
    return samples;
}

TExchangeFault TExchange::Fault() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return fault_;
}

void TExchange::Stop() {
    // Inside a handler the thread is held already; elsewhere a tick under
    // way ends first.
    std::unique_lock<TTurnLock> tick(tick_, std::defer_lock);
    if (!handlerRuns_) tick.lock();
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    Signal();
}

void TExchange::HandlerBegins() {
    tick_.lock();
    handlerRuns_ = true;
}

void TExchange::HandlerEnds() {
    Publish(settingsOf_());
    handlerRuns_ = false;
    tick_.unlock();
}

void TExchange::Publish(const TExchangeSettings& s) {
    bool changed = false;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        changed = s.Paused != settings_.Paused || s.Tick.TimerWorkInterval != settings_.Tick.TimerWorkInterval;
        settings_ = s;
    }
    // Only what the thread waits on wakes it.
    if (changed) Signal();
}

void TExchange::Run() {
    // The deadlines of the ticks are kept to the microsecond, not to the
    // 50 us by which the kernel may otherwise defer a sleeping thread.
    ::prctl(PR_SET_TIMERSLACK, 1UL, 0, 0, 0);
    ::prctl(PR_SET_NAME, "exchange", 0, 0, 0);
    RequestShortSlice();

    int64_t last = 0;  // ms: when the previous tick fired, the time its record carries
    for (;;) {
        // Until a tick is due and may run. A change of what is waited on
        // signals the thread; one made after it looked ends its sleep at once.
        for (;;) {
            uint32_t seen = 0;
            int64_t until = -1;
            {
                std::lock_guard<std::mutex> lock(mutex_);
                if (stopping_) return;
                seen = signals_.load();
                if (!settings_.Paused && queue_.size() < Capacity) {
                    const TPace pace =
                        Pace(rt::MonotonicUs() - t0Us_, last, EffectiveInterval(settings_.Tick.TimerWorkInterval));
                    if (pace.Tick) break;
                    until = t0Us_ + pace.DueUs;
                }
            }
            FutexWait(signals_, seen, until);
        }

        // Not beside a handler: one that ran meanwhile may have paused,
        // stopped or changed the settings, so all is looked at again.
        std::unique_lock<TTurnLock> tick(tick_);
        TExchangeSettings settings;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (stopping_) return;
            if (settings_.Paused || queue_.size() >= Capacity) continue;
            settings = settings_;
        }
        const int64_t now = rt::MonotonicUs() - t0Us_;
        if (!Pace(now, last, EffectiveInterval(settings.Tick.TimerWorkInterval)).Tick) continue;

        // A failed exchange gives no sample: values the device never sent
        // are neither filtered nor recorded.
        std::array<int32_t, 4> values{};
        TExchangeFault fault;
        bool wake = false;
        if (CONECT::GETRES(4, values.data())) {
            const std::array<int32_t, 4> out =
                FilterReading(values, *state_.RawHistory, *state_.FilteredHistory, settings.Tick);
            try {
                state_.Writer->WriteRecordAt(*state_.WritePos, MakeRecord(last, out));
                *state_.WritePos += rec::RecordSize;
                *state_.LastSampleTime = static_cast<double>(last) / 1000.0;
                std::lock_guard<std::mutex> lock(mutex_);
                queue_.push_back({last, out, settings.a, settings.b});
                wake = !woken_ && (tookNone_ || t0Us_ + now - lastTakeUs_ >= TakeAfterUs);
                woken_ |= wake;
            } catch (const rec::EFileError& e) {
                // A record written in part would shift the stop time off the
                // end, so the file goes back to its last whole record.
                state_.Writer->Truncate(*state_.WritePos);
                fault.WriteError = e.what();
            }
        } else {
            fault.DeviceSilent = true;
        }
        last = now / 1000;
        if (fault.Any()) {
            std::lock_guard<std::mutex> lock(mutex_);
            fault_ = fault;
            stopping_ = true;
        }
        tick.unlock();
        if (wake || fault.Any()) ui::Application.Wake();
        if (fault.Any()) return;
    }
}

}  // namespace acq
