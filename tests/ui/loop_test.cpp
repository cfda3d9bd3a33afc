// The message loop without a display: a wait ends at its deadline, at the
// next timer or when another thread wakes it; and a watch learns when the
// handlers at its depth begin and end.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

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

// Writes down what it is told.
struct Watch : THandlerWatch {
    std::vector<std::string> told;
    void HandlerBegins() override { told.push_back("begins"); }
    void HandlerEnds() override { told.push_back("ends"); }
};

TEST_F(Loop, WatchIsToldOfTheHandlersAtItsDepthWhateverTheyRunOrThrow) {
    Watch watch;
    std::vector<std::string>& told = watch.told;
    // Installed from inside a handler, as a loop running in a command is.
    bool nestedRan = false;
    Application.Guard([&] {
        THandlerWatch* before = Application.SetHandlerWatch(&watch);
        EXPECT_EQ(before, nullptr);
        // A handler at the watched depth that runs another one inside.
        Application.QueueAsyncCall([&] {
            told.push_back("handler");
            Application.QueueAsyncCall([&] { nestedRan = true; });
            Application.ProcessMessages();
        });
        Application.ProcessMessages();
        EXPECT_TRUE(nestedRan);
        EXPECT_EQ(told, (std::vector<std::string>{"begins", "handler", "ends"}));

        // An error shown in the error box ends the handler as well.
        told.clear();
        {
            ui::testing::Script script;
            script.ExpectError("broken");
            Application.QueueAsyncCall([] { throw std::runtime_error("broken"); });
            Application.ProcessMessages();
        }
        EXPECT_EQ(told, (std::vector<std::string>{"begins", "ends"}));

        // A failure of the seam leaves the handler and the loop: the watch
        // still hears of the end.
        told.clear();
        Application.QueueAsyncCall([] { throw ui::ESeamFailure("seam"); });
        EXPECT_THROW(Application.ProcessMessages(), ui::ESeamFailure);
        EXPECT_EQ(told, (std::vector<std::string>{"begins", "ends"}));

        Application.SetHandlerWatch(before);
    });
    // The handler that installed it was not one of the watched.
    EXPECT_EQ(told, (std::vector<std::string>{"begins", "ends"}));

    told.clear();
    Application.QueueAsyncCall([] {});
    Application.ProcessMessages();
    EXPECT_TRUE(told.empty()) << "removed";
}

TEST_F(Loop, HandlersOfOneRoundOfTheLoopAreOneRunForTheWatch) {
    Watch watch;
    std::vector<std::string>& told = watch.told;
    Application.Guard([&] {
        THandlerWatch* before = Application.SetHandlerWatch(&watch);
        // Handled in one round, as the press and the release of a click:
        // the watch hears of one run, ended before the round returns.
        Application.QueueAsyncCall([&] { told.push_back("press"); });
        Application.QueueAsyncCall([&] { told.push_back("click"); });
        Application.HandleMessageUntil(rt::MonotonicUs() + 1000);
        EXPECT_EQ(told, (std::vector<std::string>{"begins", "press", "click", "ends"}));

        // Outside a round of the loop each handler is a run of its own.
        told.clear();
        for (int i = 0; i < 2; ++i) Application.Guard([&] { told.push_back("direct"); });
        EXPECT_EQ(told, (std::vector<std::string>{"begins", "direct", "ends", "begins", "direct", "ends"}));
        Application.SetHandlerWatch(before);
    });
}

}  // namespace
