// Rectangles, fills, ellipses, pixels and copies between rectangles.

#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <string>
#include <vector>

#include "tests/canvas/ascii.h"
#include "tests/canvas/picture.h"
#include "ui/canvas.h"

using namespace ui;
using canvastest::Ascii;
using Rows = std::vector<std::string>;

namespace {

// Colours the shape tests draw with; any other colour shows as '?' in Ascii.
const std::map<TColor, char> kLegend{{clWhite, '.'}, {clRed, 'P'}, {clBlue, 'B'}, {clBlack, '#'}};

// A white 10 x 8 bitmap with a red pen and a blue brush, drawn as kLegend's 'P' and 'B'.
TBitmap Canvas10(TColor pen = clRed, TColor brush = clBlue) {
    TBitmap b(10, 8);
    b.Canvas().Pen.Color = pen;
    b.Canvas().Brush.Color = brush;
    return b;
}

}  // namespace

// Rectangle(2, 3, 7, 7) covers columns 2..6 and rows 3..6: the pen outlines that box and the brush
// fills the 3 x 2 inside.
TEST(CanvasRectangle, OutlinesWithThePenFillsWithTheBrushExcludingRightAndBottom) {
    const Rows expected{
        "..........",
        "..........",
        "..........",
        "..PPPPP...",
        "..PBBBP...",
        "..PBBBP...",
        "..PPPPP...",
        "..........",
    };
    TBitmap b = Canvas10();
    b.Canvas().Rectangle(2, 3, 7, 7);
    EXPECT_EQ(Ascii(b, kLegend), expected);
    canvastest::SavePicture(b, "rectangle");

    TBitmap r = Canvas10();
    r.Canvas().Rectangle(7, 7, 2, 3);  // corners in the other order
    EXPECT_EQ(Ascii(r, kLegend), expected);
}

// Pen style, pen width and brush style varied on Canvas10's colours, each checked against its
// whole picture.
TEST(CanvasRectangle, BrushAndPenVariants) {
    struct Case {
        const char* what;
        TPenStyle pen;
        int penWidth;
        TBrushStyle brush;
        int x1, y1, x2, y2;
        Rows expected;
    };
    const Case cases[] = {
        {"clear brush keeps the inside", psSolid, 1, bsClear, 1, 1, 5, 4,
         {"..........", ".PPPP.....", ".P..P.....", ".PPPP.....", "..........", "..........", "..........", ".........."}},
        {"clear pen: the brush covers it all", psClear, 1, bsSolid, 1, 1, 5, 4,
         {"..........", ".BBBB.....", ".BBBB.....", ".BBBB.....", "..........", "..........", "..........", ".........."}},
        {"one pixel", psSolid, 1, bsSolid, 3, 3, 4, 4,
         {"..........", "..........", "..........", "...P......", "..........", "..........", "..........", ".........."}},
        {"one column", psSolid, 1, bsSolid, 3, 1, 4, 5,
         {"..........", "...P......", "...P......", "...P......", "...P......", "..........", "..........", ".........."}},
        {"empty width draws nothing", psSolid, 1, bsSolid, 3, 1, 3, 5,
         {"..........", "..........", "..........", "..........", "..........", "..........", "..........", ".........."}},
        {"dotted outline runs on around the corners", psDot, 1, bsSolid, 0, 0, 6, 5,
         {"P.P.P.....", ".BBBBP....", "PBBBB.....", ".BBBBP....", "P.P.P.....", "..........", "..........", ".........."}},
        {"wide pen stays inside the bounds", psSolid, 2, bsSolid, 1, 1, 8, 7,
         {"..........", ".PPPPPPP..", ".PPPPPPP..", ".PPBBBPP..", ".PPBBBPP..", ".PPPPPPP..", ".PPPPPPP..", ".........."}},
    };
    // In the dotted case the pattern runs on clockwise from the top left corner, so (5, 1) is set
    // after (4, 0) and the left side sets only (0, 2); the 2-wide pen fills two rows and columns
    // inward, leaving brush at x = 3..5, y = 3..4.
    for (const Case& c : cases) {
        TBitmap b = Canvas10();
        b.Canvas().Pen.Style = c.pen;
        b.Canvas().Pen.Width = c.penWidth;
        b.Canvas().Brush.Style = c.brush;
        b.Canvas().Rectangle(c.x1, c.y1, c.x2, c.y2);
        EXPECT_EQ(Ascii(b, kLegend), c.expected) << c.what;
    }
}

// A bar whose top and bottom lie far away shows in row 4 as outline at columns 3 and 5 with brush
// at 4.
TEST(CanvasRectangle, HugeAndOffRasterRectanglesAreClipped) {
    TBitmap b = Canvas10();
    b.Canvas().Rectangle(3, INT_MIN, 6, INT_MAX);  // a bar whose top lies far away
    EXPECT_EQ(Ascii(b, kLegend)[4], "...PBP....");
    // Both outline sides lie off the raster, so the brush covers every pixel in blue.
    b.Canvas().Rectangle(INT_MIN, INT_MIN, INT_MAX, INT_MAX);
    EXPECT_EQ(canvastest::Marked(b, clBlue).size(), 0u);
    // With this width the band of rows 2..5 comes out in pen colour, while row 1 above keeps its
    // blue.
    b.Canvas().Pen.Width = INT_MAX;
    b.Canvas().Rectangle(-1000000000, 2, 1000000000, 6);
    EXPECT_EQ(Ascii(b, kLegend)[1], "BBBBBBBBBB");
    EXPECT_EQ(Ascii(b, kLegend)[2], "PPPPPPPPPP");
    // Rectangles wholly off the raster change nothing, so row 7 keeps its blue.
    b.Canvas().Rectangle(-50, -50, -10, 100);
    b.Canvas().Rectangle(20, 20, 40, 40);
    EXPECT_EQ(Ascii(b, kLegend)[7], "BBBBBBBBBB");
}

TEST(CanvasRectangle, ChartFrameOnAChannelChart) {
    // Clearing 600 x 150, then the frame from (50, 20) to (W - 49, H - 49):
    // its outline runs along x = 50 and 550, y = 20 and 100.
    TBitmap b(600, 150);
    TCanvas& c = b.Canvas();
    c.Pen.Color = clBlack;
    c.Brush.Color = clBlack;
    // Pen and brush are both black, so this rectangle clears the whole chart.
    c.Rectangle(0, 0, 600, 150);
    c.Pen.Color = clYellow;
    // Right and bottom are exclusive, so passing 551 and 101 puts the outline at x = 550 and y =
    // 100.
    c.Rectangle(50, 20, 551, 101);
    c.MoveTo(175, 101);
    c.LineTo(175, 100);  // tick below the bottom edge
    EXPECT_EQ(c.Pixels(50, 20), clYellow);
    EXPECT_EQ(c.Pixels(550, 100), clYellow);
    EXPECT_EQ(c.Pixels(551, 100), clBlack);
    EXPECT_EQ(c.Pixels(550, 101), clBlack);
    EXPECT_EQ(c.Pixels(51, 21), clBlack);
    EXPECT_EQ(c.Pixels(599, 149), clBlack);
    EXPECT_EQ(c.Pixels(175, 101), clYellow);
    EXPECT_EQ(c.Pixels(175, 102), clBlack);
    // Dotted grid from the frame's edge, titles and limit labels, for a person
    // to see a whole chart in the saved picture.
    c.Pen.Style = psDot;
    // The dots start on at the frame's edge: x = 50 set, 51 not, 52 set; the vertical from y = 20
    // skips y = 21.
    c.Line(50, 60, 551, 60);
    c.Line(300, 20, 300, 101);
    c.Pen.Style = psSolid;
    c.Font.Name = "Arial";
    c.Font.Size = 8;
    c.Font.Color = clYellow;
    c.TextOut(550, 130, "t, mm:ss");
    c.TextOut(1, 1, "AD, mm");
    c.TextOut(20, 95, "0");
    c.TextOut(20, 15, "1024");
    EXPECT_EQ(c.Pixels(50, 60), clYellow);
    EXPECT_EQ(c.Pixels(51, 60), clBlack);
    EXPECT_EQ(c.Pixels(52, 60), clYellow);
    EXPECT_EQ(c.Pixels(300, 21), clBlack);
    EXPECT_EQ(c.Pixels(300, 22), clYellow);
    canvastest::SavePicture(b, "chart-frame");
}

// Dotted 2-wide not-xor outlines, hatched fills and an ellipse, drawn in two identical rounds,
// must undo each other.
TEST(CanvasRectangle, NotXorRectangleTwiceRestores) {
    TBitmap b(40, 30), before;
    canvastest::PaintPattern(b);
    before = b;
    TCanvas& c = b.Canvas();
    c.Pen.Mode = pmNotXor;
    c.Pen.Style = psDot;
    c.Pen.Width = 2;
    c.Brush.Style = bsDiagCross;
    for (int round = 0; round < 2; ++round) {
        c.Rectangle(3, 4, 30, 25);
        c.Rectangle(5, 5, 6, 20);
        c.Ellipse(2, 2, 37, 21);
    }
    EXPECT_TRUE(canvastest::SamePixels(b, before));
}

// FillRect paints the brush only, ignores the pen mode and accepts reversed corners: Rect(8, 6, 1,
// 1) fills columns 1..7 and rows 1..5.
TEST(CanvasFillRect, FillsWithoutOutlineInCopyModeAndHatchesFromTheOrigin) {
    TBitmap b = Canvas10();
    TCanvas& c = b.Canvas();
    c.Pen.Mode = pmNotXor;  // not used by FillRect
    c.FillRect(Rect(8, 6, 1, 1));
    // A clear brush fills nothing.
    c.Brush.Style = bsClear;
    c.Brush.Color = clBlack;
    c.FillRect(Rect(0, 0, 10, 8));
    c.Brush.Style = bsHorizontal;
    // Hatch lines are placed from the raster origin, not from the rectangle: of rows 0 and 1, only
    // row 0 carries a horizontal line.
    c.FillRect(Rect(0, 0, 4, 2));
    c.Brush.Style = bsVertical;
    // Vertical hatching in row 7 sets columns 0 and 8, eight pixels apart counting from the
    // origin.
    c.FillRect(Rect(0, 7, 10, 8));
    // A rectangle wholly left of the raster changes nothing.
    c.FillRect(Rect(INT_MIN, INT_MIN, INT_MIN + 5, INT_MAX));
    EXPECT_EQ(Ascii(b, kLegend), (Rows{
                                     "####......",
                                     ".BBBBBBB..",
                                     ".BBBBBBB..",
                                     ".BBBBBBB..",
                                     ".BBBBBBB..",
                                     ".BBBBBBB..",
                                     "..........",
                                     "#.......#.",
                                 }));
}

TEST(CanvasEllipse, InscribedInTheBoxWithOutlineAndFill) {
    TBitmap b(13, 9);
    TCanvas& c = b.Canvas();
    c.Pen.Color = clRed;
    c.Brush.Color = clBlue;
    // The box 1..11 by 1..7 is inscribed, so rows 0 and 8 and columns 0 and 12 stay white.
    c.Ellipse(1, 1, 12, 8);
    const Rows rows = Ascii(b, kLegend);
    canvastest::SavePicture(b, "ellipse");
    EXPECT_EQ(rows[0], ".............");
    EXPECT_EQ(rows[8], ".............");
    EXPECT_EQ(rows[4], ".PBBBBBBBBBP.");  // the widest row touches the box's sides
    EXPECT_EQ(rows[1].find_first_not_of('.'), 4u);  // corners of the box stay empty
    for (const std::string& r : rows) {
        EXPECT_EQ(r, std::string(r.rbegin(), r.rend())) << "left-right symmetry";
        EXPECT_EQ(r.find('?'), std::string::npos);
    }
    for (int y = 0; y < 9; ++y) EXPECT_EQ(rows[y], rows[8 - y]) << "top-bottom symmetry";

    TBitmap tiny(3, 3);
    // A one-pixel box gives a single pixel.
    tiny.Canvas().Ellipse(1, 1, 2, 2);
    EXPECT_EQ(canvastest::Marked(tiny, clWhite), std::vector<std::string>{"1,1"});
    tiny.Canvas().Ellipse(INT_MIN, INT_MIN, INT_MAX, INT_MAX);  // far outside: a filled raster
    EXPECT_TRUE(canvastest::Marked(tiny, clWhite).empty());
}

TEST(CanvasPixels, ReadAndWriteWithinTheRasterOnly) {
    TBitmap b(4, 3);
    TCanvas& c = b.Canvas();
    c.Pixels(3, 2) = clRed;
    c.Pixels(0, 0) = clBtnFace;  // a system colour is stored as what it shows
    c.Pixels(1, 0) = clNone;     // nothing to draw
    c.Pixels(2, 0) = 0x7F123456;  // bits above the colour carry nothing
    EXPECT_EQ(c.Pixels(3, 2), clRed);
    EXPECT_EQ(c.Pixels(0, 0), ColorToRGB(clBtnFace));
    EXPECT_EQ(c.Pixels(1, 0), clWhite);
    EXPECT_EQ(c.Pixels(2, 0), TColor(0x123456));
    // Reads outside the raster give clNone and writes there are ignored, even at the int limits.
    for (auto [x, y] : {std::pair{-1, 0}, {0, -1}, {4, 0}, {0, 3}, {INT_MIN, INT_MAX}}) {
        c.Pixels(x, y) = clBlack;
        EXPECT_EQ(c.Pixels(x, y), clNone) << x << "," << y;
    }
    // Only (3, 2), (0, 0) and (2, 0) differ from white.
    EXPECT_EQ(canvastest::Marked(b, clWhite).size(), 3u);
    // Pixels can also be read through a const canvas.
    const TCanvas& cc = b.Canvas();
    EXPECT_EQ(cc.Pixels(3, 2), clRed);
}

TEST(CanvasCopyRect, ScrollsOnePixelLeftOnTheSamePicture) {
    // The strip chart's scroll: (W - 102) x (H - 71) pixels from (52, 21) to (51, 21).
    TBitmap b(160, 90), before;
    canvastest::PaintPattern(b);
    before = b;
    const int W = 160, H = 90;
    // Source and destination overlap on one picture, one pixel apart; each pixel inside must come
    // from its right-hand neighbour in the old picture, and every other pixel stays as it was.
    b.Canvas().CopyRect(Bounds(51, 21, W - 102, H - 71), b.Canvas(), Bounds(52, 21, W - 102, H - 71));
    int wrong = 0;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            // The destination spans x = 51..108 and y = 21..39.
            const bool inside = x >= 51 && x < W - 51 && y >= 21 && y < H - 50;
            const TColor expected = inside ? before.Canvas().Pixels(x + 1, y) : before.Canvas().Pixels(x, y);
            wrong += b.Canvas().Pixels(x, y) != expected;
        }
    EXPECT_EQ(wrong, 0);
    // And to the right, where a naive forward copy would smear one column.
    b = before;
    b.Canvas().CopyRect(Bounds(11, 0, 100, 90), b.Canvas(), Bounds(10, 0, 100, 90));
    // The last column and a middle one both hold their left neighbour's old value.
    EXPECT_EQ(b.Canvas().Pixels(110, 5), before.Canvas().Pixels(109, 5));
    EXPECT_EQ(b.Canvas().Pixels(50, 5), before.Canvas().Pixels(49, 5));
}

TEST(CanvasCopyRect, ScalesMirrorsAndClips) {
    TBitmap src(2, 2);
    src.Canvas().Pixels(0, 0) = clRed;
    src.Canvas().Pixels(1, 0) = clBlue;
    src.Canvas().Pixels(0, 1) = clBlack;
    TBitmap b(6, 4);
    // Rect(0, 0, 4, 4) from a 2 x 2 source doubles each pixel in both directions.
    b.Canvas().CopyRect(Rect(0, 0, 4, 4), src.Canvas(), Rect(0, 0, 2, 2));
    b.Canvas().CopyRect(Rect(4, 0, 6, 2), src.Canvas(), Rect(2, 0, 0, 2));  // mirrored
    b.Canvas().CopyRect(Rect(4, 2, 6, 4), src.Canvas(), Rect(1, 1, 3, 3));  // half outside the source
    // The mirrored copy puts blue left of red and white left of black; in the half-outside copy
    // the only source pixel inside, (1, 1), is white.
    EXPECT_EQ(Ascii(b, kLegend), (Rows{
                                     "PPBBBP",
                                     "PPBB.#",
                                     "##....",
                                     "##....",
                                 }));

    TBitmap d(3, 3);
    // Drawn at x = -1, the source's left column falls off and its right column lands at x = 0:
    // blue at (0, 1), white at (0, 2).
    d.Canvas().Draw(-1, 1, src);
    EXPECT_EQ(canvastest::Marked(d, clWhite), std::vector<std::string>{"0,1"});
    EXPECT_EQ(d.Canvas().Pixels(0, 1), clBlue);
    d.Canvas().StretchDraw(Rect(3, 3, 3, 9), src);  // empty destination
    d.Canvas().Draw(INT_MAX - 1, INT_MIN, src);
    // Bounds clamps a right edge past INT_MAX to INT_MAX instead of wrapping.
    EXPECT_EQ(Bounds(INT_MAX - 1, 0, 2, 2), Rect(INT_MAX - 1, 0, INT_MAX, 2));
    // A destination reaching far beyond the raster maps every visible pixel to
    // the same source pixel, without walking the invisible ones.
    d.Canvas().CopyRect(Rect(INT_MIN, INT_MIN, INT_MAX, INT_MAX), src.Canvas(), Rect(0, 0, 2, 2));
    // Every pixel equals (0, 0), so the whole 3 x 3 raster took a single source pixel.
    EXPECT_EQ(canvastest::Marked(d, d.Canvas().Pixels(0, 0)).size(), 0u);
}
