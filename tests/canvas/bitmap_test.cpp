// Bitmaps: size, copies, raster access, PNG files; colour values.

#include <gtest/gtest.h>

#include <cairo.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/canvas/picture.h"
#include "ui/canvas.h"

using namespace ui;

// A new size starts all white and redoing the current size keeps the drawing; changing either side
// starts white again.
TEST(Bitmap, NewSizeIsWhiteSameSizeKeepsThePicture) {
    TBitmap b;
    EXPECT_TRUE(b.Empty());
    b.SetSize(7, 5);
    EXPECT_EQ(b.Width(), 7);
    EXPECT_EQ(b.Height(), 5);
    EXPECT_TRUE(canvastest::Marked(b, clWhite).empty());
    b.Canvas().Pixels(1, 1) = clRed;
    b.SetSize(7, 5);
    EXPECT_EQ(b.Canvas().Pixels(1, 1), clRed);
    // Height 5 to 6 is a new size, so the red pixel is gone and every pixel is white again.
    b.SetHeight(6);
    EXPECT_EQ(b.Canvas().Pixels(1, 1), clWhite);
    // A negative side is stored as zero, which makes the bitmap empty while the height of 4 is
    // kept.
    b.SetSize(-3, 4);
    EXPECT_EQ(b.Width(), 0);
    EXPECT_TRUE(b.Empty());
    b.Canvas().Line(0, 0, 5, 5);  // nothing to draw on, nothing happens
    b.Canvas().Rectangle(0, 0, 5, 5);
    // A refused size throws invalid_argument and leaves the earlier size in place, so the height
    // is still 4.
    EXPECT_THROW(b.SetSize(40000, 10), std::invalid_argument);
    EXPECT_EQ(b.Height(), 4);
}

// A copy takes the pixels but not the canvas settings: pen, brush and font start from their
// defaults (black pen, solid brush), not from the source's.
TEST(Bitmap, CopiesHaveTheirOwnPixelsAndAFreshCanvas) {
    TBitmap a(5, 5);
    a.Canvas().Pen.Color = clRed;
    a.Canvas().Brush.Style = bsClear;
    a.Canvas().Font.Size = 20;
    a.Canvas().Pixels(2, 2) = clBlue;
    TBitmap b = a;
    EXPECT_EQ(b.Canvas().Pixels(2, 2), clBlue);
    EXPECT_EQ(b.Canvas().Pen.Color, clBlack);
    EXPECT_EQ(b.Canvas().Brush.Style, bsSolid);
    // Writing to the copy must not show in the original, so the two do not share a raster.
    b.Canvas().Pixels(2, 2) = clLime;
    EXPECT_EQ(a.Canvas().Pixels(2, 2), clBlue);

    TBitmap c(1, 1);
    c.Canvas().Pen.Mode = pmNotXor;
    c = a;  // a picture assigned over another starts from the defaults too
    EXPECT_EQ(c.Canvas().Pen.Mode, pmCopy);
    EXPECT_EQ(c.Width(), 5);
    // With its default black pen, a line to x = 5 on the 5-pixel-wide copy sets x = 0..4, because
    // the end point is excluded.
    c.Canvas().Line(0, 0, 5, 0);
    EXPECT_EQ(c.Canvas().Pixels(4, 0), clBlack);

    // After the move the pixels are in `moved`, and the source is left empty.
    TBitmap moved = std::move(c);
    EXPECT_EQ(moved.Canvas().Pixels(4, 0), clBlack);
    moved.Canvas().Pixels(0, 4) = clRed;  // the canvas draws on its own raster
    EXPECT_EQ(moved.Canvas().Pixels(0, 4), clRed);
    EXPECT_TRUE(c.Empty());
}

// ChangeCount rises with each call that alters pixels; moving the pen or reading a pixel leaves it
// as it was.
TEST(Bitmap, ChangeCountGrowsWithDrawing) {
    TBitmap b(10, 10);
    uint64_t n = b.ChangeCount();
    b.Canvas().Line(0, 0, 3, 3);
    EXPECT_GT(b.ChangeCount(), n);
    n = b.ChangeCount();
    b.Canvas().TextOut(0, 0, "1");
    EXPECT_GT(b.ChangeCount(), n);
    n = b.ChangeCount();
    b.Canvas().MoveTo(4, 4);
    (void)b.Canvas().GetPixel(1, 1);
    EXPECT_EQ(b.ChangeCount(), n);

    // A line over pixels that have its colour already, as a live trace at
    // many samples per pixel draws, changes nothing to repaint; one pixel
    // of another colour on its way does.
    b.Canvas().Pen.Color = clBlue;
    // The first blue line makes the second one find all its pixels blue already.
    b.Canvas().Line(0, 8, 9, 8);
    n = b.ChangeCount();
    b.Canvas().Line(2, 8, 6, 8);
    EXPECT_EQ(b.ChangeCount(), n);
    // No change since n gives the zero rectangle.
    EXPECT_EQ(b.ChangedSince(n), TRect{});
    // One red pixel in the way: redrawing turns it blue again, and that counts as a change.
    b.Canvas().Pixels(4, 8) = clRed;
    n = b.ChangeCount();
    b.Canvas().Line(2, 8, 6, 8);
    EXPECT_GT(b.ChangeCount(), n);
    EXPECT_EQ(b.Canvas().Pixels(4, 8), clBlue);
}

// Each raster word holds red in bits 16..23, green in 8..15 and blue in 0..7, as in cairo's RGB24;
// the top byte is masked off.
TEST(Bitmap, RasterIsRGBAsTheScreenShowsIt) {
    TBitmap b(3, 2);
    b.Canvas().Pixels(0, 0) = RGBToColor(0x11, 0x22, 0x33);
    b.Canvas().Pixels(2, 1) = clBlue;
    // Three pixels of four bytes make a 12-byte row.
    EXPECT_EQ(b.Stride(), 12);
    EXPECT_EQ(b.Data()[0] & 0xFFFFFF, 0x112233u);
    // Word 5 is pixel (2, 1): one row of 3 words, plus 2.
    EXPECT_EQ(b.Data()[5] & 0xFFFFFF, 0x0000FFu);
    // A 10-byte destination row holds three 3-byte pixels, 9 bytes, so byte 9 is padding; rgb[3]
    // is the first byte of the white pixel (1, 0).
    std::vector<uint8_t> rgb(2 * 10, 0xAA);
    b.CopyToRGB(rgb.data(), 10);
    EXPECT_EQ((std::vector<uint8_t>{rgb[0], rgb[1], rgb[2], rgb[3]}), (std::vector<uint8_t>{0x11, 0x22, 0x33, 0xFF}));
    EXPECT_EQ(rgb[9], 0xAA);  // padding of the row left alone
    // Row 1 begins at byte 10, so pixel (2, 1) is at bytes 16..18.
    EXPECT_EQ((std::vector<uint8_t>{rgb[16], rgb[17], rgb[18]}), (std::vector<uint8_t>{0x00, 0x00, 0xFF}));

    // CopySurface returns a surface of its own, which the caller releases with
    // cairo_surface_destroy.
    cairo_surface_t* copy = b.CopySurface();
    b.Canvas().Pixels(0, 0) = clBlack;  // the copy keeps the picture as it was
    ASSERT_EQ(cairo_surface_status(copy), CAIRO_STATUS_SUCCESS);
    EXPECT_EQ(cairo_image_surface_get_format(copy), CAIRO_FORMAT_RGB24);
    const auto* px = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(copy));
    EXPECT_EQ(px[0] & 0xFFFFFF, 0x112233u);
    cairo_surface_destroy(copy);

    // Surface is the bitmap's live raster, so after flushing it shows the black just drawn at (0,
    // 0).
    cairo_surface_t* live = b.Surface();
    cairo_surface_flush(live);
    EXPECT_EQ(cairo_image_surface_get_width(live), 3);
    EXPECT_EQ(reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(live))[0] & 0xFFFFFF, 0u);
}

TEST(Bitmap, PngIsWrittenByCairoAndReadsBackTheSame) {
    TBitmap b(64, 32);
    // Pattern and text give a picture in which any lost or altered pixel would show after the
    // round trip.
    canvastest::PaintPattern(b);
    b.Canvas().Font.Color = clBlack;
    b.Canvas().TextOut(2, 2, "PNG");
    const std::string path = canvastest::PicturePath("png-roundtrip");
    // Removing an earlier file keeps a stale picture from passing.
    std::remove(path.c_str());
    ASSERT_TRUE(b.SaveToPng(path));
    std::ifstream in(path, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GE(bytes.size(), 8u);
    // The file must begin with the eight-byte PNG signature.
    EXPECT_EQ(std::string(bytes.data(), 8), std::string("\x89PNG\r\n\x1a\n", 8));

    TBitmap back;
    back.Canvas().Pen.Color = clRed;
    ASSERT_TRUE(back.LoadFromPng(path));
    EXPECT_TRUE(canvastest::SamePixels(back, b));
    EXPECT_EQ(back.Canvas().Pen.Color, clRed);  // loading keeps the canvas settings

    // An empty bitmap, a missing folder and a file that is not PNG all return false; the failed
    // loads leave the 64-pixel-wide picture in place.
    EXPECT_FALSE(TBitmap().SaveToPng(canvastest::PicturePath("empty")));
    EXPECT_FALSE(b.SaveToPng("/nonexistent-folder/x.png"));
    EXPECT_FALSE(back.LoadFromPng("/nonexistent-folder/x.png"));
    const std::string notPng = std::string(VARDELO_BUILD_DIR) + "/canvas-not-a-png.txt";
    std::ofstream(notPng) << "not a picture";
    EXPECT_FALSE(back.LoadFromPng(notPng));
    EXPECT_EQ(back.Width(), 64);
}

// TColor keeps red in the low byte, so clRed gives 0x0000FF; ColorToRGB drops the top byte of a
// plain colour, turns a system colour into what it shows, and an unknown system index into black.
TEST(Colors, DrawnValues) {
    EXPECT_EQ(ColorToRGB(clRed), 0x0000FFu);
    EXPECT_EQ(ColorToRGB(0x7F00FF00), clLime);
    EXPECT_EQ(ColorToRGB(clBtnFace), RGBToColor(240, 240, 240));
    EXPECT_EQ(ColorToRGB(clWindowText), clBlack);
    EXPECT_EQ(ColorToRGB(clWindow), clWhite);
    EXPECT_EQ(ColorToRGB(SYS_COLOR_BASE + 200), clBlack);
    // clDefault takes the colour of the second argument, itself resolved when it is a system
    // colour.
    EXPECT_EQ(ColorToRGB(clDefault, clWhite), clWhite);
    EXPECT_EQ(ColorToRGB(clDefault, clBtnFace), RGBToColor(240, 240, 240));
    EXPECT_EQ(Red(clFuchsia), 0xFF);
    EXPECT_EQ(Green(clFuchsia), 0x00);
    EXPECT_EQ(Blue(clFuchsia), 0xFF);
    EXPECT_EQ(TColor(0xFFFFFF) - clLime, clFuchsia);  // the complementary outline of green bars
}

// StringToColor reads names in any letter case, '$' hexadecimal, and decimal anywhere in the
// signed or unsigned 32-bit range.
TEST(Colors, NamesAndText) {
    struct Case {
        std::string text;
        TColor value;
    };
    const Case cases[] = {
        {"clRed", clRed},           {"clbtnface", clBtnFace},   {"$00123456", 0x123456},
        {"$80000008", clWindowText}, {"-2147483633", clBtnFace}, {"65280", clLime},
        {"4294967295", 0xFFFFFFFF},
    };
    for (const Case& c : cases) EXPECT_EQ(StringToColor(c.text), c.value) << c.text;
    // Empty text, a bare prefix, stray letters, values beyond 32 bits and a leading space all
    // throw invalid_argument.
    for (const char* bad : {"", "$", "-", "cl", "12a", "$1G", "4294967296", "-2147483649", " 1"}) {
        EXPECT_THROW(StringToColor(bad), std::invalid_argument) << bad;
    }
    EXPECT_EQ(ColorToString(clYellow), "clYellow");
    EXPECT_EQ(ColorToString(clBtnFace), "clBtnFace");
    // A colour with no name is written as '$' and eight hex digits.
    EXPECT_EQ(ColorToString(0x123456), "$00123456");
    EXPECT_EQ(ColorIdentAt(0).Value, clBlack);
    EXPECT_EQ(std::string(ColorIdentAt(15).Name), "clWhite");
    // Each entry of the name table reads back to its own value.
    for (int i = 0; i < ColorIdentCount(); ++i) {
        EXPECT_EQ(StringToColor(ColorIdentAt(i).Name), ColorIdentAt(i).Value);
    }
    // An index one past the last entry throws out_of_range.
    EXPECT_THROW(ColorIdentAt(ColorIdentCount()), std::out_of_range);
}

// ToByte uses bit 0 for bold, bit 2 for underline (1 + 4 = 5) and bit 3 for strike-out (8);
// FromByte(0xFA) keeps bits 1 and 3 of the low four, italic and strike-out, and ignores the high
// bits.
TEST(FontStyles, ByteFormOfTheSettingsFile) {
    EXPECT_EQ((TFontStyles{fsBold, fsUnderline}).ToByte(), 5);
    EXPECT_EQ(TFontStyles::FromByte(0xFA), (TFontStyles{fsItalic, fsStrikeOut}));
    TFontStyles s;
    EXPECT_TRUE(s.Empty());
    // Adding bold and then removing it leaves only strike-out.
    s = s + fsStrikeOut + fsBold - fsBold;
    EXPECT_EQ(s.ToByte(), 8);
    EXPECT_FALSE(s.Contains(fsBold));
}
