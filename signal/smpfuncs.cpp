/*
 * Series helpers for the chart code: extremes by a linear scan from element 0, widening of an
 * empty axis range, a least-squares line fit and its evaluation, and minutes-and-seconds label
 * text. AB and YAB run under a TOverflowWatch, so overflow in them throws.
 */
#include "signal/smpfuncs.h"

#include <cmath>

namespace SMPFUNCS {

double(MIN)(int32_t N, const double* Y) {
    double m = Y[0];
    for (int32_t i = 1; i < N; ++i)
        if (Y[i] < m) m = Y[i];
    return m;
}

double(MAX)(int32_t N, const double* Y) {
    double m = Y[0];
    for (int32_t i = 1; i < N; ++i)
        if (Y[i] > m) m = Y[i];
    return m;
}

void CHECKMINMAX(double& Min, double& Max) {
    if (Min == Max) {
        Min = Min - 1;
        Max = Max + 1;
    }
}

void AB(int32_t N, const double* X, const double* Y, double& A, double& B) {
    if (N < 2) return;
    TOverflowWatch watch;
    double sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (int32_t i = 0; i < N; ++i) {
        sx = sx + X[i];
        sy = sy + Y[i];
        sxx = sxx + X[i] * X[i];
        sxy = sxy + X[i] * Y[i];
    }
    const double n = N;
    // The closed-form normal equations; for (0,1),(1,3): sx=1, sy=4, sxx=1, sxy=3, denominator
    // 2*1-1=1, so a=(4-3)/1=1 and b=(6-4)/1=2, giving Y=1+2X.
    double a = (sxx * sy - sxy * sx) / (n * sxx - sx * sx);
    // Each result is checked before it is stored, so an overflow in a leaves A and B unwritten,
    // while one in b leaves only A written.
    watch.Check(a);
    A = a;
    double b = (n * sxy - sx * sy) / (n * sxx - sx * sx);
    watch.Check(b);
    B = b;
}

double YAB(double X, double A, double B) {
    TOverflowWatch watch;
    TOverflowWatch::Pin(X, A, B);
    double y = A + B * X;
    watch.Check(y);
    return y;
}

std::string CONVERTTIME(double Seconds) {
    // A whole number converted from an infinity or NaN is 0 in this system;
    // minutes beyond the 64-bit range have no whole number either.
    if (!std::isfinite(Seconds)) return "00:00";
    // For 125.4 s: q=2, seconds=nearbyint(5.4)=5, giving "02:05".
    const double q = std::trunc(Seconds / 60);
    if (!(std::fabs(q) < 9223372036854775808.0)) return "00:00";
    const int64_t minutes = static_cast<int64_t>(q);
    // Rounding happens after the truncation, so 59.5 s reads 00:60.
    const int64_t seconds =
        static_cast<int64_t>(std::nearbyint(Seconds - 60 * static_cast<double>(minutes)));

    std::string text = minutes < 10 ? "0" : "";
    text += std::to_string(minutes);
    text += seconds < 10 ? ":0" : ":";
    text += std::to_string(seconds);
    return text;
}

}  // namespace SMPFUNCS
