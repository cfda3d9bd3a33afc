// The combined plot through the main window: the scripted person opens a
// recording, answers DlgSvedParam and closes DlgSved; the readout, the
// picture and the marker's dragging are checked.
//
// The fragment held in memory is a pulse train: sample i (0-based) at
// 60 + 0.05 i seconds; channel 1 is 100 on every 50th sample and 10
// elsewhere, channel 2 is 2 i, channel 3 is -i / 2 and channel 4 the
// constant 12.345.

#include <string>
#include <vector>

#include "../mainwindow/program.h"
#include "../support/pictures.h"
#include "analysis/combinedplot.h"
#include "analysis/dlgsved.h"
#include "analysis/dlgsvedparam.h"
#include "ui/clipbrd.h"
#include "workstation/recfiles.h"
#include "workstation/recording.h"

namespace {

using Lines = std::vector<std::string>;
using picturetest::CountColour;
using picturetest::Px;
using picturetest::SamePixels;

constexpr ui::TColor kBack = 0xFFFFFF;
constexpr ui::TColor kPen = 65280;    // green
constexpr ui::TColor kAxis = 65535;   // yellow
constexpr ui::TColor kMagenta = 16711935;
constexpr ui::TColor kBlue = 16711680;

struct TChoice {
    bool ticks[4] = {true, true, false, false};
    int main = 0, aux = 1;  // item indices; -1 types a text naming no channel
};

class CombinedPlotTest : public ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        Start();
        Show();
        Form1->BrushGraphColor = kBack;
        Form1->PenGraphColor = kPen;
        Form1->AxisGraphColor = kAxis;
        Form1->GridFlag = false;
    }

    void Open() {
        std::vector<SampleRecord> records(20);
        for (int k = 0; k < 20; ++k) records[k] = {uint32_t(k) * 10, {k, k, k, k}};
        const std::string path = (dir_ / "run.dat").string();
        rec::WriteRecordingFile(path, 0.25, records.data(), 20, 0.75);
        rec::WriteEventFile((dir_ / "run.evt").string(), TPhysEvent{});
        OpenThroughDialog(path);
        ASSERT_TRUE(Form1->DataStream);
        FillPulseTrain(1000);
    }

    static void FillPulseTrain(int n) {
        TData& f = Form1->Fragment;
        f.PointCount = n;
        for (int i = 0; i < n; ++i) {
            f.SampleTime[i] = 60 + 0.05 * i;
            f.SampleValue1[i] = i % 50 == 0 ? 100 : 10;
            f.SampleValue2[i] = 2.0 * i;
            f.SampleValue3[i] = -i / 2.0;
            f.SampleValue4[i] = 12.345;
        }
    }

    void Plot(const TChoice& c, bool invalid = false) {
        script_.ExpectModal("DlgSvedParam", [c](ui::TForm&) {
            TDlgSvedParam& d = *DlgSvedParam;
            // The command has reset the axes before showing.
            EXPECT_EQ(d.ComboCH1->ItemIndex(), 0);
            EXPECT_EQ(d.ComboCH2->ItemIndex(), 1);
            ui::TCheckBox* boxes[4] = {d.CheckBox1, d.CheckBox2, d.CheckBox3, d.CheckBox4};
            for (int i = 0; i < 4; ++i) boxes[i]->SetChecked(c.ticks[i]);
            if (c.main >= 0) d.ComboCH1->Select(c.main); else d.ComboCH1->TypeText("Канал 9");
            if (c.aux >= 0) d.ComboCH2->Select(c.aux); else d.ComboCH2->TypeText("Все");
        });
        if (invalid) script_.ExpectMessage("Invalid parameter!");
        script_.ExpectModal("DlgSved", {}, ui::mrClose);
        Form1->SvedClick(nullptr);
        ASSERT_EQ(script_.Remaining(), 0);
    }

    static Lines Readout() { return DlgSved->Memo1->Lines().Lines(); }
    static const ui::TBitmap& Picture() { return DlgSved->Image->Picture().Bitmap(); }
    static ui::TImage& Image() { return *DlgSved->Image; }
};

TEST(CombinedPlotRules, ReadoutSampleAndColours) {
    struct {
        int32_t x, W, n, k;
    } cases[] = {
        {282, 565, 1000, 499},  // 232 / 465 * 1000 = 498.9
        {50, 565, 1000, 1},     // rounds to 0: the first sample
        {52, 565, 1000, 4},
        {515, 565, 1000, 1000},
        {282, 565, 0, 0},       // no samples
        {282, 565, -5, 0},
        {515, 565, 20000, TData::Capacity},
        {300, 100, 10, 1},      // no plot area
        {51, 565, 930, 2},      // 1/465*930 = 2
    };
    for (const auto& c : cases) EXPECT_EQ(combined::ReadoutSample(c.x, c.W, c.n), c.k) << c.x << " " << c.n;

    EXPECT_EQ(combined::MarkerStart(565), 282);
    EXPECT_EQ(combined::ChannelColor(1, kPen, kAxis), kPen);
    EXPECT_EQ(combined::ChannelColor(2, kPen, kAxis), kAxis);
    EXPECT_EQ(combined::ChannelColor(3, kPen, kAxis), kMagenta);
    EXPECT_EQ(combined::ChannelColor(4, kPen, kAxis), kBlue);
    // A colour above white still gives a colour: the absolute difference.
    EXPECT_EQ(combined::ChannelColor(3, 0x1000000, kAxis), 1u);

    EXPECT_EQ(combined::RoundedText(96.5), "96");
    EXPECT_EQ(combined::RoundedText(97.5), "98");
    EXPECT_EQ(combined::RoundedText(-2.5), "-2");

    TData empty;
    EXPECT_EQ(combined::ReadoutLines(empty, 0),
              (Lines{"Время мм:сс(с): -", "Канал 1: -", "Канал 2: -", "Канал 3: -", "Канал 4: -"}));
}

TEST_F(CombinedPlotTest, ReadoutAtTheStartPositionAndMarkerOnThePicture) {
    Open();
    Plot(TChoice{});
    ASSERT_EQ(Picture().Width(), 565);
    ASSERT_EQ(Picture().Height(), 231);
    EXPECT_EQ(DlgSved->MarkerX, 282);
    EXPECT_FALSE(DlgSved->MarkerDragging);
    // Sample 499 (index 498).
    EXPECT_EQ(Readout(), (Lines{"Время мм:сс(с): 01:25 (84.90)", "Канал 1: 10.00", "Канал 2: 996.00",
                                "Канал 3: -249.00", "Канал 4: 12.35"}));
    // The marker inverts the white above the frame: dotted, from row 0.
    EXPECT_EQ(Px(Picture(), 282, 0), 0u);
    EXPECT_EQ(Px(Picture(), 282, 1), kBack);
    EXPECT_EQ(Px(Picture(), 282, 2), 0u);
    picturetest::SavePicture(Picture(), "combinedplot", "default");

    // The main window is not changed.
    EXPECT_EQ(Form1->Fragment.PointCount, 1000);
    EXPECT_EQ(Form1->Fragment.SampleValue2[10], 20);
}

TEST_F(CombinedPlotTest, OnlyTickedChannelsAreDrawnInTheirColours) {
    Open();
    const int W = 565, H = 231;
    struct {
        bool t3, t4;
    } cases[] = {{true, false}, {false, true}, {true, true}, {false, false}};
    for (const auto& c : cases) {
        TChoice choice;
        choice.ticks[0] = choice.ticks[1] = false;
        choice.ticks[2] = c.t3;
        choice.ticks[3] = c.t4;
        Plot(choice);
        // The marker inverts what it crosses (green to magenta, yellow to
        // blue): drawing it once more takes it away.
        DlgSved->DRAWING();
        EXPECT_EQ(CountColour(Picture(), kMagenta, 50, 20, W - 50, H - 50) > 0, c.t3);
        EXPECT_EQ(CountColour(Picture(), kBlue, 50, 20, W - 50, H - 50) > 0, c.t4);
        EXPECT_EQ(CountColour(Picture(), kPen, 0, 0, W - 1, H - 1), 0);
        // The boxes keep the last choice.
        EXPECT_EQ(DlgSvedParam->CheckBox3->Checked(), c.t3);
    }
    // Channel 3 falls from the top left to the bottom right of the plot area,
    // drawn through its own range.
    TChoice only3;
    only3.ticks[0] = only3.ticks[1] = false;
    only3.ticks[2] = true;
    Plot(only3);
    picturetest::SavePicture(Picture(), "combinedplot", "channel3");
    DlgSved->DRAWING();
    EXPECT_EQ(Px(Picture(), 50, 20), kMagenta);
    // Sample 500 of -i / 2 over -499.5 .. 0 lies near (283, 101).
    EXPECT_GT(CountColour(Picture(), kMagenta, 283, 98, 283, 104), 0);
}

TEST_F(CombinedPlotTest, ScalesShowTheRoundedExtremesOfMainAndAuxiliaryChannels) {
    Open();
    TData& f = Form1->Fragment;
    for (int i = 0; i < 1000; ++i) f.SampleValue3[i] = 12.4 + (96.5 - 12.4) * i / 999.0;
    for (int i = 0; i < 1000; ++i) f.SampleValue4[i] = -2.5 + 10 * i / 999.0;  // -2.5 .. 7.5
    Form1->AxY[4] = "Aux";
    TChoice c;
    c.ticks[0] = c.ticks[1] = false;
    c.main = 2;
    c.aux = 3;
    Plot(c);
    DlgSved->DRAWING();  // the marker away
    const int W = 565, H = 231;

    // The expected picture: the frame laid with 12 and 96 (halves to even),
    // then the right-hand labels -2 and 8 and the two times.
    ui::TImage probe(nullptr);
    probe.SetBounds(0, 0, W, H);
    Form1->InitPictures(&probe, 12, 96, Form1->AxX[3], Form1->AxY[3]);
    ui::TCanvas& pc = probe.Picture().Bitmap().Canvas();
    pc.TextOut(W - 30, H - 55, "-2");
    pc.TextOut(W - 50, 1, "Aux");
    pc.TextOut(W - 30, 15, "8");
    pc.TextOut(50, H - 40, "01:00");
    pc.TextOut(W - 50, H - 40, "01:50");  // 109.95 s
    const ui::TBitmap& want = probe.Picture().Bitmap();
    auto sameRegion = [&](int x0, int y0, int x1, int y1) {
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                if (Px(Picture(), x, y) != Px(want, x, y)) return false;
        return true;
    };
    EXPECT_TRUE(sameRegion(0, 0, 49, H - 1));       // left scale
    EXPECT_TRUE(sameRegion(W - 49, 0, W - 1, H - 1));  // right scale and titles
    EXPECT_TRUE(sameRegion(0, H - 48, W - 1, H - 1));  // time labels
    picturetest::SavePicture(Picture(), "combinedplot", "scales");
}

TEST_F(CombinedPlotTest, DraggingTheMarker) {
    Open();
    Plot(TChoice{});
    ui::TImage& im = Image();
    const ui::TBitmap before = Picture();

    // 6 pixels away does not grab; a move then does nothing; a release
    // rewrites the readout all the same.
    DlgSved->Memo1->Lines().Clear();
    im.MouseDown(ui::mbLeft, {}, 288, 100);
    EXPECT_FALSE(DlgSved->MarkerDragging);
    im.MouseMove({}, 300, 100);
    EXPECT_EQ(DlgSved->MarkerX, 282);
    im.MouseUp(ui::mbLeft, {}, 300, 100);
    EXPECT_EQ(Readout().size(), 5u);

    // 5 pixels away grabs it; it follows inside 50 .. W - 50 and stops at the
    // last place inside.
    im.MouseDown(ui::mbLeft, {}, 277, 100);
    EXPECT_TRUE(DlgSved->MarkerDragging);
    im.MouseMove({}, 515, 100);
    EXPECT_EQ(DlgSved->MarkerX, 515);
    im.MouseMove({}, 516, 100);
    EXPECT_EQ(DlgSved->MarkerX, 515);
    im.MouseUp(ui::mbLeft, {}, 516, 100);
    EXPECT_FALSE(DlgSved->MarkerDragging);
    EXPECT_EQ(Readout()[0], "Время мм:сс(с): 01:50 (109.95)");  // sample 1000
    EXPECT_EQ(Readout()[2], "Канал 2: 1998.00");

    im.MouseDown(ui::mbLeft, {}, 515, 100);
    im.MouseMove({}, 49, 100);
    EXPECT_EQ(DlgSved->MarkerX, 515);
    im.MouseMove({}, 50, 100);
    EXPECT_EQ(DlgSved->MarkerX, 50);
    im.MouseUp(ui::mbLeft, {}, 10, 100);
    // The left edge rounds to no sample: the first one is shown.
    EXPECT_EQ(Readout()[0], "Время мм:сс(с): 01:00 (60.00)");
    EXPECT_EQ(Readout()[1], "Канал 1: 100.00");

    // Back at the start: the picture is as it was, the marker drawn once.
    im.MouseDown(ui::mbLeft, {}, 50, 100);
    im.MouseMove({}, 282, 100);
    im.MouseUp(ui::mbLeft, {}, 282, 100);
    EXPECT_TRUE(SamePixels(Picture(), before));

    // "Копировать" puts the picture with its marker on the clipboard.
    ui::Clipboard.Clear();
    DlgSved->ItemSave1->Click();
    ASSERT_TRUE(ui::Clipboard.HasPicture());
    EXPECT_TRUE(SamePixels(ui::Clipboard.Picture(), before));
}

TEST_F(CombinedPlotTest, TypedChannelTextGivesInvalidParameterAndTheResetAxes) {
    Open();
    Plot(TChoice{});
    const ui::TBitmap expected = Picture();
    const Lines readout = Readout();

    TChoice bad;
    bad.main = -1;
    bad.aux = -1;
    Plot(bad, true);
    EXPECT_TRUE(SamePixels(Picture(), expected));
    EXPECT_EQ(Readout(), readout);
}

TEST_F(CombinedPlotTest, NothingWithoutRecordingOrWhenCancelled) {
    // No recording: no dialog at all (the script fails on an unexpected one).
    Form1->SvedClick(nullptr);
    EXPECT_EQ(script_.Remaining(), 0);

    Open();
    DlgSved->Memo1->Lines().Clear();
    DlgSvedParam->ComboCH1->SetItemIndex(3);
    script_.ExpectModal("DlgSvedParam", {}, ui::mrCancel);
    Form1->SvedClick(nullptr);
    EXPECT_EQ(script_.Remaining(), 0);
    EXPECT_EQ(DlgSvedParam->ComboCH1->ItemIndex(), 0);
    EXPECT_TRUE(Readout().empty());
}

TEST_F(CombinedPlotTest, EmptyFragmentIsAnsweredWithAMessageAndNoPlot) {
    // The sample buffers still hold the earlier fragment: a plot of none of
    // them would label its scales with those values.
    Open();
    Plot(TChoice{});
    const Lines before = Readout();
    const ui::TBitmap picture = Picture();
    Form1->Fragment.PointCount = 0;
    script_.ExpectModal("DlgSvedParam", {});
    script_.ExpectMessage("No samples in the fragment for this analysis!");
    Form1->SvedClick(nullptr);  // DlgSved would be unexpected
    EXPECT_EQ(script_.Remaining(), 0);
    EXPECT_EQ(Readout(), before);
    EXPECT_TRUE(SamePixels(Picture(), picture));
}

}  // namespace
