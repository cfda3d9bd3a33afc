// A newcomer's first session on a display, with real keys and clicks: no
// settings file, the simulated device, Start from the menu, a name typed into
// the save dialog (which opens in the folder the program was started in), a
// few seconds, Stop; then the measurement windows and the touch panel on
// first use, each where a 1280 x 1024 screen shows all of it.

#include <stdlib.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "device/conectlink.h"
#include "tests/device/devices.h"
#include "tests/gui_mainwindow/on_screen.h"
#include "tests/support/pictures.h"

using namespace onscreen;

namespace {

constexpr int kScreenWidth = 1280, kScreenHeight = 1024;

class FirstSessionOnScreen : public MainWindowOnScreen {
protected:
    void SetUp() override {
        MainWindowOnScreen::SetUp();
        if (IsSkipped()) return;
        prefix_.emplace(dir_ / "ttyS");
        ASSERT_TRUE(sim_.Start({"--link", (dir_ / "ttyS0").string()})) << SimDevicePath();
        work_ = dir_ / "work";
        fs::create_directories(work_);
    }
    void TearDown() override {
        MainWindowOnScreen::TearDown();
        sim_.Stop();
        prefix_.reset();
    }

    // "Прием информации", the third menu, item `item` (1 = Старт, 3 = Стоп).
    void Acquisition(const std::string& window, int item) {
        std::string keys = "Right Right";
        for (int i = 0; i < item; ++i) keys += " Down";
        ThroughMenu(window, 20, 10, 1, keys + " Return");
    }

    // The chart's pop-up menu at (x, y) of the main window, second item.
    void Measurements(const std::string& window, int x, int y) { ThroughMenu(window, x, y, 3, "Down Down Return"); }

    static void ExpectOnScreen(const Placement& p, const std::string& what) {
        EXPECT_GE(p.Left, 0) << what;
        EXPECT_GE(p.Top, 0) << what;
        EXPECT_GT(p.Width, 0) << what;
        EXPECT_GT(p.Height, 0) << what;
        EXPECT_LE(p.Left + p.Width, kScreenWidth) << what;
        EXPECT_LE(p.Top + p.Height, kScreenHeight) << what;
    }

    SimProcess sim_;
    fs::path work_;
    std::optional<TtyPrefix> prefix_;
};

}  // namespace

TEST_F(FirstSessionOnScreen, StartANameAFewSecondsStopThenTheMeasurementWindows) {
    Launch(work_);
    const std::string win = WaitForWindow();
    ASSERT_FALSE(win.empty()) << "the main window did not appear";

    Acquisition(win, 1);
    ASSERT_FALSE(WaitForWindow("^Save$").empty()) << "Start asked for no file name";
    // The proposed name is selected whole: typing replaces it, and ".dat" is
    // added to a name without an extension.
    Shell("xdotool type --delay 30 first");
    Shell("xdotool key Return");
    ASSERT_FALSE(WaitForWindow("^Vardelo Sorvanti - first.dat$").empty()) << "the recording did not start";
    EXPECT_TRUE(fs::exists(work_ / "first.dat")) << "not saved in the folder the program was started in";
    // A few seconds: some 300 records, less than the sweep of 1000.
    EXPECT_TRUE(WaitFor([&] {
        std::error_code ec;
        return fs::file_size(work_ / "first.dat", ec) > 8 + 20 * 300 && !ec;
    })) << "the recording did not grow";
    Acquisition(win, 3);

    // Stopped: the first tabs show the first page of channels 1 and 2 from
    // the left end of the plot to the right one, which the live sweep had
    // not reached, and the results beside it; the stop time was written
    // before. The menu closed over channel 1's chart as it stopped.
    // The charts' images lie at (6, 81) and (6, 261) of the window, their
    // plots 50 pixels further in; the memos right of them from x = 614.
    using picturetest::CountColour;
    auto pageAndResults = [](const ui::TBitmap& b, int top) {
        return CountColour(b, ui::clLime, 56, top + 21, 62, top + 99) > 0 &&
               CountColour(b, ui::clLime, 500, top + 21, 555, top + 99) > 0 &&
               CountColour(b, ui::clBlack, 616, top, 800, top + 140) > 100;
    };
    const ui::TBitmap shot = PhotographWhen(win, "mainwindow-first-recording", [&](const ui::TBitmap& b) {
        return pageAndResults(b, 81) && pageAndResults(b, 261);
    });
    const uintmax_t size = fs::file_size(work_ / "first.dat");
    EXPECT_GT(size, 16u + 20u * 300u);
    EXPECT_EQ((size - 16) % 20, 0u);
    for (int top : {81, 261}) {
        SCOPED_TRACE("chart at y " + std::to_string(top));
        EXPECT_GT(CountColour(shot, ui::clLime, 56, top + 21, 62, top + 99), 0) << "no page at the left end";
        EXPECT_GT(CountColour(shot, ui::clLime, 500, top + 21, 555, top + 99), 0) << "no page at the right end";
        // Eight result lines of antialiased text leave some 250 pure black
        // pixels; an empty memo none.
        EXPECT_GT(CountColour(shot, ui::clBlack, 616, top, 800, top + 140), 100) << "no results";
    }

    // Measurements of channels 1 and 2, then, on the second tabs, 3 and 4.
    Measurements(win, 300, 120);
    Measurements(win, 300, 300);
    // The pop-up menu of a chart on a second tab comes only once the tab is
    // shown: a click sent before would reach the first tab's chart.
    auto tabStrips = [](const ui::TBitmap& b) {
        std::vector<ui::TColor> px;
        for (int top : {55, 235})
            for (int y = top; y < std::min(top + 20, b.Height()); ++y)
                for (int x = 0; x < std::min(200, b.Width()); ++x) px.push_back(b.Canvas().Pixels(x, y));
        return px;
    };
    const ui::TBitmap firstTabs = Photograph(win, "mainwindow-first-tabs");
    Shell("xdotool mousemove --window " + win + " 72 65 click 1");
    Shell("xdotool mousemove --window " + win + " 72 245 click 1");
    const ui::TBitmap secondTabs = PhotographWhen(win, "mainwindow-second-tabs-recorded", [&](const ui::TBitmap& b) {
        return tabStrips(b) != tabStrips(firstTabs);
    });
    ASSERT_NE(tabStrips(secondTabs), tabStrips(firstTabs)) << "the second tabs were not shown";
    Measurements(win, 300, 120);
    Measurements(win, 300, 300);
    const struct {
        const char* title;
        int left, top;
    } measurement[] = {
        {"Channel 1", 830, 100}, {"Channel 2", 830, 280}, {"Channel 3", 830, 100}, {"Channel 4", 830, 280}};
    for (const auto& m : measurement) {
        const std::string id = WaitForWindow(std::string("^") + m.title + "$");
        ASSERT_FALSE(id.empty()) << m.title << " was not shown";
        const Placement p = PlacementOf(id);
        EXPECT_EQ(p.Left, m.left) << m.title;
        EXPECT_EQ(p.Top, m.top) << m.title;
        ExpectOnScreen(p, m.title);
    }
    ExpectOnScreen(PlacementOf(win), "main window");

    ExitThroughMenu(win);
    ASSERT_EQ(WaitForExit(), 0);
    EXPECT_TRUE(fs::exists(dir_ / "Vardelo.ini")) << "the settings go beside the program";
}

TEST_F(FirstSessionOnScreen, TouchPanelAtItsDefaultPlace) {
    std::ofstream(dir_ / "Vardelo.ini") << "[Options]\nTouchPanelFlag=1\n";
    Launch(work_);
    const std::string panel = WaitForWindow("^Сенсорная панель$");
    ASSERT_FALSE(panel.empty()) << "the touch panel was not shown";
    const Placement p = PlacementOf(panel);
    EXPECT_EQ(p.Left, 0);
    EXPECT_EQ(p.Top, 0);
    ExpectOnScreen(p, "touch panel");
    const std::string win = WaitForWindow();
    ASSERT_FALSE(win.empty());
    ExitThroughMenu(win);
    EXPECT_EQ(WaitForExit(), 0);
}
