// The channel charts of the main window: the live trace drawn sample by
// sample, the page drawn at once, and the redraw of all four charts.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

#include "tests/traces/traces_fixture.h"
#include "workstation/traces.h"

using namespace tracestest;
using chart::TChartImage;

namespace {

// A slow pressure-like wave around 512 for the pictures.
double Wave(int k) { return 512 + 300 * std::sin(k * 2 * std::numbers::pi / 40) * std::exp(-0.02 * (k % 40)); }

void Live(TForm1State& s, ui::TBitmap& b, int pointCount) {
    s.Fragment.PointCount = pointCount;
    chart::SetDinamicGraphic(s, TChartImage(b, kChannelW, kH), s.Fragment.SampleValue1, s.Min[1], s.Max[1],
                             s.AxX[1], s.AxY[1]);
}

}  // namespace

TEST(TraceGeometry, ValuesAndSamplesMapToPixelsAsTheChartRules) {
    const double inf = std::numeric_limits<double>::infinity();
    struct YCase {
        double v, lo, hi;
        int y;
    } ys[] = {
        {0, 0, 1024, 99},       // lower limit: H - 51
        {1024, 0, 1024, 21},    // upper limit maps to 20, kept off the frame
        {512, 0, 1024, 60},     // 59.5: the half goes to the even neighbour
        {1, 0, 158, 98},        // 98.5 -> 98
        {3, 0, 158, 98},        // 97.5 -> 98
        {5000, 0, 1024, 21},    // above the range
        {-5000, 0, 1024, 99},   // below it
        {500, 500, 500, 21},    // equal limits: no number, top line
        {-7, 500, 500, 21},
        {1e308, 0, 1e-300, 21},  // the formula overflows: still on its side
        {-1e308, 0, 1e-300, 99},
        {inf, 0, 1024, 21},
        {-inf, 0, 1024, 99},
        {std::nan(""), 0, 1024, 21},
        {0, 1024, 0, 21},       // reversed limits turn the axis over
    };
    for (const YCase& c : ys) EXPECT_EQ(chart::ValueToY(c.v, c.lo, c.hi, kH), c.y) << c.v << " in " << c.lo << ".." << c.hi;

    struct XCase {
        int k, n, live, page;
    } xs[] = {
        {1, 4, 174, 50},     // live 124.5 -> 124; a page starts on the frame
        {3, 4, 424, 299},    // live 373.5 -> 374; page 249
        {4, 4, 548, 424},    // a full sweep ends at W - 52; a page one step short of it
        {1, 1000, 50, 50},   // 0.498 -> 0
        {1000, 1000, 548, 548},
    };
    for (const XCase& c : xs) {
        EXPECT_EQ(chart::LiveSampleX(c.k, c.n, kChannelW), c.live) << c.k << "/" << c.n;
        EXPECT_EQ(chart::PageSampleX(c.k, c.n, kChannelW), c.page) << c.k << "/" << c.n;
    }
}

TEST(LiveTrace, FirstSampleLaysTheChartAndTheSecondDrawsTheFirstSegmentOneStepIn) {
    auto s = MakeState();
    s->NPoints = 4;
    for (int i = 0; i < 4; ++i) s->Fragment.SampleValue1[i] = 512;  // y = 60
    ui::TBitmap b(kChannelW, kH);
    b.Canvas().Pixels(300, 60) = ui::clRed;  // left over from the previous sweep

    Live(*s, b, 1);
    EXPECT_EQ(Px(b, 300, 60), kBack);
    EXPECT_EQ(CountColour(b, kPen, 0, 0, kChannelW - 1, kH - 1), 0);

    Live(*s, b, 2);
    // From x = 50 + (W - 102) / NPoints to the next sample, without its end.
    EXPECT_EQ(Px(b, 173, 60), kBack);
    EXPECT_EQ(Px(b, 174, 60), kPen);
    EXPECT_EQ(Px(b, 298, 60), kPen);
    EXPECT_EQ(Px(b, 299, 60), kBack);
    EXPECT_EQ(CountColour(b, kPen, 0, 0, kChannelW - 1, kH - 1), 298 - 174 + 1);

    Live(*s, b, 3);
    Live(*s, b, 4);
    EXPECT_EQ(Px(b, 547, 60), kPen);
    EXPECT_EQ(Px(b, 548, 60), kBack);  // the sweep's last point, W - 52, is an end point

    // The same samples as a page start on the frame, one step further left.
    ui::TBitmap page(kChannelW, kH);
    chart::InitPictures(*s, page, 0, 1024, "t", "v");
    chart::SetMainGraphic(*s, page, s->Fragment.SampleValue1, 0, 1024);
    EXPECT_EQ(RowsOf(page, kPen, 50, 21, 99), std::vector<int>{60});
    EXPECT_EQ(Px(page, 423, 60), kPen);
    EXPECT_EQ(Px(page, 424, 60), kBack);

    // The next sweep starts from an empty chart again.
    Live(*s, b, 1);
    EXPECT_EQ(CountColour(b, kPen, 0, 0, kChannelW - 1, kH - 1), 0);
}

TEST(LiveTrace, ReadOutFromTheSecondSampleOnWhileTheFlagIsSet) {
    auto s = MakeState();
    s->NPoints = 4;
    s->Fragment.SampleValue1[0] = 100;
    s->Fragment.SampleValue1[1] = 512;
    s->Fragment.SampleValue1[2] = -0.0004;
    s->Fragment.SampleValue1[3] = 7;
    s->Fragment.SampleValue1[4] = 8;
    ui::TBitmap b(kChannelW, kH);

    ui::TTextRecorder rec;
    s->ShowSignalFlag = true;
    Live(*s, b, 1);
    EXPECT_TRUE(TextsAt(rec.Calls(), 250, 120).empty());
    Live(*s, b, 2);
    Live(*s, b, 3);
    s->ShowSignalFlag = false;
    Live(*s, b, 4);
    EXPECT_EQ(TextsAt(rec.Calls(), 250, 120), (std::vector<std::string>{"Signal: 512.000", "Signal: 0.000"}));
    for (const ui::TTextCall& c : rec.Calls())
        if (c.Y == 120) {
            EXPECT_EQ(c.BrushStyle, ui::bsSolid) << "each read-out covers the previous one";
        }

    // A sample beyond the sweep (NPoints lowered meanwhile): no segment right
    // of the plot, but the read-out still follows the newest value.
    s->ShowSignalFlag = true;
    const int before = CountColour(b, kPen, 0, 0, kChannelW - 1, kH - 1);
    Live(*s, b, 5);
    EXPECT_EQ(CountColour(b, kPen, 0, 0, kChannelW - 1, kH - 1), before);
    EXPECT_EQ(TextsAt(rec.Calls(), 250, 120).back(), "Signal: 8.000");
    SavePicture(b, "live-readout");
}

TEST(PageTrace, StartsOnTheFrameAndKeepsValuesBeyondTheLimitsOnePixelInside) {
    auto s = MakeState();
    s->Fragment.PointCount = 6;
    const double v[] = {2000, -100, 2000, -100, 1024, 0};
    for (int i = 0; i < 6; ++i) s->Fragment.SampleValue1[i] = v[i];
    ui::TBitmap b(kChannelW, kH);
    chart::InitPictures(*s, b, 0, 1024, "t", "v");
    chart::SetMainGraphic(*s, b, s->Fragment.SampleValue1, 0, 1024);
    SavePicture(b, "page-limits");

    EXPECT_EQ(Px(b, 50, 21), kPen);  // the first point: x = 50, above the range
    EXPECT_EQ(CountColour(b, kPen, 0, 0, kChannelW - 1, 20), 0);
    EXPECT_EQ(CountColour(b, kPen, 0, 100, kChannelW - 1, kH - 1), 0);
    EXPECT_GT(CountColour(b, kPen, 51, 21, kChannelW - 51, 21), 0);
    EXPECT_GT(CountColour(b, kPen, 51, 99, kChannelW - 51, 99), 0);
    for (int x = 50; x <= kChannelW - 50; ++x) {
        EXPECT_EQ(Px(b, x, 20), kAxis) << x;
        EXPECT_EQ(Px(b, x, 100), kAxis) << x;
    }
}

TEST(PageTrace, EqualLimitsDrawEverythingOnTheTopLine) {
    auto s = MakeState();
    s->Fragment.PointCount = 50;
    for (int i = 0; i < 50; ++i) s->Fragment.SampleValue1[i] = Wave(i);
    ui::TBitmap b(kChannelW, kH);
    chart::InitPictures(*s, b, 500, 500, "t", "v");
    ASSERT_NO_THROW(chart::SetMainGraphic(*s, b, s->Fragment.SampleValue1, 500, 500));
    EXPECT_GT(CountColour(b, kPen, 0, 21, kChannelW - 1, 21), 400);
    EXPECT_EQ(CountColour(b, kPen, 0, 0, kChannelW - 1, kH - 1), CountColour(b, kPen, 0, 21, kChannelW - 1, 21));
}

TEST(PageTrace, TimeLabelsAreWholeSecondsRoundedHalfToEven) {
    struct Case {
        double first, last;
        const char* firstText;
        const char* lastText;
    } cases[] = {
        {0.4, 58.5, "00:00", "00:58"},
        {0.5, 59.5, "00:00", "01:00"},
        {1.5, 119.6, "00:02", "02:00"},
    };
    for (const Case& c : cases) {
        auto s = MakeState();
        s->Fragment.PointCount = 3;
        s->Fragment.SampleTime[0] = c.first;
        s->Fragment.SampleTime[1] = (c.first + c.last) / 2;
        s->Fragment.SampleTime[2] = c.last;
        ui::TBitmap b(kChannelW, kH);
        ui::TTextRecorder rec;
        chart::SetMainGraphic(*s, b, s->Fragment.SampleValue1, 0, 1024);
        EXPECT_EQ(TextsAt(rec.Calls(), 50, kH - 40), std::vector<std::string>{c.firstText});
        EXPECT_EQ(TextsAt(rec.Calls(), kChannelW - 50, kH - 40), std::vector<std::string>{c.lastText});
    }
}

TEST(ShowAll, LaysFourChartsAndDrawsEachChannelOnItsOwnImageWithItsOwnLimits) {
    auto s = MakeState();
    s->Fragment.PointCount = 100;
    for (int i = 0; i < 100; ++i) {
        s->Fragment.SampleTime[i] = 10 + i * 0.01;
        s->Fragment.SampleValue1[i] = 1024;  // y = 21
        s->Fragment.SampleValue2[i] = 0;     // y = 99
        s->Fragment.SampleValue3[i] = 512;   // y = 60
        s->Fragment.SampleValue4[i] = 50;    // with limits 0..79: y = 49
    }
    s->Max[4] = 79;
    ui::TBitmap img1(kChannelW, kH), img2(kChannelW, kH), img4(kChannelW, kH), img5(kChannelW, kH);
    img4.Canvas().Pixels(300, 30) = ui::clRed;

    ui::TTextRecorder rec;
    chart::ShowAll(*s, img1, img2, img4, img5);
    EXPECT_EQ(RowsOf(img1, kPen, 100, 0, kH - 1), std::vector<int>{21});
    EXPECT_EQ(RowsOf(img2, kPen, 100, 0, kH - 1), std::vector<int>{99});
    EXPECT_EQ(RowsOf(img4, kPen, 100, 0, kH - 1), std::vector<int>{60});
    EXPECT_EQ(RowsOf(img5, kPen, 100, 0, kH - 1), std::vector<int>{49});
    EXPECT_EQ(Px(img4, 300, 30), kBack);  // laid anew
    EXPECT_EQ(TextsAt(rec.Calls(), 20, 15), (std::vector<std::string>{"1024", "1024", "1024", "79"}));
    EXPECT_EQ(TextsAt(rec.Calls(), 50, kH - 40), (std::vector<std::string>(4, "00:10")));

    // Fewer than two samples: empty charts without time labels.
    s->Fragment.PointCount = 1;
    rec.Clear();
    chart::ShowAll(*s, img1, img2, img4, img5);
    EXPECT_TRUE(TextsAt(rec.Calls(), 50, kH - 40).empty());
    for (const ui::TBitmap* b : {&img1, &img2, &img4, &img5})
        EXPECT_EQ(CountColour(*b, kPen, 0, 0, kChannelW - 1, kH - 1), 0);
}

TEST(ShowAll, PicturesOfALiveSweepAndOfAPage) {
    auto s = MakeState();
    s->GridFlag = true;
    s->ShowSignalFlag = true;
    s->NPoints = 200;
    for (int i = 0; i < 200; ++i) {
        s->Fragment.SampleTime[i] = 60 + i * 0.01;
        s->Fragment.SampleValue1[i] = Wave(i);
        s->Fragment.SampleValue2[i] = Wave(i + 10) / 2;
        s->Fragment.SampleValue3[i] = 300 + i;
        s->Fragment.SampleValue4[i] = 900 - 2 * i;
    }
    ui::TBitmap c1(kChannelW, kH), c2(kChannelW, kH), c3(kChannelW, kH), c4(kChannelW, kH);
    for (int n = 1; n <= 150; ++n) {
        s->Fragment.PointCount = n;
        chart::SetDinamicGraphics(*s, c1, c2, c3, c4);
    }
    SavePicture(c1, "live-sweep");
    EXPECT_EQ(Px(c3, chart::LiveSampleX(149, 200, kChannelW), chart::ValueToY(300 + 148, 0, 1024, kH)), kPen);

    s->Fragment.PointCount = 200;
    chart::ShowAll(*s, c1, c2, c3, c4);
    SavePicture(c1, "page");
    EXPECT_EQ(Px(c4, 50, chart::ValueToY(900, 0, 1024, kH)), kPen);
}
