// When the exchange thread wakes the window's thread, seen from the window's
// side without a display: the test takes the samples and waits as the
// acquisition loop does, against the simulated device.
//
// The window's thread looks at the samples by itself at every refresh while
// a trace moves on the screen. So a sample recorded after a look that found
// none (a long interval, the start, a pause ended) wakes it at once, and
// after a look that found samples only one recorded a quarter of a second
// later does (nothing is repainted where no trace is shown); and it is woken
// once per look, however many samples follow.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <array>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "device/conectlink.h"
#include "runtime/clock.h"
#include "tests/device/devices.h"
#include "tests/support/fresh_folder.h"
#include "ui/forms.h"
#include "workstation/exchange.h"
#include "workstation/recording.h"

namespace {

namespace fs = std::filesystem;

class ExchangeWake : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = testsupport::FreshFolder("vardelo-wake");
        ASSERT_FALSE(dir_.empty());
        ui::Application.ResetForTesting();
        prefix_.emplace(dir_ / "ttyS");
        ASSERT_TRUE(sim_.Start({"--link", (dir_ / "ttyS0").string()})) << SimDevicePath();
        const std::array<int32_t, 4> chan{0, 1, 2, 3};
        ASSERT_TRUE(CONECT::INITCONECT(4, chan.data()));
        stream_ = rec::RecordingStream::Create((dir_ / "run.dat").string());
        stream_->WriteDouble(0.5);
    }
    void TearDown() override {
        exchange_.reset();
        stream_.reset();
        CONECT::DONECONECT();
        sim_.Stop();
        prefix_.reset();
        ui::Application.ResetForTesting();
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    void StartExchange(int32_t interval) {
        acq::TExchangeState state;
        state.Writer = stream_->MakeRecordWriter();
        state.WritePos = &writePos_;
        state.LastSampleTime = &lastSampleTime_;
        state.RawHistory = &raw_;
        state.FilteredHistory = &filtered_;
        acq::TExchangeSettings settings;
        settings.Tick.TimerWorkInterval = interval;
        t0Us_ = rt::MonotonicUs();
        exchange_ = std::make_unique<acq::TExchange>(std::move(state), t0Us_, [settings] { return settings; });
    }

    // Waits as the loop does, at most `ms`; how long it waited.
    static double WaitMs(int64_t ms) {
        const int64_t t0 = rt::MonotonicUs();
        ui::Application.HandleMessageUntil(t0 + ms * 1000);
        return double(rt::MonotonicUs() - t0) / 1000.0;
    }

    // Records written so far, read between two ticks as a handler reads them.
    int64_t Written() {
        exchange_->HandlerBegins();
        const int64_t n = (writePos_ - rec::HeaderSize) / rec::RecordSize;
        exchange_->HandlerEnds();
        return n;
    }

    // How many of `taken` were recorded before the monotonic clock reached
    // `us`. A record carries the time of the tick before its own, in whole
    // milliseconds since the start, so the tick of each sample but the last
    // is read from the one that follows it.
    int64_t RecordedBefore(const std::vector<acq::TSample>& taken, int64_t us) const {
        int64_t n = 0;
        for (std::size_t i = 1; i < taken.size(); ++i)
            if (t0Us_ + (taken[i].TickMs + 1) * 1000 <= us) ++n;
        return n;
    }

    fs::path dir_;
    std::optional<TtyPrefix> prefix_;
    SimProcess sim_;
    std::unique_ptr<rec::RecordingStream> stream_;
    int64_t writePos_ = rec::HeaderSize;
    double lastSampleTime_ = 0;
    acq::THistories raw_{}, filtered_{};
    int64_t t0Us_ = 0;
    std::unique_ptr<acq::TExchange> exchange_;
};

// Far longer than any wait that a wake ends, also on a busy machine.
constexpr int64_t kLongMs = 20000;

// At 100 ms a tick, far longer than a refresh: each wait after a look that
// found nothing ends with the next sample, which waits alone; the far
// deadline is never reached.
TEST_F(ExchangeWake, ASampleAfterALookThatFoundNoneWakesTheWindowAtOnce) {
    StartExchange(100);
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE("wait " + std::to_string(k));
        EXPECT_TRUE(exchange_->Take().empty());
        const double waited = WaitMs(3000);
        EXPECT_LT(waited, 1500);
        EXPECT_EQ(exchange_->Take().size(), 1u);
    }
}

// At 10 ms a tick, after a look that found samples: no sample wakes the
// window before a quarter of a second has passed since that look, and once
// one has, no other does until the window looks again. A busy machine runs
// fewer ticks than one in 10 ms; which samples fell before the quarter
// second is read from the times their records carry, and the samples that
// must wake nothing are counted as they are written, not waited for by the
// clock.
TEST_F(ExchangeWake, AfterALookThatFoundSamplesOnlyOneAQuarterOfASecondLaterWakesOnce) {
    StartExchange(10);
    ASSERT_LT(WaitMs(kLongMs), kLongMs) << "the first sample woke nothing";
    int64_t lookUs = rt::MonotonicUs();
    ASSERT_FALSE(exchange_->Take().empty());
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE("wait " + std::to_string(k));
        const double waited = WaitMs(kLongMs);
        EXPECT_LT(waited, kLongMs) << "not woken";
        EXPECT_GE(waited, 240);
        const int64_t nextLookUs = rt::MonotonicUs();
        const std::vector<acq::TSample> taken = exchange_->Take();
        // Samples came meanwhile, and those of the first 240 ms did not end
        // the wait.
        EXPECT_GE(RecordedBefore(taken, lookUs + acq::TExchange::TakeAfterUs - 10000), 1)
            << taken.size() << " samples taken";
        lookUs = nextLookUs;
    }
    ASSERT_LT(WaitMs(kLongMs), kLongMs) << "not woken";
    // Woken, and not looked: the samples that follow wake nothing. Every
    // short wait runs to its end while 40 more are written.
    constexpr int64_t kMore = 40;
    const int64_t from = Written();
    const int64_t giveUpUs = rt::MonotonicUs() + kLongMs * 1000;
    int64_t wakes = 0;
    while (Written() < from + kMore && rt::MonotonicUs() < giveUpUs) {
        const int64_t until = rt::MonotonicUs() + 50000;
        ui::Application.HandleMessageUntil(until);
        if (rt::MonotonicUs() < until) ++wakes;
    }
    EXPECT_EQ(wakes, 0);
    EXPECT_GE(Written(), from + kMore);
    EXPECT_GT(exchange_->Take().size(), std::size_t(kMore));
}

}  // namespace
