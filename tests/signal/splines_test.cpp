/*
 * Checks the smoothing, tension, parabolic and cubic splines, the hyperbolic helpers and LAGR
 * against closed forms, finite differences and a slow long double reference. SmoothFit builds one
 * smoothing fit and evaluates it. The reference minimises the smoothing functional directly:
 * clamped_curvatures turns knot values into second derivatives, functional prices them, and
 * reference_smoothed_values recovers the minimiser from the functional's quadratic form. The
 * interpolating builds run side by side through the Interp table, each build followed by its
 * evaluator on the same arrays. Tests that raise FE_OVERFLOW clear it before returning, so later
 * tests start with the flag down.
 */
#include "signal/splines.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <functional>
#include <limits>
#include <stdexcept>
#include <vector>

using namespace SPLINES;

namespace {

// A slot that still holds this value was never written by the routine under test.
constexpr double kSentinel = -12345.678;

// Uneven abscissae and wavy ordinates, the same on every run.
struct Series {
    std::vector<double> x, y;
};
Series wavy(int n) {
    Series s;
    double x = 0.0;
    for (int i = 0; i < n; ++i) {
        s.x.push_back(x);
        // The ordinates mix two waves with a drift of 0.05 per point, so no spline reproduces them
        // exactly and smoothing has something to remove.
        s.y.push_back(std::sin(1.3 * x) + 0.3 * std::cos(5.1 * x + 0.4) + 0.05 * i);
        // Each step is 0.35 + 0.25 |sin(...)|, between 0.35 and 0.6, so the abscissae strictly
        // increase and are uneven.
        x += 0.35 + 0.25 * std::fabs(std::sin(2.7 * i + 1.0));
    }
    return s;
}
Series line(int n, double a, double b) {
    // Reusing wavy's abscissae keeps the knots uneven while every y lies exactly on a + b x.
    Series s = wavy(n);
    for (int i = 0; i < n; ++i) s.y[i] = a + b * s.x[i];
    return s;
}

// The four arrays of a smoothing fit, each with room for one sentinel past N.
struct SmoothFit {
    int n;
    std::vector<double> a, b, c, d;
    // A negative count means the whole series. A smaller count, even zero, lets a test pass fewer
    // points than the series holds; the arrays still get count + 1 slots.
    SmoothFit(const Series& s, double p, int count = -1)
        : n(count < 0 ? static_cast<int>(s.x.size()) : count) {
        a.assign(n + 1, kSentinel);
        // b, c and d are copies of a, so all four start as count + 1 fill values.
        b = c = d = a;
        // Interval i, from X[i-1] to X[i], keeps its coefficients at index i as ((a t + b) t + c)
        // t + d with t = u - X[i-1]. The tests below rely on this layout.
        SPLINESMOOTH(n, s.x.data(), s.y.data(), p, a.data(), b.data(), c.data(), d.data());
    }
    double value(const Series& s, double u) const {
        // SEVALSMOOTH takes X before U, unlike the interpolating evaluators, which take U first.
        return SEVALSMOOTH(n, s.x.data(), u, s.y.data(), a.data(), b.data(), c.data(), d.data());
    }
    double slope(const Series& s, double u) const {
        return SEVALSMOOTH1DIFF(n, s.x.data(), u, s.y.data(), a.data(), b.data(), c.data(),
                                d.data());
    }
    double curvature(const Series& s, double u) const {
        return SEVALSMOOTH2DIFF(n, s.x.data(), u, s.y.data(), a.data(), b.data(), c.data(),
                                d.data());
    }
};

// ---- A slow, independent reference for the smoothing spline ---------------
// The clamped cubic spline through values g with end slopes s0, sE, solved as
// a dense system in long double; returns its second derivatives at the knots.
std::vector<long double> clamped_curvatures(const std::vector<double>& x,
                                            const std::vector<long double>& g, long double s0,
                                            long double sE) {
    const size_t n = x.size();
    // This is an n x (n+1) augmented matrix whose last column is the right-hand side. Each row is
    // one clamped-spline condition on the second derivatives M.
    std::vector<std::vector<long double>> m(n, std::vector<long double>(n + 1, 0.0L));
    auto h = [&](size_t i) { return static_cast<long double>(x[i + 1]) - x[i]; };
    // The first row, h0/3 M0 + h0/6 M1 = (g1 - g0)/h0 - s0, ties the start slope to s0.
    m[0][0] = h(0) / 3;
    m[0][1] = h(0) / 6;
    m[0][n] = (g[1] - g[0]) / h(0) - s0;
    // Interior rows make the slope continuous: h_{i-1}/6 M_{i-1} + (h_{i-1} + h_i)/3 M_i + h_i/6
    // M_{i+1} equals the change of chord slope at knot i.
    for (size_t i = 1; i + 1 < n; ++i) {
        m[i][i - 1] = h(i - 1) / 6;
        m[i][i] = (h(i - 1) + h(i)) / 3;
        m[i][i + 1] = h(i) / 6;
        m[i][n] = (g[i + 1] - g[i]) / h(i) - (g[i] - g[i - 1]) / h(i - 1);
    }
    // The last row mirrors the first, with sE at the right end.
    m[n - 1][n - 2] = h(n - 2) / 6;
    m[n - 1][n - 1] = h(n - 2) / 3;
    m[n - 1][n] = sE - (g[n - 1] - g[n - 2]) / h(n - 2);
    // Gauss-Jordan with partial pivoting.
    for (size_t col = 0; col < n; ++col) {
        size_t piv = col;
        for (size_t r = col + 1; r < n; ++r)
            if (std::fabs(m[r][col]) > std::fabs(m[piv][col])) piv = r;
        std::swap(m[col], m[piv]);
        // Each pivot column is cleared from every other row, above as well as below, so the matrix
        // ends up diagonal.
        for (size_t r = 0; r < n; ++r) {
            if (r == col) continue;
            const long double f = m[r][col] / m[col][col];
            for (size_t k = col; k <= n; ++k) m[r][k] -= f * m[col][k];
        }
    }
    std::vector<long double> M(n);
    // After elimination each row keeps only its diagonal, so M_i is the right-hand side divided by
    // it.
    for (size_t i = 0; i < n; ++i) M[i] = m[i][n] / m[i][i];
    return M;
}

// The smoothing functional of the clamped spline through g: the squared
// residuals plus P times the exact integral of the (piecewise linear) g''^2.
long double functional(const Series& s, double p, const std::vector<long double>& g) {
    const size_t n = s.x.size();
    // The end slopes come from the data y, not from g. They are therefore constants, each M is
    // affine in g, and the functional stays quadratic in g.
    const long double s0 = (static_cast<long double>(s.y[1]) - s.y[0]) / (s.x[1] - s.x[0]);
    const long double sE =
        (static_cast<long double>(s.y[n - 1]) - s.y[n - 2]) / (s.x[n - 1] - s.x[n - 2]);
    const auto M = clamped_curvatures(s.x, g, s0, sE);
    long double j = 0;
    for (size_t i = 0; i < n; ++i) j += (s.y[i] - g[i]) * (s.y[i] - g[i]);
    long double integral = 0;
    for (size_t i = 0; i + 1 < n; ++i) {
        const long double h = static_cast<long double>(s.x[i + 1]) - s.x[i];
        // g'' is linear from M_i to M_{i+1}, so the integral of its square over length h is h/3
        // (M_i^2 + M_i M_{i+1} + M_{i+1}^2).
        integral += h / 3 * (M[i] * M[i] + M[i] * M[i + 1] + M[i + 1] * M[i + 1]);
    }
    return j + p * integral;
}

// Minimises the functional over the knot values: it is quadratic, so its
// Hessian and gradient come exactly from values at 0, e_i and e_i + e_j.
std::vector<long double> reference_smoothed_values(const Series& s, double p) {
    const size_t n = s.x.size();
    // J(i, j) evaluates the functional at e_i + e_j, where -1 means no unit vector. J(-1, -1) is
    // the value at 0, and J(i, i) is the value at 2 e_i.
    auto J = [&](int i, int j) {
        std::vector<long double> g(n, 0.0L);
        if (i >= 0) g[i] += 1;
        if (j >= 0) g[j] += 1;
        return functional(s, p, g);
    };
    // For n = 9 this needs 91 functional evaluations, each a 9 x 9 dense solve, which is
    // affordable only because n stays small.
    const long double j0 = J(-1, -1);
    std::vector<long double> ji(n);
    for (size_t i = 0; i < n; ++i) ji[i] = J(static_cast<int>(i), -1);
    std::vector<std::vector<long double>> m(n, std::vector<long double>(n + 1));
    for (size_t i = 0; i < n; ++i) {
        for (size_t k = 0; k < n; ++k) {
            // J(e_i + e_k) - J(e_i) - J(e_k) + J(0) = 2 H_ik, also for i = k.
            m[i][k] = J(static_cast<int>(i), static_cast<int>(k)) - ji[i] - ji[k] + j0;
        }
        // Writing J(g) = g^T H g + b^T g + c gives J(e_i) = H_ii + b_i + c, so b_i = J(e_i) - J(0)
        // - H_ii.
        const long double hii = m[i][i] / 2;
        m[i][n] = -(ji[i] - j0 - hii);  // gradient at 0 is b; solve 2H g = -b
    }
    // No pivoting is used. The residual term makes 2H equal to 2I plus the positive semidefinite
    // integral part, so every pivot stays positive.
    for (size_t col = 0; col < n; ++col) {
        for (size_t r = 0; r < n; ++r) {
            if (r == col) continue;
            const long double f = m[r][col] / m[col][col];
            for (size_t k = col; k <= n; ++k) m[r][k] -= f * m[col][k];
        }
    }
    std::vector<long double> g(n);
    for (size_t i = 0; i < n; ++i) g[i] = m[i][n] / m[i][i];
    return g;
}

bool overflow_flag() {
    // True while the floating-point overflow flag is raised. The tests use it to check that
    // routines leave the flag as they found it.
    return std::fetestexcept(FE_OVERFLOW) != 0;
}

}  // namespace

// ===========================================================================
// Smoothing spline

TEST(SplineSmooth, MatchesTheMinimiserOfTheSmoothingFunctional) {
    for (int n : {3, 4, 9}) {
        for (double p : {0.0, 0.01, 0.3, 5.0}) {
            SCOPED_TRACE("n=" + std::to_string(n) + " P=" + std::to_string(p));
            const Series s = wavy(n);
            const SmoothFit fit(s, p);
            const auto g = reference_smoothed_values(s, p);
            for (int i = 0; i < fit.n; ++i) {
                // The fit's knot values must match the long double minimiser to 1e-9 for every n
                // and P. At P = 0 the minimiser is the data itself.
                EXPECT_NEAR(fit.value(s, s.x[i]), static_cast<double>(g[i]), 1e-9) << "knot " << i;
            }
            // The cubic of interval i starts at the smoothed value of knot i-1.
            for (int i = 1; i < fit.n; ++i)
                EXPECT_NEAR(fit.d[i], static_cast<double>(g[i - 1]), 1e-9);
        }
    }
}

TEST(SplineSmooth, ZeroWeightInterpolates) {
    const Series s = wavy(12);
    // With P = 0 only the residuals count, so the minimiser is y itself. The curve passes through
    // every point, and d[i] = y[i-1].
    const SmoothFit fit(s, 0.0);
    for (int i = 0; i < fit.n; ++i) {
        EXPECT_NEAR(fit.value(s, s.x[i]), s.y[i], 1e-12);
    }
    for (int i = 1; i < fit.n; ++i) EXPECT_NEAR(fit.d[i], s.y[i - 1], 1e-12);
}

TEST(SplineSmooth, StraightLineIsKeptForAnyWeight) {
    const Series s = line(10, -2.0, 0.75);
    for (double p : {0.0, 0.1, 10.0, 1e4}) {
        SCOPED_TRACE(p);
        const SmoothFit fit(s, p);
        // A line has zero second derivative and zero residuals at g = y, so every P returns the
        // line, with a and b (the t^3 and t^2 terms) equal to zero.
        for (int i = 1; i < fit.n; ++i) {
            EXPECT_NEAR(fit.a[i], 0.0, 1e-9);
            EXPECT_NEAR(fit.b[i], 0.0, 1e-9);
        }
        // Points outside the data also check that the extended end cubics stay on the line.
        for (double u : {-1.0, 0.0, 0.77, 2.5, s.x.back(), s.x.back() + 3.0}) {
            EXPECT_NEAR(fit.value(s, u), -2.0 + 0.75 * u, 1e-9) << u;
        }
    }
}

TEST(SplineSmooth, EndSlopesAreTheDataChordSlopes) {
    const Series s = wavy(10);
    const size_t l = s.x.size() - 1;
    // s0 and sE are the chord slopes of the first and last data intervals. They hold for every P,
    // because the clamped ends use the same data slopes.
    const double s0 = (s.y[1] - s.y[0]) / (s.x[1] - s.x[0]);
    const double sE = (s.y[l] - s.y[l - 1]) / (s.x[l] - s.x[l - 1]);
    for (double p : {0.0, 0.05, 1.0, 100.0}) {
        SCOPED_TRACE(p);
        const SmoothFit fit(s, p);
        EXPECT_NEAR(fit.slope(s, s.x[0]), s0, 1e-9);
        EXPECT_NEAR(fit.slope(s, s.x[l]), sE, 1e-9);
    }
}

TEST(SplineSmooth, CurveAndTwoDerivativesAreContinuousAtTheKnots) {
    const Series s = wavy(10);
    const SmoothFit fit(s, 0.2);
    for (int i = 1; i + 1 < fit.n; ++i) {
        SCOPED_TRACE(i);
        // Left: interval i at its right end; right: interval i+1 at t = 0.
        const double h = s.x[i] - s.x[i - 1];
        // These are the value, first derivative and second derivative of the cubic at t = h. At t
        // = 0 of the next interval the same three are d, c and 2b.
        const double left0 = ((fit.a[i] * h + fit.b[i]) * h + fit.c[i]) * h + fit.d[i];
        const double left1 = (3 * fit.a[i] * h + 2 * fit.b[i]) * h + fit.c[i];
        const double left2 = 6 * fit.a[i] * h + 2 * fit.b[i];
        EXPECT_NEAR(left0, fit.d[i + 1], 1e-10);
        EXPECT_NEAR(left1, fit.c[i + 1], 1e-9);
        EXPECT_NEAR(left2, 2 * fit.b[i + 1], 1e-8);
        // The evaluators agree on both sides of the knot.
        EXPECT_NEAR(fit.curvature(s, s.x[i]), fit.curvature(s, s.x[i] + 1e-9), 1e-6);
    }
}

TEST(SplineSmooth, DerivativeEvaluatorsMatchDifferencesOfTheCurve) {
    const Series s = wavy(8);
    const SmoothFit fit(s, 0.1);
    // With e = 1e-5 both the truncation error and the rounding error of the central differences
    // stay below the tolerances.
    const double e = 1e-5;
    for (double u : {0.2, 1.1, 2.05, 3.3}) {
        const double d1 = (fit.value(s, u + e) - fit.value(s, u - e)) / (2 * e);
        const double d2 = (fit.slope(s, u + e) - fit.slope(s, u - e)) / (2 * e);
        EXPECT_NEAR(fit.slope(s, u), d1, 1e-6) << u;
        EXPECT_NEAR(fit.curvature(s, u), d2, 1e-5) << u;
    }
}

TEST(SplineSmooth, OutsideTheAbscissaeTheEndCubicsAreExtended) {
    const Series s = wavy(6);
    const SmoothFit fit(s, 0.0);
    // cubic(i, t) evaluates interval i's polynomial directly from the arrays.
    const auto cubic = [&](int i, double t) {
        return ((fit.a[i] * t + fit.b[i]) * t + fit.c[i]) * t + fit.d[i];
    };
    const double l = s.x.back();
    // Left of X[0], interval 1 is used with a negative t = u - X[0]. Right of the last knot,
    // interval n-1 continues with t measured from X[n-2].
    EXPECT_DOUBLE_EQ(fit.value(s, -1.5), cubic(1, -1.5 - s.x[0]));
    EXPECT_DOUBLE_EQ(fit.value(s, l + 2.0), cubic(fit.n - 1, l + 2.0 - s.x[fit.n - 2]));
}

TEST(SplineSmooth, WritesOnlyIntervalsOneToNMinusOne) {
    for (int n : {0, 1, 2, 3, 4}) {
        SCOPED_TRACE(n);
        // wavy(max(n, 1)) keeps the data pointers valid for n = 0.
        const Series s = wavy(std::max(n, 1));
        const SmoothFit fit(s, 0.5, n);
        // Fewer than three points must leave every slot alone. Otherwise exactly indices 1 to n-1
        // change, and 0 and n keep the fill value.
        const bool writes = n >= 3;
        for (const auto* arr : {&fit.a, &fit.b, &fit.c, &fit.d}) {
            EXPECT_EQ((*arr)[0], kSentinel);
            EXPECT_EQ((*arr)[n], kSentinel);
            for (int i = 1; i < n; ++i) EXPECT_EQ((*arr)[i] != kSentinel, writes) << i;
        }
    }
}

TEST(SplineSmooth, EqualAbscissaeGiveNonFiniteValuesQuietly) {
    // X[1] equals X[2], so the middle interval has length zero. The build must not throw, yet
    // d[3], the smoothed value at knot 2, is not finite.
    const Series s{{0.0, 1.0, 1.0, 2.0}, {0.0, 1.0, 2.0, 0.0}};
    EXPECT_NO_THROW({
        const SmoothFit fit(s, 0.5);
        EXPECT_FALSE(std::isfinite(fit.d[3]));
    });
}

TEST(SplineSmooth, OverflowThrowsAndLeavesTheOutputs) {
    // Ordinates alternating ±1e300 over steps of 1e-10 give chord slopes near 2e310, past the
    // double range.
    const Series s{{0.0, 1e-10, 2e-10, 3e-10}, {1e300, -1e300, 1e300, -1e300}};
    std::vector<double> a(4, kSentinel), b = a, c = a, d = a;
    EXPECT_THROW(
        SPLINESMOOTH(4, s.x.data(), s.y.data(), 1.0, a.data(), b.data(), c.data(), d.data()),
        std::overflow_error);
    // Every slot keeps its fill value, so the test requires the throw before anything is stored,
    // and the overflow flag must be clear afterwards.
    for (const auto* arr : {&a, &b, &c, &d})
        for (double v : *arr) EXPECT_EQ(v, kSentinel);
    EXPECT_FALSE(overflow_flag());

    // An evaluation that overflows throws too; one far out but finite does not.
    const Series t = wavy(5);
    const SmoothFit fit(t, 0.0);
    // Near u = 1e200 the t^3 term is near 1e600, past the double range. Near 1e50 it is about
    // 1e150 and stays finite.
    EXPECT_THROW(fit.value(t, 1e200), std::overflow_error);
    EXPECT_NO_THROW(fit.value(t, 1e50));
}

// ===========================================================================
// Hyperbolic helpers

TEST(Hyperbolic, ValuesAndOverflowFallback) {
    struct Case {
        double x, ch, sh;
    };
    // The rows cover zero, both signs and 700, where cosh and sinh are still finite in double. At
    // ±1000 they would overflow, and both helpers return 1.0 instead.
    const Case cases[] = {
        {0.0, 1.0, 0.0},
        {1.0, 1.5430806348152437, 1.1752011936438014},
        {-2.0, 3.7621956910836314, -3.6268604078470186},
        {700.0, std::cosh(700.0), std::sinh(700.0)},
        {1000.0, 1.0, 1.0},
        {-1000.0, 1.0, 1.0},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(FNCH(c.x), c.ch, std::fabs(c.ch) * 1e-15) << c.x;
        EXPECT_NEAR(FNSH(c.x), c.sh, std::fabs(c.sh) * 1e-15) << c.x;
    }
    // The fallback must not leave the overflow flag raised.
    EXPECT_FALSE(overflow_flag());
}

TEST(Hyperbolic, KeepTheCallersOverflowFlag) {
    // The flag is raised before the call and checked after it, so FNCH must not clear it. The last
    // line clears it so later tests start clean.
    std::feraiseexcept(FE_OVERFLOW);
    EXPECT_EQ(FNCH(1.0), std::cosh(1.0));
    EXPECT_TRUE(overflow_flag());
    std::feclearexcept(FE_OVERFLOW);
}

// ===========================================================================
// Interpolating splines: the three builds side by side

namespace {

// One interpolating spline: a build over a series and an evaluator.
struct Interp {
    const char* name;
    // Builds and evaluators take n separately from the series, so a test can pass fewer points
    // than the series holds.
    int arrays;  // output arrays the build fills
    std::function<void(int, const Series&, std::vector<std::vector<double>>&)> build;
    std::function<double(int, double, const Series&, const std::vector<std::vector<double>>&)> eval;
};

std::vector<Interp> interps() {
    // The tension entry passes sigma 1.0 to both the build and the evaluator; the evaluator needs
    // the same sigma the build used. The cubic entry fills three arrays.
    return {
        {"tension", 1,
         [](int n, const Series& s, auto& o) {
             SPLINESTRAIN(n, s.x.data(), s.y.data(), 1.0, o[0].data());
         },
         [](int n, double u, const Series& s, const auto& o) {
             return SEVALSTRAIN(n, u, s.x.data(), s.y.data(), 1.0, o[0].data());
         }},
        {"parabolic", 1,
         [](int n, const Series& s, auto& o) { SPLINE2P(n, s.x.data(), s.y.data(), o[0].data()); },
         [](int n, double u, const Series& s, const auto& o) {
             return SEVAL2P(n, u, s.x.data(), s.y.data(), o[0].data());
         }},
        {"cubic", 3,
         [](int n, const Series& s, auto& o) {
             SPLINE3P(n, s.x.data(), s.y.data(), o[0].data(), o[1].data(), o[2].data());
         },
         [](int n, double u, const Series& s, const auto& o) {
             return SEVAL3P(n, u, s.x.data(), s.y.data(), o[0].data(), o[1].data(), o[2].data());
         }},
    };
}

std::vector<std::vector<double>> outputs(int arrays, int size, double fill) {
    // Each of the arrays vectors has size entries, all equal to fill.
    return std::vector<std::vector<double>>(arrays, std::vector<double>(size, fill));
}

}  // namespace

TEST(InterpolatingSplines, PassThroughEveryPoint) {
    const Series s = wavy(9);
    for (const auto& sp : interps()) {
        SCOPED_TRACE(sp.name);
        auto o = outputs(sp.arrays, 9, 0.0);
        sp.build(9, s, o);
        for (int i = 0; i < 9; ++i) EXPECT_NEAR(sp.eval(9, s.x[i], s, o), s.y[i], 1e-12) << i;
        // Halfway between knots the curve stays near the data's range.
        for (int i = 1; i < 9; ++i) {
            const double v = sp.eval(9, (s.x[i - 1] + s.x[i]) / 2, s, o);
            // wavy's nine ordinates stay within 1 + 0.3 + 0.4 = 1.7, so a bound of 3 allows some
            // overshoot but catches runaway values.
            EXPECT_LT(std::fabs(v), 3.0) << i;
        }
    }
}

TEST(InterpolatingSplines, StraightLineGivesZeroCurvatureAndTheLine) {
    const Series s = line(7, 1.5, -0.4);
    for (const auto& sp : interps()) {
        SCOPED_TRACE(sp.name);
        auto o = outputs(sp.arrays, 7, kSentinel);
        sp.build(7, s, o);
        // YP, C and the cubic's C (3 sigma) are all zero.
        const auto& curv = sp.arrays == 3 ? o[1] : o[0];
        // The curvature array must be zero within 1e-12 at every index.
        for (double v : curv) EXPECT_NEAR(v, 0.0, 1e-12);
        // -2 and 9 lie outside the knots, so the extended ends must stay on the line too.
        for (double u : {-2.0, 0.3, 1.9, 4.4, 9.0})
            EXPECT_NEAR(sp.eval(7, u, s, o), 1.5 - 0.4 * u, 1e-12) << u;
    }
}

TEST(InterpolatingSplines, BuildsWriteNothingBelowThreePointsNorPastN) {
    for (const auto& sp : interps()) {
        for (int n : {0, 1, 2, 3, 5}) {
            SCOPED_TRACE(std::string(sp.name) + " n=" + std::to_string(n));
            const Series s = wavy(std::max(n, 1));
            // Unlike the smoothing build, the interpolating builds write index 0 as well. Index n
            // is past the data and must keep the fill value.
            auto o = outputs(sp.arrays, n + 1, kSentinel);
            sp.build(n, s, o);
            for (const auto& arr : o) {
                EXPECT_EQ(arr[n], kSentinel);
                for (int i = 0; i < n; ++i) EXPECT_EQ(arr[i] != kSentinel, n >= 3) << i;
            }
        }
    }
}

TEST(InterpolatingSplines, TwoPointsWithZeroedArrays) {
    // Two points, (1, 2) and (3, 6): the builds write nothing, so the arrays stay zero.
    const Series s{{1.0, 3.0}, {2.0, 6.0}};
    for (const auto& sp : interps()) {
        SCOPED_TRACE(sp.name);
        auto o = outputs(sp.arrays, 2, 0.0);
        sp.build(2, s, o);
        for (const auto& arr : o) EXPECT_EQ(arr, std::vector<double>(2, 0.0));
        for (double u : {0.0, 1.0, 2.0, 3.0, 4.5}) {
            // With zero arrays, the tension and parabolic evaluators give the chord 2 + 2(u - 1).
            // SEVAL3P gives Y[0] = 2 everywhere, including beyond the data.
            const double expected = sp.arrays == 3 ? 2.0 : 2.0 + 2.0 * (u - 1.0);
            EXPECT_NEAR(sp.eval(2, u, s, o), expected, 1e-12) << u;
        }
    }
}

TEST(InterpolatingSplines, EvaluatorsBelowTwoPointsGiveNoValue) {
    const double one[1] = {1.0};
    // Every evaluator returns NaN when given fewer than two points.
    EXPECT_TRUE(std::isnan(SEVALSTRAIN(1, 0.5, one, one, 1.0, one)));
    EXPECT_TRUE(std::isnan(SEVALSTRAIN1DIFF(1, 0.5, one, one, 1.0, one)));
    EXPECT_TRUE(std::isnan(SEVALSTRAIN2DIFF(0, 0.5, one, one, 1.0, one)));
    EXPECT_TRUE(std::isnan(SEVAL2P(1, 0.5, one, one, one)));
    EXPECT_TRUE(std::isnan(SEVAL2P1DIFF(1, 0.5, one, one, one)));
    EXPECT_TRUE(std::isnan(SEVAL3P(1, 0.5, one, one, one, one, one)));
    EXPECT_TRUE(std::isnan(SEVALSMOOTH(1, one, 0.5, one, one, one, one, one)));
}

TEST(InterpolatingSplines, OverflowThrowsAndLeavesTheOutputs) {
    // These are the same alternating ±1e300 ordinates over 1e-10 steps used for the smoothing
    // spline.
    const Series s{{0.0, 1e-10, 2e-10, 3e-10, 4e-10}, {1e300, -1e300, 1e300, -1e300, 1e300}};
    for (const auto& sp : interps()) {
        SCOPED_TRACE(sp.name);
        auto o = outputs(sp.arrays, 5, kSentinel);
        EXPECT_THROW(sp.build(5, s, o), std::overflow_error);
        for (const auto& arr : o) EXPECT_EQ(arr, std::vector<double>(5, kSentinel));
        EXPECT_FALSE(overflow_flag());
    }
}

// An overflow flag the caller left raised is neither reported nor cleared.
TEST(InterpolatingSplines, CallersOverflowFlagIsNotTheirs) {
    const Series s = wavy(6);
    // With the flag raised beforehand, no build or evaluation may throw and the flag must stay
    // raised. The last line clears it.
    std::feraiseexcept(FE_OVERFLOW);
    for (const auto& sp : interps()) {
        SCOPED_TRACE(sp.name);
        auto o = outputs(sp.arrays, 6, 0.0);
        EXPECT_NO_THROW(sp.build(6, s, o));
        EXPECT_NO_THROW(sp.eval(6, 1.0, s, o));
        EXPECT_TRUE(overflow_flag());
    }
    EXPECT_NO_THROW(SmoothFit(s, 0.5).value(s, 1.0));
    EXPECT_TRUE(overflow_flag());
    std::feclearexcept(FE_OVERFLOW);
}

TEST(InterpolatingSplines, EqualAbscissaeAreQuiet) {
    const Series s{{0.0, 1.0, 1.0, 2.0}, {0.0, 1.0, 2.0, 0.0}};
    for (const auto& sp : interps()) {
        SCOPED_TRACE(sp.name);
        auto o = outputs(sp.arrays, 4, 0.0);
        EXPECT_NO_THROW(sp.build(4, s, o));
        EXPECT_NO_THROW(sp.eval(4, 1.5, s, o));
    }
}

// Hand-made coefficients that differ from interval to interval show which
// interval each evaluator picks: the one ending at a data abscissa, the first
// one left of X[0] and the last one right of X[N-1].
TEST(InterpolatingSplines, EvaluatorsPickTheIntervalEndingAtU) {
    const int n = 7;
    const std::vector<double> x{0, 1, 2, 3, 4, 5, 6}, zero(n, 0.0);
    std::vector<double> slope(n);  // interval k (X[k-1]..X[k]) climbs with slope k
    // slope[k] = k, so each interval's value reveals which k the evaluator chose.
    for (int k = 0; k < n; ++k) slope[k] = k;
    // value(U) = k * (U - X[k-1]) for the interval k the evaluator picks
    struct {
        double u;
        int k;
    } const cases[] = {{-1.0, 1}, {0.0, 1}, {0.5, 1}, {1.0, 1}, {2.0, 2}, {2.5, 3},
                       {3.0, 3},  {4.0, 4}, {5.0, 5}, {6.0, 6}, {9.0, 6}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.u);
        // u = 2.0 gives 2 from interval 2, against 0 from interval 3. u = 2.5 gives 3 x 0.5 = 1.5,
        // u = -1 gives -1 from interval 1, and u = 9 gives 6 x 4 = 24 from interval 6.
        const double expected = c.k * (c.u - x[c.k - 1]);
        // The smoothing spline's element k belongs to interval k ...
        EXPECT_EQ(SEVALSMOOTH(n, x.data(), c.u, nullptr, zero.data(), zero.data(), slope.data(),
                              zero.data()),
                  expected);
        // ... the cubic spline's element k-1 does.
        EXPECT_EQ(
            SEVAL3P(n, c.u, x.data(), zero.data(), slope.data() + 1, zero.data(), zero.data()),
            expected);
    }
    // The parabolic slope at a data abscissa comes from the interval ending
    // there: with C = 8 at X[2], s + h (C[k-1] + 3 C[k]) / 8 = 3 from interval
    // 2, against -3 from interval 3. Outside, the end intervals' formulas
    // extend, with C = 8 at X[0] and X[6] as well.
    const std::vector<double> c{8, 0, 8, 0, 0, 0, 8};
    auto slope2p = [&](double u) { return SEVAL2P1DIFF(n, u, x.data(), zero.data(), c.data()); };
    EXPECT_DOUBLE_EQ(slope2p(2.0), 3.0);
    // Just right of X[2] interval 3 takes over, so the slope jumps to -3.
    EXPECT_NEAR(slope2p(2.0 + 1e-12), -3.0, 1e-9);
    EXPECT_DOUBLE_EQ(slope2p(-5.0), -3.0 + 8 * -5.0);
    EXPECT_DOUBLE_EQ(slope2p(8.0), -1.0 + 8 * (8.0 - 5.5));
}

// ===========================================================================
// Parabolic spline

TEST(ParabolicSpline, ThroughThreePoints) {
    const Series s{{0.0, 1.0, 2.0}, {0.0, 1.0, 0.0}};
    std::vector<double> c(3);
    SPLINE2P(3, s.x.data(), s.y.data(), c.data());
    // For the data {0, 1, 0} at 0, 1, 2 the coefficients are 8/17, -48/17 and 8/17. The values are
    // symmetric about 1, so 0.5 and 1.5 agree, as do the extensions at -0.5 and 2.5.
    EXPECT_NEAR(c[0], 8.0 / 17, 1e-15);
    EXPECT_NEAR(c[1], -48.0 / 17, 1e-15);
    EXPECT_NEAR(c[2], 8.0 / 17, 1e-15);
    struct {
        double u, v;
    } const values[] = {
        {0.25, 21.0 / 68}, {0.5, 11.0 / 17}, {0.75, 31.0 / 34}, {1.0, 1.0},
        {1.5, 11.0 / 17},  {2.0, 0.0},       {-0.5, -9.0 / 17}, {2.5, -9.0 / 17},
    };
    for (const auto& v : values)
        EXPECT_NEAR(SEVAL2P(3, v.u, s.x.data(), s.y.data(), c.data()), v.v, 1e-15) << v.u;
}

TEST(ParabolicSpline, SlopeIsContinuousAndMatchesTheCurve) {
    const Series s = wavy(8);
    std::vector<double> c(8);
    SPLINE2P(8, s.x.data(), s.y.data(), c.data());
    auto f = [&](double u) { return SEVAL2P(8, u, s.x.data(), s.y.data(), c.data()); };
    auto df = [&](double u) { return SEVAL2P1DIFF(8, u, s.x.data(), s.y.data(), c.data()); };
    // The slope at each interior knot and the slope 1e-10 to its right agree to 1e-7, so
    // neighbouring pieces join with a continuous first derivative.
    for (int i = 1; i < 7; ++i) EXPECT_NEAR(df(s.x[i]), df(s.x[i] + 1e-10), 1e-7) << i;
    const double e = 1e-6;
    for (double u : {0.1, 0.9, 1.7, 2.6, 3.9})
        EXPECT_NEAR(df(u), (f(u + e) - f(u - e)) / (2 * e), 1e-6) << u;
}

// ===========================================================================
// Cubic spline

TEST(CubicSpline, ReproducesACubic) {
    const Series s{{0.0, 1.0, 2.0, 3.0}, {0.0, 1.0, 8.0, 27.0}};
    std::vector<double> b(4), c(4), d(4);
    SPLINE3P(4, s.x.data(), s.y.data(), b.data(), c.data(), d.data());
    // For y = u^3 the arrays hold the Taylor terms at each knot: B = 3x^2, C = 3x (half the second
    // derivative) and D = 1 (a sixth of the third). The value is then y + B t + C t^2 + D t^3.
    const double eb[] = {0, 3, 12, 27}, ec[] = {0, 3, 6, 9};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(b[i], eb[i], 1e-12) << i;
        EXPECT_NEAR(c[i], ec[i], 1e-12) << i;
        EXPECT_NEAR(d[i], 1.0, 1e-12) << i;
    }
    // -1 and 4 lie outside the knots, so the end cubics must carry the exact cubic beyond the
    // data.
    for (double u : {-1.0, 0.5, 1.25, 2.5, 3.0, 4.0}) {
        EXPECT_NEAR(SEVAL3P(4, u, s.x.data(), s.y.data(), b.data(), c.data(), d.data()), u * u * u,
                    1e-12)
            << u;
    }
}

TEST(CubicSpline, ReproducesACubicOnUnevenKnots) {
    const Series base = wavy(9);
    Series s = base;
    // This cubic has terms of several degrees and sits on wavy's uneven knots. The spline must
    // reproduce it to 1e-9, also half a unit past the last knot.
    for (size_t i = 0; i < s.x.size(); ++i) s.y[i] = 2 - s.x[i] + 0.5 * s.x[i] * s.x[i] * s.x[i];
    std::vector<double> b(9), c(9), d(9);
    SPLINE3P(9, s.x.data(), s.y.data(), b.data(), c.data(), d.data());
    for (double u : {0.1, 1.3, 2.2, 3.7, s.x.back() + 0.5}) {
        EXPECT_NEAR(SEVAL3P(9, u, s.x.data(), s.y.data(), b.data(), c.data(), d.data()),
                    2 - u + 0.5 * u * u * u, 1e-9)
            << u;
    }
}

TEST(CubicSpline, ThreePointsGiveTheParabola) {
    const Series s{{0.0, 1.0, 2.0}, {0.0, 1.0, 0.0}};
    std::vector<double> b(3), c(3), d(3);
    SPLINE3P(3, s.x.data(), s.y.data(), b.data(), c.data(), d.data());
    // Three points of 2u - u^2 give back that parabola, including at u = 3 outside the data, where
    // it equals -3.
    for (double u : {0.5, 1.5, 1.75, 3.0}) {
        EXPECT_NEAR(SEVAL3P(3, u, s.x.data(), s.y.data(), b.data(), c.data(), d.data()),
                    2 * u - u * u, 1e-15)
            << u;
    }
}

// ===========================================================================
// Spline under tension

TEST(TensionSpline, EndSlopesAreTheChordSlopesAndSlopeIsContinuous) {
    const Series s = wavy(8);
    for (double sigma : {0.5, 1.0, 9.0}) {
        SCOPED_TRACE(sigma);
        std::vector<double> yp(8);
        SPLINESTRAIN(8, s.x.data(), s.y.data(), sigma, yp.data());
        auto d1 = [&](double u) {
            return SEVALSTRAIN1DIFF(8, u, s.x.data(), s.y.data(), sigma, yp.data());
        };
        auto d2 = [&](double u) {
            return SEVALSTRAIN2DIFF(8, u, s.x.data(), s.y.data(), sigma, yp.data());
        };
        // For every sigma, the end slopes equal the chord slopes of the first and last data
        // intervals.
        EXPECT_NEAR(d1(s.x[0]), (s.y[1] - s.y[0]) / (s.x[1] - s.x[0]), 1e-10);
        EXPECT_NEAR(d1(s.x[7]), (s.y[7] - s.y[6]) / (s.x[7] - s.x[6]), 1e-10);
        for (int i = 1; i < 7; ++i) {
            EXPECT_NEAR(d1(s.x[i]), d1(s.x[i] + 1e-10), 1e-7) << i;
            // At every interior knot the second derivative equals yp[i], so YP holds the curve's
            // second derivatives at the knots.
            EXPECT_NEAR(d2(s.x[i]), yp[i], 1e-10) << i;
        }
    }
}

TEST(TensionSpline, EndSlopeForThreePoints) {
    const Series s{{0.0, 1.0, 2.0}, {0.0, 1.0, 0.0}};
    std::vector<double> yp(3);
    SPLINESTRAIN(3, s.x.data(), s.y.data(), 1.0, yp.data());
    // The chords of (0,0), (1,1) and (2,0) have slopes 1 and -1.
    EXPECT_NEAR(SEVALSTRAIN1DIFF(3, 0.0, s.x.data(), s.y.data(), 1.0, yp.data()), 1.0, 1e-12);
    EXPECT_NEAR(SEVALSTRAIN1DIFF(3, 2.0, s.x.data(), s.y.data(), 1.0, yp.data()), -1.0, 1e-12);
    EXPECT_NEAR(SEVALSTRAIN(3, 1.0, s.x.data(), s.y.data(), 1.0, yp.data()), 1.0, 1e-12);
}

TEST(TensionSpline, TensionOfZeroOrBelowIsQuiet) {
    const Series s = wavy(5);
    for (double sigma : {0.0, -1.0}) {
        std::vector<double> yp(5, 0.0);
        // A tension of zero or below must not throw in the build, and evaluation then gives NaN
        // rather than a value.
        EXPECT_NO_THROW(SPLINESTRAIN(5, s.x.data(), s.y.data(), sigma, yp.data()));
        EXPECT_TRUE(std::isnan(SEVALSTRAIN(5, 0.5, s.x.data(), s.y.data(), sigma, yp.data())));
    }
}

// Little tension gives the cubic spline with the same clamped ends (the
// smoothing spline without smoothing); much tension pulls toward the polyline.
TEST(TensionSpline, LimitsOfTheTension) {
    const Series s = wavy(8);
    std::vector<double> loose(8), tight(8);
    SPLINESTRAIN(8, s.x.data(), s.y.data(), 1e-4, loose.data());
    SPLINESTRAIN(8, s.x.data(), s.y.data(), 1e6, tight.data());
    const SmoothFit clamped(s, 0.0);
    for (int i = 1; i < 8; ++i) {
        // Each check point lies 30% of the way into interval i.
        const double u = s.x[i - 1] + 0.3 * (s.x[i] - s.x[i - 1]);
        EXPECT_NEAR(SEVALSTRAIN(8, u, s.x.data(), s.y.data(), 1e-4, loose.data()),
                    clamped.value(s, u), 1e-4)
            << i;
        // This is linear interpolation at the same point. The 1.5e-3 tolerance leaves room for the
        // bending that sigma 1e6 still allows.
        const double polyline = s.y[i - 1] + 0.3 * (s.y[i] - s.y[i - 1]);
        EXPECT_NEAR(SEVALSTRAIN(8, u, s.x.data(), s.y.data(), 1e6, tight.data()), polyline, 1.5e-3)
            << i;
    }
}

TEST(TensionSpline, DerivativesMatchDifferencesOfTheCurve) {
    const Series s = wavy(7);
    std::vector<double> yp(7);
    SPLINESTRAIN(7, s.x.data(), s.y.data(), 2.0, yp.data());
    auto f = [&](double u) { return SEVALSTRAIN(7, u, s.x.data(), s.y.data(), 2.0, yp.data()); };
    auto d1 = [&](double u) {
        return SEVALSTRAIN1DIFF(7, u, s.x.data(), s.y.data(), 2.0, yp.data());
    };
    auto d2 = [&](double u) {
        return SEVALSTRAIN2DIFF(7, u, s.x.data(), s.y.data(), 2.0, yp.data());
    };
    const double e = 1e-5;
    for (double u : {0.15, 1.2, 2.4, 3.1}) {
        EXPECT_NEAR(d1(u), (f(u + e) - f(u - e)) / (2 * e), 1e-6) << u;
        EXPECT_NEAR(d2(u), (d1(u + e) - d1(u - e)) / (2 * e), 1e-5) << u;
    }
}

// ===========================================================================
// Lagrange polynomial

TEST(Lagrange, ValuesLimitsAndRepeatedAbscissae) {
    const double x[] = {0.0, 1.0, 2.0}, y[] = {0.0, 1.0, 0.0};
    // Through (0,0), (1,1) and (2,0) the polynomial is 2u - u^2: 0.75 at 0.5 and -3 at 3.
    EXPECT_DOUBLE_EQ(LAGR(3, 0.5, x, y), 0.75);
    EXPECT_DOUBLE_EQ(LAGR(3, 3.0, x, y), -3.0);
    // N of zero or below gives 0, and a single point gives its constant y, here 1.0 at any u.
    EXPECT_EQ(LAGR(0, 0.5, x, y), 0.0);
    EXPECT_EQ(LAGR(-4, 0.5, x, y), 0.0);
    EXPECT_DOUBLE_EQ(LAGR(1, 7.0, x + 1, y + 1), 1.0);

    // A repeated abscissa skips its factor instead of dividing by zero.
    const double xr[] = {0.0, 1.0, 1.0}, yr[] = {1.0, 2.0, 3.0};
    EXPECT_TRUE(std::isfinite(LAGR(3, 0.5, xr, yr)));

    // The polynomial through N points of a polynomial of degree N-1 is that polynomial.
    std::vector<double> px, py;
    for (int i = 0; i < 6; ++i) {
        // The abscissae 0.5i + 0.1i^2 are distinct and uneven. A degree-5 polynomial sampled at
        // six of them must come back to 1e-9.
        px.push_back(0.5 * i + 0.1 * i * i);
        py.push_back(1 - 2 * px.back() + std::pow(px.back(), 5));
    }
    for (double u : {-0.5, 0.7, 2.2, 4.0})
        EXPECT_NEAR(LAGR(6, u, px.data(), py.data()), 1 - 2 * u + std::pow(u, 5), 1e-9) << u;

    // Beyond the limit nothing is computed.
    std::vector<double> many_x, many_y(LAGR_MAX_POINTS + 1, 1.0);
    for (int i = 0; i <= LAGR_MAX_POINTS; ++i) many_x.push_back(i);
    // One point over LAGR_MAX_POINTS yields NaN, while exactly LAGR_MAX_POINTS still gives a
    // number.
    EXPECT_TRUE(std::isnan(LAGR(LAGR_MAX_POINTS + 1, 0.5, many_x.data(), many_y.data())));
    EXPECT_FALSE(std::isnan(LAGR(LAGR_MAX_POINTS, 0.5, many_x.data(), many_y.data())));
}
