// The message loop without a display: a wait ends at its deadline, at the
// next timer or when another thread wakes it.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "runtime/clock.h"
#include "ui/testing.h"
#include "ui/ui.h"

using namespace ui;

namespace {

class Loop : public ui::testing::UiTest {};

TEST_F(Loop, WaitEndsAtItsDeadlineOrWhenWokenFromAnotherThread) {
    // Not before the deadline.
    int64_t deadline = rt::MonotonicUs() + 30000;
    Application.HandleMessageUntil(deadline);
    EXPECT_GE(rt::MonotonicUs(), deadline);

    // A far deadline: the wake of another thread ends the wait.
    std::atomic<bool> woke{false};
    std::thread other([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        woke = true;
        Application.Wake();
    });
    deadline = rt::MonotonicUs() + 60'000'000;
    Application.HandleMessageUntil(deadline);
    other.join();
    EXPECT_TRUE(woke);
    EXPECT_LT(rt::MonotonicUs(), deadline - 50'000'000);

    // A wake that came first ends the next wait at once.
    Application.Wake();
    deadline = rt::MonotonicUs() + 60'000'000;
    Application.HandleMessageUntil(deadline);
    EXPECT_LT(rt::MonotonicUs(), deadline - 50'000'000);

    // Something pending of ours is handled without waiting.
    bool ran = false;
    Application.QueueAsyncCall([&] { ran = true; });
    deadline = rt::MonotonicUs() + 60'000'000;
    Application.HandleMessageUntil(deadline);
    EXPECT_TRUE(ran);
    EXPECT_LT(rt::MonotonicUs(), deadline - 50'000'000);
}

TEST_F(Loop, TimerDueBeforeTheDeadlineEndsTheWaitAndFires) {
    TTimer t(nullptr);
    t.SetInterval(20);
    int ticks = 0;
    t.OnTimer = [&](TObject*) { ++ticks; };
    const int64_t deadline = rt::MonotonicUs() + 60'000'000;
    while (ticks == 0 && rt::MonotonicUs() < deadline) Application.HandleMessageUntil(deadline);
    EXPECT_EQ(ticks, 1);
    EXPECT_LT(rt::MonotonicUs(), deadline - 50'000'000);
}

}  // namespace
