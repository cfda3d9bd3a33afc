// The calibration dialog's pieces without a window: pacing, the operator's
// numbers, the fit of value = A + B * signal.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "runtime/textconv.h"
#include "workstation/calibration.h"

namespace {

TEST(CalibrationPace, SamplesAtLeastTenMillisecondsApart) {
    struct Case {
        int64_t now, last, wait;
    };
    const std::vector<Case> cases = {
        {0, 0, 10},   {9, 0, 1},    {10, 0, 0},  {57, 0, 0},
        {60, 57, 7},  {67, 57, 0},  {5000, 4995, 5},
        {3, 8, 10},  // a clock behind the last sample waits one interval, not until it catches up
    };
    for (const Case& c : cases)
        EXPECT_EQ(calib::WaitBeforeSample(c.now, c.last), c.wait) << c.now << " after " << c.last;
}

TEST(CalibrationNumbers, ReadsFiniteNumbersOnly) {
    struct Good {
        const char* text;
        double value;
    };
    for (const Good& g : std::vector<Good>{{"0", 0}, {"-50", -50}, {"0.5", 0.5}, {" 1.5E3 ", 1500}, {".25", 0.25}})
        EXPECT_EQ(calib::ReadNumber(g.text), g.value) << g.text;
    for (const char* bad : {"", "abc", "1,5", "Inf", "-Inf", "Nan", "1e999"}) {
        try {
            calib::ReadNumber(bad);
            ADD_FAILURE() << "accepted \"" << bad << "\"";
        } catch (const rt::EConvertError& e) {
            EXPECT_EQ(std::string(e.what()), "\"" + std::string(bad) + "\" is an invalid float");
        }
    }
}

TEST(CalibrationFit, ExactAndNoisyPointsAgainstTheClosedForm) {
    {
        const double x[] = {100, 200, 300}, y[] = {0, 50, 100};
        const calib::TFit fit = calib::FitPair(3, x, y);
        EXPECT_EQ(fit.Fault, calib::TFitFault::None);
        EXPECT_DOUBLE_EQ(fit.A, -50);
        EXPECT_DOUBLE_EQ(fit.B, 0.5);
    }
    {
        // Two points give the line through them.
        const double x[] = {1000, 3000}, y[] = {10, 130};
        const calib::TFit fit = calib::FitPair(2, x, y);
        EXPECT_DOUBLE_EQ(fit.B, 0.06);
        EXPECT_NEAR(fit.A, -50, 1e-12);
    }
    {
        // Scattered points: A and B minimise the squared residuals, so the
        // residuals sum to zero and are uncorrelated with x.
        const double x[] = {512, 733, 1021, 1490, 2050}, y[] = {0, 20.5, 39, 81, 118};
        const calib::TFit fit = calib::FitPair(5, x, y);
        double r = 0, rx = 0;
        for (int i = 0; i < 5; ++i) {
            const double e = y[i] - (fit.A + fit.B * x[i]);
            r += e;
            rx += e * x[i];
        }
        EXPECT_NEAR(r, 0, 1e-9);
        EXPECT_NEAR(rx, 0, 1e-5);
    }
}

TEST(CalibrationFit, NoLineFromTooFewOrUnspreadPoints) {
    const double x[] = {100, 100, 100}, y[] = {0, 50, 100};
    EXPECT_EQ(calib::FitPair(0, x, y).Fault, calib::TFitFault::TooFewPoints);
    EXPECT_EQ(calib::FitPair(1, x, y).Fault, calib::TFitFault::TooFewPoints);
    EXPECT_EQ(calib::FitPair(3, x, y).Fault, calib::TFitFault::NoSpread);
    // Signals apart by less than the sums can resolve give no finite slope.
    const double close[] = {1e8, 1e8 + 1e-8}, v[] = {0, 1};
    EXPECT_EQ(calib::FitPair(2, close, v).Fault, calib::TFitFault::NoSpread);
}

}  // namespace
