#include "workstation/results.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "runtime/datetime.h"
#include "runtime/textconv.h"

namespace {

using Lines = std::vector<std::string>;

constexpr double kPi = 3.14159265358979323846;

// A main window state with the settings' default volume table (a = 0, b = 1)
// and a recording shown from 09:05:03 to 10:15:00.
std::unique_ptr<TForm1State> NewState() {
    auto s = std::make_unique<TForm1State>();
    s->aV.fill(0);
    s->bV.fill(1);
    s->Fragment.StartTime = rt::ComposeDateTime(rt::EncodeDate(2011, 8, 13), rt::EncodeTime(9, 5, 3, 0));
    s->Fragment.StopTime = rt::ComposeDateTime(rt::EncodeDate(2011, 8, 13), rt::EncodeTime(10, 15, 0, 0));
    return s;
}

const std::string kStart = "Registration starts as: 09:05:03";
const std::string kStop = "Registration stops as: 10:15:00";

// Fills channel ch with n samples 10 ms apart (times 0 .. (n-1)/100 s).
void FillPage(TForm1State& s, int ch, int n, const std::function<double(int i, double t)>& f) {
    s.Fragment.PointCount = n;
    for (int i = 0; i < n; ++i) {
        s.Fragment.SampleTime[i] = i / 100.0;
        s.Fragment.Channel(ch)[i] = f(i, s.Fragment.SampleTime[i]);
    }
}

// 1000 samples at baseline 80 with `beats` pulses 100, top, 100 centred on
// samples 40 + 83 k: PICSR finds exactly one peak per pulse.
double PulseTrain(int i, int beats, double top) {
    for (int k = 0; k < beats; ++k) {
        const int c = 40 + 83 * k;
        if (i == c) return top;
        if (i == c - 1 || i == c + 1) return 100;
    }
    return 80;
}

Lines Cat(Lines a, const Lines& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Every kind's lines on one page: 1000 samples, 12 pulses to 120 over a
// baseline of 80, so 12 peaks over 9.99 s (72.072 per minute), mean
// (1000·80 + 12·80) / 1000 = 80.96, maximum 120, minimum 80.
TEST(CalcCH, EachKindWritesItsLinesInOrder) {
    const Lines reg = {kStart, kStop};
    struct Case {
        int kind;
        Lines after;
    };
    const Case cases[] = {
        {ByPD,
         {"We found 12 peaks", "Rate 72.072 1/min", "Perfusion volume 72.072 ml/min", "Mean PD 80.960",
          "Max PD 120.000", "Min PD 80.000", "Pulse PD 40.000"}},
        {ByAD,
         {"We found 12 peaks", "Heart rate 72.072 1/min", "Mean AD 80.960", "Max AD 120.000", "Min AD 80.000",
          "Pulse AD 40.000"}},
        {ByTemperature, {"Mean t 80.960"}},
        {ByPuls, {"We found 12 peaks", "Heart rate 72.072 1/min"}},
        {ByVGD,
         {"We found 12 peaks", "Heart rate 72.072 1/min", "Mean IVP 80.960", "Max IVP 120.000", "MinIVP 80.000",
          "Pulse IVP 40.000"}},
        {ByDiff, {"Mean Dif IVP 80.960", "Max Dif IVP 120.000", "Min Dif IVP 80.000"}},
        {ByMass, {"Mean Mass 80.960", "Max Mass 120.000", "Min Mass 80.000"}},
        {ByRandom, {}},
        {8, {}},  // a stored kind outside the list
        {255, {}},
    };
    for (int ch = 1; ch <= 4; ++ch) {
        for (const Case& c : cases) {
            SCOPED_TRACE("channel " + std::to_string(ch) + ", kind " + std::to_string(c.kind));
            auto s = NewState();
            FillPage(*s, ch, 1000, [](int i, double) { return PulseTrain(i, 12, 120); });
            s->ChType[ch] = uint8_t(c.kind);
            EXPECT_EQ(CalcCHLines(*s, ch), Cat(reg, c.after));
        }
    }
}

// The number of peaks and the rate: peaks over the time from the first to the
// last sample held.
TEST(CalcCH, PeakCountAndRate) {
    struct Case {
        const char* name;
        int n;
        std::function<double(int, double)> f;
        Lines peakLines;
    };
    const Case cases[] = {
        {"sine 1.2 Hz, 10 s", 1000, [](int, double t) { return 100 + 20 * std::sin(2 * kPi * 1.2 * t); },
         {"We found 12 peaks", "Heart rate 72.072 1/min"}},
        {"sine 0.5 Hz, 10 s", 1000, [](int, double t) { return std::sin(2 * kPi * 0.5 * t); },
         {"We found 5 peaks", "Heart rate 30.030 1/min"}},
        {"pulse train", 1000, [](int i, double) { return PulseTrain(i, 12, 120); },
         {"We found 12 peaks", "Heart rate 72.072 1/min"}},
        // 2 peaks over 1.29 s, not over the 0.83 s between them: 93.0232...
        {"two pulses in 130 samples", 130, [](int i, double) { return PulseTrain(i, 2, 120); },
         {"We found 2 peaks", "Heart rate 93.023 1/min"}},
        {"one pulse", 1000, [](int i, double) { return PulseTrain(i, 1, 120); }, {}},
        {"flat", 1000, [](int, double) { return 5.0; }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto s = NewState();
        FillPage(*s, 1, c.n, c.f);
        s->ChType[1] = ByPuls;
        EXPECT_EQ(CalcCHLines(*s, 1), Cat({kStart, kStop}, c.peakLines));
    }
}

TEST(CalcCH, OnePeakLeavesOnlyTheStatistics) {
    auto s = NewState();
    FillPage(*s, 2, 1000, [](int i, double) { return PulseTrain(i, 1, 120); });
    s->ChType[2] = ByAD;
    const Lines lines = CalcCHLines(*s, 2);
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[2].rfind("Mean AD ", 0), 0u) << lines[2];
}

// The volume row is the highest level 150 + 10 i strictly below the
// channel's maximum, row 0 at or below 150. Rows carry a = 1000 i so that the
// volume names its row.
TEST(CalcCH, PerfusionVolumeRow) {
    struct Case {
        double max;
        int row;
    };
    const Case cases[] = {
        {195, 4}, {200, 4}, {200.001, 5}, {240.5, 9}, {240, 8}, {1e6, 9}, {160, 0},
        {160.5, 1}, {150.5, 0}, {150, 0}, {120, 0}, {-5, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.max);
        auto s = NewState();
        for (int i = 0; i < 10; ++i) s->aV[i] = 1000.0 * i;
        FillPage(*s, 3, 1000, [&](int i, double) { return PulseTrain(i, 12, c.max + 200) - 200; });
        s->ChType[3] = ByPD;
        const Lines lines = CalcCHLines(*s, 3);
        ASSERT_GE(lines.size(), 5u);
        EXPECT_EQ(lines[3], "Rate 72.072 1/min");
        EXPECT_EQ(lines[4], "Perfusion volume " + std::to_string(c.row * 1000 + 72) + ".072 ml/min");
        EXPECT_EQ(PdVolumeRow(c.max), c.row);
    }
    EXPECT_EQ(PdVolumeRow(NAN), 0);
}

TEST(CalcCH, VolumeUsesTheRowsCoefficients) {
    auto s = NewState();
    s->aV[4] = 2.5;
    s->bV[4] = 0.5;  // 2.5 + 0.5 · 72.072072... = 38.536036...
    FillPage(*s, 1, 1000, [](int i, double) { return PulseTrain(i, 12, 195); });
    s->ChType[1] = ByPD;
    EXPECT_EQ(CalcCHLines(*s, 1)[4], "Perfusion volume 38.536 ml/min");
}

TEST(CalcCH, FixedPointFormat) {
    auto s = NewState();
    s->ChType[4] = ByMass;
    s->Fragment.PointCount = 2;
    s->Fragment.SampleValue4[0] = -1234.5678;
    s->Fragment.SampleValue4[1] = -0.0004;
    EXPECT_EQ(CalcCHLines(*s, 4),
              (Lines{kStart, kStop, "Mean Mass -617.284", "Max Mass 0.000", "Min Mass -1234.568"}));

    s->Fragment.SampleValue4[0] = 123456789012.0;
    s->Fragment.SampleValue4[1] = 123456789012.0;
    EXPECT_EQ(CalcCHLines(*s, 4)[3], "Max Mass 123456789012.000");
}

// Short pages: four samples never give peak lines; one sample is its own
// mean, maximum and minimum; no sample reads nothing of the sample buffer.
TEST(CalcCH, ShortPages) {
    auto s = NewState();
    s->ChType[1] = ByPD;
    s->Fragment.PointCount = 4;
    const double four[] = {0, 50, 100, 50};  // rising then falling
    for (int i = 0; i < 4; ++i) {
        s->Fragment.SampleTime[i] = i / 100.0;
        s->Fragment.SampleValue1[i] = four[i];
    }
    EXPECT_EQ(CalcCHLines(*s, 1),
              (Lines{kStart, kStop, "Mean PD 50.000", "Max PD 100.000", "Min PD 0.000", "Pulse PD 100.000"}));

    s->Fragment.PointCount = 1;
    s->Fragment.SampleValue1[0] = 172.25;
    EXPECT_EQ(CalcCHLines(*s, 1),
              (Lines{kStart, kStop, "Mean PD 172.250", "Max PD 172.250", "Min PD 172.250", "Pulse PD 0.000"}));

    // The buffer still holds samples of the page before: none of them shows.
    s->Fragment.PointCount = 0;
    EXPECT_EQ(CalcCHLines(*s, 1),
              (Lines{kStart, kStop, "Mean PD n/a", "Max PD n/a", "Min PD n/a", "Pulse PD n/a"}));

    // A count outside the buffer's range reads as no sample, never past it.
    s->Fragment.PointCount = -7;
    EXPECT_EQ(CalcCHLines(*s, 1).back(), "Pulse PD n/a");

    // With no samples the arrays are not touched at all.
    ui::TStrings memo;
    for (int kind = ByPD; kind <= ByRandom; ++kind) {
        s->ChType[2] = uint8_t(kind);
        CalcCH(*s, 0, nullptr, nullptr, 2, memo);
        EXPECT_GE(memo.Count(), 2);
    }
    s->ChType[2] = ByTemperature;
    CalcCH(*s, 0, nullptr, nullptr, 2, memo);
    EXPECT_EQ(memo.Lines(), (Lines{kStart, kStop, "Mean t n/a"}));
}

// All sample times equal while peaks are found: the rate is infinite and is
// written as the formatter writes it, without an error.
TEST(CalcCH, ZeroTimeSpan) {
    auto s = NewState();
    FillPage(*s, 1, 1000, [](int i, double) { return PulseTrain(i, 12, 120); });
    for (int i = 0; i < 1000; ++i) s->Fragment.SampleTime[i] = 3.0;
    s->ChType[1] = ByPuls;
    EXPECT_EQ(CalcCHLines(*s, 1), (Lines{kStart, kStop, "We found 12 peaks", "Heart rate +Inf 1/min"}));
}

TEST(CalcCH, ReplacesTheMemoAndReportsOnce) {
    auto s = NewState();
    s->ChType[3] = ByRandom;
    ui::TStrings memo{"old 1", "old 2", "old 3"};
    int changes = 0;
    memo.OnChange = [&] { ++changes; };
    CalcCH(*s, 3, memo);
    EXPECT_EQ(memo.Lines(), (Lines{kStart, kStop}));
    EXPECT_EQ(changes, 1);
}

TEST(CalcCH, RejectsAChannelOutside1To4) {
    auto s = NewState();
    ui::TStrings memo{"kept"};
    for (int ch : {0, 5, -1}) {
        EXPECT_THROW(CalcCH(*s, ch, memo), std::invalid_argument);
        EXPECT_EQ(memo.Lines(), Lines{"kept"});
    }
}

// An overflow ends that channel's list where it stands: values near 1e200
// overflow the sum of squares inside NORMAL, so channel 1 keeps only its
// registration lines. The other channels still get this page's lines.
TEST(CalcClick, AnErrorInOneChannelLeavesTheOthersComputed) {
    auto s = NewState();
    FillPage(*s, 1, 10, [](int i, double) { return i % 2 ? 1e200 : -1e200; });
    for (int i = 0; i < 10; ++i) s->Fragment.SampleValue2[i] = 7;
    s->ChType = {0, ByTemperature, ByTemperature, ByRandom, ByMass};
    ui::TStrings m1{"stale"}, m2{"stale"}, m3{"stale"}, m4{"stale"};
    CalcClick(*s, m1, m2, m3, m4);
    EXPECT_EQ(m1.Lines(), (Lines{kStart, kStop}));
    EXPECT_EQ(m2.Lines(), (Lines{kStart, kStop, "Mean t 7.000"}));
    EXPECT_EQ(m3.Lines(), (Lines{kStart, kStop}));
    EXPECT_EQ(m4.Lines(), (Lines{kStart, kStop, "Mean Mass 0.000", "Max Mass 0.000", "Min Mass 0.000"}));
}

// CalcClick smooths only the channels whose Smooth is on, in the Fragment
// itself, before any line is written; weight 0 leaves values and results
// those of the unsmoothed samples.
TEST(CalcClick, SmoothsTheFragmentFirst) {
    auto s = NewState();
    for (int ch = 1; ch <= 4; ++ch)
        FillPage(*s, ch, 1000, [](int i, double) { return PulseTrain(i, 12, 120); });
    s->ChType = {0, ByAD, ByAD, ByAD, ByAD};
    const Lines raw = CalcCHLines(*s, 1);
    const std::vector<double> before(s->Fragment.SampleValue1, s->Fragment.SampleValue1 + 1000);

    s->Smooth = {false, true, false, true, false};
    s->RoCH = {0, 0.0, 0.0, 1e6, 0.0};  // channel 1 with weight 0, channel 3 hard
    ui::TStrings m1, m2, m3, m4;
    CalcClick(*s, m1, m2, m3, m4);

    for (int i = 0; i < 1000; ++i) {
        ASSERT_NEAR(s->Fragment.SampleValue1[i], before[i], 1e-6) << i;
        ASSERT_EQ(s->Fragment.SampleValue2[i], before[i]) << i;  // Smooth off
        ASSERT_EQ(s->Fragment.SampleValue4[i], before[i]) << i;
    }
    EXPECT_EQ(m1.Lines(), raw);
    EXPECT_EQ(m2.Lines(), raw);
    EXPECT_EQ(m4.Lines(), raw);

    // Hard smoothing flattens the pulses in the Fragment and the results
    // describe the smoothed values.
    double max3 = s->Fragment.SampleValue3[0];
    for (int i = 0; i < 1000; ++i) max3 = std::max(max3, s->Fragment.SampleValue3[i]);
    EXPECT_LT(max3, 110);
    ASSERT_GE(m3.Count(), 5);
    EXPECT_NE(m3.Lines(), raw);
    EXPECT_EQ(m3[m3.Count() - 3], "Max AD " + rt::FormatFixed(max3, 3));
}

TEST(CalcClick, ChannelsAreWrittenInOrder) {
    auto s = NewState();
    s->ChType = {0, ByRandom, ByTemperature, ByPuls, ByMass};
    s->Fragment.PointCount = 1;
    s->Fragment.SampleValue1[0] = 1;
    s->Fragment.SampleValue2[0] = 2;
    s->Fragment.SampleValue3[0] = 3;
    s->Fragment.SampleValue4[0] = 4;
    ui::TStrings m1, m2, m3, m4;
    Lines order;
    m1.OnChange = [&] { order.push_back("1"); };
    m2.OnChange = [&] { order.push_back("2"); };
    m3.OnChange = [&] { order.push_back("3"); };
    m4.OnChange = [&] { order.push_back("4"); };
    CalcClick(*s, m1, m2, m3, m4);
    EXPECT_EQ(order, (Lines{"1", "2", "3", "4"}));
    EXPECT_EQ(m1.Lines(), (Lines{kStart, kStop}));
    EXPECT_EQ(m2.Lines(), (Lines{kStart, kStop, "Mean t 2.000"}));
    EXPECT_EQ(m3.Lines(), (Lines{kStart, kStop}));
    EXPECT_EQ(m4.Lines(), (Lines{kStart, kStop, "Mean Mass 4.000", "Max Mass 4.000", "Min Mass 4.000"}));
}

}  // namespace
