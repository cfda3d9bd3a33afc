// The message loop on a display waits in GTK's poll: until its deadline,
// without going round meanwhile, or until another thread wakes it.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "runtime/clock.h"
#include "ui/testing.h"
#include "ui/ui.h"

using namespace ui;

namespace {

class DisplayLoop : public ui::testing::UiTest {};


TEST_F(DisplayLoop, WaitsUntilItsDeadlineWithoutGoingRound) {
    // What the display had to say after the tests before is out of the way
    // first.
    const int64_t settled = rt::MonotonicUs() + 300000;
    while (rt::MonotonicUs() < settled) Application.HandleMessageUntil(settled);

    const int64_t deadline = rt::MonotonicUs() + 200000;
    int rounds = 0;
    while (rt::MonotonicUs() < deadline) {
        Application.HandleMessageUntil(deadline);
        ++rounds;
    }
    // A loop that asked the display and slept in slices would go round
    // dozens of times; the wait returns once, or a few times for what the
    // display sends of its own.
    EXPECT_LE(rounds, 5);
}

TEST_F(DisplayLoop, AnotherThreadEndsAWaitWithoutDeadline) {
    std::atomic<bool> woke{false};
    std::thread other([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        woke = true;
        Application.Wake();
    });
    // Without the wake the wait would last until this far deadline; with it,
    // it ends once the other thread has run, which even a busy machine
    // lets it do long before.
    const int64_t start = rt::MonotonicUs();
    const int64_t deadline = start + 60'000'000;
    while (!woke && rt::MonotonicUs() < deadline) Application.HandleMessageUntil(deadline);
    other.join();
    EXPECT_TRUE(woke);
    EXPECT_LT(rt::MonotonicUs(), deadline - 30'000'000);
}

}  // namespace
