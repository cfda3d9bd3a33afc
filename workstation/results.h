// Per-channel results: the lines shown in the result memo beside each channel
// chart (registration times, peaks, rate, perfusion volume, mean, maximum,
// minimum, pulse), chosen by the channel's kind of signal.
//
// These are the main window's CalcCH and CalcClick written as plain routines
// over its state, so that the window only hands over its four memo line lists.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ui/classes.h"
#include "workstation/form1state.h"

// The kind of signal of a display channel, as ChType stores it (0..7). A
// stored value outside the list is kept as it is and gets no kind's lines.
enum TChType : uint8_t {
    ByPD = 0,           // perfusion pressure
    ByAD = 1,           // arterial pressure
    ByTemperature = 2,
    ByPuls = 3,         // pulsations from a non-invasive sensor
    ByVGD = 4,          // intraventricular pressure
    ByDiff = 5,         // derivative of intraventricular pressure
    ByMass = 6,
    ByRandom = 7,       // arbitrary signal, no calculations
};

// Row 0..9 of the perfusion volume table for a channel whose largest value is
// vmax: the highest row whose level 150 + 10 * row lies strictly below vmax,
// row 0 when vmax is 150 or less (or NaN).
int PdVolumeRow(double vmax);

// Writes the result lines of one channel into Memo, which is cleared first:
// N samples, times T and values Y (element 0 is sample 1), the kind of signal
// s.ChType[Channel], the registration times s.Fragment.StartTime / StopTime
// and, for perfusion pressure, the volume table s.aV / s.bV.
// Channel must be 1..4 (std::invalid_argument otherwise, Memo untouched).
// Reads only T[0..N-1] and Y[0..N-1]; with N < 1 it reads neither, and the
// statistic lines then read "n/a" in place of a number.
// A floating-point overflow (std::overflow_error) or a failed allocation ends
// the list where it stands and passes on to the caller.
void CalcCH(const TForm1State& s, int32_t N, const double* T, const double* Y, int Channel,
            ui::TStrings& Memo);

// The same for channel 1..4 of s.Fragment.
void CalcCH(const TForm1State& s, int Channel, ui::TStrings& Memo);

// The lines of channel 1..4 of s.Fragment as a list; errors pass on as above.
std::vector<std::string> CalcCHLines(const TForm1State& s, int Channel);

// Applies the final smoothing (PHYSFUNCS::SMOOTH with weight RoCH[i]) to the
// Fragment values of every channel i whose Smooth[i] is on, in the order 1..4;
// an error raised while smoothing passes on to the caller, the channels
// smoothed before it staying smoothed. Then writes the lines of channel i into
// Memo_i, in the order 1..4. An error while one channel's lines are written is
// dropped silently and leaves that channel's list as it stands; the channels
// after it are still computed, so no memo keeps the lines of an earlier page.
void CalcClick(TForm1State& s, ui::TStrings& Memo1, ui::TStrings& Memo2, ui::TStrings& Memo3,
               ui::TStrings& Memo4);
