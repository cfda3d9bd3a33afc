/*
 * Checks the runtime's date and time helpers against the day numbers and texts the Pascal runtime
 * produces. At builds a date-time from calendar parts by encoding the date and the time separately
 * and composing them, and the round-trip test feeds decoded parts back through it. Invalid parts
 * must throw EConvertError with Pascal's message text, and decoding rounds to the nearest
 * millisecond, carrying into the next day when needed. The last test replaces the process-wide
 * clock source, so each override it installs is undone before the test ends.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <ctime>
#include <limits>

#include "runtime/datetime.h"
#include "runtime/textconv.h"

namespace {

using rt::TDateTime;

// Composes rather than adds, so a date before day 0 gets its time of day counted from its own
// midnight, as the -1.25 case below shows.
TDateTime At(int y, int mo, int d, int h, int mi, int s, int ms = 0) {
    return rt::ComposeDateTime(rt::EncodeDate(y, mo, d), rt::EncodeTime(h, mi, s, ms));
}

TEST(DateTime, EncodingMatchesPascalDayNumbers) {
    // Day numbers as the Pascal runtime gives them.
    EXPECT_EQ(rt::EncodeDate(1899, 12, 30), 0.0);
    // Whole days counted from day 0, which 1899-12-30 encodes to; 31 Dec 2011 is 40908 days later.
    EXPECT_EQ(rt::EncodeDate(2011, 12, 31), 40908.0);
    EXPECT_EQ(rt::EncodeDate(1899, 12, 29), -1.0);
    EXPECT_EQ(rt::EncodeDate(1, 1, 1), -693593.0);
    EXPECT_EQ(rt::EncodeDate(9999, 12, 31), 2958465.0);
    EXPECT_EQ(rt::EncodeDate(2000, 2, 29) - rt::EncodeDate(2000, 2, 28), 1.0);
    // 23:59:59 is 86399 of the 86400 seconds in a day: 86399 / 86400 = 0.999988425926...
    EXPECT_NEAR(rt::EncodeTime(23, 59, 59, 0), 0.999988425926, 1e-12);
    EXPECT_EQ(rt::EncodeTime(12, 0, 0, 0), 0.5);
    // Before day 0 the time of day counts forwards from that day's midnight.
    EXPECT_EQ(rt::ComposeDateTime(-1.0, rt::EncodeTime(6, 0, 0, 0)), -1.25);
}

TEST(DateTime, InvalidPartsRaiseWithPascalText) {
    struct Bad {
        int a, b, c;
        const char* message;
    };
    // Each message writes the parts exactly as passed, with no padding, so 2011-2-30 keeps its
    // one-digit month.
    const Bad dates[] = {{2011, 2, 30, "2011-2-30 is not a valid date"},
                         {0, 1, 1, "0-1-1 is not a valid date"},
                         {2011, 13, 1, "2011-13-1 is not a valid date"},
                         {1900, 2, 29, "1900-2-29 is not a valid date"},
                         {10000, 1, 1, "10000-1-1 is not a valid date"}};
    for (const Bad& b : dates) {
        try {
            rt::EncodeDate(b.a, b.b, b.c);
            ADD_FAILURE() << b.message;
        } catch (const rt::EConvertError& e) {
            EXPECT_STREQ(e.what(), b.message);
        }
    }
    try {
        rt::EncodeTime(25, 0, 0, 0);
        ADD_FAILURE() << "25:00 accepted";
    } catch (const rt::EConvertError& e) {
        // The time message joins hours, minutes and seconds with colons and puts the milliseconds
        // after a dot, again unpadded.
        EXPECT_STREQ(e.what(), "25:0:0.0 is not a valid time");
    }
    EXPECT_THROW(rt::EncodeTime(0, 60, 0, 0), rt::EConvertError);
    EXPECT_THROW(rt::EncodeTime(0, 0, 0, 1000), rt::EConvertError);
}

TEST(DateTime, DecodeRoundTripsAndRoundsToTheMillisecond) {
    // Covers both ends of the range (year 1 and year 9999), a leap day, a day before day 0 and a
    // date before 1700; each must rebuild to the same double.
    for (TDateTime dt : {At(2011, 12, 31, 23, 59, 59, 999), At(1, 1, 1, 0, 0, 0), At(9999, 12, 31, 23, 59, 59, 999),
                         At(2000, 2, 29, 12, 34, 56, 789), At(1899, 12, 29, 6, 0, 0), At(1600, 3, 1, 1, 2, 3, 4)}) {
        int y, mo, d, h, mi, s, ms;
        rt::DecodeDate(dt, y, mo, d);
        rt::DecodeTime(dt, h, mi, s, ms);
        EXPECT_EQ(At(y, mo, d, h, mi, s, ms), dt) << dt;
    }
    // Pascal: 40908.99999999999 is 1 Jan 2012, 00:00:00.000.
    int y, mo, d, h, mi, s, ms;
    // 0.99999999999 of a day is 86399999.999 ms, which rounds to 86400000 ms, a whole day, so the
    // date moves forward as well.
    rt::DecodeDate(40908.99999999999, y, mo, d);
    rt::DecodeTime(40908.99999999999, h, mi, s, ms);
    EXPECT_EQ((std::array<int, 7>{y, mo, d, h, mi, s, ms}), (std::array<int, 7>{2012, 1, 1, 0, 0, 0, 0}));
    // -1.25 is 29 Dec 1899 plus 0.25 of a day, that is 06:00, counted forward from that day's
    // midnight.
    rt::DecodeDate(-1.25, y, mo, d);
    rt::DecodeTime(-1.25, h, mi, s, ms);
    EXPECT_EQ((std::array<int, 7>{y, mo, d, h, mi, s, ms}), (std::array<int, 7>{1899, 12, 29, 6, 0, 0, 0}));
}

TEST(DateTime, Texts) {
    struct Case {
        TDateTime dt;
        const char* date;
        const char* time;
    };
    // DateText writes day-month-year with a two-digit year and no padding on day or month;
    // TimeText writes hh:mm:ss with every field padded.
    const Case cases[] = {
        {At(2011, 8, 13, 7, 5, 3), "13-8-11", "07:05:03"},
        {At(2011, 12, 31, 23, 59, 59), "31-12-11", "23:59:59"},
        {At(2012, 1, 1, 0, 0, 7), "1-1-12", "00:00:07"},
        {At(2005, 1, 1, 0, 0, 0), "1-1-05", "00:00:00"},
        {At(2000, 1, 1, 12, 0, 0), "1-1-00", "12:00:00"},
        {0.5, "30-12-99", "12:00:00"},
        // Pascal: 0.9996 s shows as 00:00:01, 0.99999999 of a day as 23:59:59.
        {0.9996 / 86400.0, "30-12-99", "00:00:01"},
        {0.99999999, "30-12-99", "23:59:59"},
        // Values no date can hold decode to zeros, never to garbage.
        {-700000.0, "0-0-00", "00:00:00"},
        {std::numeric_limits<double>::quiet_NaN(), "0-0-00", "00:00:00"},
        {std::numeric_limits<double>::infinity(), "0-0-00", "00:00:00"},
        {1e300, "0-0-00", "00:00:00"},
    };
    // Both texts come from the value rounded to the millisecond: 0.9996 s rounds to 1000 ms, a
    // full second, while 0.99999999 of a day is 86399999.136 ms, which rounds to 23:59:59.999 and
    // shows without the milliseconds. -700000 lies before year 1, which is -693593.
    for (const Case& c : cases) {
        EXPECT_EQ(rt::DateText(c.dt), c.date) << c.dt;
        EXPECT_EQ(rt::TimeText(c.dt), c.time) << c.dt;
    }
    EXPECT_NEAR(rt::TimeOfDay(At(2011, 12, 31, 18, 0, 0)), 0.75, 1e-9);
    // TimeOfDay measures from the day's own midnight, so -1.25 gives 0.25 and not the -0.25 of its
    // fractional part.
    EXPECT_NEAR(rt::TimeOfDay(-1.25), 0.25, 1e-12);
    // NaN has no time of day and yields 0.
    EXPECT_EQ(rt::TimeOfDay(std::numeric_limits<double>::quiet_NaN()), 0.0);
}

TEST(DateTime, NowFollowsTheLocalClockAndCanBeFixed) {
    // The expected value comes from the C library's local time once and is compared within 5/86400
    // of a day, five seconds, to allow for a slow run.
    const std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    const TDateTime expected =
        At(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, std::min(local.tm_sec, 59));
    EXPECT_NEAR(rt::Now(), expected, 5.0 / 86400.0);

    const TDateTime fixed = At(2011, 12, 31, 23, 59, 59);
    {
        // ScopedFixedNow pins Now, and the Date and Time derived from it, until its scope ends.
        rt::ScopedFixedNow clock(fixed);
        EXPECT_EQ(rt::Now(), fixed);
        EXPECT_EQ(rt::Date(), 40908.0);
        EXPECT_EQ(rt::TimeText(rt::Time()), "23:59:59");
        {
            // A nested override wins while it lives, and on leaving it hands back the outer fixed
            // value, not the real clock.
            rt::ScopedFixedNow inner(1.5);
            EXPECT_EQ(rt::Now(), 1.5);
        }
        EXPECT_EQ(rt::Now(), fixed);
    }
    EXPECT_NEAR(rt::Now(), expected, 5.0 / 86400.0);

    // SetNowSource has no scope; the nullptr call below restores the local clock, and later tests
    // depend on it running.
    rt::SetNowSource([] { return 2.25; });
    EXPECT_EQ(rt::Now(), 2.25);
    rt::SetNowSource(nullptr);
    EXPECT_NEAR(rt::Now(), expected, 5.0 / 86400.0);
}

}  // namespace
