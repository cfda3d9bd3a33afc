// The ellipse figure: 360 unjoined pixels around the middle of the box.

#include <gtest/gtest.h>

#include <cmath>

#include "signal/elps.h"
#include "tests/charts/chart_pictures.h"

using namespace charttest;

namespace {

struct Extent {
    int minX = 1 << 30, maxX = -(1 << 30), minY = 1 << 30, maxY = -(1 << 30), count = 0;
};

Extent Marks(const ui::TBitmap& b, ui::TColor c) {
    Extent e;
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x)
            if (Px(b, x, y) == c) {
                e.minX = std::min(e.minX, x);
                e.maxX = std::max(e.maxX, x);
                e.minY = std::min(e.minY, y);
                e.maxY = std::max(e.maxY, y);
                ++e.count;
            }
    return e;
}

}  // namespace

TEST(PutEllipse, ReachesTwiceTheBoxAroundItsMiddle) {
    ui::TBitmap b(300, 150);
    b.Canvas().Pen.Color = ui::clRed;
    b.Canvas().Brush.Color = ui::clAqua;
    ELPS::PUTELLIPSE(b, ui::clGreen, 100, 140, 50, 70, 0);
    SavePicture(b, "ellipse");
    const Extent e = Marks(b, ui::clGreen);
    EXPECT_EQ(e.minX, 80);
    EXPECT_EQ(e.maxX, 160);
    EXPECT_EQ(e.minY, 40);
    EXPECT_EQ(e.maxY, 80);
    // Only the 360 points are set, each near the ellipse; nothing else changed.
    EXPECT_LE(e.count, 360);
    EXPECT_EQ(e.count + Marks(b, ui::clWhite).count, 300 * 150);
    for (int y = 0; y < 150; ++y)
        for (int x = 0; x < 300; ++x)
            if (Px(b, x, y) == ui::clGreen) {
                const double r = std::hypot((x - 120) / 40.0, (y - 60) / 20.0);
                EXPECT_NEAR(r, 1.0, 0.04) << x << "," << y;
            }
    EXPECT_EQ(b.Canvas().Pen.Color, ui::clRed);
    EXPECT_EQ(b.Canvas().Brush.Color, ui::clAqua);
}

TEST(PutEllipse, HalvesRoundToTheEvenPixel) {
    // dx = 41 puts the middle on 121.5: the extremes 80.5 and 162.5 become 80
    // and 162 (halves away from zero would give 81 and 163).
    ui::TBitmap b(300, 150);
    ELPS::PUTELLIPSE(b, ui::clBlack, 101, 142, 50, 70, 0);
    const Extent e = Marks(b, ui::clBlack);
    EXPECT_EQ(e.minX, 80);
    EXPECT_EQ(e.maxX, 162);
}

TEST(PutEllipse, AQuarterTurnCollapsesTheFigureIntoALine) {
    ui::TBitmap b(300, 150);
    ELPS::PUTELLIPSE(b, ui::clBlue, 100, 140, 50, 70, 90);
    SavePicture(b, "ellipse-90");
    // y - 60 = 20 cos(i) and x - 120 = 40 cos(i): the diagonal y - 60 = (x - 120) / 2.
    int n = 0;
    for (int y = 0; y < 150; ++y)
        for (int x = 0; x < 300; ++x)
            if (Px(b, x, y) == ui::clBlue) {
                EXPECT_NEAR(y - 60, (x - 120) / 2.0, 1.0) << x << "," << y;
                ++n;
            }
    EXPECT_GT(n, 40);

    // A tilt in between narrows the figure.
    ui::TBitmap t(300, 150);
    ELPS::PUTELLIPSE(t, ui::clBlue, 100, 140, 50, 70, 45);
    SavePicture(t, "ellipse-45");
    const Extent e = Marks(t, ui::clBlue);
    EXPECT_EQ(e.minX, 80);
    EXPECT_EQ(e.maxX, 160);
    EXPECT_EQ(e.minY, 40);
    EXPECT_EQ(e.maxY, 80);
    EXPECT_EQ(Px(t, 120, 40), ui::clWhite);  // the upright figure's top is no longer reached there
}

TEST(PutEllipse, PointsOutsideThePictureAreSkipped) {
    ui::TBitmap b(100, 100);
    ELPS::PUTELLIPSE(b, ui::clBlack, 50, 250, 50, 250, 0);
    ELPS::PUTELLIPSE(b, ui::clBlack, INT32_MIN, INT32_MAX, INT32_MIN, INT32_MAX, 0);
    SavePicture(b, "ellipse-clipped");
    EXPECT_GT(Marks(b, ui::clBlack).count, 0);
}
