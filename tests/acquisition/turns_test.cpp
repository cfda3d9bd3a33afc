// The lock that the exchange thread takes for each tick and the window's
// thread for each run of handlers is granted in the order it was asked for:
// the side that comes back for it at once does not overtake the other.

#include <gtest/gtest.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "workstation/exchange.h"

namespace {

// Whether the thread sleeps (state S in /proc).
bool Sleeping(pid_t tid) {
    std::ifstream stat("/proc/self/task/" + std::to_string(tid) + "/stat");
    std::string line;
    std::getline(stat, line);
    const size_t close = line.rfind(')');
    return close != std::string::npos && close + 2 < line.size() && line[close + 2] == 'S';
}

TEST(TurnLock, OneWhoWaitsGoesBeforeTheHolderComingBack) {
    acq::TTurnLock lock;
    std::vector<std::string> order;
    lock.lock();  // a tick under way
    std::atomic<pid_t> waiter{0};
    std::thread handler([&] {
        waiter = pid_t(::syscall(SYS_gettid));
        lock.lock();
        order.push_back("handler");
        lock.unlock();
    });
    // The handler asks and sleeps until the tick is over.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while ((waiter == 0 || !Sleeping(waiter)) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // The tick ends, and the next one is due at once.
    lock.unlock();
    lock.lock();
    order.push_back("tick");
    lock.unlock();
    handler.join();
    EXPECT_EQ(order, (std::vector<std::string>{"handler", "tick"}));
}

}  // namespace
