// The axis frame scaled to a series, with labelled ticks.

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "signal/smpcharts.h"
#include "tests/charts/chart_pictures.h"

using namespace charttest;
using namespace SMPFUNCS;

namespace {

// One recorded text call, reduced to its position and text; the defaulted equality lets whole
// vectors of labels be compared in one EXPECT_EQ.
struct Label {
    int x, y;
    std::string text;
    friend bool operator==(const Label&, const Label&) = default;
};

// Lets gtest print a Label when a vector comparison fails, instead of raw bytes.
std::ostream& operator<<(std::ostream& os, const Label& l) {
    return os << "(" << l.x << ", " << l.y << ") \"" << l.text << "\"";
}

// The texts INITDESKTOP writes, in order.
std::vector<Label> Texts(const ui::TTextLog& log) {
    // Keeps the calls in the order they were logged and drops the font and brush fields, which the
    // tests check separately.
    std::vector<Label> out;
    for (const ui::TTextCall& c : log) out.push_back({c.X, c.Y, c.Text});
    return out;
}

}  // namespace

TEST(ChartLabels, FormatsOfBothAxes) {
    struct XCase {
        double v;
        TSCXDrawing f;
        const char* text;
    };
    const XCase xs[] = {
        {2.5, ByNormal, "2.50"},        {-0.004, ByNormal, "0.00"},  {1e20, ByNormal, "100000000000000000000.00"},
        {0, ByTime, "00:00"},           {2.5, ByTime, "00:02"},      {7.5, ByTime, "00:08"},
        {65, ByTime, "01:05"},          {7265, ByTime, "121:05"},
    };
    // ByTime rounds to whole seconds with halves to the even second (2.5 gives 00:02, 7.5 gives
    // 00:08) and never wraps minutes into hours, so 7265 s reads 121:05; ByNormal shows -0.004 as
    // 0.00 with no sign.
    for (const XCase& c : xs) EXPECT_EQ(XLabelText(c.v, c.f), c.text) << c.v;

    struct YCase {
        double v;
        TSCYDrawing f;
        const char* text;
    };
    const YCase ys[] = {
        {1234.5, ByExponent, "1.23E+03"}, {0, ByExponent, "0.00E+00"},     {-0.0456, ByExponent, "-4.56E-02"},
        {1e120, ByExponent, "1.00E+120"}, {1234.5, ByFixed, "1234.500"},   {-0.0004, ByFixed, "0.000"},
        {-7.25, ByFixed, "-7.250"},       {1e16, ByFixed, "10000000000000000.000"},
    };
    // ByExponent keeps two mantissa decimals and at least two exponent digits (1e120 gives E+120);
    // ByFixed keeps three decimals and drops the sign of a value that rounds to zero.
    for (const YCase& c : ys) EXPECT_EQ(YLabelText(c.v, c.f), c.text) << c.v;
}

// X spans 0..10 s, so the five ticks fall at 0, 2.5, 5, 7.5 and 10 s, 125 pixels apart from x =
// 50; Y spans 0..100000 and is labelled from the top row 20 down to row 100.
TEST(InitDesktop, TimeAxisOverTenSecondsRoundsHalvesToTheEvenSecond) {
    std::vector<double> x, y;
    for (int i = 0; i <= 10; ++i) {
        x.push_back(i);
        y.push_back(1000.0 * i * i);
    }
    ui::TTextRecorder rec;
    ui::TBitmap b;
    INITDESKTOP(b, 600, 150, 11, x.data(), y.data(), "t, c", "Сигнал", ByTime, ByExponent, kBack, kAxis);
    SavePicture(b, "initdesktop-time");

    // The X title comes first, then the Y title, then one X label and one Y label for each tick.
    const std::vector<Label> expected = {
        {550, 130, "t, c"},     {1, 1, "Сигнал"},
        {50, 110, "00:00"},     {0, 20, "1.00E+05"},
        {175, 110, "00:02"},    {0, 40, "7.50E+04"},
        {300, 110, "00:05"},    {0, 60, "5.00E+04"},
        {425, 110, "00:08"},    {0, 80, "2.50E+04"},
        {550, 110, "00:10"},    {0, 100, "0.00E+00"},
    };
    EXPECT_EQ(Texts(rec.Calls()), expected);
    // Every text, titles included, uses the same 8-point font in the axis colour on a solid
    // background-coloured brush.
    for (const ui::TTextCall& c : rec.Calls()) {
        EXPECT_EQ(c.FontName, "Times New Roman");
        EXPECT_EQ(c.FontSize, 8);
        EXPECT_EQ(c.FontColor, kAxis);
        EXPECT_EQ(c.BrushStyle, ui::bsSolid);
        EXPECT_EQ(c.BrushColor, kBack);
    }
}

// The frame runs from x 50 to W - 50 and from y 20 to H - 50; X ticks hang one row below it (row
// 101) and Y ticks one column left of it (column 49), so at width 800 they are 175 pixels apart.
TEST(InitDesktop, DrawsTheSameFrameAndTicksAsTheChartFrame) {
    const double x[] = {3, 1, 2};
    const double y[] = {-1, 4, 0.5};
    ui::TBitmap b(20, 20);
    // The 20 by 20 bitmap is also resized to 800 by 150, so the size asserts check that as well.
    b.Canvas().Pen.Mode = ui::pmNotXor;  // a stale pen must not reach the new picture
    INITDESKTOP(b, 800, 150, 3, x, y, "F, Hz", "S, ms^2", ByNormal, ByFixed, kBack, kAxis);
    SavePicture(b, "initdesktop-normal");
    ASSERT_EQ(b.Width(), 800);
    ASSERT_EQ(b.Height(), 150);

    const std::set<int> ticksX{50, 225, 400, 575, 750}, ticksY{20, 40, 60, 80, 100};
    for (int x0 = 50; x0 <= 750; ++x0) {
        EXPECT_EQ(Px(b, x0, 20), kAxis);
        EXPECT_EQ(Px(b, x0, 100), kAxis);
        EXPECT_EQ(Px(b, x0, 101), ticksX.count(x0) ? kAxis : kBack) << x0;
        EXPECT_EQ(Px(b, x0, 102), kBack) << x0;
    }
    for (int y0 = 20; y0 <= 100; ++y0) {
        EXPECT_EQ(Px(b, 50, y0), kAxis);
        EXPECT_EQ(Px(b, 750, y0), kAxis);
        EXPECT_EQ(Px(b, 49, y0), ticksY.count(y0) ? kAxis : kBack) << y0;
    }
    // No grid, ever.
    EXPECT_EQ(CountColour(b, kBack, 51, 21, 749, 99), 699 * 79);

    const ui::TCanvas& c = b.Canvas();
    EXPECT_EQ(c.Pen.Color, kAxis);
    EXPECT_EQ(c.Pen.Style, ui::psSolid);
    EXPECT_EQ(c.Pen.Mode, ui::pmCopy);
    EXPECT_EQ(c.Brush.Color, kBack);
    EXPECT_EQ(c.Brush.Style, ui::bsSolid);
    EXPECT_EQ(c.Font.Name, "Times New Roman");
    EXPECT_EQ(c.Font.Size, 8);
    EXPECT_EQ(c.Font.Color, kAxis);
}

TEST(InitDesktop, RangesComeFromTheDataAndAnEmptyOneIsWidened) {
    struct Case {
        const char* what;
        int n;
        std::vector<double> x, y;
        std::vector<std::string> xLabels, yLabels;  // left to right; top to bottom
    };
    // A one-point range is widened by 1 on each side (x 3 gives 2..4), an empty series gives
    // -1..1, and values past the count n are ignored.
    const Case cases[] = {
        {"unsorted data", 3, {3, 1, 2}, {-1, 4, 0.5},
         {"1.00", "1.50", "2.00", "2.50", "3.00"}, {"4.000", "2.750", "1.500", "0.250", "-1.000"}},
        {"only the first N values count", 2, {0, 4, 100}, {1, 1, -50},
         {"0.00", "1.00", "2.00", "3.00", "4.00"}, {"2.000", "1.500", "1.000", "0.500", "0.000"}},
        {"one point", 1, {3}, {5}, {"2.00", "2.50", "3.00", "3.50", "4.00"}, {"6.000", "5.500", "5.000", "4.500", "4.000"}},
        {"no points", 0, {}, {}, {"-1.00", "-0.50", "0.00", "0.50", "1.00"}, {"1.000", "0.500", "0.000", "-0.500", "-1.000"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ui::TTextRecorder rec;
        ui::TBitmap b;
        INITDESKTOP(b, 600, 150, c.n, c.n ? c.x.data() : nullptr, c.n ? c.y.data() : nullptr, "", "", ByNormal,
                    ByFixed, kBack, kAxis);
        const ui::TTextLog& log = rec.Calls();
        // Twelve calls: two titles, then five pairs in which index 2 + 2i is the X label of tick i
        // and 3 + 2i the Y label.
        ASSERT_EQ(log.size(), 12u);
        for (int i = 0; i <= 4; ++i) {
            EXPECT_EQ(log[2 + 2 * i].Text, c.xLabels[i]);
            EXPECT_EQ(log[3 + 2 * i].Text, c.yLabels[i]);
        }
    }
}

TEST(InitDesktop, AnOverflowWorkingOutTheLabelsPassesToTheCaller) {
    const double x[] = {-1e308, 1e308};
    const double y[] = {0, 1};
    ui::TBitmap b;
    // The span of 1e308 minus -1e308 is not finite, and the std::overflow_error reaches the caller
    // rather than being caught inside.
    EXPECT_THROW(INITDESKTOP(b, 600, 150, 2, x, y, "", "", ByNormal, ByFixed, kBack, kAxis), std::overflow_error);
}

TEST(InitDesktop, AnOverflowEndsTheFrameAtThatLabelWithWhatCameBeforeDrawn) {
    // The X range is sound, the Y range overflows at its first label: the
    // first X tick, its label and the first Y tick come before it, the rest not.
    const double x[] = {0, 10};
    const double y[] = {-1e308, 1e308};
    ui::TTextRecorder rec;
    ui::TBitmap b;
    EXPECT_THROW(INITDESKTOP(b, 600, 150, 2, x, y, "t", "v", ByNormal, ByFixed, kBack, kAxis), std::overflow_error);
    // Only the titles and the first X label were written before the Y label threw.
    const std::vector<Label> expected = {{550, 130, "t"}, {1, 1, "v"}, {50, 110, "0.00"}};
    EXPECT_EQ(Texts(rec.Calls()), expected);
    EXPECT_EQ(Px(b, 50, 101), kAxis);   // X tick 0
    EXPECT_EQ(Px(b, 175, 101), kBack);  // X tick 1 not reached
    EXPECT_EQ(Px(b, 49, 20), kAxis);    // Y tick 0
    EXPECT_EQ(Px(b, 49, 40), kBack);    // Y tick 1 not reached
}
