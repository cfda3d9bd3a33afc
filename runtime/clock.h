// The clocks the loops are paced by.
#pragma once

#include <cstdint>

namespace rt {

constexpr int64_t USEC_PER_SEC = 1000000;

// The performance counter is the wall clock in microseconds since the epoch
// (gettimeofday, no time zone), so its frequency is always USEC_PER_SEC. Both
// return true. The wall clock is not monotonic: it jumps when the system time
// is set.
bool QUERYPERFORMANCEFREQUENCY(int64_t& Frequency);
bool QUERYPERFORMANCECOUNTER(int64_t& Counter);

// Counter * 1000 div Frequency in 64-bit integers: whole milliseconds of the
// wall clock. A Frequency of 0 or less counts as USEC_PER_SEC.
int64_t GETNTICKCOUNT(int64_t Frequency);

// Milliseconds of CLOCK_MONOTONIC: unaffected by changes of the system time;
// only differences between two readings mean anything.
int64_t MonotonicMs();
// The same clock in microseconds.
int64_t MonotonicUs();

// Where QUERYPERFORMANCECOUNTER reads its microseconds from; nullptr restores
// gettimeofday. Returns the source in force before. For tests that need a
// clock which stands still or jumps.
using MicrosecondSourceFn = int64_t (*)();
MicrosecondSourceFn SetWallClockSource(MicrosecondSourceFn source);

}  // namespace rt
