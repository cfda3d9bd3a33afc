// Lines: which pixels LineTo sets, pen styles and modes, clipping.

#include <gtest/gtest.h>

#include <climits>
#include <random>
#include <string>
#include <vector>

#include "tests/canvas/ascii.h"
#include "tests/canvas/picture.h"
#include "ui/canvas.h"

using namespace ui;
using canvastest::Marked;

namespace {

// Draws one line with MoveTo and LineTo on a white 12 x 12 bitmap and lists the pixels it set; the
// pen position must end at the line's end point.
std::vector<std::string> LinePixels(int x0, int y0, int x1, int y1, TPenStyle style = psSolid) {
    TBitmap b(12, 12);
    b.Canvas().Pen.Color = clBlack;
    b.Canvas().Pen.Style = style;
    b.Canvas().MoveTo(x0, y0);
    b.Canvas().LineTo(x1, y1);
    EXPECT_EQ(b.Canvas().PenPos, Point(x1, y1));
    return Marked(b, clWhite);
}

}  // namespace

// Each case lists the pixels LineTo sets: the start point is included, the end point is not, and a
// zero-length line sets nothing.
TEST(CanvasLine, SetsThePixelsFromTheStartUpToButNotIncludingTheEnd) {
    struct Case {
        const char* what;
        int x0, y0, x1, y1;
        std::vector<std::string> pixels;
    };
    const Case cases[] = {
        {"one-pixel tick upwards", 5, 10, 5, 9, {"5,10"}},
        {"one-pixel tick leftwards", 5, 10, 4, 10, {"5,10"}},
        {"same point draws nothing", 3, 3, 3, 3, {}},
        {"horizontal", 2, 3, 6, 3, {"2,3", "3,3", "4,3", "5,3"}},
        {"vertical downwards", 1, 2, 1, 5, {"1,2", "1,3", "1,4"}},
        {"diagonal", 1, 1, 4, 4, {"1,1", "2,2", "3,3"}},
        // y = x / 2: the half at x = 1 and x = 3 goes away from the start.
        {"shallow, halves away from the start", 0, 0, 4, 2, {"0,0", "1,1", "2,1", "3,2"}},
        {"the same line reversed", 4, 2, 0, 0, {"1,0", "2,1", "3,1", "4,2"}},
        {"steep", 0, 0, 1, 3, {"0,0", "0,1", "1,2"}},
        {"steep upwards to the left", 3, 9, 1, 3,
         {"1,4", "2,5", "2,6", "2,7", "3,8", "3,9"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LinePixels(c.x0, c.y0, c.x1, c.y1), c.pixels) << c.what;
    }
}

// Each LineTo leaves out its end point and the next one starts there, so each joint is set once;
// not-xor would turn a pixel set twice back to white.
TEST(CanvasLine, ConsecutiveLinesMeetWithoutDoubleOrMissingPixels) {
    TBitmap b(20, 8);
    TCanvas& c = b.Canvas();
    c.Pen.Color = clBlack;
    c.Pen.Mode = pmNotXor;  // a pixel drawn twice would come back white
    c.MoveTo(1, 1);
    c.LineTo(8, 5);
    c.LineTo(15, 1);
    c.LineTo(18, 6);
    // The lines run 7, 7 and 5 steps along their longer axis (dx 7, dx 7, dy 5), one pixel per
    // step.
    EXPECT_EQ(Marked(b, clWhite).size(), 7u + 7u + 5u);
    EXPECT_EQ(c.Pixels(8, 5), clBlack);    // joint drawn once, by the second line
    EXPECT_EQ(c.Pixels(18, 6), clWhite);   // the last end point is not drawn
}

// A dotted pen sets every second pixel, counting from the line's own start point.
TEST(CanvasLine, DottedPatternCountsFromEachLinesStart) {
    EXPECT_EQ(LinePixels(0, 0, 10, 0, psDot), (std::vector<std::string>{"0,0", "2,0", "4,0", "6,0", "8,0"}));
    // A start off the raster still counts: x = -3 is "on", so are -1, 1, 3, 5.
    EXPECT_EQ(LinePixels(-3, 0, 6, 0, psDot), (std::vector<std::string>{"1,0", "3,0", "5,0"}));

    // Two lines in a row: the second restarts the pattern at x = 3, so x = 2 and x = 3 are both
    // set.
    TBitmap b(8, 1);
    b.Canvas().Pen.Style = psDot;
    b.Canvas().MoveTo(0, 0);
    b.Canvas().LineTo(3, 0);
    b.Canvas().LineTo(6, 0);  // starts "on" again at x = 3
    EXPECT_EQ(Marked(b, clWhite), (std::vector<std::string>{"0,0", "2,0", "3,0", "5,0"}));
    canvastest::SavePicture(b, "dotted-two-lines");
}

TEST(CanvasLine, OtherPenStyles) {
    // A clear pen sets nothing.
    EXPECT_EQ(LinePixels(0, 0, 9, 0, psClear), std::vector<std::string>{});
    EXPECT_EQ(LinePixels(0, 0, 10, 0, psDash).size(), 6u + 2u);  // 6 on, 2 off, then 2 of the next dash
    // psInsideFrame at width 1 draws like a solid pen: 3 pixels for x = 0..2.
    EXPECT_EQ(LinePixels(0, 0, 3, 0, psInsideFrame).size(), 3u);

    TBitmap b(12, 3);
    // A pen of colour clNone leaves the raster as it was.
    b.Canvas().Pen.Color = clNone;
    b.Canvas().Line(0, 1, 12, 1);
    EXPECT_TRUE(Marked(b, clWhite).empty());
}

// Not-xor works on each colour byte as NOT(pen XOR pixel).
TEST(CanvasLine, NotXorInvertsEachColourByteAgainstThePen) {
    TBitmap b(4, 1);
    TCanvas& c = b.Canvas();
    c.Pixels(0, 0) = RGBToColor(0x10, 0x20, 0x30);
    c.Pen.Color = clRed;
    c.Pen.Mode = pmNotXor;
    c.Line(0, 0, 2, 0);
    // NOT(0xFF XOR 0x10) = 0x10; NOT(0x00 XOR 0x20) = 0xDF; NOT(0x00 XOR 0x30) = 0xCF.
    EXPECT_EQ(c.Pixels(0, 0), RGBToColor(0x10, 0xDF, 0xCF));
    EXPECT_EQ(c.Pixels(1, 0), RGBToColor(0xFF, 0x00, 0x00));  // white under a red pen
    // The black pen of the markers inverts: white becomes black and back.
    c.Pen.Color = clBlack;
    // Pixel (1, 0) is red now; under black each byte becomes its own inverse, giving 0x00, 0xFF,
    // 0xFF.
    c.Line(1, 0, 2, 0);
    EXPECT_EQ(c.Pixels(1, 0), RGBToColor(0x00, 0xFF, 0xFF));
}

// Dotted not-xor markers, a wide line running off the raster and a rectangle outline, each drawn
// twice, must bring back every pixel of the patterned picture.
TEST(CanvasLine, NotXorTwiceRestoresThePicture) {
    TBitmap b(120, 80), before;
    canvastest::PaintPattern(b);
    before = b;
    TCanvas& c = b.Canvas();
    c.Pen.Color = clBlack;
    c.Pen.Style = psDot;
    c.Pen.Mode = pmNotXor;
    // A vertical dotted marker down the raster at column x.
    auto marker = [&c](int x) {
        c.MoveTo(x, 1);
        c.LineTo(x, 80);
    };
    // The figure ends by restoring the black pen, so the markers keep their colour.
    auto figure = [&c]() {
        c.Pen.Color = RGBToColor(200, 30, 90);
        c.Pen.Width = 3;
        c.Line(-10, 70, 130, 5);
        c.Pen.Width = 1;
        c.Rectangle(10, 10, 60, 40);
        c.Pen.Color = clBlack;
    };
    marker(40);
    EXPECT_FALSE(canvastest::SamePixels(b, before));
    canvastest::SavePicture(b, "notxor-marker");
    marker(40);
    EXPECT_TRUE(canvastest::SamePixels(b, before));
    // A clear brush limits the rectangle to its outline, so only pen pixels are toggled.
    c.Brush.Style = bsClear;
    figure();
    figure();
    EXPECT_TRUE(canvastest::SamePixels(b, before));
}

// Each mode combines pen and pixel byte by byte; pmMerge is pen OR pixel (0xF0|0xCC = 0xFC,
// 0x0F|0x33 = 0x3F, 0x55|0xAA = 0xFF) and pmMergePenNot is pen OR NOT pixel (0xF0|0x33 = 0xF3).
TEST(CanvasLine, PenModesCombinePenAndPixel) {
    const TColor pen = RGBToColor(0xF0, 0x0F, 0x55), pixel = RGBToColor(0xCC, 0x33, 0xAA);
    struct Case {
        TPenMode mode;
        TColor expected;
    };
    const Case cases[] = {
        {pmBlack, RGBToColor(0x00, 0x00, 0x00)},  {pmWhite, RGBToColor(0xFF, 0xFF, 0xFF)},
        {pmNop, pixel},                           {pmNot, RGBToColor(0x33, 0xCC, 0x55)},
        {pmCopy, pen},                            {pmNotCopy, RGBToColor(0x0F, 0xF0, 0xAA)},
        {pmMerge, RGBToColor(0xFC, 0x3F, 0xFF)},  {pmMask, RGBToColor(0xC0, 0x03, 0x00)},
        {pmXor, RGBToColor(0x3C, 0x3C, 0xFF)},    {pmNotXor, RGBToColor(0xC3, 0xC3, 0x00)},
        {pmNotMerge, RGBToColor(0x03, 0xC0, 0x00)}, {pmNotMask, RGBToColor(0x3F, 0xFC, 0xFF)},
        {pmMergePenNot, RGBToColor(0xF3, 0xCF, 0x55)}, {pmMaskPenNot, RGBToColor(0x30, 0x0C, 0x55)},
        {pmMergeNotPen, RGBToColor(0xCF, 0xF3, 0xAA)}, {pmMaskNotPen, RGBToColor(0x0C, 0x30, 0xAA)},
    };
    for (const Case& k : cases) {
        TBitmap b(2, 1);
        b.Canvas().Pixels(0, 0) = pixel;
        b.Canvas().Pen.Color = pen;
        b.Canvas().Pen.Mode = k.mode;
        // A line from (0, 0) to (1, 0) sets only pixel (0, 0).
        b.Canvas().Line(0, 0, 1, 0);
        EXPECT_EQ(b.Canvas().Pixels(0, 0), k.expected) << "mode " << int(k.mode);
    }
}

// A 3-pixel pen reaches one pixel to each side of the 1-pixel line: the horizontal at y = 5 covers
// rows 4..6 for x = 2..7, and the vertical at x = 1 covers columns 0..2 for y = 0..2.
TEST(CanvasLine, WidePenCoversItsWidthAcrossTheLine) {
    TBitmap b(10, 10);
    TCanvas& c = b.Canvas();
    c.Pen.Width = 3;
    c.Line(2, 5, 8, 5);
    c.Line(1, 0, 1, 3);
    const std::map<TColor, char> legend{{clWhite, '.'}, {clBlack, '#'}};
    EXPECT_EQ(canvastest::Ascii(b, legend), (std::vector<std::string>{
                                                "###.......",
                                                "###.......",
                                                "###.......",
                                                "..........",
                                                "..######..",
                                                "..######..",
                                                "..######..",
                                                "..........",
                                                "..........",
                                                "..........",
                                            }));
}

// A line drawn on a small raster must show exactly the part of the same line
// that a large raster shows in that window, whatever the line's direction,
// style or width: clipping must neither move pixels nor shift the pattern.
TEST(CanvasLine, ClippingKeepsEveryVisiblePixelWhereItWouldBe) {
    // A fixed seed makes any failing trial repeatable.
    std::mt19937 rng(12345);
    std::uniform_int_distribution<int> coord(-60, 260);
    const TPenStyle styles[] = {psSolid, psDot, psDashDot};
    for (int trial = 0; trial < 400; ++trial) {
        const int x0 = coord(rng), y0 = coord(rng), x1 = coord(rng), y1 = coord(rng);
        // The 60 x 40 window sits at (ox + 80, oy + 80) in the big raster, and these ranges keep
        // it inside.
        const int ox = 40 + int(rng() % 120), oy = 30 + int(rng() % 140);
        const TPenStyle style = styles[trial % 3];
        const int width = 1 + trial % 3;
        TBitmap big(400, 400), small(60, 40);
        for (TBitmap* b : {&big, &small}) {
            b->Canvas().Pen.Style = style;
            b->Canvas().Pen.Width = width;
        }
        // Shifted by 80, coordinates in -60..260 fall in 20..340, so the big raster holds the
        // whole line unclipped.
        big.Canvas().Line(x0 + 80, y0 + 80, x1 + 80, y1 + 80);
        // The same line, moved so that the window's corner becomes (0, 0) of the small raster.
        small.Canvas().Line(x0 - ox, y0 - oy, x1 - ox, y1 - oy);
        int differ = 0;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 60; ++x)
                differ += small.Canvas().Pixels(x, y) != big.Canvas().Pixels(x + ox + 80, y + oy + 80);
        ASSERT_EQ(differ, 0) << "line " << x0 << "," << y0 << " -> " << x1 << "," << y1 << " window " << ox << ","
                             << oy << " width " << width;
    }
}

// Endpoints at the int limits must be clipped before stepping; the expected pixels are those of
// the visible part alone.
TEST(CanvasLine, CoordinatesFarOffTheRasterAreClippedNotWalked) {
    TBitmap b(50, 30);
    TCanvas& c = b.Canvas();
    c.Line(INT_MIN, 5, INT_MAX, 5);
    for (int x = 0; x < 50; ++x) ASSERT_EQ(c.Pixels(x, 5), clBlack) << x;

    TBitmap d(30, 30);
    // The corner-to-corner diagonal sets exactly (i, i) in each row.
    d.Canvas().Line(INT_MIN, INT_MIN, INT_MAX, INT_MAX);
    std::vector<std::string> diagonal;
    for (int i = 0; i < 30; ++i) diagonal.push_back(std::to_string(i) + "," + std::to_string(i));
    EXPECT_EQ(Marked(d, clWhite), diagonal);

    TBitmap s(10, 40);
    s.Canvas().Line(0, -2000000000, 1, 2000000000);  // one pixel per row
    EXPECT_EQ(Marked(s, clWhite).size(), 40u);

    TBitmap e(10, 10);
    e.Canvas().Line(-100, -50, -5, 300);  // passes left of the raster
    // A line with x near INT_MAX passes right of the raster.
    e.Canvas().Line(INT_MAX, INT_MIN, INT_MAX - 7, INT_MAX);
    e.Canvas().Pen.Width = INT_MAX;  // clipped like any other width
    e.Canvas().Line(-30, -30, -20, -40);
    EXPECT_TRUE(Marked(e, clWhite).empty());
}
