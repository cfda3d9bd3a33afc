#include "signal/splines.h"

#include <cfenv>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

namespace SPLINES {
namespace {

// The workstation's arithmetic: division by zero and invalid operations are
// quiet, but an overflow of the real range is an error. C++ arithmetic never
// traps, so each routine watches the sticky FE_OVERFLOW flag instead: every
// overflow anywhere in its computation leaves the flag set, and a set flag
// at the end is the error.
//
// The guard restores the caller's own overflow flag on exit, so a routine
// neither reports an overflow it did not cause nor hides one the caller had.
// Clearing and restoring the flag is costly, so it is done only when the flag
// was already up on entry; normally the flag is down and only tested.
class OverflowWatch {
public:
    OverflowWatch() : was_set_(std::fetestexcept(FE_OVERFLOW) != 0) {
        if (was_set_) std::feclearexcept(FE_OVERFLOW);
    }
    OverflowWatch(const OverflowWatch&) = delete;
    OverflowWatch& operator=(const OverflowWatch&) = delete;
    ~OverflowWatch() {
        if (was_set_) {
            std::feraiseexcept(FE_OVERFLOW);
        } else if (std::fetestexcept(FE_OVERFLOW)) {
            std::feclearexcept(FE_OVERFLOW);
        }
    }

    // Throws when an overflow happened since the guard was set up. The
    // barrier keeps the compiler from moving pending arithmetic past the test.
    void check(const char* where) const {
        asm volatile("" ::: "memory");
        if (std::fetestexcept(FE_OVERFLOW)) {
            throw std::overflow_error(std::string("Floating point overflow in ") + where);
        }
    }
    double checked(double v, const char* where) const {
        asm volatile("" : "+m"(v));
        check(where);
        return v;
    }

private:
    bool was_set_;
};

double no_value() {
    return std::numeric_limits<double>::quiet_NaN();
}

// The tension and cubic evaluators' search: bisection that stops early when
// it meets U exactly, otherwise the upper end. For increasing abscissae this
// is the smallest k with X[k] >= U, kept within 1..N-1. Needs N >= 2.
int32_t bisect(int32_t N, const double* X, double U) {
    int32_t lo = 0;
    int32_t hi = N - 1;
    while (lo + 1 < hi) {
        const int32_t mid = lo + (hi - lo) / 2;
        if (X[mid] == U) return mid;
        if (X[mid] >= U) {
            hi = mid;
        } else {
            lo = mid;
        }
    }
    return hi;
}

// The parabolic evaluators' search: an upward scan to the first X[i] >= U,
// stopping at N-1; a stop at 0 takes the first interval.
int32_t scan(int32_t N, const double* X, double U) {
    int32_t i = 0;
    while (i < N - 1 && X[i] < U) ++i;
    return i == 0 ? 1 : i;
}

// Elimination without pivoting of a tridiagonal system; z may alias nothing
// else. Row i reads sub[i] (i >= 1), diag[i], super[i] (i <= N-2), rhs[i].
void solve_tridiagonal(int32_t N, const double* sub, const double* diag, const double* super,
                       const double* rhs, double* w, double* r, double* z) {
    w[0] = diag[0];
    r[0] = rhs[0];
    for (int32_t i = 1; i < N; ++i) {
        w[i] = diag[i] - super[i - 1] * sub[i] / w[i - 1];
        r[i] = rhs[i] - r[i - 1] * sub[i] / w[i - 1];
    }
    z[N - 1] = r[N - 1] / w[N - 1];
    for (int32_t i = N - 2; i >= 0; --i) {
        z[i] = (r[i] - super[i] * z[i + 1]) / w[i];
    }
}

// Work storage of one call: `count` arrays of N doubles in one block.
class Work {
public:
    Work(int32_t N, int count)
        : n_(static_cast<size_t>(N)), data_(n_ * static_cast<size_t>(count), 0.0) {}
    double* operator[](int i) { return data_.data() + n_ * static_cast<size_t>(i); }

private:
    size_t n_;
    std::vector<double> data_;
};

}  // namespace

// ---------------------------------------------------------------------------
// Smoothing spline

void SPLINESMOOTH(int32_t N, const double* X, const double* Y, double P, double* A, double* B,
                  double* C, double* D) {
    if (N < 3) return;
    OverflowWatch watch;
    Work work(N, 10);
    double* h = work[0];
    double* d = work[1];  // diagonal
    double* u = work[2];  // element (i, i+1)
    double* v = work[3];  // element (i, i+2)
    double* r = work[4];
    double* al = work[5];
    double* be = work[6];
    double* ga = work[7];
    double* M = work[8];
    double* g = work[9];
    const int32_t L = N - 1;

    for (int32_t i = 0; i < L; ++i) h[i] = X[i + 1] - X[i];
    const double s0 = (Y[1] - Y[0]) / (X[1] - X[0]);
    const double sE = (Y[L] - Y[L - 1]) / (X[L] - X[L - 1]);

    // K = R + P * Q'Q: R is the matrix of the clamped interpolating spline,
    // Q' takes the knot values to the right-hand side (its first and last rows
    // are the end chords). K is symmetric, so only the upper bands are kept.
    d[0] = h[0] / 3 + 2 * P / (h[0] * h[0]);
    for (int32_t i = 1; i <= N - 2; ++i) {
        const double a = 1 / h[i - 1];
        const double b = 1 / h[i];
        d[i] = (h[i - 1] + h[i]) / 3 + P * (a * a + (a + b) * (a + b) + b * b);
    }
    d[L] = h[L - 1] / 3 + 2 * P / (h[L - 1] * h[L - 1]);

    u[0] = h[0] / 6 - P * (1 / h[0]) * (1 / h[0] + 1 / h[1]) - P / (h[0] * h[0]);
    for (int32_t i = 1; i <= N - 3; ++i) {
        u[i] = h[i] / 6 - (P / h[i]) * ((1 / h[i - 1] + 1 / h[i]) + (1 / h[i] + 1 / h[i + 1]));
    }
    u[N - 2] = h[N - 2] / 6 - P * (1 / h[N - 2]) * (1 / h[N - 2] + 1 / h[N - 3]) -
               P / (h[N - 2] * h[N - 2]);
    u[L] = 0;

    for (int32_t i = 0; i <= N - 3; ++i) v[i] = P / (h[i] * h[i + 1]);
    v[N - 2] = 0;
    v[L] = 0;

    r[0] = (Y[1] - Y[0]) / h[0] - s0;
    for (int32_t i = 1; i <= N - 2; ++i) {
        r[i] = (Y[i + 1] - Y[i]) / h[i] - (Y[i] - Y[i - 1]) / h[i - 1];
    }
    r[L] = sE - (Y[L] - Y[L - 1]) / h[L - 1];

    // Elimination without pivoting: M[i] = al[i] M[i+1] + be[i] M[i+2] + ga[i].
    al[0] = -u[0] / d[0];
    be[0] = -v[0] / d[0];
    ga[0] = r[0] / d[0];
    {
        const double q = d[1] + al[0] * u[0];
        al[1] = -(be[0] * u[0] + u[1]) / q;
        be[1] = -v[1] / q;
        ga[1] = (r[1] - ga[0] * u[0]) / q;
    }
    for (int32_t i = 2; i <= L; ++i) {
        const double e = al[i - 2] * v[i - 2] + u[i - 1];
        const double q = e * al[i - 1] + d[i] + be[i - 2] * v[i - 2];
        al[i] = -(e * be[i - 1] + u[i]) / q;
        be[i] = -v[i] / q;
        ga[i] = (r[i] - e * ga[i - 1] - ga[i - 2] * v[i - 2]) / q;
    }
    M[L] = ga[L];
    M[L - 1] = ga[L - 1] + al[L - 1] * M[L];
    for (int32_t k = N - 3; k >= 0; --k) M[k] = ga[k] + al[k] * M[k + 1] + be[k] * M[k + 2];

    g[0] = Y[0] - P * (M[1] - M[0]) / h[0];
    for (int32_t i = 1; i <= N - 2; ++i) {
        g[i] = Y[i] - P * ((M[i + 1] - M[i]) / h[i] - (M[i] - M[i - 1]) / h[i - 1]);
    }
    g[L] = Y[L] + P * (M[L] - M[L - 1]) / h[L - 1];

    // The coefficients go to the bands' storage first, so that an overflow
    // leaves the caller's arrays as they were.
    double* cA = d;
    double* cB = u;
    double* cC = v;
    double* cD = r;
    for (int32_t i = 1; i <= L; ++i) {
        const double hi = X[i] - X[i - 1];
        cA[i] = (M[i] - M[i - 1]) / (6 * hi);
        cB[i] = M[i - 1] / 2;
        cC[i] = (g[i] - g[i - 1]) / hi - (2 * M[i - 1] + M[i]) * hi / 6;
        cD[i] = g[i - 1];
    }
    watch.check("SPLINESMOOTH");
    for (int32_t i = 1; i <= L; ++i) {
        A[i] = cA[i];
        B[i] = cB[i];
        C[i] = cC[i];
        D[i] = cD[i];
    }
}

double SEVALSMOOTH(int32_t N, const double* X, double U, const double*, const double* A,
                   const double* B, const double* C, const double* D) {
    if (N < 2) return no_value();
    OverflowWatch watch;
    const int32_t k = bisect(N, X, U);
    const double t = U - X[k - 1];
    return watch.checked(((A[k] * t + B[k]) * t + C[k]) * t + D[k], "SEVALSMOOTH");
}

double SEVALSMOOTH1DIFF(int32_t N, const double* X, double U, const double*, const double* A,
                        const double* B, const double* C, const double*) {
    if (N < 2) return no_value();
    OverflowWatch watch;
    const int32_t k = bisect(N, X, U);
    const double t = U - X[k - 1];
    return watch.checked((3 * A[k] * t + 2 * B[k]) * t + C[k], "SEVALSMOOTH1DIFF");
}

double SEVALSMOOTH2DIFF(int32_t N, const double* X, double U, const double*, const double* A,
                        const double* B, const double*, const double*) {
    if (N < 2) return no_value();
    OverflowWatch watch;
    const int32_t k = bisect(N, X, U);
    const double t = U - X[k - 1];
    return watch.checked(6 * A[k] * t + 2 * B[k], "SEVALSMOOTH2DIFF");
}

// ---------------------------------------------------------------------------
// Hyperbolic helpers

namespace {
// (e^x + sign * e^-x) / 2, or 1.0 when that overflows; the overflow is not
// left in the flags for the enclosing routine to find.
double half_exp_sum(double x, double sign) {
    OverflowWatch watch;
    double v = (std::exp(x) + sign * std::exp(-x)) / 2;
    asm volatile("" : "+m"(v));
    if (std::fetestexcept(FE_OVERFLOW) || std::isinf(v)) return 1.0;
    return v;
}
}  // namespace

double FNCH(double x) {
    return half_exp_sum(x, 1.0);
}
double FNSH(double x) {
    return half_exp_sum(x, -1.0);
}

// ---------------------------------------------------------------------------
// Spline under tension

void SPLINESTRAIN(int32_t N, const double* X, const double* Y, double Sigma, double* YP) {
    if (N < 3) return;
    OverflowWatch watch;
    Work work(N, 7);
    double* sub = work[0];
    double* diag = work[1];
    double* super = work[2];
    double* rhs = work[3];
    double* w = work[4];
    double* r = work[5];
    double* z = work[6];
    const int32_t L = N - 1;
    const double p = std::sqrt(Sigma);

    for (int32_t i = 1; i <= N - 2; ++i) {
        const double a = X[i] - X[i - 1];
        const double b = X[i + 1] - X[i];
        const double sl = (Y[i] - Y[i - 1]) / a;
        const double sr = (Y[i + 1] - Y[i]) / b;
        sub[i] = 1 / (a * Sigma) - 1 / (p * FNSH(p * a));
        diag[i] =
            (FNCH(p * a) / FNSH(p * a) + FNCH(p * b) / FNSH(p * b)) / p - (1 / a + 1 / b) / Sigma;
        super[i] = 1 / (b * Sigma) - 1 / (p * FNSH(p * b));
        rhs[i] = sr - sl;
    }
    // End rows: the curve's slope at each end equals that end's chord slope,
    // written as the first derivative there minus the chord slope. The
    // right-hand sides are that end slope minus the chord slope, zero.
    {
        const double h = X[1] - X[0];
        const double s = (Y[1] - Y[0]) / h;
        diag[0] = 1 / (h * Sigma) - FNCH(p * h) / FNSH(p * h) / p;
        super[0] = 1 / (p * FNSH(p * h)) - 1 / (h * Sigma);
        rhs[0] = s - s;
    }
    {
        const double h = X[L] - X[L - 1];
        const double s = (Y[L] - Y[L - 1]) / h;
        sub[L] = 1 / (h * Sigma) - 1 / (p * FNSH(p * h));
        diag[L] = FNCH(p * h) / FNSH(p * h) / p - 1 / (h * Sigma);
        rhs[L] = s - s;
    }
    solve_tridiagonal(N, sub, diag, super, rhs, w, r, z);
    watch.check("SPLINESTRAIN");
    for (int32_t i = 0; i < N; ++i) YP[i] = z[i];
}

double SEVALSTRAIN(int32_t N, double U, const double* X, const double* Y, double Sigma,
                   const double* YP) {
    if (N < 2) return no_value();
    OverflowWatch watch;
    const int32_t k = bisect(N, X, U);
    const double p = std::sqrt(Sigma);
    const double h = X[k] - X[k - 1];
    const double a = U - X[k - 1];
    const double b = X[k] - U;
    const double* M = YP;
    const double v = (M[k - 1] * FNSH(p * b) + M[k] * FNSH(p * a)) / (Sigma * FNSH(p * h)) +
                     (Y[k - 1] - M[k - 1] / Sigma) * b / h + (Y[k] - M[k] / Sigma) * a / h;
    return watch.checked(v, "SEVALSTRAIN");
}

double SEVALSTRAIN1DIFF(int32_t N, double U, const double* X, const double* Y, double Sigma,
                        const double* YP) {
    if (N < 2) return no_value();
    OverflowWatch watch;
    const int32_t k = bisect(N, X, U);
    const double p = std::sqrt(Sigma);
    const double h = X[k] - X[k - 1];
    const double a = U - X[k - 1];
    const double b = X[k] - U;
    const double* M = YP;
    const double v = (M[k] * FNCH(p * a) - M[k - 1] * FNCH(p * b)) / (p * FNSH(p * h)) +
                     ((Y[k] - M[k] / Sigma) - (Y[k - 1] - M[k - 1] / Sigma)) / h;
    return watch.checked(v, "SEVALSTRAIN1DIFF");
}

double SEVALSTRAIN2DIFF(int32_t N, double U, const double* X, const double*, double Sigma,
                        const double* YP) {
    if (N < 2) return no_value();
    OverflowWatch watch;
    const int32_t k = bisect(N, X, U);
    const double p = std::sqrt(Sigma);
    const double h = X[k] - X[k - 1];
    const double a = U - X[k - 1];
    const double b = X[k] - U;
    const double* M = YP;
    const double v = (M[k - 1] * FNSH(p * b) + M[k] * FNSH(p * a)) / FNSH(p * h);
    return watch.checked(v, "SEVALSTRAIN2DIFF");
}

// ---------------------------------------------------------------------------
// Parabolic spline

void SPLINE2P(int32_t N, const double* X, const double* Y, double* C) {
    if (N < 3) return;
    OverflowWatch watch;
    Work work(N, 7);
    double* sub = work[0];
    double* diag = work[1];
    double* super = work[2];
    double* rhs = work[3];
    double* w = work[4];
    double* r = work[5];
    double* z = work[6];
    const int32_t L = N - 1;

    // Row i keeps the first derivative continuous at X[i].
    for (int32_t i = 1; i <= N - 2; ++i) {
        const double a = X[i] - X[i - 1];
        const double b = X[i + 1] - X[i];
        const double lambda = a / (X[i + 1] - X[i - 1]);
        sub[i] = lambda;
        diag[i] = 3.0;
        super[i] = 1 - lambda;
        rhs[i] = 8.0 * ((Y[i + 1] - Y[i]) * a - (Y[i] - Y[i - 1]) * b) / (b * a * (b + a));
    }
    diag[0] = 3.0;
    super[0] = 0.5;
    rhs[0] = 0;
    sub[L] = 0.5;
    diag[L] = 3.0;
    rhs[L] = 0;
    solve_tridiagonal(N, sub, diag, super, rhs, w, r, z);
    watch.check("SPLINE2P");
    for (int32_t i = 0; i < N; ++i) C[i] = z[i];
}

double SEVAL2P(int32_t N, double U, const double* X, const double* Y, const double* C) {
    if (N < 2) return no_value();
    OverflowWatch watch;
    const int32_t k = scan(N, X, U);
    const double h = X[k] - X[k - 1];
    const double s = (Y[k] - Y[k - 1]) / h;
    const double t = U - X[k - 1];
    const double m = (X[k - 1] + X[k]) / 2.0;
    const double e = U - m;
    const double q = e > 0 ? e * e : 0.0;
    const double v = Y[k - 1] + (s - h * (3.0 * C[k - 1] + C[k]) / 8.0) * t +
                     C[k - 1] * (t * t) / 2.0 + (C[k] - C[k - 1]) * q / 2.0;
    return watch.checked(v, "SEVAL2P");
}

double SEVAL2P1DIFF(int32_t N, double U, const double* X, const double* Y, const double* C) {
    if (N < 2) return no_value();
    OverflowWatch watch;
    const int32_t k = scan(N, X, U);
    const double h = X[k] - X[k - 1];
    const double s = (Y[k] - Y[k - 1]) / h;
    const double t = U - X[k - 1];
    const double m = (X[k - 1] + X[k]) / 2.0;
    const double e = U - m;
    double v = s - h * (3.0 * C[k - 1] + C[k]) / 8.0 + C[k - 1] * t;
    if (e > 0) v = v + (C[k] - C[k - 1]) * e;
    return watch.checked(v, "SEVAL2P1DIFF");
}

// ---------------------------------------------------------------------------
// Cubic spline

void SPLINE3P(int32_t N, const double* X, const double* Y, double* B, double* C, double* D) {
    if (N < 3) return;
    OverflowWatch watch;
    Work work(N, 10);
    double* h = work[0];
    double* diag = work[1];
    double* rhs = work[2];
    double* w = work[3];
    double* r = work[4];
    double* sigma = work[5];
    double* sub = work[6];
    double* cB = work[7];
    double* cC = work[8];
    double* cD = work[9];
    const int32_t L = N - 1;

    for (int32_t i = 0; i < L; ++i) h[i] = X[i + 1] - X[i];
    auto s = [&](int32_t i) { return (Y[i + 1] - Y[i]) / h[i]; };

    for (int32_t i = 1; i <= N - 2; ++i) {
        sub[i] = h[i - 1];
        diag[i] = 2.0 * (h[i - 1] + h[i]);
        rhs[i] = s(i) - s(i - 1);
    }
    // End rows: the third derivative at each end equals the third divided
    // difference of the four end points (zero when there are only three).
    diag[0] = -h[0];
    diag[L] = -h[L - 1];
    sub[L] = h[L - 1];
    rhs[0] = 0;
    rhs[L] = 0;
    if (N > 3) {
        rhs[0] = h[0] * h[0] * (rhs[2] / (X[3] - X[1]) - rhs[1] / (X[2] - X[0])) / (X[3] - X[0]);
        rhs[L] = -h[L - 1] * h[L - 1] *
                 (rhs[L - 1] / (X[L] - X[L - 2]) - rhs[L - 2] / (X[L - 1] - X[L - 3])) /
                 (X[L] - X[L - 3]);
    }
    // The super-diagonal of row i is h[i], the first row's included.
    solve_tridiagonal(N, sub, diag, h, rhs, w, r, sigma);

    for (int32_t i = 0; i < L; ++i) {
        cB[i] = s(i) - h[i] * (sigma[i + 1] + 2.0 * sigma[i]);
        cD[i] = (sigma[i + 1] - sigma[i]) / h[i];
        cC[i] = 3.0 * sigma[i];
    }
    cB[L] = s(L - 1) + h[L - 1] * (sigma[L - 1] + 2.0 * sigma[L]);
    cC[L] = 3.0 * sigma[L];
    cD[L] = cD[L - 1];
    watch.check("SPLINE3P");
    for (int32_t i = 0; i < N; ++i) {
        B[i] = cB[i];
        C[i] = cC[i];
        D[i] = cD[i];
    }
}

double SEVAL3P(int32_t N, double U, const double* X, const double* Y, const double* B,
               const double* C, const double* D) {
    if (N < 2) return no_value();
    OverflowWatch watch;
    const int32_t k = bisect(N, X, U);
    const double t = U - X[k - 1];
    return watch.checked(Y[k - 1] + t * (B[k - 1] + t * (C[k - 1] + t * D[k - 1])), "SEVAL3P");
}

// ---------------------------------------------------------------------------
// Lagrange polynomial

double LAGR(int32_t N, double U, const double* X, const double* Y) {
    if (N <= 0) return 0.0;
    // Beyond the limit nothing is computed: no value rather than a guess.
    if (N > LAGR_MAX_POINTS) return no_value();
    OverflowWatch watch;
    double sum = 0.0;
    for (int32_t i = 0; i < N; ++i) {
        double l = 1.0;
        for (int32_t j = 0; j < N; ++j) {
            if (j != i && X[j] != X[i]) l = l * ((U - X[j]) / (X[i] - X[j]));
        }
        sum = sum + Y[i] * l;
    }
    return watch.checked(sum, "LAGR");
}

}  // namespace SPLINES
