// Minutes-and-seconds text of the time labels.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "signal/smpfuncs.h"

namespace {

using SMPFUNCS::CONVERTTIME;

struct TimeCase {
    double seconds;
    const char* text;
};

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

const TimeCase kCases[] = {
    {0, "00:00"},
    {5.4, "00:05"},
    {59.5, "00:60"},  // seconds are rounded after the minutes are truncated
    {59.6, "00:60"},
    {60.5, "01:00"},  // half to even
    {61.5, "01:02"},
    {600, "10:00"},
    {7265, "121:05"},
    {3600, "60:00"},  // no hours
    {36000, "600:00"},
    {0.5, "00:00"},
    {1.5, "00:02"},
    {2.5, "00:02"},
    {7.5, "00:08"},
    {9.4, "00:09"},
    {9.5, "00:10"},
    {119.5, "01:60"},
    {599.99, "09:60"},
    {-5, "00:0-5"},  // negative parts keep their sign, the "0" test still applies
    {-65, "0-1:0-5"},
    {-0.4, "00:00"},
    {-0.6, "00:0-1"},
    {-600, "0-10:00"},
    {kInf, "00:00"},
    {-kInf, "00:00"},
    {kNaN, "00:00"},
    {1e30, "00:00"},  // minutes beyond any whole number
    {-1e30, "00:00"},
};

TEST(TimeText, Table) {
    for (const TimeCase& c : kCases)
        EXPECT_EQ(CONVERTTIME(c.seconds), c.text) << c.seconds;
}

TEST(TimeText, LargeWholeMinutesAreWrittenInFull) {
    EXPECT_EQ(CONVERTTIME(6e12), "100000000000:00");
    EXPECT_EQ(CONVERTTIME(-6e12 - 5), "0-100000000000:0-5");
}

}  // namespace
