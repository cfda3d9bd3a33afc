// The real program on a display: the main window at start with its tool bar,
// both page controls on their first tab and the empty charts, kept as a
// picture of the run (test-pictures/gui_mainwindow/ in the build folder);
// then closed through its menu, which writes the settings file beside the
// executable.

#include <algorithm>

#include "tests/gui_mainwindow/on_screen.h"

using namespace onscreen;

TEST_F(MainWindowOnScreen, StartsWithItsEmptyChartsAndWritesItsSettingsOnClose) {
    // Placed from the settings; everything else at its default.
    std::ofstream(dir_ / "Vardelo.ini") << "[Disign]\nMainWndTop=20\nMainWndLeft=150\n";
    Launch();
    const std::string win = WaitForWindow();
    ASSERT_FALSE(win.empty()) << "the main window did not appear";

    // Solid yellow frame edges: top and bottom of the two channel charts on
    // the first tabs (x 49..550 with the end ticks, 502 pixels) and of the
    // full-recording chart (x 49..750, 702 pixels). The dotted grid makes no
    // such run.
    const std::map<int, int> frames = {{502, 4}, {702, 2}};
    // The tool bar's glyphs: many colours in its strip under the menu.
    auto toolColours = [](const ui::TBitmap& b) {
        std::map<ui::TColor, int> colours;
        for (int y = 26; y < std::min(48, b.Height()); ++y)
            for (int x = 0; x < std::min(500, b.Width()); ++x) ++colours[b.Canvas().Pixels(x, y)];
        return colours.size();
    };
    // Drawn: the charts' frames and the tool bar.
    const ui::TBitmap shot = PhotographWhen(win, "mainwindow-start", [&](const ui::TBitmap& b) {
        return RunsOf(b, ui::clYellow, 100) == frames && toolColours(b) > 10;
    });
    EXPECT_EQ(shot.Width(), 817);
    EXPECT_EQ(shot.Height(), 583);
    EXPECT_EQ(RunsOf(shot, ui::clYellow, 100), frames) << "yellow runs";
    // The chart backgrounds are black: three charts of 150 rows, most of it.
    int black = 0;
    for (int y = 0; y < shot.Height(); ++y)
        for (int x = 0; x < shot.Width(); ++x) black += shot.Canvas().Pixels(x, y) == ui::clBlack;
    EXPECT_GT(black, 3 * 600 * 150 * 8 / 10);
    EXPECT_GT(toolColours(shot), 10u);

    const std::string geometry = Shell("xdotool getwindowgeometry " + win);
    EXPECT_NE(geometry.find("Position: 150,20"), std::string::npos) << geometry;
    EXPECT_NE(geometry.find("Geometry: 817x583"), std::string::npos) << geometry;

    // The second tabs, "Канал 3" and "Канал 4", hold the other two charts.
    auto tabStrip = [](const ui::TBitmap& b, int top) {
        std::vector<ui::TColor> px;
        for (int y = top; y < std::min(top + 20, b.Height()); ++y)
            for (int x = 0; x < std::min(200, b.Width()); ++x) px.push_back(b.Canvas().Pixels(x, y));
        return px;
    };
    Shell("xdotool mousemove --window " + win + " 72 65 click 1");
    Shell("xdotool mousemove --window " + win + " 72 245 click 1");
    const ui::TBitmap shot2 = PhotographWhen(win, "mainwindow-second-tabs", [&](const ui::TBitmap& b) {
        return tabStrip(b, 55) != tabStrip(shot, 55) && tabStrip(b, 235) != tabStrip(shot, 235) &&
               RunsOf(b, ui::clYellow, 100) == frames;
    });
    EXPECT_EQ(RunsOf(shot2, ui::clYellow, 100), frames);
    EXPECT_NE(tabStrip(shot, 55), tabStrip(shot2, 55)) << "upper page control still on its first tab";
    EXPECT_NE(tabStrip(shot, 235), tabStrip(shot2, 235)) << "lower page control still on its first tab";

    ExitThroughMenu(win);
    ASSERT_EQ(WaitForExit(), 0);

    const std::string ini = FileText(dir_ / "Vardelo.ini");
    EXPECT_NE(ini.find("[Options]\nTimerWorkInterval=10\n"), std::string::npos) << ini;
    EXPECT_NE(ini.find("MainWndTop=20\nMainWndLeft=150\n"), std::string::npos) << ini;
    EXPECT_NE(ini.find("GraphFontStyle=0\n"), std::string::npos) << ini;
}
