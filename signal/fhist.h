// Histogram of a series in percent shares of the summed values (not of the
// counts): the histogram tool feeds it the RR intervals.
#pragma once

#include <cstdint>

namespace FHIST {

// K equal bins from Min to Max: Edge[i] = Min + (i (Max - Min)) / K is the
// lower edge of bin i (exact wherever it is a whole number and the limits
// are), and H[i] receives the sum of the values X[j] with
// Edge[i] <= X[j] < Edge[i+1] (Max for the last bin) as a percentage of the
// sum over all bins. The bins are half-open: a value at Max, or below Min,
// counts nowhere. When no value falls in the bins the shares are NaN. Writes
// Edge and H at 0..K-1; K < 1 writes nothing. Any error (an overflow) is
// dropped silently, the outputs keeping what was written before it.
void HIST(int32_t N, const double* X, double* Edge, double* H, double Min, double Max, int32_t K);

}  // namespace FHIST
