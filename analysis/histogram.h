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

// More bins than this are not drawn nor counted: the picture has far fewer
// columns, and the working arrays would grow with whatever was typed.
inline constexpr int32_t kMaxBins = 100000;

// Whether the range and the bin count allow a histogram: MinRR below MaxRR
// and 1 <= NInt <= kMaxBins.
bool HistogramDefined(const THistParams& p);

// The six result lines for the N >= 2 intervals RR (seconds) and the largest
// bin share maxShare (percent; a NaN, as a range holding no interval gives,
// counts as 0).
std::vector<std::string> ResultLines(int32_t N, const double* RR, double maxShare);

// The value axis' upper limit of the histogram: 10 above the largest share
// cut down to a multiple of 10 (a NaN share counts as 0).
int32_t ValueAxisLimit(double maxShare);

// The whole command: parameters, computation, pictures, lines and the
// result dialog. Ends at once without an open recording.
void HistCommand(TForm1& form);

}  // namespace histogram
