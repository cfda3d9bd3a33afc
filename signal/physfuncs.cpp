#include "signal/physfuncs.h"

#include <cmath>
#include <stdexcept>
#include <vector>

#include "signal/smpfuncs.h"
#include "signal/splines.h"

namespace PHYSFUNCS {

using SMPFUNCS::TOverflowWatch;

void PICSR(int32_t N, const double* X, const double* Y, double* PeakValue, double* PeakTime,
           int32_t& PeakCount) {
    if (N < 5) return;
    TOverflowWatch watch;
    int32_t k = 0;
    int32_t i = 0;
    do {
        double rising = (Y[i + 2] - Y[i]) / (X[i + 2] - X[i]);
        double falling = (Y[i + 4] - Y[i + 2]) / (X[i + 4] - X[i + 2]);
        watch.Check(rising, falling);
        // Both tests are strict, so a flat stretch is neither rising nor
        // falling; an undefined (NaN) falling slope does count as falling.
        if (rising > 0 && !(falling >= 0)) {
            PeakValue[k] = Y[i];
            PeakTime[k] = X[i];
            ++k;
            i += 4;
        } else {
            ++i;
        }
    } while (i <= N - 5);
    PeakCount = k;
}

void CALCRR(int32_t N, const double* T, double* RRSeries, int32_t M, const double* P) {
    // With fewer than two peak times the rules would read P[1] and P[M - 2]
    // outside the M peaks given, so nothing is written then either.
    if (N < 2 || M < 2) return;
    TOverflowWatch watch;
    for (int32_t i = 0; i < N; ++i) {
        const double t = T[i];
        // The rules apply in this order, a later one overriding an earlier.
        bool covered = false;
        double rr = 0;
        if (t < P[1]) {
            rr = P[1] - P[0];
            covered = true;
        }
        for (int32_t j = 1; j < M; ++j) {
            if (P[j - 1] <= t && t < P[j]) {
                rr = P[j] - P[j - 1];
                covered = true;
            }
        }
        if (t >= P[M - 1]) {
            rr = P[M - 1] - P[M - 2];
            covered = true;
        }
        if (covered) {
            watch.Check(rr);
            RRSeries[i] = rr;
        }
    }
}

double NORMAL(int32_t N, const double* Y, double& SD) {
    // The mean of fewer than two values is left open by the algorithm; one
    // value is its own mean, and an empty series reads as 0.
    if (N < 1) return 0;
    if (N < 2) return Y[0];
    TOverflowWatch watch;
    double sum = 0;
    for (int32_t i = 0; i < N; ++i) sum = sum + Y[i];
    double mean = sum / N;
    double squares = 0;
    for (int32_t i = 0; i < N; ++i) squares = squares + (Y[i] - mean) * (Y[i] - mean);
    double sd = std::sqrt(squares / (N - 1));
    watch.Check(mean, sd);
    SD = sd;
    return mean;
}

void SMOOTH(int32_t N, double P, const double* X, double* Y) {
    if (N < 5) return;
    std::vector<double> a(N), b(N), c(N), d(N);
    TOverflowWatch watch;
    SPLINES::SPLINESMOOTH(N, X, Y, P, a.data(), b.data(), c.data(), d.data());
    watch.Check();
    // The curve's values come from the coefficients alone, so Y can be
    // overwritten while going.
    for (int32_t i = 0; i < N; ++i) {
        double v = SPLINES::SEVALSMOOTH(N, X, X[i], Y, a.data(), b.data(), c.data(), d.data());
        watch.Check(v);
        Y[i] = v;
    }
}

double RATE(int32_t N, const double* Y) {
    if (N < 2) return 0;
    TOverflowWatch watch;
    double sum = 0;
    for (int32_t i = 1; i < N; ++i) sum = sum + (Y[i] - Y[i - 1]);
    double rate = sum / (N - 1);
    watch.Check(rate);
    return rate;
}

double PNORMAL(double S, double M, double X) {
    TOverflowWatch watch;
    TOverflowWatch::Pin(S, M, X);
    // S squared first, then doubled: with a tiny spread S * S is subnormal and
    // the order changes the result.
    double p = std::exp(-((X - M) * (X - M)) / (2 * (S * S))) / (S * std::sqrt(6.28));
    watch.Check(p);
    return p;
}

double KORELL(int32_t N, const double* X, const double* Y) {
    if (N < 2) return 0;
    TOverflowWatch watch;
    double sx = 0, sy = 0;
    const double mx = NORMAL(N, X, sx);
    const double my = NORMAL(N, Y, sy);
    double c = 0;
    for (int32_t i = 0; i < N; ++i) c = c + (mx - X[i]) * (my - Y[i]);
    c = c / N;
    double s = sx * sy;
    watch.Check(c, s);
    if (s == 0 || std::isnan(s)) return 0;
    double r = std::fabs(c / s);
    watch.Check(r);
    return r;
}

double MOVEKORELL(int32_t L, int32_t F, int32_t E, const double* X, const double* Y, double& A,
                  double& B, double& SA, double& SB) {
    try {
        const int64_t n64 = int64_t{E} - F + 1;
        if (n64 < 2 || n64 > MOVEKORELL_MAX_PAIRS || F < 1 || int64_t{F} + L < 1)
            throw std::out_of_range("MOVEKORELL: positions out of range");
        const int32_t n = static_cast<int32_t>(n64);

        TOverflowWatch watch;
        std::vector<double> xs(n), ys(n);
        for (int32_t p = 0; p < n; ++p) {
            const int64_t k = int64_t{F} + p;  // position, counted from 1
            xs[p] = X[k - 1];
            ys[p] = Y[k + L] - Y[k + L - 1];
        }
        double a = 0, b = 0;
        SMPFUNCS::AB(n, xs.data(), ys.data(), a, b);

        double sumX = 0, sumY = 0;
        for (int32_t p = 0; p < n; ++p) {
            sumX = sumX + xs[p];
            sumY = sumY + ys[p];
        }
        const double mx = sumX / n;
        const double my = sumY / n;
        double sxx = 0, syy = 0;
        for (int32_t p = 0; p < n; ++p) {
            sxx = sxx + (xs[p] - mx) * (xs[p] - mx);
            syy = syy + (ys[p] - my) * (ys[p] - my);
        }
        double sb = std::sqrt((syy / sxx - b * b) / (n - 2));
        double sa = sb * std::sqrt(mx * mx + sxx / n);
        double r = KORELL(n, xs.data(), ys.data());
        watch.Check(sa, sb, r);

        A = a;
        B = b;
        SA = sa;
        SB = sb;
        return r;
    } catch (...) {
        A = 0;
        B = 0;
        SA = 0;
        SB = 0;
        return 0;
    }
}

}  // namespace PHYSFUNCS
