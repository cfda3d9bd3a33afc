// Peaks, RR series, mean and deviation, extremes, least-squares line,
// smoothing, and the library routines RATE, PNORMAL, KORELL, MOVEKORELL.
#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <random>
#include <stdexcept>
#include <vector>

#include "signal/physfuncs.h"
#include "signal/smpfuncs.h"

namespace {

using namespace PHYSFUNCS;

// A value none of the routines produce, written into slots that must stay untouched, so an exact
// equality check shows the routine never wrote there.
constexpr double kSentinel = -777.25;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Builds n evenly spaced times from 0; for example, Times(4, 0.25) gives 0, 0.25, 0.5 and 0.75.
std::vector<double> Times(size_t n, double step = 0.01) {
    std::vector<double> t(n);
    for (size_t i = 0; i < n; ++i) t[i] = static_cast<double>(i) * step;
    return t;
}

// ---- PICSR ----------------------------------------------------------------

struct PeakResult {
    // The count PICSR hands back through its reference argument; if PICSR leaves it alone, it
    // keeps the caller's initial value.
    int32_t count;
    std::vector<double> values, times;
};

// Output arrays sized for the most peaks N samples can give, plus one
// sentinel slot that must survive.
PeakResult FindPeaks(const std::vector<double>& t, const std::vector<double>& y,
                     int32_t initialCount = -1) {
    // Peaks are stored at window starts 0, 4, 8 and so on, and a window needs samples i to i+4, so
    // i runs up to n-5. With n = 13 that gives (13-5)/4+1 = 3 slots, as in the zigzag case; with n
    // = 5 it gives 1.
    const auto n = static_cast<int32_t>(y.size());
    const size_t room = n >= 5 ? static_cast<size_t>((n - 5) / 4 + 1) : 0;
    // One slot beyond the largest possible count is filled with the sentinel, to catch any write
    // past it.
    std::vector<double> values(room + 1, kSentinel), times(room + 1, kSentinel);
    int32_t count = initialCount;
    // count starts at initialCount, -1 by default, so a result of 0 shows PICSR really wrote the
    // count.
    PICSR(n, t.data(), y.data(), values.data(), times.data(), count);
    EXPECT_EQ(values[room], kSentinel);
    EXPECT_EQ(times[room], kSentinel);
    // A count left negative, as happens for fewer than five samples, trims the outputs to empty
    // instead of resizing to a huge size.
    values.resize(count > 0 ? static_cast<size_t>(count) : 0);
    times.resize(values.size());
    return {count, values, times};
}

struct PeakCase {
    const char* what;
    std::vector<double> y;
    std::vector<int32_t> peakSamples;  // sample index of each stored peak
};

// The stored peak is the value and time of the window's first sample, not of its maximum: {1, 2,
// 5, 2, 1} stores value 1 at time 0.
TEST(Peaks, WindowsOfFiveSamples) {
    const PeakCase cases[] = {
        {"one window, rise then fall: stored at sample 0", {1, 2, 5, 2, 1}, {0}},
        {"rise only", {1, 2, 3, 4, 5}, {}},
        {"plateau after the turn is not falling", {1, 2, 5, 6, 5}, {}},
        {"flat first half is not rising", {5, 6, 5, 2, 1}, {}},
        {"plateau Y[i+4] = Y[i+2]", {0, 1, 2, 3, 2}, {}},
        {"second turn within the next three samples is skipped",
         {0, 1, 2, 1, 0, 3, 0, 0, 0},
         {0}},
        {"next window starts at i + 4", {0, 1, 2, 1, 0, 1, 2, 1, 0}, {0, 4}},
        {"zigzag of period 4 gives the most peaks", {0, 1, 2, 1, 0, 1, 2, 1, 0, 1, 2, 1, 0}, {0, 4, 8}},
        {"late peak after a flat window", {9, 8, 7, 6, 5, 6, 7, 3, 0}, {4}},
        {"last window ends at the last sample", {0, 0, 0, 0, 0, 1, 2, 1}, {}},
        {"last window ends at the last sample (found)", {0, 0, 0, 0, 1, 2, 1, 0}, {3}},
    };
    for (const PeakCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A step of 0.25 keeps every time exact, so each stored time can be compared for equality
        // with one sample's time.
        const std::vector<double> t = Times(c.y.size(), 0.25);
        const PeakResult r = FindPeaks(t, c.y);
        // ASSERT ends the case before the loop could index values beyond the returned count.
        ASSERT_EQ(r.count, static_cast<int32_t>(c.peakSamples.size()));
        for (size_t k = 0; k < c.peakSamples.size(); ++k) {
            EXPECT_EQ(r.values[k], c.y[c.peakSamples[k]]);
            EXPECT_EQ(r.times[k], t[c.peakSamples[k]]);
        }
    }
}

// Each n from 0 to 4 leaves count at 42 and both outputs at the sentinel, so nothing at all is
// written.
TEST(Peaks, FewerThanFiveSamplesLeaveTheCountAlone) {
    const std::vector<double> t{0, 1, 2, 3}, y{0, 2, 4, 0};
    double value = kSentinel, time = kSentinel;
    for (int32_t n = 0; n <= 4; ++n) {
        int32_t count = 42;
        PICSR(n, t.data(), y.data(), &value, &time, count);
        EXPECT_EQ(count, 42);
        EXPECT_EQ(value, kSentinel);
        EXPECT_EQ(time, kSentinel);
    }
}

// Six samples exist but only five are passed; count goes from 9 to 0, so a run that finds nothing
// still writes the count.
TEST(Peaks, ReadsOnlyTheGivenCount) {
    // A falling sample just beyond the count would complete a peak.
    const std::vector<double> t = Times(6), y{0, 1, 2, 3, 4, 0};
    double value = kSentinel, time = kSentinel;
    int32_t count = 9;
    PICSR(5, t.data(), y.data(), &value, &time, count);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(value, kSentinel);
}

TEST(Peaks, UndefinedAndInfiniteSlopes) {
    struct Case {
        const char* what;
        std::vector<double> t, y;
        int32_t count;
    };
    // In these cases some times repeat, so a slope denominator is zero, giving 0/0 or a nonzero
    // value over 0.
    const Case cases[] = {
        // 0/0 on the falling side counts as falling
        {"NaN falling slope", {0, 1, 2, 3, 2}, {0, 1, 2, 5, 2}, 1},
        // 0/0 on the rising side does not count as rising
        {"NaN rising slope", {0, 1, 0, 1, 2}, {3, 5, 3, 1, 0}, 0},
        {"infinite rise", {0, 1, 0, 1, 2}, {0, 5, 3, 1, 0}, 1},
        {"infinite fall", {0, 1, 2, 3, 2}, {0, 1, 2, 5, 1}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(FindPeaks(c.t, c.y).count, c.count);
    }
}

TEST(Peaks, OnePeakPerBeatOfASampledPulse) {
    // 2.5 beats per second sampled every 10 ms for 4 s: 10 maxima, each
    // reported at a window start within a few samples before the maximum.
    const std::vector<double> t = Times(400);
    std::vector<double> y(t.size());
    for (size_t i = 0; i < t.size(); ++i) y[i] = 80 + 20 * std::sin(2 * std::numbers::pi * 2.5 * t[i]);
    const PeakResult r = FindPeaks(t, y);
    ASSERT_EQ(r.count, 10);
    for (int32_t k = 0; k < r.count; ++k) {
        // y = 80 + 20 sin(2π·2.5t) peaks where 2π·2.5t = π/2 + 2πk, that is at t = 0.1 + 0.4k;
        // 0.035 s allows a window start up to three 10 ms samples earlier.
        const double maximum = 0.1 + 0.4 * k;
        EXPECT_LT(r.times[k], maximum) << k;
        EXPECT_GE(r.times[k], maximum - 0.035) << k;
    }
}

TEST(Peaks, OverflowingSlopeIsAnError) {
    // Rises of 1e300 over steps of 1e-300 give a slope near 1e600, beyond the double range.
    const std::vector<double> t{0, 1e-300, 2e-300, 3e-300, 4e-300}, y{0, 1e300, 1e300, 0, 0};
    double value = kSentinel, time = kSentinel;
    int32_t count = 5;
    EXPECT_THROW(PICSR(5, t.data(), y.data(), &value, &time, count), std::overflow_error);
    // The throw happens before the count is written, so it keeps the caller's 5.
    EXPECT_EQ(count, 5);
}

// ---- CALCRR ---------------------------------------------------------------

TEST(RRSeries, EachSampleGetsTheIntervalThatHoldsIt) {
    // Peaks at 1.0, 1.8 and 2.7 give intervals 0.8 and 0.9. Time 1.79 falls in [1.0, 1.8) and gets
    // 0.8, while 1.8 itself starts the next interval and gets 0.9. Times before the first peak
    // take the first interval, and times past the last take the last.
    const std::vector<double> peaks{1.0, 1.8, 2.7};
    const std::vector<double> t{0.0, 0.5, 1.0, 1.5, 1.79, 1.8, 2.0, 2.69, 2.7, 3.5, 100};
    const std::vector<double> expected{0.8, 0.8, 0.8, 0.8, 0.8, 0.9, 0.9, 0.9, 0.9, 0.9, 0.9};
    // The extra sentinel slot checks that nothing is written past n entries.
    std::vector<double> rr(t.size() + 1, kSentinel);
    CALCRR(static_cast<int32_t>(t.size()), t.data(), rr.data(), 3, peaks.data());
    for (size_t i = 0; i < t.size(); ++i) EXPECT_NEAR(rr[i], expected[i], 1e-12) << t[i];
    EXPECT_EQ(rr[t.size()], kSentinel);
}

TEST(RRSeries, BeatSeriesAtThePeakTimes) {
    // Sampled at the peak times themselves: the interval to the next peak,
    // the last one repeated.
    struct Case {
        std::vector<double> peaks, rr;
    };
    const Case cases[] = {
        {{0.0, 0.8, 1.7, 2.5, 3.4}, {0.8, 0.9, 0.8, 0.9, 0.9}},
        {{0.000, 0.155, 0.320, 0.475, 0.640}, {0.155, 0.165, 0.155, 0.165, 0.165}},
        {{3.0, 3.25}, {0.25, 0.25}},
    };
    for (const Case& c : cases) {
        const auto m = static_cast<int32_t>(c.peaks.size());
        std::vector<double> rr(c.peaks.size(), kSentinel);
        // Passing the peak times as sample times gives each peak the interval to the following
        // peak.
        CALCRR(m, c.peaks.data(), rr.data(), m, c.peaks.data());
        for (size_t i = 0; i < rr.size(); ++i) EXPECT_NEAR(rr[i], c.rr[i], 1e-12) << i;
    }
}

TEST(RRSeries, TooFewSamplesOrPeaksWriteNothing) {
    const std::vector<double> peaks{1.0, 2.0}, t{0.5, 1.5};
    struct Case {
        int32_t n, m;
    };
    // Fewer than two samples or fewer than two peaks, including a negative n, leave the output
    // untouched.
    for (const Case c : {Case{0, 2}, Case{1, 2}, Case{2, 1}, Case{2, 0}, Case{-3, 2}}) {
        std::vector<double> rr(2, kSentinel);
        CALCRR(c.n, t.data(), rr.data(), c.m, peaks.data());
        EXPECT_EQ(rr[0], kSentinel) << c.n << " " << c.m;
        EXPECT_EQ(rr[1], kSentinel) << c.n << " " << c.m;
    }
}

TEST(RRSeries, ASampleNoRuleCoversKeepsItsValue) {
    // A NaN time fails every comparison, so no interval claims it. Time 1.5 lies between peaks 1.0
    // and 2.0 and gets 1.0.
    const std::vector<double> peaks{1.0, 2.0}, t{kNaN, 1.5};
    std::vector<double> rr(2, kSentinel);
    CALCRR(2, t.data(), rr.data(), 2, peaks.data());
    EXPECT_EQ(rr[0], kSentinel);
    EXPECT_EQ(rr[1], 1.0);
}

// ---- NORMAL, RATE -----------------------------------------------------------

TEST(Normal, MeanAndSampleDeviation) {
    // NORMAL returns the mean of the first n values and writes the deviation with divisor n-1. For
    // {2, 4, 4, 4, 5, 5, 7, 9}, the mean is 5, the squared deviations sum to 32, and sd = √(32/7).
    struct Case {
        std::vector<double> y;
        int32_t n;
        double mean, sd;
    };
    const Case cases[] = {
        {{1, 2, 3}, 3, 2, 1},
        {{1, 2, 3, 1e300}, 3, 2, 1},  // beyond the count
        {{2, 4, 4, 4, 5, 5, 7, 9}, 8, 5, std::sqrt(32.0 / 7)},
        {{-3, -3}, 2, -3, 0},
        // large offset: the deviation is taken about the mean, not from sums
        // of squares
        {{1e9 + 1, 1e9 + 2, 1e9 + 3}, 3, 1e9 + 2, 1},
    };
    for (const Case& c : cases) {
        double sd = kSentinel;
        EXPECT_DOUBLE_EQ(NORMAL(c.n, c.y.data(), sd), c.mean);
        EXPECT_NEAR(sd, c.sd, 1e-12);
    }
}

TEST(Normal, FewerThanTwoValuesLeaveTheDeviationAlone) {
    const double y[] = {36.6, 12};
    double sd = kSentinel;
    // For n = 1 the mean is y[0]; for n of 0 or below it is 0. In all three calls sd keeps the
    // sentinel.
    EXPECT_EQ(NORMAL(1, y, sd), 36.6);
    EXPECT_EQ(NORMAL(0, y, sd), 0);
    EXPECT_EQ(NORMAL(-1, y, sd), 0);
    EXPECT_EQ(sd, kSentinel);
}

TEST(Normal, OverflowIsAnErrorAndWritesNothing) {
    // The sum 3e308 exceeds the largest double, so the mean cannot be formed.
    const double y[] = {1e308, 1e308, 1e308};
    double sd = kSentinel;
    EXPECT_THROW(NORMAL(3, y, sd), std::overflow_error);
    EXPECT_EQ(sd, kSentinel);
}

TEST(Normal, OverflowFlagOfTheCallerIsKept) {
    // A routine that finds no overflow neither reports nor clears one the
    // caller had.
    std::feraiseexcept(FE_OVERFLOW);
    const double y[] = {1, 2, 3};
    double sd = 0;
    EXPECT_NO_THROW(NORMAL(3, y, sd));
    EXPECT_TRUE(std::fetestexcept(FE_OVERFLOW));
    // With the flag cleared, a second call must not raise it, so the overflow check does not leave
    // the flag behind.
    std::feclearexcept(FE_OVERFLOW);
    EXPECT_NO_THROW(NORMAL(3, y, sd));
    EXPECT_FALSE(std::fetestexcept(FE_OVERFLOW));
}

TEST(Rate, MeanOfSuccessiveDifferences) {
    // RATE(4) = (16 - 1)/3 = 5 and RATE(2) = (4 - 1)/1 = 3; the 1e300 lies beyond every count
    // used. Fewer than two values give 0.
    const double y[] = {1, 4, 9, 16, 1e300};
    EXPECT_DOUBLE_EQ(RATE(4, y), 5);
    EXPECT_DOUBLE_EQ(RATE(2, y), 3);
    EXPECT_EQ(RATE(1, y), 0);
    EXPECT_EQ(RATE(0, y), 0);
    // The one difference, 1e308 - (-1e308) = 2e308, overflows.
    const double big[] = {-1e308, 1e308};
    EXPECT_THROW(RATE(2, big), std::overflow_error);
}

// ---- SMPFUNCS helpers ----------------------------------------------------------

TEST(Extremes, ScanOnlyTheCountAndStartFromTheFirst) {
    // The trailing -50 and 100 lie outside every count used, so they must never win.
    const double y[] = {4, -2, 9, 7, -50, 100};
    EXPECT_EQ(SMPFUNCS::MIN(4, y), -2);
    EXPECT_EQ(SMPFUNCS::MAX(4, y), 9);
    EXPECT_EQ(SMPFUNCS::MIN(1, y), 4);
    EXPECT_EQ(SMPFUNCS::MAX(1, y), 4);
    EXPECT_EQ(SMPFUNCS::MIN(0, y), 4);  // the first element for an empty series
    EXPECT_EQ(SMPFUNCS::MAX(0, y), 4);
    EXPECT_EQ(SMPFUNCS::MIN(-5, y), 4);
}

TEST(Extremes, CheckMinMaxWidensOnlyAnEmptyRange) {
    struct Case {
        double lo, hi, wantLo, wantHi;
    };
    // Only equal bounds are widened, by 1 each side: (3, 3) becomes (2, 4). An ordered pair and a
    // reversed pair (5, 2) are both returned unchanged.
    for (const Case c : {Case{3, 3, 2, 4}, Case{2, 5, 2, 5}, Case{5, 2, 5, 2}, Case{0, 0, -1, 1},
                         Case{-0.5, -0.5, -1.5, 0.5}}) {
        double lo = c.lo, hi = c.hi;
        SMPFUNCS::CHECKMINMAX(lo, hi);
        EXPECT_EQ(lo, c.wantLo);
        EXPECT_EQ(hi, c.wantHi);
    }
}

TEST(LeastSquares, FitsTheLine) {
    const double x[] = {0, 1, 2, 3, 4, 1e300};
    const double y[] = {2, 5, 8, 11, 14, -1e300};
    double a = kSentinel, b = kSentinel;
    // The points lie on y = 2 + 3x, so AB gives the intercept a = 2 and the slope b = 3; YAB(10,
    // a, b) is then 2 + 3·10 = 32.
    SMPFUNCS::AB(5, x, y, a, b);
    EXPECT_NEAR(a, 2, 1e-12);
    EXPECT_NEAR(b, 3, 1e-12);
    EXPECT_DOUBLE_EQ(SMPFUNCS::YAB(10, a, b), 32);

    // Scattered points against the textbook normal equations.
    const double xs[] = {1, 2, 4, 7}, ys[] = {3, 2, 6, 5};
    SMPFUNCS::AB(4, xs, ys, a, b);
    // The means are (1 + 2 + 4 + 7)/4 = 3.5 and (3 + 2 + 6 + 5)/4 = 4.
    const double mx = 3.5, my = 4;
    // The sums of deviation products are sxy = 2.5 + 3 + 1 + 3.5 = 10 and sxx = 21, so the
    // expected slope is 10/21.
    const double sxy = (-2.5 * -1) + (-1.5 * -2) + (0.5 * 2) + (3.5 * 1);
    const double sxx = 6.25 + 2.25 + 0.25 + 12.25;
    EXPECT_NEAR(b, sxy / sxx, 1e-12);
    EXPECT_NEAR(a, my - b * mx, 1e-12);
}

TEST(LeastSquares, DegenerateInputs) {
    const double x[] = {2, 2, 2}, y[] = {1, 2, 3};
    double a = kSentinel, b = kSentinel;
    // A count below two leaves a and b untouched.
    SMPFUNCS::AB(1, x, y, a, b);
    EXPECT_EQ(a, kSentinel);
    EXPECT_EQ(b, kSentinel);
    SMPFUNCS::AB(0, x, y, a, b);
    EXPECT_EQ(a, kSentinel);
    // equal abscissae divide by zero quietly
    EXPECT_NO_THROW(SMPFUNCS::AB(3, x, y, a, b));
    EXPECT_FALSE(std::isfinite(a));
    EXPECT_FALSE(std::isfinite(b));
}

TEST(LeastSquares, OverflowIsAnError) {
    // Squaring 1e200 gives 1e400, which overflows before a or b is written.
    const double x[] = {1e200, 2e200}, y[] = {1, 2};
    double a = kSentinel, b = kSentinel;
    EXPECT_THROW(SMPFUNCS::AB(2, x, y, a, b), std::overflow_error);
    EXPECT_EQ(a, kSentinel);
    EXPECT_EQ(b, kSentinel);
    // b·x = 1e300·1e300 overflows, while an infinite slope times 1 stays infinite without raising
    // overflow.
    EXPECT_THROW(SMPFUNCS::YAB(1e300, 0, 1e300), std::overflow_error);
    EXPECT_EQ(SMPFUNCS::YAB(1, 0, kInf), kInf);  // infinity in, no overflow
}

// ---- SMOOTH ----------------------------------------------------------------

TEST(Smooth, FewerThanFivePointsChangeNothing) {
    const std::vector<double> t{0, 1, 2, 3};
    std::vector<double> y{1, 5, 2, 8};
    // Four points, below the minimum of five, so even a weight of 10 leaves y as it was.
    SMOOTH(4, 10, t.data(), y.data());
    EXPECT_EQ(y, (std::vector<double>{1, 5, 2, 8}));
}

TEST(Smooth, ZeroWeightKeepsTheValues) {
    const std::vector<double> t = Times(50);
    // Fifty values plus a sentinel in slot 50, to show SMOOTH writes only n entries.
    std::vector<double> y(51);
    std::mt19937 gen(7);
    std::uniform_real_distribution<double> noise(-1, 1);
    for (size_t i = 0; i < 50; ++i) y[i] = 100 + 10 * noise(gen);
    y[50] = kSentinel;
    const std::vector<double> original = y;
    // A weight of zero returns the values to within rounding.
    SMOOTH(50, 0, t.data(), y.data());
    for (size_t i = 0; i < 50; ++i) EXPECT_NEAR(y[i], original[i], 1e-9) << i;
    EXPECT_EQ(y[50], kSentinel);
}

TEST(Smooth, WeightSmoothsNoiseButKeepsALine) {
    const std::vector<double> t = Times(200);
    std::vector<double> line(200), noisy(200);
    std::mt19937 gen(11);
    std::normal_distribution<double> noise(0, 2);
    for (size_t i = 0; i < 200; ++i) {
        line[i] = 3 + 40 * t[i];
        noisy[i] = 50 + 10 * std::sin(2 * std::numbers::pi * t[i]) + noise(gen);
    }
    std::vector<double> smoothLine = line;
    // A straight line survives the smoothing to within 1e-8.
    SMOOTH(200, 1e-3, t.data(), smoothLine.data());
    for (size_t i = 0; i < 200; ++i) EXPECT_NEAR(smoothLine[i], line[i], 1e-8) << i;

    // The sum of squared second differences is zero for a straight line and grows with wiggle.
    auto roughness = [](const std::vector<double>& v) {
        double r = 0;
        for (size_t i = 1; i + 1 < v.size(); ++i) r += std::pow(v[i + 1] - 2 * v[i] + v[i - 1], 2);
        return r;
    };
    std::vector<double> smoothed = noisy;
    SMOOTH(200, 1e-3, t.data(), smoothed.data());
    // Smoothing must cut the roughness of the noisy curve more than tenfold.
    EXPECT_LT(roughness(smoothed), roughness(noisy) / 10);
    // Smoothing pulls the curve toward the sine under the noise.
    double before = 0, after = 0;
    for (size_t i = 0; i < 200; ++i) {
        const double truth = 50 + 10 * std::sin(2 * std::numbers::pi * t[i]);
        before += std::pow(noisy[i] - truth, 2);
        after += std::pow(smoothed[i] - truth, 2);
    }
    EXPECT_LT(after, before);
}

// ---- PNORMAL, KORELL, MOVEKORELL ---------------------------------------------

TEST(Library, NormalDensityWithItsOwnNormaliser) {
    // PNORMAL(S, M, X) divides by S·√6.28 rather than S·√(2π). At X = M the value is 1/(S·√6.28).
    // With S = 2 and X - M = 2 the exponent is -4/8 = -0.5, and X = -1 mirrors X = 3 about M = 1.
    EXPECT_DOUBLE_EQ(PNORMAL(1, 0, 0), 1 / std::sqrt(6.28));
    EXPECT_DOUBLE_EQ(PNORMAL(2, 1, 3), std::exp(-0.5) / (2 * std::sqrt(6.28)));
    EXPECT_DOUBLE_EQ(PNORMAL(2, 1, -1), PNORMAL(2, 1, 3));
    // zero spread divides by zero quietly
    EXPECT_TRUE(std::isnan(PNORMAL(0, 1, 3)));
    EXPECT_TRUE(std::isnan(PNORMAL(0, 1, 1)));
    // Squaring X - M = 1e200 overflows.
    EXPECT_THROW(PNORMAL(1e-200, 0, 1e200), std::overflow_error);
    // The square of the spread is formed before it is doubled; where S * S is
    // subnormal, (2 * S) * S rounds differently.
    const double s = 1.1176045299704667e-161, x = 0.7 * s;
    EXPECT_EQ(PNORMAL(s, 0, x), std::exp(-(x * x) / (2 * (s * s))) / (s * std::sqrt(6.28)));
}

// A reference correlation coefficient: the means are accumulated as x/n terms, then the sums are
// taken about those means.
double Pearson(const std::vector<double>& x, const std::vector<double>& y) {
    const double n = static_cast<double>(x.size());
    double mx = 0, my = 0;
    for (size_t i = 0; i < x.size(); ++i) {
        mx += x[i] / n;
        my += y[i] / n;
    }
    double sxy = 0, sxx = 0, syy = 0;
    for (size_t i = 0; i < x.size(); ++i) {
        sxy += (x[i] - mx) * (y[i] - my);
        sxx += (x[i] - mx) * (x[i] - mx);
        syy += (y[i] - my) * (y[i] - my);
    }
    return sxy / std::sqrt(sxx * syy);
}

TEST(Library, KorellIsTheAbsoluteCoefficientScaledByNMinusOneOverN) {
    std::mt19937 gen(3);
    std::normal_distribution<double> d(0, 1);
    std::vector<double> x(30), y(30), z(30);
    for (size_t i = 0; i < 30; ++i) {
        x[i] = d(gen);
        y[i] = 0.5 * x[i] + d(gen);
        z[i] = -2 * x[i] + 7;
    }
    // KORELL is |r|·(n-1)/n. z is an exact linear function of x, so |r| = 1 and the result is
    // 29/30.
    EXPECT_NEAR(KORELL(30, x.data(), y.data()), std::fabs(Pearson(x, y)) * 29 / 30, 1e-12);
    EXPECT_NEAR(KORELL(30, x.data(), z.data()), 29.0 / 30, 1e-12);

    const std::vector<double> constant(30, 4.5);
    // A constant series has zero spread; KORELL returns 0 for it, as it does for fewer than two
    // pairs.
    EXPECT_EQ(KORELL(30, x.data(), constant.data()), 0);
    EXPECT_EQ(KORELL(1, x.data(), y.data()), 0);
    EXPECT_EQ(KORELL(0, x.data(), y.data()), 0);
}

TEST(Library, MoveKorellRegressesLaggedDifferences) {
    std::mt19937 gen(5);
    std::normal_distribution<double> d(0, 1);
    std::vector<double> x(60), y(60);
    for (size_t i = 0; i < 60; ++i) {
        x[i] = d(gen);
        y[i] = d(gen);
    }
    // Positions count from 1: position k is element k - 1.
    const int32_t L = 3, F = 5, E = 40;
    std::vector<double> px, py;
    // For each position k from F to E, x[k-1] is paired with the difference y[k+L] - y[k+L-1];
    // with F = 5 and E = 40 that makes 36 pairs.
    for (int32_t k = F; k <= E; ++k) {
        px.push_back(x[k - 1]);
        py.push_back(y[k + L] - y[k + L - 1]);
    }
    const double n = static_cast<double>(px.size());
    double mx = 0, my = 0;
    for (size_t i = 0; i < px.size(); ++i) {
        mx += px[i] / n;
        my += py[i] / n;
    }
    double sxx = 0, sxy = 0;
    for (size_t i = 0; i < px.size(); ++i) {
        sxx += (px[i] - mx) * (px[i] - mx);
        sxy += (px[i] - mx) * (py[i] - my);
    }
    const double slope = sxy / sxx, intercept = my - slope * mx;
    double sse = 0;
    for (size_t i = 0; i < px.size(); ++i) sse += std::pow(py[i] - intercept - slope * px[i], 2);
    // The slope error is √(SSE/(n-2)/Sxx), and the intercept error scales it by √(mx² + Sxx/n).
    const double seSlope = std::sqrt(sse / (n - 2) / sxx);
    const double seIntercept = seSlope * std::sqrt(mx * mx + sxx / n);

    double a, b, sa, sb;
    const double r = MOVEKORELL(L, F, E, x.data(), y.data(), a, b, sa, sb);
    EXPECT_NEAR(a, intercept, 1e-12);
    EXPECT_NEAR(b, slope, 1e-12);
    EXPECT_NEAR(sb, seSlope, 1e-10);
    EXPECT_NEAR(sa, seIntercept, 1e-10);
    // The returned value is the same scaled absolute coefficient KORELL gives for these pairs.
    EXPECT_NEAR(r, std::fabs(Pearson(px, py)) * (n - 1) / n, 1e-12);
}

TEST(Library, MoveKorellTurnsEveryErrorIntoZeros) {
    const std::vector<double> x(20, 1.0), y(20, 2.0);
    // hugeX squared overflows. hugeY has five elements because positions 1 to 4 with L = 0 read y
    // at elements 0 to 4.
    std::vector<double> hugeX{1e200, 2e200, 3e200, 4e200}, hugeY{0, 1, 3, 2, 5};
    struct Case {
        const char* what;
        int32_t L, F, E;
        const double* x;
        const double* y;
    };
    // Each case fails in a different way: a position before the first element, a lag that reaches
    // y before the start, one pair, F past E, more than 10,000 pairs, or an overflow.
    const Case cases[] = {
        {"position before the first element", 0, 0, 5, x.data(), y.data()},
        {"lag reaching before the first element", -3, 2, 5, x.data(), y.data()},
        {"one pair", 0, 3, 3, x.data(), y.data()},
        {"no pairs", 0, 5, 2, x.data(), y.data()},
        {"more than 10,000 pairs", 0, 1, 10001, x.data(), y.data()},
        {"overflow", 0, 1, 4, hugeX.data(), hugeY.data()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        double a = kSentinel, b = kSentinel, sa = kSentinel, sb = kSentinel;
        // On every failure, all four outputs are set to zero and the result is zero.
        EXPECT_EQ(MOVEKORELL(c.L, c.F, c.E, c.x, c.y, a, b, sa, sb), 0);
        EXPECT_EQ(a, 0);
        EXPECT_EQ(b, 0);
        EXPECT_EQ(sa, 0);
        EXPECT_EQ(sb, 0);
    }
}

}  // namespace
