// The spectral analysis of the main window: the amplitude spectrum of one
// channel's beat-to-beat intervals and its sums over the VLF, LF and HF bands.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "analysis/frame.h"

class TForm1;

namespace spectral {

// The band limits in Hz as the parameter dialog gives them by default.
inline constexpr double kDefaultVLF = 0.04;
inline constexpr double kDefaultLF = 0.15;
inline constexpr double kDefaultHF = 0.4;

// The spectrum of a beat series and its bands. F and A hold the M entries
// of the spectrum (M = PeakCount - 1): A[k] is 1000 times the amplitude of
// harmonic k + 1 while F[k] stays k dF, except that F[iHF - 1] holds the HF
// limit itself. iVLF <= ... are entry numbers in 0..iHF, iHF in 0..M.
struct TSpectrum {
    double T = 0;   // mean beat interval, s
    double dF = 0;  // frequency step, Hz
    std::vector<double> F;
    std::vector<double> A;
    int32_t iVLF = 0;
    int32_t iLF = 0;
    int32_t iHF = 0;
    double SVLF = 0;
    double SLF = 0;
    double SHF = 0;
};

// Works out the spectrum of the series with the limits f1 (VLF/LF), f2
// (LF/HF) and f3 (upper end of HF). A series of fewer than two peaks, or
// whose peaks span no positive time, has an empty spectrum (M = 0) and sums
// of 0. Limits the spectrum cannot hold are clamped to it: an HF limit above
// every frequency value takes the whole spectrum, one of 0 or below none; a
// VLF/LF or LF/HF limit not found below the HF end stands at the HF end.
TSpectrum Analyse(const analysis::TBeatSeries& beats, double f1, double f2, double f3);

// The three result lines: "SVLF = 1.234 ms^2", "SLF = ...", "SHF = ...".
std::vector<std::string> ResultLines(const TSpectrum& s);

// The x of the band line at entry i on a picture W wide holding iHF entries;
// with no entries the line stands at the left edge of the plot, x = 50.
int32_t BandX(int32_t i, int32_t iHF, int32_t W);

// FurieClick: parameters, spectrum, picture and lines, result dialog. A
// limit that is not finite, or an HF limit of 0 or below, is a bad number; a
// channel with fewer than two beats gets the message kTooFewBeats instead of
// DlgFurie.
void FurieCommand(TForm1& form);

}  // namespace spectral
