// The pieces the analysis commands share: the beat series of a channel, the
// guarded conversion of a parameter dialog with its fallback, the copy of a
// result picture, and the commands that answer without a recording.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "../mainwindow/program.h"
#include "analysis/frame.h"
#include "runtime/textconv.h"
#include "ui/clipbrd.h"
#include "ui/extctrls.h"
#include "ui/testing.h"

namespace {

// A pulse train sampled every 0.1 s: each pulse is the values 1, 2, 1 after a
// sample of 0, so the peak detector's window starting at that 0 finds it and
// stores the pulse at the window's first sample. `starts` are those sample
// indices, so the peak times are starts[k] * 0.1 s.
struct PulseTrain {
    std::vector<double> T;
    std::vector<double> Y;
    PulseTrain(int n, const std::vector<int>& starts) : T(n), Y(n, 0.0) {
        for (int i = 0; i < n; ++i) T[i] = i * 0.1;
        for (int k : starts) {
            Y[k + 1] = 1;
            Y[k + 2] = 2;
            Y[k + 3] = 1;
        }
    }
};

struct BeatCase {
    const char* name;
    int samples;
    std::vector<int> starts;
    std::vector<double> peakTimes;  // expected, seconds
    std::vector<double> rr;         // expected, seconds
};

TEST(BeatSeries, PeaksAndIntervalsOfAPulseTrain) {
    const BeatCase cases[] = {
        {"five peaks", 40, {0, 8, 17, 25, 34}, {0.0, 0.8, 1.7, 2.5, 3.4}, {0.8, 0.9, 0.8, 0.9, 0.9}},
        {"two peaks: both intervals are the one", 20, {2, 12}, {0.2, 1.2}, {1.0, 1.0}},
        {"one peak: no series", 12, {3}, {0.3}, {}},
        {"no pulses", 30, {}, {}, {}},
    };
    for (const BeatCase& c : cases) {
        SCOPED_TRACE(c.name);
        const PulseTrain p(c.samples, c.starts);
        const analysis::TBeatSeries s = analysis::BeatSeries(c.samples, p.T.data(), p.Y.data());
        ASSERT_EQ(s.PeakCount, int(c.peakTimes.size()));
        EXPECT_EQ(s.Usable(), c.peakTimes.size() >= 2);
        for (std::size_t k = 0; k < c.peakTimes.size(); ++k) {
            EXPECT_NEAR(s.PeakTime[k], c.peakTimes[k], 1e-12) << k;
            EXPECT_EQ(s.PeakValue[k], 0.0) << k;  // the value at the window's first sample
        }
        for (std::size_t k = 0; k < c.rr.size(); ++k) EXPECT_NEAR(s.RR[k], c.rr[k], 1e-12) << k;
    }
}

TEST(BeatSeries, TooFewSamplesOrNoChannelGiveNoPeaks) {
    const PulseTrain p(4, {});
    for (int n : {0, 1, 4}) {
        const analysis::TBeatSeries s = analysis::BeatSeries(n, p.T.data(), p.Y.data());
        EXPECT_EQ(s.PeakCount, 0) << n;
        EXPECT_FALSE(s.Usable());
        EXPECT_GE(s.PeakTime.size(), 1u);
    }

    // A fragment's channel: only the chosen channel's peaks count; a combo
    // without a chosen item (channel 0) and a count beyond the capacity read
    // nothing outside the arrays.
    auto f = std::make_unique<TData>();
    const PulseTrain pulses(40, {0, 8, 17, 25, 34});
    f->PointCount = 40;
    for (int i = 0; i < 40; ++i) {
        f->SampleTime[i] = pulses.T[i];
        f->SampleValue3[i] = pulses.Y[i];
    }
    EXPECT_EQ(analysis::FragmentBeatSeries(*f, 3).PeakCount, 5);
    EXPECT_EQ(analysis::FragmentBeatSeries(*f, 1).PeakCount, 0);
    EXPECT_EQ(analysis::FragmentBeatSeries(*f, analysis::ComboChannel(-1)).PeakCount, 0);
    f->PointCount = TData::Capacity + 5;
    EXPECT_EQ(analysis::FragmentBeatSeries(*f, 3).PeakCount, 5);
}

class FrameTest : public ui::testing::UiTest {
protected:
    ui::testing::Script script_;
};

// Three fields converted in order; the second may be bad.
struct Params {
    double a = 0;
    int32_t b = 0;
    double c = 0;
};

TEST_F(FrameTest, ABadNumberDropsEveryConvertedValueAndTellsOnce) {
    const struct {
        const char* a;
        const char* b;
        const char* c;
        bool ok;
    } cases[] = {
        {"0.5", "7", "1E2", true},
        {"0.5", "100.5", "3", false},  // a fraction is no whole number; the valid first field is dropped too
        {"0,04", "7", "3", false},     // decimal comma
        {"0.5", "7", "", false},       // empty
        {"0.5", "7", "abc", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " " + c.b + " " + c.c);
        if (!c.ok) script_.ExpectMessage("Invalid parameter!");
        Params p;
        const bool ok = analysis::ConvertParameters(
            [&] {
                p.a = rt::StrToFloat(c.a);
                p.b = rt::StrToInt(c.b);
                p.c = rt::StrToFloat(c.c);
            },
            [&] { p = {0.04, 10, 0.4}; });
        EXPECT_EQ(ok, c.ok);
        if (c.ok) {
            EXPECT_EQ(p.a, 0.5);
            EXPECT_EQ(p.b, 7);
            EXPECT_EQ(p.c, 100.0);
        } else {
            EXPECT_EQ(p.a, 0.04);
            EXPECT_EQ(p.b, 10);
            EXPECT_EQ(p.c, 0.4);
        }
        EXPECT_EQ(script_.Remaining(), 0);
    }
}

TEST_F(FrameTest, CopyPutsExactlyTheShownPictureOnTheClipboard) {
    ui::TImage image(nullptr);
    image.SetBounds(0, 0, 40, 30);
    image.Picture().Assign(ui::TBitmap(40, 30));
    ASSERT_EQ(image.Picture().Width(), 40);
    ASSERT_EQ(image.Picture().Height(), 30);
    ui::TCanvas& c = image.Canvas();
    c.Pen.Color = 0x0000FF;
    c.MoveTo(3, 4);
    c.LineTo(30, 20);
    c.TextOut(5, 10, "Копировать");
    const ui::TBitmap before = image.Picture().Bitmap();

    ui::Clipboard.Clear();
    analysis::CopyPicture(image);
    ASSERT_TRUE(ui::Clipboard.HasPicture());
    const ui::TBitmap& copied = ui::Clipboard.Picture();
    ASSERT_EQ(copied.Width(), 40);
    ASSERT_EQ(copied.Height(), 30);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) {
            ASSERT_EQ(copied.Canvas().GetPixel(x, y), before.Canvas().GetPixel(x, y)) << x << "," << y;
            ASSERT_EQ(image.Canvas().GetPixel(x, y), before.Canvas().GetPixel(x, y));
        }
}

// Through the whole program: no recording open.
class NoRecordingTest : public ProgramTest {};

TEST_F(NoRecordingTest, CutShowsNothingAndExportAnswersAtAnyTime) {
    Start();
    Show();
    ASSERT_FALSE(Form1->DataStream);
    EXPECT_FALSE(analysis::RecordingOpen());
    Form1->CutClick(nullptr);  // any dialog would be unexpected
    EXPECT_TRUE(script_.Seen().empty());

    script_.ExpectMessage("Do not work in this version!");
    Form1->ToExcelClick(nullptr);
    EXPECT_EQ(script_.Remaining(), 0);
}

}  // namespace
