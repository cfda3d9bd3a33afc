// The tick's arithmetic without a window or a device: pre-filters, the
// derivative substitution, the histories a recording leaves behind,
// calibration into the sweep, the stored record and the loop's pacing.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "workstation/acquisition.h"

namespace {

using Reading = std::array<int32_t, 4>;

// Runs successive readings from fresh histories and returns the values kept
// for one channel.
std::vector<int32_t> Kept(const std::vector<Reading>& readings, const acq::TTickSettings& settings, int channel,
                          acq::THistories* rawOut = nullptr, acq::THistories* filteredOut = nullptr) {
    acq::THistories raw{}, filtered{};
    std::vector<int32_t> out;
    for (const Reading& r : readings) out.push_back(acq::FilterReading(r, raw, filtered, settings)[std::size_t(channel)]);
    if (rawOut) *rawOut = raw;
    if (filteredOut) *filteredOut = filtered;
    return out;
}

std::vector<Reading> OnChannel(int channel, const std::vector<int32_t>& values) {
    std::vector<Reading> rs;
    for (int32_t v : values) {
        Reading r{};
        r[std::size_t(channel)] = v;
        rs.push_back(r);
    }
    return rs;
}

acq::TTickSettings Filters(std::array<int32_t, 4> kinds, bool diff1 = false, bool diff2 = false, int32_t interval = 10) {
    acq::TTickSettings s;
    s.NulFilter = kinds;
    s.Diff1Flag = diff1;
    s.Diff2Flag = diff2;
    s.TimerWorkInterval = interval;
    return s;
}

}  // namespace

TEST(TickFilter, EachKindFromAFreshRun) {
    const struct {
        const char* name;
        acq::TTickSettings settings;
        int channel;
        std::vector<int32_t> in;
        std::vector<int32_t> kept;
    } rows[] = {
        {"none passes the raw value, -1 of an absent input included", Filters({0, 0, 0, 0}), 3, {5, -1, 65535},
         {5, -1, 65535}},
        {"mean of a step 0 -> 1000", Filters({1, 0, 0, 0}), 0, {1000, 1000, 1000, 1000, 1000, 1000},
         {200, 400, 600, 800, 1000, 1000}},
        {"gauss of a single pulse", Filters({0, 2, 0, 0}), 1, {0, 0, 1000, 0, 0, 0},
         {0, 0, 152, 221, 251, 221}},
        {"notch feeds back its own outputs", Filters({0, 0, 3, 0}), 2, {0, 0, 0, 0, 1}, {0, 0, 0, 0, 1}},
        {"an unknown kind repeats its previous value, 0 when fresh", Filters({0, 0, 0, 7}), 3, {500, 600}, {0, 0}},
        {"a negative kind likewise", Filters({-1, 0, 0, 0}), 0, {500}, {0}},
        // (y(n-4) - 8 y(n-3) + 8 y(n-1) - y(n)) * 1000 div 120 at interval 10
        {"derivative of channel 1 replaces channel 3", Filters({0, 0, 0, 0}, true), 2, {},
         {-8, 50, 108, 100, 100}},
        {"derivative of channel 2 replaces channel 4", Filters({0, 0, 0, 0}, false, true), 3, {}, {-8, 50, 108, 100}},
        {"interval 0 counts as 1 ms instead of dividing by zero", Filters({0, 0, 0, 0}, true, false, 0), 2, {},
         {-83, 500, 1083, 1000}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        std::vector<Reading> readings;
        if (r.in.empty()) {
            // Ramps 1, 2, 3... on channels 1 and 2; channels 3 and 4 read
            // 9999, which the derivative hides.
            for (int32_t k = 1; k <= int32_t(r.kept.size()); ++k) readings.push_back({k, k, 9999, 9999});
        } else {
            readings = OnChannel(r.channel, r.in);
        }
        EXPECT_EQ(Kept(readings, r.settings, r.channel), r.kept);
    }
}

TEST(TickFilter, NotchReachesItsSteadyStateThroughTheOutputHistory) {
    acq::THistories raw{}, filtered{};
    for (int32_t& v : raw[0]) v = 1000;
    filtered[0] = {0, 0, 1055, 1055, 0};
    EXPECT_EQ(acq::FilterReading({1000, 0, 0, 0}, raw, filtered, Filters({3, 0, 0, 0}))[0], 1055);
    filtered[0] = {0, 0, 1000, 1000, 0};
    raw[0] = {1000, 1000, 1000, 1000, 0};
    EXPECT_EQ(acq::FilterReading({1000, 0, 0, 0}, raw, filtered, Filters({3, 0, 0, 0}))[0], 1020);
}

TEST(TickFilter, HistoriesMoveDownAndCarryOverToTheNextRecording) {
    acq::THistories raw{}, filtered{};
    Kept(OnChannel(0, {10, 20, 30, 40, 50, 60}), Filters({1, 0, 0, 0}), 0, &raw, &filtered);
    // Indices 0..3 hold the last four values, oldest first; index 4 a copy of
    // the newest.
    EXPECT_EQ(raw[0], (std::array<int32_t, 5>{30, 40, 50, 60, 60}));
    EXPECT_EQ(filtered[0], (std::array<int32_t, 5>{12, 20, 30, 40, 40}));
    EXPECT_EQ(raw[1], (std::array<int32_t, 5>{}));

    // A recording that goes on from these histories averages over them.
    EXPECT_EQ(acq::FilterReading({70, 0, 0, 0}, raw, filtered, Filters({1, 0, 0, 0}))[0], (30 + 40 + 50 + 60 + 70) / 5);
}

TEST(TickFilter, UnknownKindRepeatsTheLastFilteredValueAfterAChangeOfSetting) {
    acq::THistories raw{}, filtered{};
    acq::FilterReading({0, 0, 0, 1234}, raw, filtered, Filters({0, 0, 0, 0}));
    // The settings dialog changed channel 4's filter to a value it does not know.
    EXPECT_EQ(acq::FilterReading({0, 0, 0, 9}, raw, filtered, Filters({0, 0, 0, 9}))[3], 1234);
    EXPECT_EQ(acq::FilterReading({0, 0, 0, 9}, raw, filtered, Filters({0, 0, 0, 9}))[3], 1234);
}

TEST(TickSample, CalibratesIntoTheSweepAndStoresTheRawRecord) {
    TData data;
    const std::array<double, 5> a{99, 1.5, 0, -2, 0};
    const std::array<double, 5> b{99, 2, 1, 0.5, -1};
    ASSERT_TRUE(acq::AppendSample(data, 1234, {10, -1, 7, 65535}, a, b));
    ASSERT_TRUE(acq::AppendSample(data, 1244, {11, 0, 8, 0}, a, b));
    EXPECT_EQ(data.PointCount, 2);
    EXPECT_DOUBLE_EQ(data.SampleTime[0], 1.234);
    EXPECT_DOUBLE_EQ(data.SampleTime[1], 1.244);
    EXPECT_DOUBLE_EQ(data.SampleValue1[0], 10 * 2 + 1.5);
    EXPECT_DOUBLE_EQ(data.SampleValue2[0], -1.0);
    EXPECT_DOUBLE_EQ(data.SampleValue3[0], 7 * 0.5 - 2);
    EXPECT_DOUBLE_EQ(data.SampleValue4[0], -65535.0);
    EXPECT_DOUBLE_EQ(data.SampleValue1[1], 11 * 2 + 1.5);

    data.PointCount = TData::Capacity;
    EXPECT_FALSE(acq::AppendSample(data, 0, {}, a, b));
    EXPECT_EQ(data.PointCount, TData::Capacity);

    const SampleRecord r = acq::MakeRecord((int64_t{1} << 32) + 5, {1, -2, 3, -4});
    EXPECT_EQ(r.TimeMs, 5u);  // the low 32 bits: the stored time wraps after about 49.7 days
    EXPECT_EQ(r.Value[0], 1);
    EXPECT_EQ(r.Value[1], -2);
    EXPECT_EQ(r.Value[3], -4);
}

TEST(TickSample, SweepLengthAndIntervalStayWithinWhatTheFragmentAndTheDerivativeTake) {
    EXPECT_EQ(acq::SweepLength(1000), 1000);
    EXPECT_EQ(acq::SweepLength(20000), TData::Capacity);
    EXPECT_EQ(acq::SweepLength(0), 1);
    EXPECT_EQ(acq::SweepLength(-5), 1);
    EXPECT_EQ(acq::EffectiveInterval(10), 10);
    EXPECT_EQ(acq::EffectiveInterval(0), 1);
    EXPECT_EQ(acq::EffectiveInterval(-3), 1);
    EXPECT_EQ(acq::EffectiveInterval(10000000), 10000000);
    EXPECT_EQ(acq::EffectiveInterval(INT32_MAX), 178956970);
}

TEST(TickPacing, FiresWhenTheWholeMillisecondsHaveGrownByTheInterval) {
    const struct {
        int64_t nowUs, lastMs;
        int32_t interval;
        bool tick;
        int64_t dueUs;
    } rows[] = {
        {0, 0, 10, false, 10000},           // nothing has passed: wait until 10 ms
        {9999, 0, 10, false, 10000},        // a microsecond short
        {10000, 0, 10, true, 10000},        // exactly the interval
        {57300, 0, 10, true, 10000},        // late ticks fire once, not made up
        {10900, 10, 10, false, 20000},      // a tick fired 0.9 ms into its millisecond: the next stays at 20 ms
        {20999, 10, 10, true, 20000},
        {1999, 1, 1, false, 2000},          // 1 ms: the next millisecond, not the next whole tick
        {2001, 1, 1, true, 2000},
        {100, 0, 10000000, false, 10000000000LL},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(std::to_string(r.nowUs) + " " + std::to_string(r.lastMs) + " " + std::to_string(r.interval));
        const acq::TPace p = acq::Pace(r.nowUs, r.lastMs, r.interval);
        EXPECT_EQ(p.Tick, r.tick);
        EXPECT_EQ(p.DueUs, r.dueUs);
    }
}
