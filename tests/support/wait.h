// Waiting for what a display test needs (a window mapped, a picture drawn, a
// file written, a process ended) instead of sleeping for a time that a busy
// machine may exceed. Needs no test framework.
#pragma once

#include <chrono>
#include <functional>
#include <thread>

namespace testsupport {

// How long a display test waits for a condition before it fails: ample for a
// machine with every core busy and other display tests beside it. A wait
// ends as soon as its condition holds, so only a failing test waits so long.
constexpr double kPatience = 60;

// Looks at `ready` every 50 ms until it holds, for at most `seconds`;
// whether it held.
inline bool WaitFor(const std::function<bool()>& ready, double seconds = kPatience) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    for (;;) {
        if (ready()) return true;
        if (std::chrono::steady_clock::now() >= end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

}  // namespace testsupport
