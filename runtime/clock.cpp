#include "runtime/clock.h"

#include <cstdint>
#include <sys/time.h>
#include <time.h>

namespace rt {

namespace {

MicrosecondSourceFn g_wallSource = nullptr;

int64_t SystemWallMicroseconds() {
    timeval tv{};
    gettimeofday(&tv, nullptr);
    return static_cast<int64_t>(tv.tv_sec) * USEC_PER_SEC + tv.tv_usec;
}

}  // namespace

bool QUERYPERFORMANCEFREQUENCY(int64_t& Frequency) {
    Frequency = USEC_PER_SEC;
    return true;
}

bool QUERYPERFORMANCECOUNTER(int64_t& Counter) {
    Counter = g_wallSource ? g_wallSource() : SystemWallMicroseconds();
    return true;
}

int64_t GETNTICKCOUNT(int64_t Frequency) {
    if (Frequency <= 0) Frequency = USEC_PER_SEC;
    int64_t counter = 0;
    QUERYPERFORMANCECOUNTER(counter);
    // The product is taken in 128 bits: a microsecond counter times 1000
    // outgrows 64 bits in 2262, an injected counter sooner. Division truncates
    // towards zero as "div" does; a quotient beyond 64 bits is clamped.
    const __int128 ms = static_cast<__int128>(counter) * 1000 / Frequency;
    if (ms > INT64_MAX) return INT64_MAX;
    if (ms < INT64_MIN) return INT64_MIN;
    return static_cast<int64_t>(ms);
}

int64_t MonotonicMs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

int64_t MonotonicUs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<int64_t>(ts.tv_sec) * 1000000 + ts.tv_nsec / 1000;
}

MicrosecondSourceFn SetWallClockSource(MicrosecondSourceFn source) {
    MicrosecondSourceFn previous = g_wallSource;
    g_wallSource = source;
    return previous;
}

}  // namespace rt
