#include "signal/fhist.h"

#include <stdexcept>

#include "signal/smpfuncs.h"

namespace FHIST {

void HIST(int32_t N, const double* X, double* Edge, double* H, double Min, double Max, int32_t K) {
    try {
        SMPFUNCS::TOverflowWatch watch;
        SMPFUNCS::TOverflowWatch::Pin(Min, Max);
        double width = (Max - Min) / K;
        for (int32_t i = 0; i < K; ++i) {
            double edge = Min + i * width;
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
