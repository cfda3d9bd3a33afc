// The main window's empty chart: frame, ticks, grid, titles and limit labels.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "signal/smpcharts.h"
#include "tests/charts/chart_pictures.h"
#include "workstation/chartframe.h"

using namespace charttest;
using chart::LayChartFrame;
using chart::TChartStyle;

namespace {

// The style has the default chart colours, Arial at size 8 and the grid switched on or off.
TChartStyle Style(bool grid) { return TChartStyle{kBack, kAxis, "Arial", 8, grid}; }

// A bitmap size with the x and y tick positions expected from SMPFUNCS::TickX and TickY.
struct Size {
    int W, H;
    std::set<int> ticksX, ticksY;
};
// The x ticks split the width between 50 and W - 50 into four: at 600, the step is 500 / 4 = 125,
// giving 50..550. The y ticks split 20..H - 50 the same way: at 150, the step is 80 / 4 = 20.
const Size kSizes[] = {
    {600, 150, {50, 175, 300, 425, 550}, {20, 40, 60, 80, 100}},
    {800, 150, {50, 225, 400, 575, 750}, {20, 40, 60, 80, 100}},
};

}  // namespace

TEST(ChartFrame, FrameAndOnePixelTicksLieWhereTheGeometrySays) {
    for (const Size& s : kSizes) {
        SCOPED_TRACE(std::to_string(s.W) + "x" + std::to_string(s.H));
        ui::TBitmap b;
        LayChartFrame(b, s.W, s.H, 0, 1024, "t, mm:ss", "AD, mm", Style(false));
        SavePicture(b, "frame-" + std::to_string(s.W));
        ASSERT_EQ(b.Width(), s.W);
        ASSERT_EQ(b.Height(), s.H);

        for (int i = 0; i <= 4; ++i) {
            // std::set keeps its values sorted, so std::next picks the i-th smallest, which
            // matches tick index i.
            EXPECT_EQ(SMPFUNCS::TickX(s.W, i), *std::next(s.ticksX.begin(), i));
            EXPECT_EQ(SMPFUNCS::TickY(s.H, i), *std::next(s.ticksY.begin(), i));
        }
        // The outline runs along x = 50, x = W - 50, y = 20 and y = H - 50.
        for (int x = 50; x <= s.W - 50; ++x) {
            EXPECT_EQ(Px(b, x, 20), kAxis) << x;
            EXPECT_EQ(Px(b, x, s.H - 50), kAxis) << x;
        }
        for (int y = 20; y <= s.H - 50; ++y) {
            EXPECT_EQ(Px(b, 50, y), kAxis) << y;
            EXPECT_EQ(Px(b, s.W - 50, y), kAxis) << y;
        }
        // Beyond the outline: the background, except the ticks, one pixel each.
        for (int x = 50; x <= s.W - 49; ++x) {
            // Row H - 49, just below the bottom edge, holds the x ticks. Row H - 48 must be
            // background, so each tick is one pixel long.
            EXPECT_EQ(Px(b, x, s.H - 49), s.ticksX.count(x) ? kAxis : kBack) << x;
            EXPECT_EQ(Px(b, x, s.H - 48), kBack) << x;
            EXPECT_EQ(Px(b, x, 19), kBack) << x;
        }
        for (int y = 19; y <= s.H - 49; ++y) {
            // Column 49, just left of the left edge, holds the y ticks the same way; column 48
            // must be background.
            EXPECT_EQ(Px(b, 49, y), s.ticksY.count(y) ? kAxis : kBack) << y;
            EXPECT_EQ(Px(b, 48, y), kBack) << y;
            EXPECT_EQ(Px(b, s.W - 49, y), kBack) << y;
        }
        // Without the grid the plot area is empty.
        EXPECT_EQ(CountColour(b, kBack, 51, 21, s.W - 51, s.H - 51), (s.W - 101) * (s.H - 71));
    }
}

TEST(ChartFrame, GridIsDottedAtTheInnerTicksOnlyWhenSwitchedOn) {
    for (const Size& s : kSizes) {
        SCOPED_TRACE(std::to_string(s.W));
        ui::TBitmap b;
        LayChartFrame(b, s.W, s.H, 0, 1024, "t, mm:ss", "AD, mm", Style(true));
        SavePicture(b, "frame-grid-" + std::to_string(s.W));
        const std::set<int> innerX{SMPFUNCS::TickX(s.W, 1), SMPFUNCS::TickX(s.W, 2), SMPFUNCS::TickX(s.W, 3)};
        // These are the inner y ticks at H = 150, which both sizes share.
        const std::set<int> innerY{40, 60, 80};
        // Dots are counted from each line's start: x = 50 for the rows, y = 20
        // for the columns.
        int mismatches = 0;
        for (int y = 21; y <= s.H - 51; ++y)
            for (int x = 51; x <= s.W - 51; ++x) {
                // A pixel is a dot if it lies on an inner vertical line at an even distance from y
                // = 20, or on an inner horizontal line at an even distance from x = 50. At x =
                // 175, y = 22 is a dot and y = 21 is not.
                const bool dot = (innerX.count(x) && (y - 20) % 2 == 0) || (innerY.count(y) && (x - 50) % 2 == 0);
                if (Px(b, x, y) != (dot ? kAxis : kBack)) ++mismatches;
            }
        EXPECT_EQ(mismatches, 0);
        // The grid lines stop at the frame: nothing beyond it.
        EXPECT_EQ(Px(b, SMPFUNCS::TickX(s.W, 2), s.H - 48), kBack);
        EXPECT_EQ(Px(b, s.W - 48, 60), kBack);
    }
}

TEST(ChartFrame, WritesTitlesAndLimitsOpaqueInTheGeneralFormat) {
    struct Case {
        double lower, upper;
        const char* lowerText;
        const char* upperText;
    };
    // Integral limits print without decimals, large and small ones print with an upper-case E, and
    // a negative sign is kept.
    const Case cases[] = {
        {0, 1024, "0", "1024"},
        {-2.5, 0.1, "-2.5", "0.1"},
        {100, -100, "100", "-100"},  // reversed limits are written as they are
        {1e20, 1.5e-7, "1E20", "1.5E-7"},
    };
    for (const Case& c : cases) {
        // The recorder is made before the bitmap so that the bitmap's canvas, made while the
        // recorder lives, is recorded.
        ui::TTextRecorder rec;
        ui::TBitmap b;
        LayChartFrame(b, 600, 150, c.lower, c.upper, "t, mm:ss", "AD, mm", Style(true));
        const ui::TTextLog& log = rec.Calls();
        ASSERT_EQ(log.size(), 4u);
        const struct {
            int x, y;
            std::string text;
        } expected[] = {{550, 130, "t, mm:ss"}, {1, 1, "AD, mm"}, {20, 95, c.lowerText}, {20, 15, c.upperText}};
        for (size_t i = 0; i < 4; ++i) {
            SCOPED_TRACE(expected[i].text);
            EXPECT_EQ(log[i].Canvas, &b.Canvas());
            EXPECT_EQ(log[i].X, expected[i].x);
            EXPECT_EQ(log[i].Y, expected[i].y);
            EXPECT_EQ(log[i].Text, expected[i].text);
            EXPECT_EQ(log[i].FontName, "Arial");
            EXPECT_EQ(log[i].FontSize, 8);
            EXPECT_EQ(log[i].FontColor, kAxis);
            // Each text uses a solid brush in the background colour, so its box is painted opaque.
            EXPECT_EQ(log[i].BrushStyle, ui::bsSolid);
            EXPECT_EQ(log[i].BrushColor, kBack);
        }
    }
}

TEST(ChartFrame, TextsAreDrawnAndCoverWhatLiesBeneath) {
    // Black text on a white chart shows where the labels went.
    ui::TBitmap b;
    const TChartStyle style{ui::clWhite, ui::clBlack, "Arial", 8, true};
    LayChartFrame(b, 600, 150, -1024.25, 1024, "t, mm:ss", "AD, mm", style);
    SavePicture(b, "frame-white");
    // Glyphs are anti-aliased: count what is not background.
    const auto inked = [&](int x0, int y0, int x1, int y1) {
        // Subtracts the white pixels from the area of the inclusive rectangle, giving the pixels
        // inked in any other colour.
        return (x1 - x0 + 1) * (y1 - y0 + 1) - CountColour(b, ui::clWhite, x0, y0, x1, y1);
    };
    const ui::TSize lower = b.Canvas().TextExtent("-1024.25");
    EXPECT_GT(inked(20, 95, 48, 95 + lower.cy - 1), 10);
    const ui::TSize title = b.Canvas().TextExtent("t, mm:ss");
    EXPECT_GT(inked(550, 130, 550 + title.cx - 1, 130 + title.cy - 1), 10);
    // Left of the label column and below y = 110, nothing is drawn.
    EXPECT_EQ(inked(0, 110, 19, 149), 0);
    // A lower label wider than 30 pixels runs into the frame's left edge, and
    // its opaque box covers the edge where no glyph is.
    ASSERT_GT(20 + lower.cx, 51);
    EXPECT_GT(CountColour(b, ui::clWhite, 50, 95, 50, 100), 0);
    // Row 94 lies above the label's box, so the frame line still shows there.
    EXPECT_EQ(Px(b, 50, 94), ui::clBlack);
}

TEST(ChartFrame, LeavesTheCanvasReadyForTracesAndLabels) {
    ui::TBitmap b(10, 10);
    // The pen and brush are set to values other than the expected ones, so the checks below show
    // that LayChartFrame sets each of them.
    b.Canvas().Pen.Mode = ui::pmNotXor;
    b.Canvas().Pen.Style = ui::psDot;
    b.Canvas().Brush.Style = ui::bsClear;
    ui::TFont graphFont;
    graphFont.Name = "Liberation Serif";
    graphFont.Size = 11;
    graphFont.Color = ui::clRed;
    graphFont.Style = ui::TFontStyles{ui::fsBold, ui::fsItalic};
    LayChartFrame(b, 600, 150, 0, 1024, "x", "y", TChartStyle::From(ui::clNavy, ui::clLime, graphFont, true));

    const ui::TCanvas& c = b.Canvas();
    EXPECT_EQ(c.Pen.Color, ui::clLime);
    EXPECT_EQ(c.Pen.Style, ui::psSolid);
    EXPECT_EQ(c.Pen.Mode, ui::pmCopy);
    EXPECT_EQ(c.Brush.Color, ui::clNavy);
    EXPECT_EQ(c.Brush.Style, ui::bsSolid);
    EXPECT_EQ(c.Font.Name, "Liberation Serif");
    EXPECT_EQ(c.Font.Size, 11);
    // The font's own colour and style do not reach the charts.
    EXPECT_EQ(c.Font.Color, ui::clLime);
    EXPECT_TRUE(c.Font.Style.Empty());
    // (300, 60) is TickX(600, 2) by TickY(150, 2), where the middle grid lines cross.
    EXPECT_EQ(Px(b, 300, 60), ui::clLime);  // the grid's crossing at the middle tick
}

TEST(ChartFrame, LayingAgainGivesTheSamePictureWithNothingOfTheTrace) {
    ui::TBitmap fresh;
    LayChartFrame(fresh, 600, 150, 0, 1024, "t, mm:ss", "AD, mm", Style(true));

    ui::TBitmap b;
    LayChartFrame(b, 600, 150, 0, 1024, "t, mm:ss", "AD, mm", Style(true));
    const double x[] = {0, 1, 2, 3};
    const double y[] = {0, 900, 100, 1024};
    // Draws a trace and leaves the pen in not-xor mode, so the second lay starts from a changed
    // canvas state.
    SMPFUNCS::SHOWLINES(b, 4, x, y, 0, 3, true, 0, 1024, true, SMPFUNCS::ByMultiLine, ui::clLime, 0);
    b.Canvas().Pen.Mode = ui::pmNotXor;
    ASSERT_FALSE(SamePixels(fresh, b));

    // Laying again over the traced bitmap must give the fresh picture and reset the pen mode to
    // copy.
    LayChartFrame(b, 600, 150, 0, 1024, "t, mm:ss", "AD, mm", Style(true));
    EXPECT_TRUE(SamePixels(fresh, b));
    EXPECT_EQ(b.Canvas().Pen.Mode, ui::pmCopy);
}
