#include "signal/ffourier.h"

#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include "signal/smpfuncs.h"

namespace FFOURIER {

namespace {

// Harmonics computed together in one pass over the series. Each keeps its own
// accumulators, so every sum still runs over j = 0..N-1 in order.
constexpr int kBlock = 8;

// cos and sin of 2 pi m / L. The angle is folded into the first octant with
// exact integer steps, so the quarter points give exact zeros and ones (a
// harmonic whose real part is zero then has the phase -pi/2) and the table is
// symmetric like the circle itself.
void UnitCircle(int64_t m, int64_t L, double& cosOut, double& sinOut) {
    // m / L = u / (4 L)
    int64_t u = 4 * m;
    const int64_t quarter = L;
    double signSin = 1, signCos = 1;
    if (u > 2 * quarter) {  // past a half turn: reflect, sin changes sign
        u = 4 * quarter - u;
        signSin = -1;
    }
    if (u > quarter) {  // past a quarter turn: reflect, cos changes sign
        u = 2 * quarter - u;
        signCos = -1;
    }
    const long double scale = std::numbers::pi_v<long double> / (2 * static_cast<long double>(quarter));
    long double c, s;
    if (2 * u > quarter) {  // past an eighth: swap cos and sin about pi/4
        const long double angle = static_cast<long double>(quarter - u) * scale;
        c = std::sin(angle);
        s = std::cos(angle);
    } else {
        const long double angle = static_cast<long double>(u) * scale;
        c = std::cos(angle);
        s = std::sin(angle);
    }
    cosOut = signCos * static_cast<double>(c);
    sinOut = signSin * static_cast<double>(s);
}

// Index is wide enough for idx + step with idx < L and step < N.
template <class Index>
void Transform(int32_t N, const double* X, double* Amp, double* Phase, double Dt, Index L,
               const double* c, const double* s, const SMPFUNCS::TOverflowWatch& watch) {
    for (int32_t k0 = 0; k0 < N; k0 += kBlock) {
        const int count = N - k0 < kBlock ? N - k0 : kBlock;
        Index step[kBlock] = {}, idx[kBlock] = {};
        double re[kBlock] = {}, im[kBlock] = {};
        for (int b = 0; b < count; ++b) step[b] = static_cast<Index>(k0 + b);
        for (int32_t j = 0; j < N; ++j) {
            const double x = X[j];
            for (int b = 0; b < kBlock; ++b) {
                re[b] = re[b] + x * c[idx[b]];
                im[b] = im[b] + x * s[idx[b]];
                idx[b] += step[b];
                idx[b] -= idx[b] >= L ? L : 0;
            }
        }
        for (int b = 0; b < count; ++b) {
            double amp = Dt * std::sqrt(re[b] * re[b] + im[b] * im[b]);
            double phase = -std::atan(im[b] / re[b]);
            if (im[b] < 0) phase = -phase;
            watch.Check(amp, phase);
            Amp[k0 + b] = amp;
            Phase[k0 + b] = phase;
        }
    }
}

}  // namespace

void FULLFOURIER(int32_t N, const double* X, double* Amp, double* Phase, double Dt, double& dF,
                 bool Half) {
    SMPFUNCS::TOverflowWatch watch;
    if (N > 0) {
        // k w j is 2 pi (k j mod L) / L with L = N, or L = 2N for the half
        // band, so one table of L angles serves every term.
        const int64_t L = Half ? int64_t{2} * N : int64_t{N};
        std::vector<double> cosT(L), sinT(L);
        for (int64_t m = 0; m < L; ++m) UnitCircle(m, L, cosT[m], sinT[m]);
        if (L <= std::numeric_limits<int32_t>::max() / 2)
            Transform<int32_t>(N, X, Amp, Phase, Dt, static_cast<int32_t>(L), cosT.data(),
                               sinT.data(), watch);
        else
            Transform<int64_t>(N, X, Amp, Phase, Dt, L, cosT.data(), sinT.data(), watch);
    }
    double step = Half ? 1 / (2 * static_cast<double>(N) * Dt) : 1 / (static_cast<double>(N) * Dt);
    watch.Check(step);
    dF = step;
}

}  // namespace FFOURIER
