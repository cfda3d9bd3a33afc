/*
 * Checks the main-window glyph table against the image list, against its out-of-range behaviour,
 * against the transparency rule of the list and against the stand-alone XPM files, and renders a
 * contact sheet PNG for a person to inspect. PixelsOf flattens any bitmap into a vector so two
 * pictures compare in one expression, and PaletteOf reads an XPM array's colour lines so the tests
 * can find the background key character. Every picture is decoded through ui::ReadXpm from
 * forms::MainGlyph and MainGlyphLines, so index i in each test means the same glyph.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "forms/glyphs.h"
#include "ui/menus.h"

namespace {

using ui::TBitmap;
using ui::TColor;

// Every glyph is this many pixels square; the row offsets and pixel counts below depend on it.
constexpr int kSize = 16;

// Reads top to bottom and left to right, so two bitmaps of the same width give equal vectors only
// when every pixel matches.
std::vector<TColor> PixelsOf(const TBitmap& b) {
    std::vector<TColor> v;
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x) v.push_back(b.Canvas().GetPixel(x, y));
    return v;
}

// The key character of the "None" colour and the colour values of an XPM
// array with one character per pixel.
struct Palette {
    char none = 0;
    int noneCount = 0;
    std::vector<std::string> values;
};

// The header gives the colour count n; colour lines are xpm[1..n], and a line's value is the text
// after its last space, so "a c None" yields "None".
Palette PaletteOf(const char* const* xpm) {
    Palette p;
    std::istringstream hs(xpm[0]);
    int w = 0, h = 0, n = 0, cpp = 0;
    hs >> w >> h >> n >> cpp;
    for (int i = 0; i < n; ++i) {
        std::string line = xpm[1 + i];
        std::string value = line.substr(line.rfind(' ') + 1);
        if (value == "None") {
            // With one character per pixel the first character of a colour line is its key.
            p.none = line[0];
            ++p.noneCount;
        }
        p.values.push_back(value);
    }
    return p;
}

TEST(MainGlyphs, TwentyThreeSixteenBySixteenPicturesInIndexOrder) {
    ASSERT_EQ(forms::MainGlyphCount(), 23);
    ui::TImageList list(nullptr);
    // A stale 4×4 entry and width 32 are set first, so the checks below show the fill clears the
    // list and resets its size.
    TBitmap stale(4, 4);
    list.Add(stale);
    list.SetWidth(32);
    forms::FillMainImageList(list);
    ASSERT_EQ(list.Count(), 23) << "the list holds exactly the glyphs, whatever it held before";
    EXPECT_EQ(list.Width(), kSize);
    EXPECT_EQ(list.Height(), kSize);
    for (int i = 0; i < list.Count(); ++i) {
        SCOPED_TRACE("glyph " + std::to_string(i));
        const TBitmap& b = list.Bitmap(i);
        ASSERT_EQ(b.Width(), kSize);
        ASSERT_EQ(b.Height(), kSize);
        EXPECT_EQ(PixelsOf(b), PixelsOf(ui::ReadXpm(forms::MainGlyph(i), forms::MainGlyphLines(i))))
            << "image index i is glyph i";
    }
}

TEST(MainGlyphs, IndexOutsideTheListGivesNothing) {
    // -2147483647 - 1 spells the smallest int while keeping the expression of type int.
    for (int i : {-1, 23, 1000, -2147483647 - 1}) {
        EXPECT_EQ(forms::MainGlyph(i), nullptr) << i;
        EXPECT_EQ(forms::MainGlyphLines(i), 0u) << i;
    }
    EXPECT_NE(forms::MainGlyph(0), nullptr);
    EXPECT_NE(forms::MainGlyph(22), nullptr);
}

// The image list makes the colour of the bottom-left pixel transparent: that
// pixel must be the background, and no drawn pixel may share its colour.
TEST(MainGlyphs, BackgroundIsTransparentAndOnlyTheBackground) {
    for (int i = 0; i < forms::MainGlyphCount(); ++i) {
        SCOPED_TRACE("glyph " + std::to_string(i));
        const char* const* xpm = forms::MainGlyph(i);
        Palette p = PaletteOf(xpm);
        ASSERT_EQ(p.noneCount, 1) << "one background colour";
        for (const std::string& v : p.values) EXPECT_NE(v, "#FF00FF") << "fuchsia is the transparent key";
        EXPECT_LE(p.values.size(), 8u) << "a modest palette";

        TBitmap b = ui::ReadXpm(xpm, forms::MainGlyphLines(i));
        // Pixel rows follow the colour lines: with 5 colours row 0 is xpm[6] and the bottom row
        // xpm[21].
        const int rowsStart = 1 + int(p.values.size());
        EXPECT_EQ(xpm[rowsStart + kSize - 1][0], p.none) << "bottom-left pixel is background";
        const TColor key = b.Canvas().GetPixel(0, kSize - 1);
        int drawn = 0;
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) {
                bool background = xpm[rowsStart + y][x] == p.none;
                // A pixel matches the bottom-left key colour exactly when its XPM character is the
                // None key, so no drawn colour can turn transparent.
                EXPECT_EQ(b.Canvas().GetPixel(x, y) == key, background) << "pixel " << x << "," << y;
                drawn += !background;
            }
        // At least 32 of the 256 pixels are drawn, and the bound below keeps at least one
        // background pixel.
        EXPECT_GE(drawn, 32) << "not blank";
        EXPECT_LT(drawn, kSize * kSize) << "leaves some background";
    }
}

TEST(MainGlyphs, NoTwoAlike) {
    std::vector<std::vector<TColor>> seen;
    for (int i = 0; i < forms::MainGlyphCount(); ++i) {
        auto px = PixelsOf(ui::ReadXpm(forms::MainGlyph(i), forms::MainGlyphLines(i)));
        for (size_t j = 0; j < seen.size(); ++j) EXPECT_NE(px, seen[j]) << "glyphs " << j << " and " << i;
        seen.push_back(px);
    }
}

// Each picture is also a stand-alone XPM file named after its index, and the
// compiled table follows the file names.
TEST(MainGlyphs, FilesAreNamedByIndexAndMatchTheTable) {
    namespace fs = std::filesystem;
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(fs::path(VARDELO_SOURCE_DIR) / "forms" / "glyphs"))
        if (e.path().extension() == ".xpm") files.push_back(e.path());
    // Sorting by name puts files in prefix order, so index 3 must start "03_" and index 12 "12_".
    std::sort(files.begin(), files.end());
    ASSERT_EQ(int(files.size()), forms::MainGlyphCount());
    for (int i = 0; i < int(files.size()); ++i) {
        std::string prefix = (i < 10 ? "0" : "") + std::to_string(i) + "_";
        // rfind with position 0 returns 0 only when the name starts with the prefix.
        EXPECT_EQ(files[size_t(i)].filename().string().rfind(prefix, 0), 0u) << files[size_t(i)];
        std::ifstream in(files[size_t(i)]);
        std::stringstream text;
        text << in.rdbuf();
        std::string s = text.str();
        EXPECT_EQ(s.rfind("/* XPM */", 0), 0u) << files[size_t(i)] << " starts like an XPM file";
        EXPECT_EQ(PixelsOf(ui::ReadXpmText(s)),
                  PixelsOf(ui::ReadXpm(forms::MainGlyph(i), forms::MainGlyphLines(i))))
            << files[size_t(i)];
    }
}

// All glyphs enlarged four times on light grey with their indices, and once
// more at their real size, for a person to look at.
TEST(MainGlyphs, ContactSheet) {
    constexpr int kScale = 4, kCols = 6, kCellW = 84, kCellH = 96;
    const int count = forms::MainGlyphCount();
    // Ceiling division: 23 glyphs in 6 columns need 4 rows.
    const int rows = (count + kCols - 1) / kCols;
    TBitmap sheet(kCols * kCellW + 16, rows * kCellH + 40);
    ui::TCanvas& c = sheet.Canvas();
    const TColor grey = ui::RGBToColor(0xD8, 0xD8, 0xD8);
    c.Brush.Color = grey;
    c.FillRect(0, 0, sheet.Width(), sheet.Height());
    c.Font.Name = "Arial";
    c.Font.Size = 9;
    c.Font.Color = ui::clBlack;

    ui::TImageList list(nullptr);
    forms::FillMainImageList(list);
    auto drawGlyph = [&](const TBitmap& g, int left, int top, int scale) {
        // Pixels of the bottom-left key colour are skipped, leaving the grey background showing as
        // the image list would.
        const TColor key = g.Canvas().GetPixel(0, g.Height() - 1);
        for (int y = 0; y < g.Height(); ++y)
            for (int x = 0; x < g.Width(); ++x) {
                TColor p = g.Canvas().GetPixel(x, y);
                if (p == key) continue;
                c.Brush.Color = p;
                c.FillRect(left + x * scale, top + y * scale, left + (x + 1) * scale, top + (y + 1) * scale);
            }
    };
    for (int i = 0; i < count; ++i) {
        // Centres the 64-pixel enlarged glyph in its 84-pixel cell: (84 - 64) / 2 = 10.
        int left = 8 + (i % kCols) * kCellW + (kCellW - kSize * kScale) / 2;
        int top = 8 + (i / kCols) * kCellH;
        drawGlyph(list.Bitmap(i), left, top, kScale);
        // A clear brush keeps the label from painting a box over the grey; the solid style is
        // restored for the next glyph's FillRect.
        c.Brush.Style = ui::bsClear;
        std::string label = std::to_string(i);
        c.TextOut(left + (kSize * kScale - c.TextWidth(label)) / 2, top + kSize * kScale + 6, label);
        c.Brush.Style = ui::bsSolid;
    }
    // A real-size strip under the grid, glyphs 22 pixels apart starting at x = 8.
    for (int i = 0; i < count; ++i) drawGlyph(list.Bitmap(i), 8 + i * 22, rows * kCellH + 12, 1);

    std::filesystem::path dir = std::filesystem::path(VARDELO_BUILD_DIR) / "test-pictures";
    std::filesystem::create_directories(dir);
    EXPECT_TRUE(sheet.SaveToPng((dir / "glyphs.png").string()));
}

}  // namespace
