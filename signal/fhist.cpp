#include "signal/fhist.h"

#include <cmath>
#include <stdexcept>

#include "signal/smpfuncs.h"

namespace FHIST {

void HIST(int32_t N, const double* X, double* Edge, double* H, double Min, double Max, int32_t K) {
    try {
        SMPFUNCS::TOverflowWatch watch;
        SMPFUNCS::TOverflowWatch::Pin(Min, Max);
        // Min + i (Max - Min) / K with one rounding of the quotient: an edge
        // that is a whole number (whole limits in whole units) comes out
        // exactly, and a whole value equal to it falls in its bin. Only where
        // i (Max - Min) would overflow is the width taken first.
        const double span = Max - Min;
        for (int32_t i = 0; i < K; ++i) {
            const double part = static_cast<double>(i) * span;
            double edge = Min + (std::isfinite(part) ? part / K : i * (span / K));
            watch.Check(edge);
            Edge[i] = edge;
        }
        for (int32_t i = 0; i < K; ++i) {
            const double lower = Edge[i];
            const double upper = i < K - 1 ? Edge[i + 1] : Max;
            double sum = 0;
            for (int32_t j = 0; j < N; ++j)
                if (lower <= X[j] && X[j] < upper) sum = sum + X[j];
            watch.Check(sum);
            H[i] = sum;
        }
        double total = 0;
        for (int32_t i = 0; i < K; ++i) total = total + H[i];
        watch.Check(total);
        for (int32_t i = 0; i < K; ++i) {
            double share = H[i] / total * 100;
            watch.Check(share);
            H[i] = share;
        }
    } catch (const std::exception&) {
        // The histogram drops its errors; the shares written so far stay.
    }
}

}  // namespace FHIST
