#include "workstation/exchange.h"

#include <sys/prctl.h>

#include <chrono>
#include <utility>

#include "device/conectlink.h"
#include "runtime/clock.h"

namespace acq {

TExchange::TExchange(TExchangeState state, int64_t t0Us, std::function<TExchangeSettings()> settings)
    : state_(std::move(state)), t0Us_(t0Us), settingsOf_(std::move(settings)), lastTakeUs_(t0Us) {
    settings_ = settingsOf_();
    previousWatch_ = ui::Application.SetHandlerWatch(this);
    thread_ = std::thread([this] { Run(); });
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
    }
    if (wasFull) changed_.notify_all();
    return samples;
}

TExchangeFault TExchange::Fault() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return fault_;
}

void TExchange::Stop() {
    // Inside a handler the thread is held already; elsewhere a tick under
    // way ends first.
    std::unique_lock<std::mutex> tick(tick_, std::defer_lock);
    if (!handlerRuns_) tick.lock();
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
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
    if (changed) changed_.notify_all();
}

void TExchange::Run() {
    // The deadlines of the ticks are kept to the microsecond, not to the
    // 50 us by which the kernel may otherwise defer a sleeping thread.
    ::prctl(PR_SET_TIMERSLACK, 1UL, 0, 0, 0);

    int64_t last = 0;  // ms: when the previous tick fired, the time its record carries
    for (;;) {
        // Until a tick is due and may run.
        {
            std::unique_lock<std::mutex> lock(mutex_);
            for (;;) {
                if (stopping_) return;
                if (settings_.Paused || queue_.size() >= Capacity) {
                    changed_.wait(lock);
                    continue;
                }
                const TPace pace =
                    Pace(rt::MonotonicUs() - t0Us_, last, EffectiveInterval(settings_.Tick.TimerWorkInterval));
                if (pace.Tick) break;
                changed_.wait_until(lock, std::chrono::steady_clock::time_point(std::chrono::microseconds(t0Us_ + pace.DueUs)));
            }
        }

        // Not beside a handler: one that ran meanwhile may have paused,
        // stopped or changed the settings, so all is looked at again.
        std::unique_lock<std::mutex> tick(tick_);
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
                wake = t0Us_ + now - lastTakeUs_ >= TakePeriodUs;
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
