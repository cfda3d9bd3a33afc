// The colour boxes of "Параметры", page "Вид", on the screen: each item shows
// a swatch of its colour before its name, in the closed box and in the open
// list; a system colour shows the colour it is drawn in. Reached and driven
// with real X input.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/onscreen.h"
#include "ui/canvas.h"
#include "ui/colors.h"

namespace {

using namespace onscreen;
using ui::TColor;

struct Spot {
    int X, Y;
};

// Every place where the picture shows a swatch of colour c: a 20 x 12
// rectangle with a one-pixel black outline, filled with c.
std::vector<Spot> Swatches(const ui::TBitmap& b, TColor c) {
    constexpr int W = 20, H = 12;
    std::vector<Spot> found;
    for (int y = 0; y + H <= b.Height(); ++y)
        for (int x = 0; x + W <= b.Width(); ++x) {
            bool match = true;
            for (int j = 0; j < H && match; ++j)
                for (int i = 0; i < W && match; ++i) {
                    bool edge = i == 0 || j == 0 || i == W - 1 || j == H - 1;
                    match = b.Canvas().Pixels(x + i, y + j) == (edge ? ui::clBlack : c);
                }
            if (match) found.push_back({x, y});
        }
    return found;
}

class ColourBoxesOnScreen : public ProgramOnScreen {};

}  // namespace

TEST_F(ColourBoxesOnScreen, ShowASwatchOfEachColourClosedAndOpen) {
    // Chart background black and axes yellow (the defaults); the trace pen
    // in the system colour clHighlight, which is drawn as RGB 51, 153, 255.
    const TColor highlight = ui::RGBToColor(51, 153, 255);
    std::ofstream(dir_ / "Vardelo.ini") << "[Options]\nPenGraphColor=" << int32_t(ui::clHighlight) << "\n";
    Launch();
    const std::string main = WaitForWindow();
    ASSERT_FALSE(main.empty()) << "the main window did not appear";

    // "Параметры" is the 24th tool button: 23 buttons of 23 pixels and four
    // separators of 8 before it, in the tool bar under the 23-pixel menu bar.
    Shell("xdotool mousemove --window " + main + " 572 37 click 1");
    const std::string dlg = WaitForWindow("^Параметры$");
    ASSERT_FALSE(dlg.empty()) << "the settings dialog did not appear";
    // From the first tab to the seventh, "Вид".
    Shell("xdotool mousemove --window " + dlg + " 20 10 click 1");
    for (int i = 0; i < 6; ++i) Shell("xdotool key ctrl+Next");

    // Shown: one swatch of each of the page's three colours.
    const ui::TBitmap closed = PhotographWhen(dlg, "paramdlg-colour-boxes", [&](const ui::TBitmap& b) {
        return Swatches(b, ui::clBlack).size() == 1 && Swatches(b, highlight).size() == 1 &&
               Swatches(b, ui::clYellow).size() == 1;
    });
    const std::vector<Spot> black = Swatches(closed, ui::clBlack);
    const std::vector<Spot> pen = Swatches(closed, highlight);
    const std::vector<Spot> axes = Swatches(closed, ui::clYellow);
    ASSERT_EQ(black.size(), 1u) << "Фон графиков";
    ASSERT_EQ(pen.size(), 1u) << "Перо графиков";
    ASSERT_EQ(axes.size(), 1u) << "Оси, цифры";
    // One above the other at the left of the three boxes, 26 pixels apart.
    EXPECT_EQ(pen[0].X, black[0].X);
    EXPECT_EQ(axes[0].X, black[0].X);
    EXPECT_EQ(pen[0].Y - black[0].Y, 26);
    EXPECT_EQ(axes[0].Y - pen[0].Y, 26);
    EXPECT_GT(black[0].X, 110) << "the swatch stands inside the box";

    // A click opens the list of "Оси, цифры": every colour has its swatch,
    // in the list's order, one row below the other (clBlack, the first, is
    // lost in the black screen around the list).
    Shell("xdotool mousemove --window " + dlg + " " + std::to_string(axes[0].X + 10) + " " +
          std::to_string(axes[0].Y + 6) + " click 1");
    const TColor listed[] = {ui::clMaroon, ui::clGreen,  ui::clOlive,   ui::clNavy, ui::clPurple,
                             ui::clTeal,   ui::clGray,   ui::clSilver,  ui::clRed,  ui::clLime,
                             ui::clYellow, ui::clBlue,   ui::clFuchsia, ui::clAqua, ui::clWhite,
                             ui::clMoneyGreen, ui::clSkyBlue, ui::clCream, ui::clMedGray};
    const ui::TBitmap list = PhotographWhen("root", "paramdlg-colour-list", [&](const ui::TBitmap& b) {
        for (TColor c : listed)
            if (Swatches(b, c).empty()) return false;
        return true;
    });
    std::vector<Spot> rows;
    for (TColor c : listed) {
        // The topmost: system colours further down may be drawn alike.
        std::vector<Spot> s = Swatches(list, c);
        ASSERT_FALSE(s.empty()) << ui::ColorToString(c);
        rows.push_back(s[0]);
    }
    const int step = rows[1].Y - rows[0].Y;
    EXPECT_GT(step, 12);
    for (size_t i = 1; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].X, rows[0].X) << ui::ColorToString(listed[i]);
        EXPECT_EQ(rows[i].Y - rows[i - 1].Y, step) << ui::ColorToString(listed[i]);
    }

    // Up to clLime and Enter: the closed box shows the colour chosen.
    Shell("xdotool key Up Return");
    const ui::TBitmap chosen = PhotographWhen(dlg, "paramdlg-colour-chosen", [&](const ui::TBitmap& b) {
        return !Swatches(b, ui::clLime).empty();
    });
    const std::vector<Spot> lime = Swatches(chosen, ui::clLime);
    ASSERT_EQ(lime.size(), 1u);
    EXPECT_EQ(lime[0].Y, axes[0].Y);
    EXPECT_TRUE(Swatches(chosen, ui::clYellow).empty());
}
