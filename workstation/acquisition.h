// The acquisition loop without a window or a device: what one tick does with the
// four values the device link hands back (pre-filter, derivative
// substitution, calibration into the sweep, the record written), and when
// the loop fires its next tick. The exchange thread of a recording
// (workstation/exchange.h) and the main window's Timer1Timer run these on
// the window's state.
#pragma once

#include <array>
#include <cstdint>

#include "workstation/recording.h"

namespace acq {

// Per display channel (0..3) five signed 32-bit samples, index 4 newest.
// Between ticks indices 0..3 hold the last four values, oldest first, and
// index 4 still holds a copy of the newest.
using THistories = std::array<std::array<int32_t, 5>, 4>;

// Pre-filters of a display channel, as NulFilter stores them. Any other
// stored value filters nothing: the channel repeats its previous filtered
// value.
enum TNulFilterKind : int32_t { ByNone = 0, ByMean = 1, ByGauss = 2, ByIIR = 3 };

// The settings one tick reads; they are read afresh on every tick, so a
// change made during a recording takes effect from the next sample.
struct TTickSettings {
    std::array<int32_t, 4> NulFilter{};
    bool Diff1Flag = false;  // channel 3 carries the derivative of channel 1
    bool Diff2Flag = false;  // channel 4 carries the derivative of channel 2
    int32_t TimerWorkInterval = 10;
};

// The tick period the loop and the derivative use: TimerWorkInterval within
// 1..DIFF_MAX_INTERVAL ms. A period of 0 (only a hand-edited settings file
// gives one) would make the derivative divide by zero.
int32_t EffectiveInterval(int32_t timerWorkInterval);

// Samples per sweep: NPoints within 1..TData::Capacity, so a sweep never
// runs past the end of the Fragment.
int32_t SweepLength(int32_t nPoints);

// Filters one reading of the four display channels and returns the four
// values a record keeps (before calibration):
// - raw[c][4] := values[c]; filtered[c][4] := the channel's pre-filter of
//   raw[c] (FILTERIIR also reads filtered[c]); then both histories of every
//   channel move down by one.
// - out[0], out[1] are the filtered values of channels 1 and 2; out[2] is
//   DIFF1DIGIT5 of channel 1's five latest filtered values when Diff1Flag is
//   set, else channel 3's filtered value; out[3] likewise for channel 2 and
//   Diff2Flag. The derivative is taken at the middle of those five values.
std::array<int32_t, 4> FilterReading(const std::array<int32_t, 4>& values, THistories& raw,
                                     THistories& filtered, const TTickSettings& settings);

// Appends one sample to the sweep: PointCount + 1, its time tickMs / 1000 s,
// channel k's value out[k - 1] × b[k] + a[k] (a and b indexed 1..4). Returns
// false, changing nothing, when the Fragment is full.
bool AppendSample(TData& data, int64_t tickMs, const std::array<int32_t, 4>& out, const std::array<double, 5>& a,
                  const std::array<double, 5>& b);

// The record of a tick: TimeMs is the low 32 bits of the elapsed milliseconds.
SampleRecord MakeRecord(int64_t tickMs, const std::array<int32_t, 4>& out);

// Pacing, on the monotonic clock. `nowUs` is the time elapsed since the start
// in microseconds; `lastMs` the whole milliseconds elapsed when the previous
// tick fired (0 before the first), the time its record carries. A tick is due
// once the whole milliseconds elapsed have grown by `interval` since lastMs,
// which happens at the microsecond DueUs = (lastMs + interval) × 1000; the
// loop waits for that moment, handling messages meanwhile, and does not spin.
// So successive records lie at least `interval` ms apart, late ticks are not
// made up, and a tick that overran its interval by a fraction of a
// millisecond delays the next by that fraction only, not by a whole tick.
struct TPace {
    bool Tick = false;
    int64_t DueUs = 0;
};
TPace Pace(int64_t nowUs, int64_t lastMs, int32_t interval);

}  // namespace acq
