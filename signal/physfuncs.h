// Physiological routines over series of samples: peak detection, the RR
// interval series, mean and standard deviation, the final spline smoothing,
// and the library routines RATE, PNORMAL, KORELL and MOVEKORELL.
//
// A series is a count N with zero-based arrays (element 0 is the first
// sample); times are in seconds. Inputs are read only; outputs are written
// from element 0 up and every element a routine does not write keeps its
// content. Sums run in index order from element 0. A division by zero gives
// an infinity or NaN quietly; an overflow of the real range throws
// std::overflow_error ("Floating point overflow"), leaving the outputs
// written before it.
#pragma once

#include <cstdint>

namespace PHYSFUNCS {

// Peak detector over windows of five samples: a peak where the slope over
// samples i..i+2 is rising (> 0) and the slope over i+2..i+4 is falling
// (< 0, or NaN). The peak is stored with the value and time of the window's
// FIRST sample i, and the next window examined starts at i + 4; otherwise at
// i + 1. The first window starts at 0 and the last lies within the N samples.
// PeakValue and PeakTime must hold (N - 5) div 4 + 1 values. For N < 5
// nothing is written, PeakCount included.
void PICSR(int32_t N, const double* X, const double* Y, double* PeakValue, double* PeakTime,
           int32_t& PeakCount);

// RR series sampled at the times T[0..N-1] from the M peak times P: each
// sample receives the length of the inter-peak interval that holds it
// (P[j-1] <= T < P[j]); samples before P[1] receive the first interval,
// samples at or after P[M-1] the last one. A sample no rule covers (a NaN
// time) keeps its content. Writes RRSeries[0..N-1]; for N < 2 or M < 2
// nothing is written.
void CALCRR(int32_t N, const double* T, double* RRSeries, int32_t M, const double* P);

// Mean of Y[0..N-1]; SD receives the sample standard deviation (divisor
// N - 1). For N < 2 SD is not written and the result is Y[0] for N = 1 and
// 0 for N < 1.
double NORMAL(int32_t N, const double* Y, double& SD);

// Replaces Y[0..N-1] by the values at X[i] of the smoothing spline of weight
// P fitted to the points (X[i], Y[i]) (SPLINES::SPLINESMOOTH). For N < 5 Y is
// unchanged; P = 0 returns the values up to rounding.
void SMOOTH(int32_t N, double P, const double* X, double* Y);

// Mean of the successive differences Y[i] - Y[i-1], each added in turn; 0 for
// N < 2.
double RATE(int32_t N, const double* Y);

// exp(-(X - M)^2 / (2 S^2)) / (S * sqrt(6.28)); the normaliser uses 6.28,
// not 2 pi.
double PNORMAL(double S, double M, double X);

// |covariance / (sx * sy)| with the covariance over N and the standard
// deviations over N - 1 (so (N - 1)/N times the usual coefficient); 0 for
// N < 2 and when sx * sy is 0 or NaN.
double KORELL(int32_t N, const double* X, const double* Y);

// Largest number of pairs MOVEKORELL takes.
inline constexpr int32_t MOVEKORELL_MAX_PAIRS = 10000;

// Lagged regression. Positions count from 1 (position k is element k - 1 of
// the arrays, the layout of the fragment's buffers). For k = F..E the pair is
// x = X at k and y = (Y at k + L + 1) - (Y at k + L); A, B fit y = A + B x,
// SA and SB are the standard errors of intercept and slope, and the result is
// KORELL over the pairs. Any error sets the result, A, B, SA and SB to 0;
// that includes fewer than 2 or more than MOVEKORELL_MAX_PAIRS pairs and
// positions before the first element (F < 1 or F + L < 1).
double MOVEKORELL(int32_t L, int32_t F, int32_t E, const double* X, const double* Y, double& A,
                  double& B, double& SA, double& SB);

}  // namespace PHYSFUNCS
