// Text: placement, background, measurement, fonts and the text-call log.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/canvas/picture.h"
#include "ui/canvas.h"

using namespace ui;

namespace {

// The start values make the first pixel found set all four sides, because every x or y is below 1
// << 30 and at least 0. Empty() relies on right staying -1 when no pixel differs from the
// background.
struct Box {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;  // inclusive
    bool Empty() const { return right < 0; }
};

// Scans each pixel row by row and widens the box around every pixel that differs from
// `background`. On an all-background bitmap the box keeps its start values, so Empty() is true.
Box BoxOf(const TBitmap& b, TColor background) {
    Box box;
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x)
            if (b.Canvas().Pixels(x, y) != background) {
                box.left = std::min(box.left, x);
                box.right = std::max(box.right, x);
                box.top = std::min(box.top, y);
                box.bottom = std::max(box.bottom, y);
            }
    return box;
}

// Sets the font that several tests start from; callers change single fields after this call.
void ChartFont(TCanvas& c) {
    c.Font.Name = "Times New Roman";
    c.Font.Size = 8;
    c.Font.Color = clYellow;
}

}  // namespace

TEST(CanvasText, OpaqueBrushFillsExactlyTheTextBox) {
    TBitmap b(120, 40);
    TCanvas& c = b.Canvas();
    ChartFont(c);
    c.Brush.Color = clNavy;
    const TSize size = c.TextExtent("1024");
    c.TextOut(20, 15, "1024");
    canvastest::SavePicture(b, "text-opaque");
    // Every pixel of the box is background or glyph; anti-aliased ink may
    // spill at most one pixel beyond it, never the background.
    int background = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 120; ++x) {
            const TColor p = c.Pixels(x, y);
            // inBox is the half-open extent rectangle at the TextOut origin. nearBox widens it by
            // one pixel on each side: for a 24 x 11 extent, inBox covers x 20..43 and nearBox
            // covers x 19..44.
            const bool inBox = x >= 20 && x < 20 + size.cx && y >= 15 && y < 15 + size.cy;
            const bool nearBox = x >= 19 && x <= 20 + size.cx && y >= 14 && y <= 15 + size.cy;
            if (inBox) {
                ASSERT_NE(p, clWhite) << x << "," << y;
            } else {
                ASSERT_NE(p, clNavy) << x << "," << y;
            }
            if (!nearBox) {
                ASSERT_EQ(p, clWhite) << x << "," << y;
            }
            // Navy is checked above to appear only inside the box, so this counts the brush fill
            // left between the glyphs.
            background += p == clNavy;
        }
    EXPECT_GT(background, size.cx * size.cy / 2);  // glyphs cover less than half of the box
    // TextOut moves PenPos right by the text width and leaves y at the origin row.
    EXPECT_EQ(c.PenPos, Point(20 + size.cx, 15));
}

TEST(CanvasText, ClearBrushDrawsOnlyTheGlyphs) {
    TBitmap b(120, 40);
    TCanvas& c = b.Canvas();
    ChartFont(c);
    c.Font.Color = clBlack;
    c.Brush.Color = clNavy;
    c.Brush.Style = bsClear;
    const TSize size = c.TextExtent("00:58");
    c.TextOut(10, 10, "00:58");
    canvastest::SavePicture(b, "text-clear");
    // With bsClear only glyph ink differs from white, so the box of non-white pixels must lie
    // within the extent rectangle at (10, 10).
    const Box box = BoxOf(b, clWhite);
    ASSERT_FALSE(box.Empty());
    EXPECT_GE(box.left, 10);
    EXPECT_GE(box.top, 10);
    EXPECT_LE(box.right, 10 + size.cx - 1);
    EXPECT_LE(box.bottom, 10 + size.cy - 1);
    int white = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 120; ++x) {
            // No navy anywhere shows the brush colour is never painted while the style is clear.
            EXPECT_NE(c.Pixels(x, y), clNavy);
            white += c.Pixels(x, y) == clWhite;
        }
    // Ink may cover fewer than half of the extent box's pixels, so at least the rest of the bitmap
    // stays white.
    EXPECT_GT(white, 120 * 40 - size.cx * size.cy / 2);
}

TEST(CanvasText, ExtentIsPlausibleAndFollowsTheFont) {
    TBitmap b(10, 10);
    TCanvas& c = b.Canvas();
    ChartFont(c);
    const TSize zero = c.TextExtent("0"), label = c.TextExtent("1024");
    // 8 points at 96 dpi is about 11 pixels: a digit of Times some 5 to 6 pixels wide.
    EXPECT_GE(zero.cx, 4);
    EXPECT_LE(zero.cx, 8);
    EXPECT_GE(zero.cy, 10);
    EXPECT_LE(zero.cy, 16);
    EXPECT_EQ(label.cx, 4 * zero.cx);  // Times digits are tabular
    EXPECT_EQ(label.cy, zero.cy);
    EXPECT_EQ(c.TextWidth("1024"), label.cx);
    EXPECT_EQ(c.TextHeight("1024"), label.cy);
    // An empty string measures zero wide.
    EXPECT_EQ(c.TextExtent("").cx, 0);

    c.Font.Size = 16;
    // Doubling the size from 8 to 16 must widen the label by more than 1.5 times, which leaves
    // room for rounding.
    EXPECT_GT(c.TextWidth("1024"), label.cx * 3 / 2);
    c.Font.Style = {fsBold};
    const int bold = c.TextWidth("Signal: 512.000");
    // The style is reset before the second measurement, so bold and regular are compared at the
    // same size 16.
    c.Font.Style = {};
    EXPECT_GT(bold, c.TextWidth("Signal: 512.000"));

    // The Windows names of the window descriptions resolve to the
    // metric-compatible Liberation faces.
    c.Font.Size = 10;
    c.Font.Name = "Arial";
    // The text mixes Cyrillic and Latin, so both scripts are measured in each face.
    const TSize arial = c.TextExtent("Полный график, t mm:ss");
    c.Font.Name = "Liberation Sans";
    EXPECT_EQ(c.TextExtent("Полный график, t mm:ss"), arial);
    c.Font.Name = "Times New Roman";
    EXPECT_NE(c.TextExtent("Полный график, t mm:ss"), arial);
}

TEST(CanvasText, SameTextGivesTheSamePixels) {
    TBitmap a(200, 30), b(200, 30);
    // Both bitmaps run the same steps, so equal pixels show that text drawing gives the same
    // result each time.
    for (TBitmap* p : {&a, &b}) {
        TCanvas& c = p->Canvas();
        c.Brush.Color = clBlack;
        c.FillRect(Rect(0, 0, 200, 30));
        ChartFont(c);
        c.Font.Size = 10;
        c.TextOut(3, 2, "Канал 1: Signal 512.000");
        // Set after the first line, so only the second line carries italic, underline and
        // strike-out.
        c.Font.Style = {fsItalic, fsUnderline, fsStrikeOut};
        c.TextOut(3, 16, "AD, mm");
    }
    EXPECT_TRUE(canvastest::SamePixels(a, b));
    canvastest::SavePicture(a, "text-styles");
}

TEST(CanvasText, UnusualTextAndPlacesAreSafe) {
    TBitmap b(60, 20);
    TCanvas& c = b.Canvas();
    c.Brush.Color = clBlue;
    c.TextOut(5, 5, "");
    // An empty string must leave the white bitmap as it was, with no blue brush box.
    EXPECT_TRUE(canvastest::Marked(b, clWhite).empty());  // no text, no background
    // The NUL is appended on its own because a string literal passed as a C string would end at
    // it; the rest mixes raw high bytes with a line feed.
    const std::string bad = std::string("a\xff\xfe") + '\0' + "b\ncd\xd0";
    const TSize size = c.TextExtent(bad);
    // A width above that of "ab" shows that the bytes after the NUL are measured too.
    EXPECT_GT(size.cx, c.TextWidth("ab"));
    EXPECT_LT(size.cy, 2 * c.TextHeight("ab"));  // one line even with a line feed
    c.TextOut(2, 2, bad);
    EXPECT_FALSE(canvastest::Marked(b, clWhite).empty());
    // The origins lie far off each side of the bitmap, at the int limits, or partly off it; each
    // TextOut must return normally.
    for (auto [x, y] : {std::pair{-2000000000, 0}, {0, 2000000000}, {2147483647, 2147483647}, {-40, -5}, {55, 15}}) {
        c.TextOut(x, y, "1024");
    }
    c.Font.Size = 2000000000;  // limited, not rendered at that size
    c.TextOut(0, 0, "W");
    // INT_MIN is written as -2147483647 - 1 because 2147483648 is not an int literal.
    c.Font.Size = -2147483647 - 1;
    EXPECT_GT(c.TextHeight("W"), 100);
    // A default-constructed bitmap is drawn on and measured. Its extent must equal the one from a
    // 5 x 5 bitmap.
    TBitmap empty;
    empty.Canvas().TextOut(0, 0, "nothing to draw on");
    TBitmap other(5, 5);  // measuring needs no raster
    EXPECT_EQ(empty.Canvas().TextExtent("1"), other.Canvas().TextExtent("1"));
    EXPECT_GT(empty.Canvas().TextWidth("1"), 0);
}

TEST(CanvasText, CallsAreLoggedWithFontAndBrush) {
    TBitmap b(100, 40);
    TCanvas& c = b.Canvas();
    TTextLog log;
    // Once the log is attached, each TextOut on this canvas appends one entry, whether or not it
    // lands on the raster.
    c.SetTextLog(&log);
    ChartFont(c);
    c.Brush.Color = clBlack;
    c.TextOut(550, 130, "t, mm:ss");  // off the raster, still a call
    c.Brush.Style = bsClear;
    c.Font.Style = {fsBold};
    c.TextOut(3, 5, "Event");
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].Canvas, &c);
    EXPECT_EQ(log[0].X, 550);
    EXPECT_EQ(log[0].Y, 130);
    EXPECT_EQ(log[0].Text, "t, mm:ss");
    EXPECT_EQ(log[0].FontName, "Times New Roman");
    EXPECT_EQ(log[0].FontSize, 8);
    EXPECT_EQ(log[0].FontColor, clYellow);
    // Each entry records the brush as it was at its call: the first is solid black, the second
    // clear.
    EXPECT_EQ(log[0].BrushStyle, bsSolid);
    EXPECT_EQ(log[0].BrushColor, clBlack);
    EXPECT_EQ(log[1].BrushStyle, bsClear);
    EXPECT_TRUE(log[1].FontStyle.Contains(fsBold));

    // Resizing the bitmap keeps the same canvas and its attached log.
    b.SetSize(10, 10);  // the log stays with the canvas
    c.TextOut(0, 0, "x");
    EXPECT_EQ(log.size(), 3u);
    // Detaching with nullptr stops the logging, so the count stays at 3.
    c.SetTextLog(nullptr);
    c.TextOut(0, 0, "y");
    EXPECT_EQ(log.size(), 3u);
}

TEST(CanvasText, RecorderSeesTextOnCanvasesMadeWhileItLives) {
    TTextRecorder outer;
    {
        TTextRecorder inner;
        TBitmap fresh(50, 20);  // as a chart that lays a new bitmap
        fresh.Canvas().TextOut(1, 1, "00:05");
        // The inner recorder, made after the outer one, takes the call.
        ASSERT_EQ(inner.Calls().size(), 1u);
        EXPECT_EQ(inner.Calls()[0].Text, "00:05");
        EXPECT_EQ(inner.Calls()[0].Canvas, &fresh.Canvas());
    }
    EXPECT_TRUE(outer.Calls().empty());  // the innermost recorder takes the calls
    // Once the inner recorder is gone, calls on a canvas made afterwards go to the outer one.
    TBitmap other(10, 10);
    other.Canvas().TextOut(0, 0, "00:10");
    ASSERT_EQ(outer.Calls().size(), 1u);
    EXPECT_EQ(outer.Calls()[0].X, 0);
}
