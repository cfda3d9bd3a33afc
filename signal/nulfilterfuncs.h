// Integer pre-filters and the five-point derivative that the acquisition tick
// applies to each new sample of a channel before it is calibrated.
//
// A history is five signed 32-bit samples, index 4 the newest (this tick) and
// index 0 the one four ticks earlier. The recursive filters also take the
// channel's output history Y: Y[3] is the previous output, Y[2] the one
// before; Y[4] is the slot the caller fills with the result and is not read.
// A C array int32_t[5] or a std::array<int32_t, 5> binds to THistory.
//
// Arithmetic is signed 32-bit: every division truncates toward zero (-4097
// div 4096 is -1, not -2 as a right shift would give). For device samples
// (0..65535, or -1 for an absent input) and the outputs computed from them no
// intermediate leaves the 32-bit range; beyond that the sums wrap modulo 2^32
// as 32-bit machine arithmetic does.
#pragma once

#include <cstdint>
#include <span>

namespace NULFILTERFUNCS {

using THistory = std::span<const int32_t, 5>;

// (X0 + X1 + X2 + X3 + X4) div 5
int32_t FILTERMEAN(THistory X);

// (624 X0 + 909 X1 + 1030 X2 + 909 X3 + 624 X4) div 4096: a Gaussian of
// standard deviation two sample intervals, weights summing to 4096.
int32_t FILTERGAUSS(THistory X);

// Notch at a tenth of the sampling rate (zeros on the unit circle at 36
// degrees, poles at radius 0.937), gain about 1.06 at zero frequency:
// (4096 x[n] - 6627 x[n-1] + 4096 x[n-2] + 6211 y[n-1] - 3598 y[n-2]) div 4096
int32_t FILTERIIR(THistory X, THistory Y);

// Band-pass, zero gain at zero frequency and at half the sampling rate:
// (1723 (x[n] - x[n-2]) + 4745 y[n-1] - 650 y[n-2]) div 4096
int32_t FILTERBUTTERWORTH(THistory X, THistory Y);

// Largest sampling interval for which 12 * Interval is a 32-bit integer.
inline constexpr int32_t DIFF_MAX_INTERVAL = 178956970;

// Five-point central difference at the middle sample X[2], in sample units
// per second for an interval in milliseconds:
// ((X0 - 8 X1 + 8 X3 - X4) * 1000) div (12 * Interval).
// An Interval outside 1..DIFF_MAX_INTERVAL would divide by zero or overflow
// the divisor; it throws std::invalid_argument.
int32_t DIFF1DIGIT5(int32_t Interval, THistory X);

}  // namespace NULFILTERFUNCS
