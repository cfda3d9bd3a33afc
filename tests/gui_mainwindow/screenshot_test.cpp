// The real program on a display: the main window at start with its tool bar,
// both page controls on their first tab and the empty charts, kept as a
// picture under test-pictures/ in the build folder; then closed through its
// menu, which writes the settings file beside the executable.

#include "tests/gui_mainwindow/on_screen.h"

using namespace onscreen;

TEST_F(MainWindowOnScreen, StartsWithItsEmptyChartsAndWritesItsSettingsOnClose) {
    // Placed from the settings; everything else at its default.
    std::ofstream(dir_ / "Vardelo.ini") << "[Disign]\nMainWndTop=20\nMainWndLeft=150\n";
    Launch();
    const std::string win = WaitForWindow();
    ASSERT_FALSE(win.empty()) << "the main window did not appear";
    std::this_thread::sleep_for(1500ms);  // let it draw

    const std::string geometry = Shell("xdotool getwindowgeometry " + win);
    EXPECT_NE(geometry.find("Position: 150,20"), std::string::npos) << geometry;
    EXPECT_NE(geometry.find("Geometry: 817x583"), std::string::npos) << geometry;

    const ui::TBitmap shot = Photograph(win, "mainwindow-start");
    EXPECT_EQ(shot.Width(), 817);
    EXPECT_EQ(shot.Height(), 583);

    // Solid yellow frame edges: top and bottom of the two channel charts on
    // the first tabs (x 49..550 with the end ticks, 502 pixels) and of the
    // full-recording chart (x 49..750, 702 pixels). The dotted grid makes no
    // such run.
    const std::map<int, int> runs = RunsOf(shot, ui::clYellow, 100);
    EXPECT_EQ(runs, (std::map<int, int>{{502, 4}, {702, 2}})) << "yellow runs";
    // The chart backgrounds are black: three charts of 150 rows, most of it.
    int black = 0;
    for (int y = 0; y < shot.Height(); ++y)
        for (int x = 0; x < shot.Width(); ++x) black += shot.Canvas().Pixels(x, y) == ui::clBlack;
    EXPECT_GT(black, 3 * 600 * 150 * 8 / 10);
    // The tool bar shows its glyphs: many colours in its strip under the menu.
    std::map<ui::TColor, int> toolColours;
    for (int y = 26; y < 48; ++y)
        for (int x = 0; x < 500; ++x) ++toolColours[shot.Canvas().Pixels(x, y)];
    EXPECT_GT(toolColours.size(), 10u);

    // The second tabs, "Канал 3" and "Канал 4", hold the other two charts.
    Shell("xdotool mousemove --window " + win + " 72 65 click 1");
    Shell("xdotool mousemove --window " + win + " 72 245 click 1");
    std::this_thread::sleep_for(500ms);
    const ui::TBitmap shot2 = Photograph(win, "mainwindow-second-tabs");
    EXPECT_EQ(RunsOf(shot2, ui::clYellow, 100), (std::map<int, int>{{502, 4}, {702, 2}}));
    auto tabStrip = [](const ui::TBitmap& b, int top) {
        std::vector<ui::TColor> px;
        for (int y = top; y < top + 20; ++y)
            for (int x = 0; x < 200; ++x) px.push_back(b.Canvas().Pixels(x, y));
        return px;
    };
    EXPECT_NE(tabStrip(shot, 55), tabStrip(shot2, 55)) << "upper page control still on its first tab";
    EXPECT_NE(tabStrip(shot, 235), tabStrip(shot2, 235)) << "lower page control still on its first tab";

    ExitThroughMenu(win);
    ASSERT_EQ(WaitForExit(), 0);

    const std::string ini = FileText(dir_ / "Vardelo.ini");
    EXPECT_NE(ini.find("[Options]\nTimerWorkInterval=10\n"), std::string::npos) << ini;
    EXPECT_NE(ini.find("MainWndTop=20\nMainWndLeft=150\n"), std::string::npos) << ini;
    EXPECT_NE(ini.find("GraphFontStyle=0\n"), std::string::npos) << ini;
}
