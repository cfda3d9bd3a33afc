// Timers without a display: they fire from ProcessMessages when due on the
// application's clock, which tests move on.

#include <gtest/gtest.h>

#include "ui/testing.h"
#include "ui/ui.h"

using namespace ui;

namespace {

class Timers : public ui::testing::UiTest {};

TEST_F(Timers, FireWhenDueAndOnlyWhileEnabled) {
    Application.HoldClockForTesting();
    TTimer t(nullptr);
    t.SetEnabled(false);
    t.SetInterval(250);
    int ticks = 0;
    TObject* sender = nullptr;
    t.OnTimer = [&](TObject* s) {
        ++ticks;
        sender = s;
    };
    Application.AdvanceClockForTesting(1000);
    Application.ProcessMessages();
    EXPECT_EQ(ticks, 0) << "disabled";

    t.SetEnabled(true);  // the count starts now
    Application.AdvanceClockForTesting(249);
    Application.ProcessMessages();
    EXPECT_EQ(ticks, 0);
    Application.AdvanceClockForTesting(1);
    Application.ProcessMessages();
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(sender, &t);
    Application.ProcessMessages();
    EXPECT_EQ(ticks, 1) << "the next tick is an interval later";

    // A late timer fires once, not once per missed interval.
    Application.AdvanceClockForTesting(2000);
    Application.ProcessMessages();
    EXPECT_EQ(ticks, 2);

    t.SetInterval(0);
    Application.AdvanceClockForTesting(5000);
    Application.ProcessMessages();
    EXPECT_EQ(ticks, 2) << "interval 0 never fires";
}

TEST_F(Timers, HandlerThatPumpsDoesNotReenterItself) {
    // Paging repeats from a timer while a button is held; the page move may
    // itself pump messages.
    TTimer t(nullptr);
    t.SetInterval(250);
    int depth = 0, maxDepth = 0, ticks = 0;
    t.OnTimer = [&](TObject*) {
        ++ticks;
        maxDepth = std::max(maxDepth, ++depth);
        Application.AdvanceClockForTesting(300);
        Application.ProcessMessages();
        --depth;
    };
    Application.AdvanceClockForTesting(250);
    Application.ProcessMessages();
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(maxDepth, 1);
}

TEST_F(Timers, HandlerMayFreeItsTimer) {
    auto* t = new TTimer(nullptr);
    t->SetInterval(10);
    auto* other = new TTimer(nullptr);
    other->SetInterval(10);
    int otherTicks = 0;
    other->OnTimer = [&](TObject*) { ++otherTicks; };
    t->OnTimer = [&](TObject*) { delete t; };
    Application.AdvanceClockForTesting(10);
    Application.ProcessMessages();
    EXPECT_EQ(otherTicks, 1);
    delete other;
}

TEST_F(Timers, ErrorInATickGoesToTheErrorBox) {
    ui::testing::Script script;
    script.ExpectError("tick failed");
    TTimer t(nullptr);
    t.SetInterval(5);
    int ticks = 0;
    t.OnTimer = [&](TObject*) {
        if (++ticks == 1) throw std::runtime_error("tick failed");
    };
    Application.AdvanceClockForTesting(5);
    Application.ProcessMessages();
    Application.AdvanceClockForTesting(5);
    Application.ProcessMessages();
    EXPECT_EQ(ticks, 2) << "the timer goes on";
}

TEST_F(Timers, RunWaitsForTimersAndReturnsWhenIdle) {
    TTimer t(nullptr);
    t.SetInterval(1);
    int ticks = 0;
    t.OnTimer = [&](TObject*) {
        if (++ticks == 3) t.SetEnabled(false);
    };
    Application.Run();  // real time: three ticks of 1 ms, then nothing is left
    EXPECT_EQ(ticks, 3);
    EXPECT_FALSE(Application.Terminated());
}

}  // namespace
