// Integer pre-filters and the five-point derivative.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <stdexcept>
#include <vector>

#include "signal/nulfilterfuncs.h"

namespace {

using namespace NULFILTERFUNCS;
using History = std::array<int32_t, 5>;

struct FirCase {
    History x;
    int32_t mean;   // FILTERMEAN
    int32_t gauss;  // FILTERGAUSS
};

TEST(PreFilters, MeanAndGaussTruncateTowardZero) {
    const FirCase cases[] = {
        {{1, 2, 3, 4, 5}, 3, 3},
        {{0, 0, 0, 0, 4}, 0, 0},            // 4 div 5; 2496 div 4096
        {{-1, -1, -1, -1, 0}, 0, 0},        // -4 div 5 is 0, not -1
        {{0, 0, 1000, 0, 0}, 200, 251},     // 1,030,000 div 4096
        {{0, 0, -1000, 0, 0}, -200, -251},  // a shift would give -252
        {{-1, -1, -1, -1, -1}, -1, -1},     // absent input: weights sum to 4096
        {{0, 0, 0, 0, 0}, 0, 0},
        {{65535, 65535, 65535, 65535, 65535}, 65535, 65535},
        {{37, 37, 37, 37, 37}, 37, 37},
        {{0, 65535, 0, 65535, 0}, 26214, 29087},
    };
    for (const FirCase& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.x));
        EXPECT_EQ(FILTERMEAN(c.x), c.mean);
        EXPECT_EQ(FILTERGAUSS(c.x), c.gauss);
    }
}

TEST(PreFilters, GaussPassesEveryConstantDeviceValue) {
    for (int32_t v = -1; v <= 65535; v += 97) {
        const History x{v, v, v, v, v};
        ASSERT_EQ(FILTERGAUSS(x), v) << v;
        ASSERT_EQ(FILTERMEAN(x), v) << v;
    }
}

struct RecursiveCase {
    History x;
    History y;  // y[3] previous output, y[2] the one before; y[4] is not read
    int32_t iir;
    int32_t butterworth;
};

TEST(PreFilters, RecursiveFiltersFollowTheirDifferenceEquations) {
    const RecursiveCase cases[] = {
        // steady state of the notch for input 1000: 4,321,715 div 4096
        {{1000, 1000, 1000, 1000, 1000}, {0, 0, 1055, 1055, 0}, 1055, 1054},
        // 4,178,000 div 4096
        {{1000, 1000, 1000, 1000, 1000}, {0, 0, 1000, 1000, 0}, 1020, 999},
        {{0, 0, 0, 0, 1}, {0, 0, 0, 0, 0}, 1, 0},
        // constant input, zero outputs: the band-pass blocks zero frequency
        {{500, 500, 500, 500, 500}, {0, 0, 0, 0, 0}, 191, 0},
        // -6627 div 4096 is -1 (a shift would give -2)
        {{0, 0, 0, 1, 0}, {0, 0, 0, 0, 0}, -1, 0},
        // -17,230 div 4096 is -4
        {{0, 0, 10, 0, 0}, {0, 0, 0, 0, 0}, 10, -4},
        // y[4] is the caller's slot for the result and must not be read
        {{0, 0, 0, 0, 1}, {0, 0, 0, 0, 99999}, 1, 0},
        // the oldest samples x[0], x[1], y[0], y[1] take no part
        {{7777, -5, 0, 0, 1}, {31, 4444, 0, 0, 0}, 1, 0},
    };
    for (const RecursiveCase& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.x) + " / " + testing::PrintToString(c.y));
        EXPECT_EQ(FILTERIIR(c.x, c.y), c.iir);
        EXPECT_EQ(FILTERBUTTERWORTH(c.x, c.y), c.butterworth);
    }
}

// Runs a recursive filter over a whole signal the way the acquisition tick
// does: the histories shift by one each tick and the result goes to y[4].
template <class Filter>
std::vector<int32_t> RunRecursive(const std::vector<int32_t>& input, Filter filter) {
    History x{}, y{};
    std::vector<int32_t> out;
    for (int32_t sample : input) {
        for (int i = 0; i < 4; ++i) {
            x[i] = x[i + 1];
            y[i] = y[i + 1];
        }
        x[4] = sample;
        y[4] = filter(x, y);
        out.push_back(y[4]);
    }
    return out;
}

TEST(PreFilters, NotchRemovesATenthOfTheSamplingRateAndPassesTheLevel) {
    std::vector<int32_t> input;
    for (int n = 0; n < 600; ++n)
        input.push_back(static_cast<int32_t>(
            std::lround(30000 + 10000 * std::sin(2 * std::numbers::pi * n / 10.0))));
    const std::vector<int32_t> out =
        RunRecursive(input, [](const History& x, const History& y) { return FILTERIIR(x, y); });
    int32_t lo = INT32_MAX, hi = INT32_MIN;
    for (size_t n = 400; n < out.size(); ++n) {
        lo = std::min(lo, out[n]);
        hi = std::max(hi, out[n]);
    }
    // 20,000 peak to peak in; what is left is rounding. The level passes
    // with a gain of about 1.06.
    EXPECT_LT(hi - lo, 100);
    EXPECT_NEAR((hi + lo) / 2.0, 30000 * 1565.0 / 1483.0, 50);
}

TEST(PreFilters, SumsWrapAsThirtyTwoBitArithmetic) {
    // Far outside the device range; 5 * (2^31 - 1) modulo 2^32 is 2147483643.
    const History big{INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX};
    EXPECT_EQ(FILTERMEAN(big), 2147483643 / 5);
    const History small{INT32_MIN, INT32_MIN, INT32_MIN, INT32_MIN, INT32_MIN};
    EXPECT_EQ(FILTERMEAN(small), INT32_MIN / 5);
}

struct DiffCase {
    int32_t interval;
    History x;
    int32_t expected;
};

TEST(Derivative, FivePointDifferenceInUnitsPerSecond) {
    const DiffCase cases[] = {
        {10, {0, 10, 20, 30, 40}, 1000},
        {10, {40, 30, 20, 10, 0}, -1000},
        {10, {123, 123, 123, 123, 123}, 0},
        {10, {0, 0, 0, 0, 1}, -8},  // -1000 div 120 truncates toward zero
        {10, {1, 0, 0, 0, 0}, 8},
        {1, {0, 1, 2, 3, 4}, 1000},
        {100, {0, 65535, 0, 65535, 0}, 0},
        {100, {0, 0, 0, 65535, 0}, 436900},  // 8 * 65535 * 1000 div 1200
        // full-scale swing at the shortest interval: the product stays in range
        {1, {65535, 0, 0, 65535, 0}, 49151250},
        {DIFF_MAX_INTERVAL, {0, 10, 20, 30, 40}, 0},
    };
    for (const DiffCase& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.x) + " every " + std::to_string(c.interval));
        EXPECT_EQ(DIFF1DIGIT5(c.interval, c.x), c.expected);
    }
}

TEST(Derivative, RejectsIntervalsThatWouldDivideByZeroOrOverflow) {
    const History ramp{0, 10, 20, 30, 40};
    for (int32_t interval : {0, -1, -10, DIFF_MAX_INTERVAL + 1, INT32_MAX, INT32_MIN})
        EXPECT_THROW(DIFF1DIGIT5(interval, ramp), std::invalid_argument) << interval;
}

TEST(Derivative, OfANotchFilteredSignalStaysInRange) {
    // The tick may differentiate notch-filtered values: the worst case of a
    // full-scale square wave must still give a plain 32-bit result.
    std::vector<int32_t> square;
    for (int n = 0; n < 200; ++n) square.push_back((n / 5) % 2 ? 65535 : 0);
    const std::vector<int32_t> filtered =
        RunRecursive(square, [](const History& x, const History& y) { return FILTERIIR(x, y); });
    for (size_t n = 4; n < filtered.size(); ++n) {
        const History x{filtered[n - 4], filtered[n - 3], filtered[n - 2], filtered[n - 1],
                        filtered[n]};
        const int64_t exact = (int64_t{x[0]} - 8 * int64_t{x[1]} + 8 * int64_t{x[3]} - x[4]) * 1000;
        ASSERT_LT(std::llabs(exact), int64_t{INT32_MAX});
        ASSERT_EQ(DIFF1DIGIT5(1, x), static_cast<int32_t>(exact / 12));
    }
}

}  // namespace
