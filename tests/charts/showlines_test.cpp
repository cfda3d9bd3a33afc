// One series drawn into a frame: the eight curve modes, the limiting of the
// rows, the bars, the guarded drawing step.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "signal/smpcharts.h"
#include "tests/charts/chart_pictures.h"
#include "workstation/chartframe.h"

using namespace charttest;
using namespace SMPFUNCS;

namespace {

constexpr int W = 600;
constexpr int H = 150;
constexpr ui::TColor kCurve = ui::clLime;  // 65280

ui::TBitmap Frame() {
    ui::TBitmap b;
    chart::LayChartFrame(b, W, H, 0, 1024, "t, mm:ss", "AD, mm", chart::TChartStyle{kBack, kAxis, "Arial", 8, false});
    return b;
}

// Pixels of the curve colour in the columns x0..x1 over the whole height.
int CurveIn(const ui::TBitmap& b, int x0, int x1) { return CountColour(b, kCurve, x0, 0, x1, H - 1); }

}  // namespace

TEST(ShowLines, PolylineIsLimitedToThePlotRowsButNotToItsColumns) {
    ui::TBitmap b = Frame();
    // Limits 0..1 both ways: the first point lies above the top, the last
    // below the bottom; in between one lies inside.
    const double x[] = {0.2, 0.5, 0.8};
    const double y[] = {5, 0.5, -3};
    SHOWLINES(b, 3, x, y, 0, 1, true, 0, 1, true, ByMultiLine, kCurve, 0);
    SavePicture(b, "polyline-limited");
    EXPECT_EQ(Px(b, 150, 20), kCurve);
    EXPECT_EQ(Px(b, 300, 60), kCurve);
    EXPECT_EQ(Px(b, 449, 100), kCurve);
    EXPECT_EQ(Px(b, 450, 100), kAxis);  // the last point is the end of a line: not set
    EXPECT_EQ(CountColour(b, kCurve, 0, 0, W - 1, 19), 0);
    EXPECT_EQ(CountColour(b, kCurve, 0, 101, W - 1, H - 1), 0);
    EXPECT_EQ(b.Canvas().Pen.Color, kCurve);
    EXPECT_EQ(b.Canvas().Pen.Style, ui::psSolid);

    // X limits narrower than the data: the line runs out of the plot area on
    // both sides.
    ui::TBitmap wide = Frame();
    const double xw[] = {-1, 2};
    const double yw[] = {0.5, 0.5};
    SHOWLINES(wide, 2, xw, yw, 0, 1, true, 0, 1, true, ByMultiLine, kCurve, 0);
    SavePicture(wide, "polyline-beyond-x");
    for (int x0 : {0, 10, 49, 300, 551, 599}) EXPECT_EQ(Px(wide, x0, 60), kCurve) << x0;
}

TEST(ShowLines, PolylineFollowsTheArrayOrder) {
    ui::TBitmap b = Frame();
    // Limits 0..10 both ways, so x = 50 + 50 * X and y = 100 - 8 * Y.
    const double x[] = {0, 10, 5};
    const double y[] = {5, 10, 5};
    SHOWLINES(b, 3, x, y, 0, 10, true, 0, 10, true, ByMultiLine, kCurve, 0);
    SavePicture(b, "polyline-order");
    EXPECT_EQ(Px(b, 51, 60), kCurve);   // first segment leaves (50, 60) upwards
    EXPECT_EQ(Px(b, 425, 40), kCurve);  // second segment comes back from (550, 20)
    EXPECT_EQ(Px(b, 175, 60), kBack);   // no segment joins the first point to the last
    EXPECT_EQ(CurveIn(b, 0, 49), 0);
}

TEST(ShowLines, LimitsNotFixedComeFromTheDataAndThePassedOnesAreIgnored) {
    ui::TBitmap b = Frame();
    const double x[] = {10, 30, 20};
    const double y[] = {-4, 4, 2};
    SHOWLINES(b, 3, x, y, 0, 1, false, 100, 200, false, ByMultiLine, kCurve, 0);
    SavePicture(b, "polyline-data-limits");
    EXPECT_EQ(Px(b, 50, 100), kCurve);  // (10, -4): left and bottom of the area
    EXPECT_EQ(Px(b, 549, 20), kCurve);  // just before (30, 4)
    EXPECT_EQ(Px(b, 301, 40), kCurve);  // the line back towards (20, 2)...
    EXPECT_EQ(Px(b, 300, 40), kBack);   // ...whose own point, the last, is not set
}

// Every evaluated mode, fed points whose curve is known exactly, draws at
// each column x = 50 + i the row of the exact curve at t_i.
TEST(ShowLines, EvaluatedModesDrawTheirCurveAtEveryColumnFrom51ToWMinus50) {
    struct Case {
        const char* what;
        TSCDrawing mode;
        std::vector<double> x;
        std::function<double(double)> f;
        double smooth;
    };
    const auto line = [](double t) { return 2 * t + 1; };
    const auto cubic = [](double t) { return t * t * t; };
    const auto parabola = [](double t) { return 2 * t - t * t; };
    const std::vector<double> tenPoints{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    const Case cases[] = {
        {"least-squares line", ByLine, tenPoints, line, 0},
        {"tension spline through a line", BySplineStrain, tenPoints, line, 0},
        {"smoothing spline through a line", BySplineSmooth, tenPoints, line, 5},
        {"parabolic spline through a line", BySpline2P, tenPoints, line, 0},
        {"cubic spline through a cubic", BySpline3P, {0, 0.5, 1.25, 2, 3}, cubic, 0},
        {"Lagrange through a parabola", ByLagrang, {0, 0.5, 1, 2}, parabola, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<double> y;
        for (double t : c.x) y.push_back(c.f(t));
        const int n = int(c.x.size());
        const double minX = c.x.front(), maxX = c.x.back();
        double minY = y[0], maxY = y[0];
        for (double v : y) {
            minY = std::min(minY, v);
            maxY = std::max(maxY, v);
        }

        ui::TBitmap b = Frame();
        SHOWLINES(b, n, c.x.data(), y.data(), 0, 0, false, 0, 0, false, c.mode, kCurve, c.smooth);
        SavePicture(b, std::string("mode-") + std::to_string(int(c.mode)));

        int checked = 0;
        for (int i = 1; i <= W - 101; ++i) {
            const double t = minX + (maxX - minX) * i / (W - 100);
            const double py = (H - 50) - (c.f(t) - minY) / (maxY - minY) * (H - 70);
            const double frac = py - std::floor(py);
            if (std::fabs(frac - 0.5) < 1e-6) continue;  // a rounding tie is not decided by the curve
            EXPECT_EQ(Px(b, 50 + i, int(std::lround(py))), kCurve) << "column " << 50 + i;
            ++checked;
        }
        EXPECT_GT(checked, 400);
        EXPECT_EQ(CurveIn(b, 0, 50), 0);
        EXPECT_EQ(CurveIn(b, W - 50, W - 1), 0);
        EXPECT_EQ(CountColour(b, kCurve, 0, 0, W - 1, 19), 0);
        EXPECT_EQ(CountColour(b, kCurve, 0, 101, W - 1, H - 1), 0);
    }
}

TEST(ShowLines, EvaluatedModesStayInTheirColumnsWithNarrowFixedLimits) {
    std::vector<double> x, y;
    for (int i = 0; i <= 10; ++i) {
        x.push_back(i);
        y.push_back(i % 3);
    }
    for (TSCDrawing mode : {ByLine, BySplineStrain, BySplineSmooth, BySpline2P, BySpline3P, ByLagrang}) {
        SCOPED_TRACE(int(mode));
        ui::TBitmap b = Frame();
        SHOWLINES(b, 11, x.data(), y.data(), 2, 8, true, 0.5, 1.5, true, mode, kCurve, 0);
        SavePicture(b, "narrow-" + std::to_string(int(mode)));
        EXPECT_GT(CurveIn(b, 51, 51), 0);
        EXPECT_GT(CurveIn(b, W - 51, W - 51), 0);
        // A steep last step may reach x = W - 50 halfway down, never further.
        EXPECT_EQ(CurveIn(b, 0, 50), 0);
        EXPECT_EQ(CurveIn(b, W - 49, W - 1), 0);
        // Values beyond the fixed limits are held on the top and bottom rows.
        EXPECT_EQ(CountColour(b, kCurve, 0, 0, W - 1, 19), 0);
        EXPECT_EQ(CountColour(b, kCurve, 0, 101, W - 1, H - 1), 0);
    }
}

TEST(ShowLines, BarsInTheGivenColourWithTheComplementaryOutline) {
    ui::TBitmap b = Frame();
    // Limits X 0..2 and Y 0..4: x = 50 + 250 * X, y = 100 - 20 * Y. The first
    // bar's top lies above the plot area and is not limited; the third
    // ordinate draws no bar.
    const double x[] = {0, 1, 2};
    const double y[] = {5, 2, 3};
    SHOWLINES(b, 3, x, y, 0, 2, true, 0, 4, true, ByHistogram, kCurve, 0);
    SavePicture(b, "bars");
    constexpr ui::TColor kMagenta = 16711935;
    // Bar 0 covers x 50..299, y 0..99; bar 1 covers x 300..549, y 60..99.
    EXPECT_EQ(Px(b, 175, 50), kCurve);
    EXPECT_EQ(Px(b, 175, 0), kMagenta);
    EXPECT_EQ(Px(b, 50, 50), kMagenta);
    EXPECT_EQ(Px(b, 299, 50), kMagenta);
    EXPECT_EQ(Px(b, 175, 99), kMagenta);
    EXPECT_EQ(Px(b, 175, 100), kAxis);  // the bottom bound is excluded
    EXPECT_EQ(Px(b, 425, 80), kCurve);
    EXPECT_EQ(Px(b, 425, 60), kMagenta);
    EXPECT_EQ(Px(b, 425, 59), kBack);   // nothing of a third bar above
    EXPECT_EQ(Px(b, 549, 80), kMagenta);
    EXPECT_EQ(Px(b, 550, 80), kAxis);
    EXPECT_EQ(b.Canvas().Brush.Color, kCurve);
    EXPECT_EQ(b.Canvas().Pen.Color, kMagenta);
}

TEST(ShowLines, EqualFixedLimitsDrawWithoutAnError) {
    const double x[] = {0, 1, 2};
    const double y[] = {7, 5, 3};
    // Equal Y limits: above the limit and at it on row 20, below on row 100.
    ui::TBitmap b = Frame();
    SHOWLINES(b, 3, x, y, 0, 2, true, 5, 5, true, ByMultiLine, kCurve, 0);
    SavePicture(b, "equal-y-limits");
    EXPECT_EQ(Px(b, 50, 20), kCurve);
    EXPECT_EQ(Px(b, 299, 20), kCurve);
    EXPECT_EQ(Px(b, 300, 20), kCurve);
    EXPECT_EQ(Px(b, 425, 60), kCurve);

    // Equal X limits: every polyline point on x = 0; the evaluated modes draw
    // the value at the lower limit across the whole width.
    ui::TBitmap p = Frame();
    SHOWLINES(p, 3, x, y, 1, 1, true, 3, 7, true, ByMultiLine, kCurve, 0);
    EXPECT_EQ(Px(p, 0, 20), kCurve);
    EXPECT_EQ(Px(p, 0, 60), kCurve);
    EXPECT_EQ(CurveIn(p, 1, W - 1), 0);

    ui::TBitmap e = Frame();
    SHOWLINES(e, 3, x, y, 1, 1, true, 3, 7, true, ByLine, kCurve, 0);
    SavePicture(e, "equal-x-limits-line");
    EXPECT_EQ(CountColour(e, kCurve, 51, 60, W - 51, 60), W - 101);
    EXPECT_EQ(CurveIn(e, 0, W - 1), W - 101);

    // Equal Y limits for bars: every top on row 0.
    ui::TBitmap h = Frame();
    SHOWLINES(h, 3, x, y, 0, 2, true, 5, 5, true, ByHistogram, kCurve, 0);
    EXPECT_EQ(Px(h, 175, 0), 16711935u);
    EXPECT_EQ(Px(h, 175, 50), kCurve);
}

TEST(ShowLines, AnErrorWhileDrawingEndsTheCurveAndKeepsWhatWasDrawn) {
    // The Lagrange line through (0, 0) and (1, 1e308), drawn over 0..4,
    // overflows past t = 1.797..., at column 224 of 500.
    const double x[] = {0, 1};
    const double y[] = {0, 1e308};
    ui::TBitmap b = Frame();
    EXPECT_NO_THROW(SHOWLINES(b, 2, x, y, 0, 4, true, 0, 1.7e308, true, ByLagrang, kCurve, 0));
    SavePicture(b, "overflow-midway");
    EXPECT_GT(CurveIn(b, 51, 270), 200);
    EXPECT_EQ(CurveIn(b, 276, W - 1), 0);

    // An overflow inside a spline's fit: nothing is drawn, nothing escapes.
    const double xs[] = {0, 1, 2, 3};
    const double ys[] = {0, 1.5e308, -1.5e308, 1.5e308};
    ui::TBitmap s = Frame();
    const ui::TBitmap before = s;
    EXPECT_NO_THROW(SHOWLINES(s, 4, xs, ys, 0, 3, true, -1, 1, true, BySpline3P, kCurve, 0));
    EXPECT_TRUE(SamePixels(before, s));
    EXPECT_EQ(s.Canvas().Pen.Color, kCurve);
}

TEST(ShowLines, DrawsNothingWhereTheCurveIsUndefined) {
    struct Case {
        const char* what;
        TSCDrawing mode;
        int n;
    };
    const Case cases[] = {
        {"line through one point", ByLine, 1},
        {"tension spline through two points", BySplineStrain, 2},
        {"smoothing spline through two points", BySplineSmooth, 2},
        {"parabolic spline through two points", BySpline2P, 2},
        {"cubic spline through two points", BySpline3P, 2},
        {"Lagrange through 101 points", ByLagrang, 101},
        {"polyline through one point", ByMultiLine, 1},
        {"bars from one point", ByHistogram, 1},
        {"no points", ByMultiLine, 0},
        {"no points, evaluated", BySpline3P, 0},
        {"a mode value outside the list", TSCDrawing(9), 5},
    };
    std::vector<double> x, y;
    for (int i = 0; i < 101; ++i) {
        x.push_back(i);
        y.push_back(i % 7);
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ui::TBitmap b = Frame();
        const ui::TBitmap before = b;
        SHOWLINES(b, c.n, c.n ? x.data() : nullptr, c.n ? y.data() : nullptr, 0, 100, true, 0, 7, true, c.mode,
                  kCurve, 0);
        EXPECT_TRUE(SamePixels(before, b));
    }
    // The largest count Lagrange takes is still drawn.
    ui::TBitmap b = Frame();
    SHOWLINES(b, 100, x.data(), y.data(), 0, 99, true, 0, 7, true, ByLagrang, kCurve, 0);
    EXPECT_GT(CurveIn(b, 51, W - 51), 0);
}
