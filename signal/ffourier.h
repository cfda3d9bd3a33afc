// Amplitude and phase spectrum of a series by the discrete Fourier transform
// evaluated directly (no fast transform); the spectral analysis feeds it the
// beat-to-beat intervals.
#pragma once

#include <cstdint>

namespace FFOURIER {

// For each harmonic k = 0..N-1, with w = 2 pi / N (or pi / N when Half is
// set) and the sums taken over j = 0..N-1 in that order:
//   Re = sum X[j] cos(k w j),  Im = sum X[j] sin(k w j),
//   Amp[k]   = Dt * sqrt(Re^2 + Im^2)   (no division by N),
//   Phase[k] = -arctan(|Im| / Re), within -pi/2..pi/2 (NaN where Re = Im = 0).
// dF = 1 / (N Dt), or 1 / (2 N Dt) with Half: harmonic k lies at k * dF.
// Without Half the harmonics cover 0 .. the sampling rate (the upper half
// mirroring the lower); with it 0 .. half the sampling rate at twice the
// resolution. Writes Amp and Phase at 0..N-1. An overflow of the real range
// throws std::overflow_error.
void FULLFOURIER(int32_t N, const double* X, double* Amp, double* Phase, double Dt, double& dF,
                 bool Half);

}  // namespace FFOURIER
