// The histogram and linear rhythmogram of the beat-to-beat intervals of one
// channel of the Fragment: the command HistClick of the main window.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class TForm1;

namespace histogram {

// The numbers of the parameter dialog, with their defaults.
struct THistParams {
    int32_t MinRR = 100;  // lower end of the interval range, ms
    int32_t MaxRR = 200;  // upper end of the interval range, ms
    int32_t NInt = 10;    // number of bins
};

// More bins than this are refused: the picture has far fewer columns, and
// the working arrays would grow with whatever was typed.
inline constexpr int32_t kMaxBins = 100000;

// Whether the range and the bin count allow a histogram: MinRR below MaxRR
// and 1 <= NInt <= kMaxBins. The parameter dialog refuses any other entry
// like a bad number: "Invalid parameter!" and the defaults.
bool HistogramDefined(const THistParams& p);

// The histogram of N intervals RR (seconds) for numbers that allow one: NInt
// lower bin edges E, in microseconds, and the shares S in percent (NaN when
// no interval lies in the range), with the largest share (NaN likewise).
// The intervals are differences of sample times in seconds, so one of a
// whole number of milliseconds comes out a little either side of it; each
// is taken to the nearest microsecond and binned against edges exact in
// microseconds, so it falls into the bin its exact value belongs to.
struct TBins {
    std::vector<double> E;
    std::vector<double> S;
    double MaxShare = 0;
};
TBins Bins(const THistParams& p, int32_t N, const double* RR);

// The six result lines for the N >= 2 intervals RR (seconds) and the largest
// bin share maxShare (percent; a NaN, as a range holding no interval gives,
// counts as 0).
std::vector<std::string> ResultLines(int32_t N, const double* RR, double maxShare);

// The value axis' upper limit of the histogram: 10 above the largest share
// cut down to a multiple of 10 (a NaN share counts as 0).
int32_t ValueAxisLimit(double maxShare);

// The whole command: parameters, computation, pictures, lines and the
// result dialog. Ends at once without an open recording; a channel with
// fewer than two beats gets the message kTooFewBeats instead of DlgHist.
void HistCommand(TForm1& form);

}  // namespace histogram
