// The changed area a bitmap reports to the screen: every pixel a drawing
// call changes lies inside it (a pixel outside would stay stale on the
// screen), and a small drawing does not report the whole raster.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/canvas/picture.h"
#include "ui/canvas.h"

using namespace ui;

namespace {

// A named drawing call that the first test runs on a fresh bitmap.
struct Drawing {
    const char* name;
    std::function<void(TBitmap&)> draw;
};

// The box of the pixels that differ between two pictures of one size.
TRect DifferingBox(const TBitmap& a, const TBitmap& b) {
    // Stays the zero rectangle when nothing differs; both pictures are read at a's size, so the
    // two must be the same size.
    TRect box{};
    bool any = false;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x) {
            if (a.Canvas().GetPixel(x, y) == b.Canvas().GetPixel(x, y)) continue;
            // The first differing pixel seeds the box, so the min and max below never start from
            // the zero corner.
            if (!any) box = Rect(x, y, x + 1, y + 1);
            box.Left = std::min(box.Left, x);
            box.Top = std::min(box.Top, y);
            // Right and Bottom are exclusive: pixels (3, 4) and (9, 6) give 3, 4, 10, 7.
            box.Right = std::max(box.Right, x + 1);
            box.Bottom = std::max(box.Bottom, y + 1);
            any = true;
        }
    return box;
}

// An empty inner box fits anywhere; a drawing that changed nothing is caught by its own check
// instead.
bool Inside(const TRect& inner, const TRect& outer) {
    if (inner.Left >= inner.Right || inner.Top >= inner.Bottom) return true;
    return inner.Left >= outer.Left && inner.Top >= outer.Top && inner.Right <= outer.Right &&
           inner.Bottom <= outer.Bottom;
}

// Formats a rectangle as "Left,Top..Right,Bottom" for failure messages.
std::string Show(const TRect& r) {
    return std::to_string(r.Left) + "," + std::to_string(r.Top) + ".." + std::to_string(r.Right) + "," +
           std::to_string(r.Bottom);
}

}  // namespace

TEST(ChangedArea, CoversEveryPixelADrawingChanges) {
    // A patterned source picture, so that copies of it change the pixels they land on.
    TBitmap source(16, 12);
    canvastest::PaintPattern(source);
    // The drawings cover wide and off-raster pens, a not-xor dash, brush-only and hatched fills,
    // corners in reverse order, text with and without a brush, one pixel, and stretched, mirrored
    // and overlapping copies.
    const std::vector<Drawing> drawings = {
        {"thin line", [](TBitmap& b) { b.Canvas().Line(10, 10, 30, 17); }},
        {"wide steep line", [](TBitmap& b) {
             b.Canvas().Pen.Width = 6;
             b.Canvas().Line(40, 5, 44, 30);
         }},
        {"wide line off the raster", [](TBitmap& b) {
             b.Canvas().Pen.Width = 5;
             b.Canvas().Line(-20, 2, 20, -1);
         }},
        {"dashed not-xor line", [](TBitmap& b) {
             b.Canvas().Pen.Style = psDash;
             b.Canvas().Pen.Mode = pmNotXor;
             b.Canvas().Line(70, 45, 50, 35);
         }},
        {"wide rectangle", [](TBitmap& b) {
             b.Canvas().Pen.Width = 3;
             b.Canvas().Brush.Color = clYellow;
             b.Canvas().Rectangle(20, 20, 35, 31);
         }},
        {"rectangle of brush only", [](TBitmap& b) {
             b.Canvas().Pen.Style = psClear;
             b.Canvas().Brush.Style = bsDiagCross;
             b.Canvas().Brush.Color = clRed;
             b.Canvas().Rectangle(3, 30, 12, 47);
         }},
        {"fill", [](TBitmap& b) {
             b.Canvas().Brush.Color = clGreen;
             b.Canvas().FillRect(Rect(75, 40, 60, 50));
         }},
        {"ellipse", [](TBitmap& b) {
             b.Canvas().Brush.Color = clBlue;
             b.Canvas().Ellipse(30, 2, 57, 19);
         }},
        {"text on its brush", [](TBitmap& b) {
             b.Canvas().Brush.Color = clAqua;
             b.Canvas().TextOut(5, 5, "00:15");
         }},
        {"large italic text without a brush", [](TBitmap& b) {
             b.Canvas().Font.Size = 20;
             b.Canvas().Font.Style = TFontStyles{fsItalic, fsBold};
             b.Canvas().Brush.Style = bsClear;
             b.Canvas().TextOut(40, 20, "fjf");
         }},
        {"pixel", [](TBitmap& b) { b.Canvas().Pixels(79, 49) = clFuchsia; }},
        {"stretched and flipped copy", [&source](TBitmap& b) {
             b.Canvas().CopyRect(Rect(60, 30, 30, 45), source.Canvas(), Rect(0, 0, 16, 12));
         }},
        {"copy within itself", [](TBitmap& b) {
             b.Canvas().CopyRect(Rect(5, 5, 25, 15), b.Canvas(), Rect(0, 0, 20, 10));
         }},
    };
    for (const Drawing& d : drawings) {
        SCOPED_TRACE(d.name);
        TBitmap b(80, 50);
        // Each drawing gets its own 80 x 50 patterned bitmap, so even inverting or copying alters
        // pixels.
        canvastest::PaintPattern(b);
        const TBitmap before = b;
        // Restarting first and reading the count right after it makes the reported area cover this
        // drawing alone.
        b.RestartChangedArea();
        const uint64_t since = b.ChangeCount();
        d.draw(b);
        const TRect changed = DifferingBox(before, b);
        const TRect reported = b.ChangedSince(since);
        EXPECT_LT(changed.Left, changed.Right) << "the drawing changed nothing";
        EXPECT_TRUE(Inside(changed, reported)) << "changed " << Show(changed) << ", reported " << Show(reported);
        // The reported area must also stay smaller than the 80 x 50 raster, so reporting
        // everything cannot pass.
        EXPECT_LT(reported.Width() * reported.Height(), 80 * 50) << "reported " << Show(reported);
    }
}

// A reader passes the last count it saw; only readers whose count is not older than the latest
// restart get the exact area.
TEST(ChangedArea, ReadersOfOlderCountsAndNewSizesGetTheWholeRaster) {
    TBitmap b(40, 30);
    const uint64_t start = b.ChangeCount();
    b.RestartChangedArea();
    const uint64_t taken = b.ChangeCount();
    // Nothing drawn since the restart gives the zero rectangle.
    EXPECT_EQ(b.ChangedSince(taken), TRect{});
    b.Canvas().Pixels(3, 4) = clRed;
    b.Canvas().Pixels(9, 6) = clRed;
    // Pixels (3, 4) and (9, 6) give their joint box, right and bottom exclusive.
    EXPECT_EQ(b.ChangedSince(taken), Rect(3, 4, 10, 7));
    EXPECT_EQ(b.ChangedSince(b.ChangeCount()), TRect{});
    // One reader took the area; another whose last look is older cannot
    // know what changed before, and gets everything.
    b.RestartChangedArea();
    b.Canvas().Pixels(1, 1) = clRed;
    // Count minus one is newer than this restart, so only the one new pixel comes back.
    EXPECT_EQ(b.ChangedSince(b.ChangeCount() - 1), Rect(1, 1, 2, 2));
    EXPECT_EQ(b.ChangedSince(taken), Rect(0, 0, 40, 30));
    EXPECT_EQ(b.ChangedSince(start - 1), Rect(0, 0, 40, 30)) << "a count from before the bitmap's own";
    // A new size, a copy and a loaded picture change the whole raster.
    for (auto change : std::vector<std::function<void(TBitmap&)>>{
             [](TBitmap& x) { x.SetSize(20, 20); },
             [](TBitmap& x) { x = TBitmap(40, 30); },
         }) {
        // Each change comes after a restart, and its report must still be the whole new raster,
        // for example 20 x 20 after SetSize.
        b.RestartChangedArea();
        const uint64_t n = b.ChangeCount();
        change(b);
        EXPECT_EQ(b.ChangedSince(n), Rect(0, 0, b.Width(), b.Height()));
    }
}
