// The measurement windows of the four channel charts, through the real main
// window: the read-out under the pointer, the pop-up toggles, and a window
// closed from outside.

#include <array>
#include <string>

#include "tests/mainwindow/program.h"
#include "workstation/xywindow.h"

namespace {

// One row per channel chart. The two member pointers pick that chart's image and coordinate menu
// item off Form1. Window points at the global that holds the measurement window, so the test still
// sees the global after the window frees itself and it becomes null, and again once a new window
// replaces it.
struct TRow {
    int Channel;
    ui::TImage* forms::TForm1Components::*Image;
    ui::TMenuItem* forms::TForm1Components::*Item;
    TXYWindow** Window;
    const char* Caption;
    const char* TopKey;
    const char* LeftKey;
};

// Image numbers are not channel numbers: channel 3 is Image4, channel 4 Image5.
const TRow kRows[] = {
    {1, &forms::TForm1Components::Image1, &forms::TForm1Components::ItemCoord1, &XYWINDOWCH1, "Channel 1",
     "XYWinCh1Top", "XYWinCh1Left"},
    {2, &forms::TForm1Components::Image2, &forms::TForm1Components::ItemCoord2, &XYWINDOWCH2, "Channel 2",
     "XYWinCh2Top", "XYWinCh2Left"},
    {3, &forms::TForm1Components::Image4, &forms::TForm1Components::ItemCoord4, &XYWINDOWCH4, "Channel 3",
     "XYWinCh4Top", "XYWinCh4Left"},
    {4, &forms::TForm1Components::Image5, &forms::TForm1Components::ItemCoord5, &XYWINDOWCH5, "Channel 4",
     "XYWinCh5Top", "XYWinCh5Left"},
};

class MeasureTest : public ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        Start();
        Show();
        // Samples in memory from 10 s to 130 s.
        Form1->Fragment.PointCount = 3;
        Form1->Fragment.SampleTime[0] = 10;
        Form1->Fragment.SampleTime[1] = 40;
        Form1->Fragment.SampleTime[2] = 130;
        // Min and Max are indexed by channel number, 1 to 4, not from 0.
        for (std::size_t c = 1; c <= 4; ++c) {
            Form1->Min[c] = 0;
            Form1->Max[c] = 1024;
        }
    }

    // `->*` reads Form1's member through the row's pointer-to-member, so one loop body serves all
    // four charts.
    static ui::TImage* Image(const TRow& r) { return Form1->*r.Image; }
    static ui::TMenuItem* Item(const TRow& r) { return Form1->*r.Item; }
    // The time label and the value label are read as a pair, so one comparison checks both.
    static std::array<std::string, 2> Texts(const TXYWindow* w) { return {w->XCaption->Caption(), w->YCaption->Caption()}; }
};

TEST_F(MeasureTest, PointerOverAChartUpdatesOnlyThatChannelsWindow) {
    for (const TRow& r : kRows) {
        // Each channel gets its own axis names, so a read-out written into the wrong window shows
        // up as the wrong prefix.
        Form1->AxX[std::size_t(r.Channel)] = "T" + std::to_string(r.Channel);
        Form1->AxY[std::size_t(r.Channel)] = "V" + std::to_string(r.Channel);
    }
    for (const TRow& r : kRows) {
        SCOPED_TRACE(r.Caption);
        std::array<std::array<std::string, 2>, 4> before;
        // All four windows are snapshotted before the move, so the loop below can prove the other
        // three were left untouched.
        for (int i = 0; i < 4; ++i) before[std::size_t(i)] = Texts(*kRows[i].Window);

        // Halfway across the plot: halfway between the first and the last
        // sample (70 s); halfway down: halfway between the limits.
        Image(r)->MouseMove({}, 300, 60);
        const std::string n = std::to_string(r.Channel);
        // The label text is the axis name, then "=", then the time as mm:ss or the value.
        EXPECT_EQ(Texts(*r.Window), (std::array<std::string, 2>{"T" + n + "=01:10", "V" + n + "=512"}));
        for (int i = 0; i < 4; ++i) {
            if (kRows[i].Channel != r.Channel) {
                EXPECT_EQ(Texts(*kRows[i].Window), before[std::size_t(i)]);
            }
        }
    }
}

TEST_F(MeasureTest, ReadoutFollowsTheAxisScaleAndIgnoresTheFrameLines) {
    // The frame lines sit at x 50 and 550 and at y 20 and 100. Time is 10 + 120 * (x - 50) / 500,
    // rounded to whole seconds: x = 549 gives 129.76, which reads 02:10. Value is Max - (Max -
    // Min) * (y - 20) / 80, rounded.
    TXYWindow* w = XYWINDOWCH4;  // channel 3, Image4
    struct Case {
        int32_t X, Y;
        const char* Time;
        const char* Value;
    } cases[] = {
        {51, 21, "t, mm:ss=00:10", "AD, mm=1011"},  // 1024 - 1024 / 80 = 1011.2
        {549, 99, "t, mm:ss=02:10", "AD, mm=13"},   // 1024 - 1024 * 79 / 80 = 12.8
        {300, 60, "t, mm:ss=01:10", "AD, mm=512"},
        {425, 40, "t, mm:ss=01:40", "AD, mm=768"},
    };
    for (const Case& c : cases) {
        Form1->Image4->MouseMove({}, c.X, c.Y);
        EXPECT_EQ(Texts(w), (std::array<std::string, 2>{c.Time, c.Value})) << c.X << "," << c.Y;
    }
    // On the frame lines and beyond, the labels keep their last texts.
    for (auto [x, y] : {std::pair{50, 60}, {550, 60}, {300, 20}, {300, 100}, {0, 0}, {700, 140}, {300, -5}}) {
        Form1->Image4->MouseMove({}, x, y);
        EXPECT_EQ(Texts(w), (std::array<std::string, 2>{"t, mm:ss=01:40", "AD, mm=768"})) << x << "," << y;
    }
}

TEST_F(MeasureTest, ValueIsExactForLimitsFarApartAndTimeReadsZeroWithNoSamples) {
    // (Max - Min) * (Y - 20) leaves the 32-bit range here.
    Form1->Min[1] = -2000000000;
    // At y = 60 the product is 4e9 * 40, far past the 32-bit range. The expected 0 and -1950000000
    // show the value is computed without wrapping.
    Form1->Max[1] = 2000000000;
    Form1->Fragment.PointCount = 0;
    // With no samples there is no time scale, so the time reads 00:00.
    Form1->Image1->MouseMove({}, 300, 60);
    EXPECT_EQ(Texts(XYWINDOWCH1), (std::array<std::string, 2>{"t, mm:ss=00:00", "AD, mm=0"}));
    Form1->Image1->MouseMove({}, 300, 99);
    EXPECT_EQ(XYWINDOWCH1->YCaption->Caption(), "AD, mm=-1950000000");

    // At y = 21 the result is 2e9 - 4e9 / 80 = 1.95e9. With Min equal to Max, every y gives that
    // limit.
    EXPECT_DOUBLE_EQ(xyreadout::PointerValue(-2000000000, 2000000000, 21), 1950000000.0);
    EXPECT_DOUBLE_EQ(xyreadout::PointerValue(100, 100, 70), 100.0);
    // A count beyond the sample store reads up to its last slot only.
    Form1->Fragment.PointCount = TData::Capacity + 5;
    Form1->Fragment.SampleTime[TData::Capacity - 1] = 510;
    // x = 550 is the far end of the scale, so the result is the time of the last slot actually
    // stored, not of the slot at PointCount.
    EXPECT_DOUBLE_EQ(xyreadout::PointerTime(Form1->Fragment, 550), 510.0);
}

TEST_F(MeasureTest, ToggleShowsWithTheChannelCaptionAndHidesKeepingPlaceAndTexts) {
    for (const TRow& r : kRows) {
        SCOPED_TRACE(r.Caption);
        TXYWindow* w = *r.Window;
        EXPECT_FALSE(Item(r)->Checked());
        // Before its first show the window carries a generic caption. The channel caption only
        // appears once the menu item shows it.
        EXPECT_EQ(w->Caption(), "Координаты");

        // The read-out reaches a hidden window too, so it already shows current texts when it
        // appears.
        Image(r)->MouseMove({}, 300, 60);  // while hidden
        const auto texts = Texts(w);
        Item(r)->Click();
        EXPECT_TRUE(Item(r)->Checked());
        EXPECT_TRUE(w->Visible());
        EXPECT_EQ(w->Caption(), r.Caption);
        EXPECT_EQ(Texts(w), texts);

        // The window is moved between showing and hiding, to prove that hiding keeps its place
        // rather than resetting it.
        w->SetBounds(500 + r.Channel, 60 + r.Channel, w->Width(), w->Height());
        Item(r)->Click();
        EXPECT_FALSE(Item(r)->Checked());
        EXPECT_FALSE(w->Visible());
        Item(r)->Click();
        EXPECT_TRUE(w->Visible());
        EXPECT_EQ(w->Left(), 500 + r.Channel);
        EXPECT_EQ(w->Top(), 60 + r.Channel);
        EXPECT_EQ(Texts(w), texts);
        // Hide and show reuse the same object. Only a close from outside frees it.
        EXPECT_EQ(*r.Window, w);
    }
}

TEST_F(MeasureTest, WindowClosedFromOutsideFreesItselfAndComesBackAtItsPlace) {
    for (const TRow& r : kRows) {
        SCOPED_TRACE(r.Caption);
        Item(r)->Click();
        TXYWindow* w = *r.Window;
        w->SetBounds(600 + r.Channel, 200 + r.Channel, w->Width(), w->Height());
        Image(r)->MouseMove({}, 300, 60);
        w->Close();  // the window manager's close command
        // The window frees itself only while queued messages are processed, so the global is still
        // set until this call.
        ui::Application.ProcessMessages();
        ASSERT_EQ(*r.Window, nullptr);
        EXPECT_FALSE(Item(r)->Checked());

        // The read-out goes on without a window; the next one shows its texts.
        Image(r)->MouseMove({}, 425, 40);
        Item(r)->Click();
        TXYWindow* again = *r.Window;
        ASSERT_NE(again, nullptr);
        EXPECT_TRUE(again->Visible());
        EXPECT_TRUE(Item(r)->Checked());
        EXPECT_EQ(again->Caption(), r.Caption);
        EXPECT_EQ(again->Left(), 600 + r.Channel);
        EXPECT_EQ(again->Top(), 200 + r.Channel);
        EXPECT_EQ(again->XCaption->Caption(), "t, mm:ss=01:40");
        EXPECT_EQ(again->YCaption->Caption(), "AD, mm=768");
        Image(r)->MouseMove({}, 300, 60);
        EXPECT_EQ(again->XCaption->Caption(), "t, mm:ss=01:10");
    }
}

// The place of a window freed earlier was remembered when it closed. Closing Form1 writes it to
// the ini file next to the place of a window that still exists.
TEST_F(MeasureTest, PlaceOfAFreedWindowIsWrittenAtClose) {
    // Channel 3's window belongs to Image4 and is saved as XYWinCh4.
    Form1->ItemCoord4->Click();
    XYWINDOWCH4->SetBounds(640, 222, XYWINDOWCH4->Width(), XYWINDOWCH4->Height());
    XYWINDOWCH4->Close();
    ui::Application.ProcessMessages();
    ASSERT_EQ(XYWINDOWCH4, nullptr);
    XYWINDOWCH5->SetBounds(710, 333, XYWINDOWCH5->Width(), XYWINDOWCH5->Height());

    Form1->Close();
    EXPECT_TRUE(ui::Application.Terminated());
    EXPECT_EQ(IniValue("Disign", "XYWinCh4Top"), "222");
    EXPECT_EQ(IniValue("Disign", "XYWinCh4Left"), "640");
    EXPECT_EQ(IniValue("Disign", "XYWinCh5Top"), "333");
    EXPECT_EQ(IniValue("Disign", "XYWinCh5Left"), "710");
}

}  // namespace
