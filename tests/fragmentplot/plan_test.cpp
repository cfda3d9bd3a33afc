// The arithmetic of the fragment plot without a window: where a stretch lies
// in the file, how many records are drawn and how far apart, the x of a point
// and of an event mark, the result lines and the dialog's numbers.

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "analysis/fragmentplot.h"

namespace {

using fragment::PlanStretch;
using fragment::TPlan;
using fragment::TTimeSpan;

constexpr int64_t FileSize(int64_t records) { return 16 + 20 * records; }

// A recording of 1,000 records, TimeMs = 10 k: t_first 0, t_last 9,970.
constexpr int64_t kSize1000 = FileSize(1000);
constexpr TTimeSpan kSpan1000{0, 9970};

TEST(FragmentPlan, StretchOfTheRecordingMapsOntoRecordsByTime) {
    struct Case {
        const char* what;
        int64_t t0, t1;
        int64_t wantT0, wantT1, wantP0, wantNRec;
    };
    const Case cases[] = {
        // P0 = 8 + 40,000,000 div 9,970 = 4,020 -> 4,028 (record 201);
        // P1 = 10,038; NRec = (10,038 - 4,028 - 16) div 20.
        {"00:02 to 00:05", 2000, 5000, 2000, 5000, 4028, 299},
        {"start after end is exchanged", 5000, 2000, 2000, 5000, 4028, 299},
        // P0 = 8 is a boundary already and moves a whole record on.
        {"a start at 00:00 begins at the second record", 0, 5000, 0, 5000, 28, 499},
        {"beyond the end is limited to t_last", 2000, 600000, 2000, 9970, 4028, 798},
        {"the whole recording", 0, 9970, 0, 9970, 28, 998},
        {"equal times hold no record", 3000, 3000, 3000, 3000, 6028, 0},
        {"wholly after the recording holds none", 20000, 30000, 20000, 9970, 0, 0},
        {"wholly before it holds none", -5000, -1000, 0, -1000, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TPlan p = PlanStretch(kSize1000, kSpan1000, c.t0, c.t1);
        EXPECT_EQ(p.T0, c.wantT0);
        EXPECT_EQ(p.T1, c.wantT1);
        EXPECT_EQ(p.NRec, c.wantNRec);
        if (c.wantNRec > 0) {
            EXPECT_EQ(p.P0, c.wantP0);
        }
        EXPECT_EQ(p.Count, c.wantNRec);
        EXPECT_EQ(p.Step, 1);
    }
}

TEST(FragmentPlan, LongStretchIsThinnedOverItsWholeLength) {
    // Records 10 ms apart. Every step-th record of the stretch is drawn, the
    // step the smallest that keeps to 10,000 points, so that the last record
    // drawn lies within one step of the end of the stretch.
    struct Case {
        int64_t records;
        int64_t t1;
        int64_t nrec;
        int32_t count;
        int64_t step;
    } cases[] = {
        {30000, 250000, 25000, 8334, 3},  // 00:00 to 04:10
        {20000, 199970, 19998, 9999, 2},
        {12000, 119970, 11998, 5999, 2},  // 00:00 to 01:59
        {10002, 99990, 10000, 10000, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.records);
        const TPlan p = PlanStretch(FileSize(c.records), TTimeSpan{0, int32_t(10 * (c.records - 3))}, 0, c.t1);
        EXPECT_EQ(p.NRec, c.nrec);
        EXPECT_EQ(p.Count, c.count);
        EXPECT_EQ(p.Step, c.step);
        EXPECT_EQ(p.P0, 28);
        const int64_t lastDrawn = (p.P0 - 8) / 20 + (p.Count - 1) * p.Step;
        const int64_t lastInStretch = (p.P0 - 8) / 20 + p.NRec - 1;
        EXPECT_GT(lastDrawn, lastInStretch - p.Step);
        EXPECT_LE(lastDrawn, lastInStretch);
    }
}

TEST(FragmentPlan, RecordsDrawnAlwaysLieWithinTheFile) {
    // A short recording keeps the times of the recording it came from: its
    // first record is at 120 s. Times count from that record, so the stretch
    // 02:01..02:03 lies in the file, not beyond its end.
    const int64_t size = FileSize(500);
    const TTimeSpan span{120000, 124970};
    const TPlan p = PlanStretch(size, span, 121000, 123000);
    EXPECT_EQ(p.P0, 8 + 20 * 101);
    EXPECT_EQ(p.NRec, 200);
    EXPECT_LE(p.P0 + 20 * p.Step * (p.Count - 1) + 20, size - 8);

    // Whatever is asked, the last record drawn ends before the stop time.
    for (int64_t records : {4, 5, 17, 1000}) {
        const int64_t s = FileSize(records);
        const TTimeSpan sp{0, int32_t(10 * (records - 3))};
        for (int64_t t1 : {0, 10, 5000, 1000000}) {
            const TPlan q = PlanStretch(s, sp, 0, t1);
            if (q.Count == 0) continue;
            EXPECT_GE(q.P0, 8);
            EXPECT_LE(q.P0 + 20 * q.Step * (q.Count - 1) + 20, s - 8) << records << " " << t1;
        }
    }
}

TEST(FragmentPlan, WithoutAUsableSpanNothingIsDrawnAndTheTimesStayAsAsked) {
    const TPlan p = PlanStretch(FileSize(3), std::nullopt, 5000, 2000);
    EXPECT_EQ(p.Count, 0);
    EXPECT_EQ(p.NRec, 0);
    EXPECT_EQ(p.T0, 2000);
    EXPECT_EQ(p.T1, 5000);

    EXPECT_FALSE(fragment::UsableSpan(100, 100));  // times do not rise
    EXPECT_FALSE(fragment::UsableSpan(200, 100));
    ASSERT_TRUE(fragment::UsableSpan(0, 9970));
    EXPECT_EQ(fragment::UsableSpan(0, 9970)->Last, 9970);
}

TEST(FragmentPlan, PointAndEventMarkPositions) {
    EXPECT_EQ(fragment::PointX(0, 299, 800), 50);
    EXPECT_EQ(fragment::PointX(298, 299, 800), 745);
    EXPECT_EQ(fragment::PointX(9999, 10000, 800), 747);
    // 50 + round(1000 / 3000 * 698) and 50 + round(2500 / 3000 * 698).
    EXPECT_EQ(fragment::EventX(3000, 2000, 5000, 800), 283);
    EXPECT_EQ(fragment::EventX(4500, 2000, 5000, 800), 632);
}

TEST(FragmentResults, MinimumMaximumAndMeanOfTheValuesDrawn) {
    using L = std::vector<std::string>;
    EXPECT_EQ(fragment::ResultLines({5, 9, 1}), (L{"Minimum value 1", "Maximum value 9", "Mean value 5"}));
    // The mean truncates toward zero.
    EXPECT_EQ(fragment::ResultLines({-3, -4}), (L{"Minimum value -4", "Maximum value -3", "Mean value -3"}));
    EXPECT_EQ(fragment::ResultLines({7}), (L{"Minimum value 7", "Maximum value 7", "Mean value 7"}));
    // A 32-bit sum would overflow here.
    const int32_t big = std::numeric_limits<int32_t>::max();
    EXPECT_EQ(fragment::ResultLines({big, big, big})[2], "Mean value 2147483647");
    EXPECT_EQ(fragment::ResultLines({}), (L{"Minimum value -", "Maximum value -", "Mean value -"}));
}

TEST(FragmentResults, CalibratedValuesRoundHalvesToEven) {
    struct Case {
        double v;
        int32_t want;
    };
    const Case cases[] = {{2.5, 2},  {3.5, 4},   {-2.5, -2}, {0.49, 0},       {-7.6, -8},
                          {1e12, std::numeric_limits<int32_t>::max()}, {-1e12, std::numeric_limits<int32_t>::min()},
                          {std::numeric_limits<double>::quiet_NaN(), 0}, {std::numeric_limits<double>::infinity(), 0}};
    for (const Case& c : cases) EXPECT_EQ(fragment::WholeValue(c.v), c.want) << c.v;
}

TEST(FragmentParams, WholeNumbersOrNothing) {
    const auto ok = fragment::ParseParams("1", "30", "2", "5", "-10", "400");
    ASSERT_TRUE(ok);
    EXPECT_EQ(ok->T0, 90000);
    EXPECT_EQ(ok->T1, 125000);
    EXPECT_EQ(ok->Min, -10);
    EXPECT_EQ(ok->Max, 400);

    // Minutes that overflow 32-bit milliseconds still give the time typed.
    const auto far = fragment::ParseParams("40000", "0", "2147483647", "0", "0", "1");
    ASSERT_TRUE(far);
    EXPECT_EQ(far->T0, 2400000000LL);
    EXPECT_EQ(far->T1, 2147483647LL * 60000);

    const char* bad[] = {"", "1.5", "1,5", "abc", "12x", "99999999999"};
    for (const char* b : bad) {
        SCOPED_TRACE(b);
        EXPECT_FALSE(fragment::ParseParams(b, "0", "0", "0", "0", "1"));
        EXPECT_FALSE(fragment::ParseParams("0", "0", "0", "0", "0", b));
    }
}

}  // namespace
