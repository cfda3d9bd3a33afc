// Direct Fourier spectrum and the percentage histogram.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <random>
#include <stdexcept>
#include <vector>

#include "signal/ffourier.h"
#include "signal/fhist.h"

namespace {

constexpr double kSentinel = -777.25;
constexpr double kPi = std::numbers::pi;

// Spectrum holds one FULLFOURIER result, trimmed to exactly N amplitudes and N phases.
struct Spectrum {
    std::vector<double> amp, phase;
    // dF starts at the fill value, so the empty and overflow tests can tell whether FULLFOURIER
    // stored the frequency step.
    double dF = kSentinel;
};

// Output arrays one longer than N: the extra slot must keep its sentinel.
Spectrum Transform(const std::vector<double>& x, double dt, bool half) {
    const auto n = static_cast<int32_t>(x.size());
    Spectrum s;
    s.amp.assign(x.size() + 1, kSentinel);
    s.phase.assign(x.size() + 1, kSentinel);
    FFOURIER::FULLFOURIER(n, x.data(), s.amp.data(), s.phase.data(), dt, s.dF, half);
    EXPECT_EQ(s.amp[x.size()], kSentinel);
    EXPECT_EQ(s.phase[x.size()], kSentinel);
    // Trimming the guard slot leaves exactly N values, so callers can loop over amp and phase
    // whole, as the Parseval loop does.
    s.amp.pop_back();
    s.phase.pop_back();
    return s;
}

TEST(Fourier, AlternatingSeriesOfFour) {
    // With x = {1, 0, -1, 0} and dt = 1 the sums are X0 = 0, X1 = x0 - x2 = 2, X2 = x0 - x1 + x2 -
    // x3 = 0 and X3 = 2, and each amp is dt times the modulus.
    const Spectrum s = Transform({1, 0, -1, 0}, 1, false);
    const double amp[] = {0, 2, 0, 2};
    for (int k = 0; k < 4; ++k) EXPECT_NEAR(s.amp[k], amp[k], 1e-12) << k;
    // The step is 1 / (N dt), here 1/4. In half mode it is 1 / (2 N dt) = 1/8, and with dt = 0.5
    // it is 1 / (4 x 0.5) = 0.5. All three are exact binary fractions, so exact equality holds.
    EXPECT_EQ(s.dF, 0.25);
    EXPECT_EQ(Transform({1, 0, -1, 0}, 1, true).dF, 0.125);
    EXPECT_EQ(Transform({1, 0, -1, 0}, 0.5, false).dF, 0.5);
}

TEST(Fourier, ConstantSeriesHasOnlyTheConstantTerm) {
    const std::vector<double> x(7, -3.0);
    const Spectrum s = Transform(x, 0.5, false);
    // At k = 0 all seven terms add at angle zero, so amp[0] = dt |7 x -3| = 10.5. Every other
    // harmonic of the full band cancels down to rounding.
    EXPECT_NEAR(s.amp[0], 0.5 * 7 * 3, 1e-12);
    for (int k = 1; k < 7; ++k) EXPECT_NEAR(s.amp[k], 0, 1e-12) << k;
}

TEST(Fourier, PhaseIsMinusArctanOfAbsImOverRe) {
    // Harmonic 1 of four samples: Re = x0 - x2, Im = x1 - x3.
    struct Case {
        std::vector<double> x;
        double phase;
    };
    // Across the sign cases the expected value is -atan(|Im| / Re): negative for Re > 0, positive
    // for Re < 0, and -pi/2 when Re is 0 and Im is positive.
    const Case cases[] = {
        {{1, 1, 0, 0}, -kPi / 4},  // Re > 0, Im > 0
        {{1, 0, 0, 1}, -kPi / 4},  // Re > 0, Im < 0
        {{0, 1, 1, 0}, kPi / 4},   // Re < 0, Im > 0
        {{0, 0, 1, 1}, kPi / 4},   // Re < 0, Im < 0
        {{2, 1, 0, 1}, 0},         // Im = 0
        {{0, 1, 0, 0}, -kPi / 2},  // Re = 0
        {{0, 0, 0, -1}, -kPi / 2},
    };
    for (const Case& c : cases) {
        const Spectrum s = Transform(c.x, 1, false);
        EXPECT_NEAR(s.phase[1], c.phase, 1e-12) << testing::PrintToString(c.x);
    }
    // An all-zero series has Re = Im = 0 at every k. The amplitude is then 0 and the phase is 0/0,
    // which is NaN rather than a chosen value.
    const Spectrum zeros = Transform({0, 0, 0}, 1, false);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(zeros.amp[k], 0);
        EXPECT_TRUE(std::isnan(zeros.phase[k]));
    }
}

// The definition, evaluated independently in extended precision.
void ReferenceDft(const std::vector<double>& x, double dt, bool half, std::vector<long double>& amp,
                  std::vector<long double>& re, std::vector<long double>& im) {
    const size_t n = x.size();
    // Half mode halves the angular step to pi/N, which matches the halved dF checked in the tests.
    const long double w = (half ? 1.0L : 2.0L) * std::numbers::pi_v<long double> / n;
    amp.assign(n, 0);
    re.assign(n, 0);
    im.assign(n, 0);
    for (size_t k = 0; k < n; ++k) {
        for (size_t j = 0; j < n; ++j) {
            // Casting k and j before the product keeps the whole angle in extended precision.
            const long double angle = w * static_cast<long double>(k) * static_cast<long double>(j);
            re[k] += x[j] * std::cos(angle);
            im[k] += x[j] * std::sin(angle);
        }
        // The amplitude is dt times the modulus, with no 1/N. Re and im are returned too, so the
        // caller can form the phase from them.
        amp[k] = dt * std::sqrt(re[k] * re[k] + im[k] * im[k]);
    }
}

TEST(Fourier, MatchesTheDefinitionOnRandomSeries) {
    // A fixed seed makes every run draw the same series, so a failing index can be reproduced.
    std::mt19937 gen(2024);
    std::uniform_real_distribution<double> rr(0.12, 0.2);
    // The sizes cover the one- and two-point edges, odd lengths and a power of two.
    for (int n : {1, 2, 3, 37, 64, 501}) {
        std::vector<double> x(n);
        for (double& v : x) v = rr(gen);
        // scale = sum |x| bounds every |X_k|, so a tolerance of 1e-12 x dt x scale is relative to
        // the largest possible amplitude.
        double scale = 0;
        for (double v : x) scale += std::fabs(v);
        for (bool half : {false, true}) {
            SCOPED_TRACE(testing::Message() << "N = " << n << (half ? " half" : " full"));
            const double dt = 0.16;
            const Spectrum s = Transform(x, dt, half);
            std::vector<long double> amp, re, im;
            ReferenceDft(x, dt, half, amp, re, im);
            for (int k = 0; k < n; ++k) {
                ASSERT_NEAR(s.amp[k], static_cast<double>(amp[k]), 1e-12 * dt * scale) << k;
                // The phase is well conditioned where Re is not small.
                if (std::fabs(re[k]) > 1e-3 * scale) {
                    // This is the same rule as the sign table: -atan(Im / Re), negated when Im <
                    // 0.
                    long double phase = -std::atan(im[k] / re[k]);
                    if (im[k] < 0) phase = -phase;
                    ASSERT_NEAR(s.phase[k], static_cast<double>(phase), 1e-9) << k;
                }
            }
            // Same step rule as above. For N = 37 and dt = 0.16 the full band gives 1 / 5.92.
            EXPECT_DOUBLE_EQ(s.dF, half ? 1 / (2 * n * dt) : 1 / (n * dt));
        }
    }
}

// The transform stays the direct sum over j in index order; its cos and sin
// may come from a table of angles, but every amplitude must stay within 1e-9
// relative of the straightforward evaluation with its own angle k * w * j.
TEST(Fourier, AgreesWithTheStraightforwardSumTermByTerm) {
    std::mt19937 gen(17);
    std::uniform_real_distribution<double> rr(0.12, 0.2);
    for (int n : {4, 37, 300, 2500}) {
        std::vector<double> x(n);
        for (double& v : x) v = rr(gen);
        // For N = 4 the random draws are still taken before x is replaced. The generator therefore
        // stays in the same sequence for the later sizes, and this size gets the series whose
        // amplitudes are known exactly.
        if (n == 4) x = {1, 0, -1, 0};
        double scale = 0;
        for (double v : x) scale += std::fabs(v);
        for (bool half : {false, true}) {
            SCOPED_TRACE(testing::Message() << "N = " << n << (half ? " half" : " full"));
            const double dt = 0.16;
            const Spectrum s = Transform(x, dt, half);
            // w is formed in double and each angle is taken as k * w * j, so the comparison is
            // against plain double arithmetic.
            const double w = half ? kPi / n : 2 * kPi / n;
            // For N = 2500 only every 97th harmonic is checked, which keeps this O(N^2) reference
            // affordable. Smaller sizes check every k.
            for (int k = 0; k < n; k += (n > 300 ? 97 : 1)) {
                double re = 0, im = 0;
                for (int j = 0; j < n; ++j) {
                    const double angle = static_cast<double>(k) * w * static_cast<double>(j);
                    re = re + x[j] * std::cos(angle);
                    im = im + x[j] * std::sin(angle);
                }
                const double amp = dt * std::sqrt(re * re + im * im);
                // The bound is 1e-9 relative to the amplitude plus a floor of 1e-12 dt scale, so
                // harmonics near zero are not held to a relative bound alone.
                ASSERT_NEAR(s.amp[k], amp, 1e-9 * amp + 1e-12 * dt * scale) << k;
                // Phase is compared only where the amplitude is not tiny next to the series,
                // because atan of a ratio of small sums is poorly conditioned.
                if (amp > 1e-6 * dt * scale) {
                    double phase = -std::atan(im / re);
                    if (im < 0) phase = -phase;
                    ASSERT_NEAR(s.phase[k], phase, 1e-6) << k;
                }
            }
        }
    }
}

TEST(Fourier, ParsevalAndMirrorOfTheFullBand) {
    // Amp[k] = Dt |X_k| with no 1/N, so sum Amp^2 = Dt^2 N sum x^2, and the
    // upper half of the full band mirrors the lower.
    std::mt19937 gen(99);
    std::normal_distribution<double> d(0.16, 0.01);
    for (int n : {8, 250, 1001}) {
        std::vector<double> x(n);
        double energy = 0;
        for (double& v : x) {
            v = d(gen);
            energy += v * v;
        }
        const double dt = 0.25;
        const Spectrum s = Transform(x, dt, false);
        double total = 0;
        for (double a : s.amp) total += a * a;
        // For N = 8 and dt = 0.25 the total must equal 0.0625 x 8 x sum x^2, to 1e-12 relative.
        EXPECT_NEAR(total, dt * dt * n * energy, 1e-12 * dt * dt * n * energy) << n;
        // For real input X_{N-k} is the conjugate of X_k, so amp[k] equals amp[N-k]. k = 0 has no
        // partner and is skipped.
        for (int k = 1; k < n; ++k) ASSERT_NEAR(s.amp[k], s.amp[n - k], 1e-12 * dt * n) << k;
    }
}

TEST(Fourier, EmptySeriesWritesOnlyTheStep) {
    double amp = kSentinel, phase = kSentinel, dF = kSentinel;
    // With N = 0 no sample is read, so x may be null and amp and phase may be single doubles. Only
    // dF is stored, as 1 / (0 x 1) = +infinity.
    FFOURIER::FULLFOURIER(0, nullptr, &amp, &phase, 1, dF, false);
    EXPECT_EQ(amp, kSentinel);
    EXPECT_EQ(phase, kSentinel);
    EXPECT_EQ(dF, std::numeric_limits<double>::infinity());
}

TEST(Fourier, OverflowIsAnError) {
    // Two samples of 1e200 sum to 2e200 at k = 0, and its square, 4e400, is past the double range.
    const std::vector<double> x{1e200, 1e200};
    std::vector<double> amp(2), phase(2);
    double dF = kSentinel;
    EXPECT_THROW(FFOURIER::FULLFOURIER(2, x.data(), amp.data(), phase.data(), 1, dF, false),
                 std::overflow_error);
    // dF keeps the fill value, so the test requires the throw to come before the step is stored.
    EXPECT_EQ(dF, kSentinel);
}

// ---- HIST ------------------------------------------------------------------

struct Histogram {
    // edge holds each bin's lower edge, and share holds that bin's percentage of the in-range sum.
    std::vector<double> edge, share;
};

Histogram Hist(const std::vector<double>& x, double lo, double hi, int32_t k) {
    // A bin count of zero or below gets no room at all. Only the guard slot remains, and it must
    // stay untouched.
    const size_t room = k > 0 ? static_cast<size_t>(k) : 0;
    Histogram h{std::vector<double>(room + 1, kSentinel), std::vector<double>(room + 1, kSentinel)};
    FHIST::HIST(static_cast<int32_t>(x.size()), x.data(), h.edge.data(), h.share.data(), lo, hi, k);
    EXPECT_EQ(h.edge[room], kSentinel);
    EXPECT_EQ(h.share[room], kSentinel);
    h.edge.pop_back();
    h.share.pop_back();
    return h;
}

TEST(Histogram, SharesOfTheSummedValues) {
    struct Case {
        const char* what;
        std::vector<double> x;
        double lo, hi;
        int32_t k;
        std::vector<double> edges, shares;
    };
    // Bins are half-open, [edge, edge + width). A value equal to Min lands in bin 0, and a value
    // equal to Max or below Min is dropped. Each bin adds the values themselves, so {0.1, 0.3}
    // gives 0.1 / 0.4 = 25% and 75%.
    const Case cases[] = {
        {"values, not counts", {0.1, 0.3}, 0, 0.4, 2, {0, 0.2}, {25, 75}},
        {"a value at Max counts nowhere", {0.1, 0.3, 0.4}, 0, 0.4, 2, {0, 0.2}, {25, 75}},
        {"a value at Min counts in the first bin", {0, 1, 3}, 0, 4, 2, {0, 2}, {25, 75}},
        {"a lower edge belongs to its bin", {1, 2, 3}, 0, 4, 2, {0, 2}, {100.0 / 6, 500.0 / 6}},
        {"values below Min count nowhere", {-5, 1, 3}, 0, 4, 2, {0, 2}, {25, 75}},
        {"one bin", {2, 3, 9}, 1, 4, 1, {1}, {100}},
        {"RR intervals of 0.155 and 0.165 s in ten bins of 0.01 s",
         {0.155, 0.165, 0.155, 0.165, 0.165},
         0.1,
         0.2,
         10,
         {0.10, 0.11, 0.12, 0.13, 0.14, 0.15, 0.16, 0.17, 0.18, 0.19},
         {0, 0, 0, 0, 0, 31.0 / 0.805, 49.5 / 0.805, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Histogram h = Hist(c.x, c.lo, c.hi, c.k);
        double sum = 0;
        // Only the first k entries are compared. The sum check confirms the shares add up to 100
        // whenever any value falls in range.
        for (int32_t i = 0; i < c.k; ++i) {
            EXPECT_NEAR(h.edge[i], c.edges[i], 1e-12) << i;
            EXPECT_NEAR(h.share[i], c.shares[i], 1e-9) << i;
            sum += h.share[i];
        }
        EXPECT_NEAR(sum, 100, 1e-9);
    }
}

TEST(Histogram, SharesOfFiveAlternatingIntervalsReadAsTheToolPrintsThem) {
    const Histogram h = Hist({0.155, 0.165, 0.155, 0.165, 0.165}, 0.1, 0.2, 10);
    // Bin 5 holds 0.155 + 0.155 = 0.31 and bin 6 holds 3 x 0.165 = 0.495. The shares are 31 /
    // 0.805 and 49.5 / 0.805, checked to three decimals.
    EXPECT_NEAR(h.share[5], 38.509, 5e-4);
    EXPECT_NEAR(h.share[6], 61.491, 5e-4);
}

TEST(Histogram, AWholeValueOnAWholeEdgeFallsInTheBinItBegins) {
    // 54 bins from 100,000 to 1,000,000: edge 51 is exactly 950,000. Taken as
    // Min + 51 x width it would be 950,000.0000000001, and the value would
    // fall into bin 50.
    const Histogram h = Hist({950000, 150000}, 100000, 1000000, 54);
    // Exact equality is required: edge 51 must be exactly 950,000 and edge 3 exactly 150,000, with
    // a width of 900,000 / 54.
    EXPECT_EQ(h.edge[51], 950000);
    EXPECT_EQ(h.edge[3], 150000);
    // The two in-range values sum to 1,100,000, so bin 51 holds 950,000 / 1,100,000 x 100 percent
    // and bin 3 holds 150,000 / 1,100,000 x 100 percent.
    EXPECT_NEAR(h.share[51], 95000000.0 / 1100000, 1e-9);
    EXPECT_EQ(h.share[50], 0);
    EXPECT_NEAR(h.share[3], 15000000.0 / 1100000, 1e-9);
}

TEST(Histogram, NothingInRangeGivesUndefinedShares) {
    // All three values lie outside [0.1, 0.2), so the in-range sum is zero and every share is 0/0,
    // which is NaN. The edges are still written; edge 3 is 0.1 + 3 x 0.025.
    const Histogram h = Hist({0.3, 0.5, 0.05}, 0.1, 0.2, 4);
    for (double s : h.share) EXPECT_TRUE(std::isnan(s));
    EXPECT_NEAR(h.edge[3], 0.175, 1e-12);
}

TEST(Histogram, NoBinsWriteNothing) {
    for (int32_t k : {0, -3}) {
        // Hist has already checked the guard slot. The empty edge vector shows that no bin room
        // was made for k = 0 or -3.
        const Histogram h = Hist({1, 2}, 0, 4, k);
        EXPECT_TRUE(h.edge.empty());
    }
}

TEST(Histogram, OverflowIsDroppedAndKeepsWhatWasWritten) {
    std::vector<double> edge(2, kSentinel), share(2, kSentinel);
    const double x[] = {1e308, 1.5e308};
    // The values sum to 2.5e308, past the double range, and HIST must return without throwing.
    EXPECT_NO_THROW(FHIST::HIST(2, x, edge.data(), share.data(), 0, 1.7e308, 1));
    EXPECT_EQ(edge[0], 0);          // written before the sum overflowed
    EXPECT_EQ(share[0], kSentinel);  // the overflowing sum is not stored
    // Index 1 lies past the single bin, so it must keep the fill value.
    EXPECT_EQ(edge[1], kSentinel);
}

}  // namespace
