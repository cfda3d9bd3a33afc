// Interval selection through the main window: the channel is chosen in
// DlgCaseChans, the markers are dragged over DlgCase's picture with mouse
// events, and the Fragment keeps the samples whose times lie between them.
//
// The standard fragment has 81 samples 0.125 s apart (0 .. 10 s, exact in
// binary), so a fraction f of the plot width stands for the time 10 f, and
// sample i (0-based) has the time i / 8. Channel c of sample i holds
// c * 1000 + i, so every channel names the sample it came from.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../mainwindow/program.h"
#include "analysis/dlgcase.h"
#include "analysis/dlgcasechans.h"
#include "ui/extctrls.h"
#include "ui/stdctrls.h"
#include "workstation/recording.h"

namespace {

constexpr ui::TColor Sentinel = 0x123456;
constexpr ui::TColor Trace = 0x0000FF;

// A drag of one marker: press at `from`, move to each of `path`, release.
struct Drag {
    int from;
    std::vector<int> path;
};

class CutTest : public ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        Start();
        Show();
        Form1->PenGraphColor = Trace;
        // Any open recording will do: the command reads only the Fragment.
        const std::string path = (dir_ / "run.dat").string();
        const SampleRecord records[3] = {};
        rec::WriteRecordingFile(path, 0.25, records, 3, 0.75);
        Form1->DataStream = rec::RecordingStream::Open(path);
        Form1->DataStream->Seek(28);
        FillFragment(81, [](int i) { return i / 8.0; });
    }

    template <class Time>
    void FillFragment(int n, Time time) {
        TData& f = Form1->Fragment;
        f.PointCount = n;
        f.StartTime = 0.25;
        f.StopTime = 0.75;
        for (int i = 0; i < n; ++i) {
            f.SampleTime[i] = time(i);
            for (int c = 1; c <= 4; ++c) f.Channel(c)[i] = c * 1000 + i;
        }
    }

    void MarkScreen() {
        Form1->Image1->Picture().Bitmap().Canvas().SetPixel(0, 0, Sentinel);
        Form1->Memo1->Lines().SetText("untouched\n");
    }
    bool Redrawn() const {
        return Form1->Image1->Picture().Bitmap().Canvas().GetPixel(0, 0) != Sentinel &&
               Form1->Memo1->Lines().Text() != "untouched\n";
    }

    // Runs the command: channel item `item` (or keeps the combo as it is for
    // -1), the drags on DlgCase, then `answer` on DlgCase. `look` sees the
    // picture after the drags.
    void Cut(const std::vector<Drag>& drags, ui::TModalResult answer = ui::mrOk, int item = -1,
             std::function<void(ui::TImage&)> look = {}) {
        script_.ExpectModal("DlgCaseChans", [item](ui::TForm& f) {
            if (item >= 0) f.Component<ui::TComboBox>("ComboCH")->Select(item);
        });
        script_.ExpectModal(
            "DlgCase",
            [&](ui::TForm& f) {
                auto* image = f.Component<ui::TImage>("Image");
                for (const Drag& d : drags) {
                    image->MouseDown(ui::mbLeft, {}, d.from, 70);
                    for (int x : d.path) image->MouseMove({}, x, 70);
                    image->MouseUp(ui::mbLeft, {}, d.path.empty() ? d.from : d.path.back(), 70);
                }
                if (look) look(*image);
            },
            answer);
        Form1->CutClick(nullptr);
        EXPECT_EQ(script_.Remaining(), 0);
    }

    // A dotted black not-xor marker stands at column x from y = 1 down: the
    // pixels it inverted (y = 1, 3, ... 149) change when it is drawn again,
    // the others not; a second drawing puts it back.
    static void ExpectMarkerAt(ui::TImage& image, int x) {
        auto* dlg = static_cast<TDlgCase*>(image.Owner());
        const ui::TBitmap marked = image.Picture().Bitmap();
        dlg->DRAWING(x);
        for (int y = 0; y < 150; ++y) {
            const bool on = y >= 1 && (y - 1) % 2 == 0;
            ASSERT_EQ(image.Canvas().GetPixel(x, y) != marked.Canvas().GetPixel(x, y), on) << x << "," << y;
        }
        dlg->DRAWING(x);
        for (int y = 0; y < 150; ++y) ASSERT_EQ(image.Canvas().GetPixel(x, y), marked.Canvas().GetPixel(x, y));
    }

    // The Fragment holds samples first..last (0-based) of the standard
    // fragment, in all four channels, and kept its start and stop times.
    void ExpectKept(int first, int last) {
        const TData& f = Form1->Fragment;
        ASSERT_EQ(f.PointCount, last - first + 1);
        for (int k = 0; k < f.PointCount; ++k) {
            ASSERT_EQ(f.SampleTime[k], (first + k) / 8.0) << k;
            for (int c = 1; c <= 4; ++c) ASSERT_EQ(f.Channel(c)[k], c * 1000 + first + k) << c << " " << k;
        }
        EXPECT_EQ(f.StartTime, 0.25);
        EXPECT_EQ(f.StopTime, 0.75);
    }
};

TEST_F(CutTest, TheTwoDialogsAreDescribedAsTheProgramShowsThem) {
    EXPECT_EQ(DlgCaseChans->Caption(), "Выбор канала");
    EXPECT_EQ(DlgCase->Caption(), "Выбор интервала");
    const std::vector<std::string> channels = {"Канал 1", "Канал 2", "Канал 3", "Канал 4"};
    ASSERT_EQ(DlgCaseChans->ComboCH->Items().Count(), 4);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(DlgCaseChans->ComboCH->Items()[i], channels[i]);
    EXPECT_EQ(DlgCaseChans->ComboCH->Style(), ui::csDropDown);
    EXPECT_EQ(DlgCaseChans->Label1->Caption(), "Назначение");
    for (ui::TForm* f : {static_cast<ui::TForm*>(DlgCaseChans), static_cast<ui::TForm*>(DlgCase)}) {
        SCOPED_TRACE(f->Name());
        EXPECT_EQ(f->BorderStyle(), ui::bsSingle);
        EXPECT_EQ(f->Position(), ui::poScreenCenter);
        const auto* cancel = f->Component<ui::TBitBtn>("BitBtn1");
        const auto* ok = f->Component<ui::TBitBtn>("BitBtn2");
        EXPECT_TRUE(cancel->Cancel());
        EXPECT_EQ(cancel->Caption(), "Отмена");
        EXPECT_EQ(cancel->ModalResult(), 2);
        EXPECT_TRUE(ok->Default());
        EXPECT_EQ(ok->Caption(), "&ОК");
        EXPECT_EQ(ok->ModalResult(), 1);
    }
    const ui::TImage* image = DlgCase->Image;
    EXPECT_EQ(image->Left(), 0);
    EXPECT_EQ(image->Top(), 0);
    EXPECT_EQ(image->Width(), 600);
    EXPECT_EQ(image->Height(), 150);
    EXPECT_EQ(image->PopupMenu(), nullptr);
}

TEST_F(CutTest, MarkersPlacedByTheMouseNarrowTheFragment) {
    const struct {
        const char* name;
        std::vector<Drag> drags;
        int first, last;
    } cases[] = {
        // Markers at 275 and 325: fractions 0.45 and 0.55, 4.5 s and 5.5 s,
        // both bounds kept.
        {"untouched markers", {}, 36, 44},
        {"both dragged outwards", {{275, {200, 175}}, {325, {425}}}, 20, 60},
        {"first dragged past the second", {{275, {425}}, {325, {175}}}, 20, 60},
        {"to the frame's edges", {{275, {50}}, {325, {550}}}, 0, 80},
        {"moves outside the plot area are ignored", {{275, {175, 49, 20}}, {325, {425, 551, 599}}}, 20, 60},
        {"a press 3 pixels away grabs nothing", {{278, {175}}, {322, {425}}}, 36, 44},
        {"grabbed within 2 pixels", {{277, {175}}, {323, {425}}}, 20, 60},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FillFragment(81, [](int i) { return i / 8.0; });
        MarkScreen();
        const int64_t position = Form1->DataStream->Position();
        Cut(c.drags);
        ExpectKept(c.first, c.last);
        EXPECT_TRUE(Redrawn());
        EXPECT_EQ(Form1->DataStream->Position(), position);
    }
}

TEST_F(CutTest, OnePressGrabsBothMarkersWhichThenCancelOnScreen) {
    Cut({{275, {324}}, {324, {300}}}, ui::mrOk, -1, [](ui::TImage& image) {
        auto* dlg = static_cast<TDlgCase*>(image.Owner());
        EXPECT_EQ(dlg->MarkerX1, 300);
        EXPECT_EQ(dlg->MarkerX2, 300);
        EXPECT_FALSE(dlg->Marker1Dragging || dlg->Marker2Dragging);
        // Both lines on one column cancel out: drawing the two markers where
        // they started gives back the picture as first shown.
        const ui::TBitmap now = image.Picture().Bitmap();
        dlg->DRAWING(300);
        dlg->DRAWING(300);
        for (int y = 0; y < 150; ++y) ASSERT_EQ(image.Canvas().GetPixel(300, y), now.Canvas().GetPixel(300, y));
        dlg->DRAWING(275);
        dlg->DRAWING(325);
        ExpectMarkerAt(image, 275);
        ExpectMarkerAt(image, 325);
        EXPECT_EQ(image.Canvas().GetPixel(300, 1), now.Canvas().GetPixel(300, 1));
    });
    // Lo = Hi = 0.5: only the sample at exactly 5 s survives.
    ExpectKept(40, 40);
}

TEST_F(CutTest, TheDialogShowsTheChosenChannelsTraceAndTwoDottedMarkers) {
    // Channel 2 above its limits in the first half, below them in the second:
    // the trace lies on y = 21, then on y = 99 of the 150-pixel picture.
    Form1->Min[2] = 0;
    Form1->Max[2] = 100;
    for (int i = 0; i < 81; ++i) Form1->Fragment.SampleValue2[i] = i < 40 ? 500 : -500;
    Cut({}, ui::mrCancel, 1, [](ui::TImage& image) {
        const ui::TCanvas& c = image.Canvas();
        ASSERT_EQ(image.Picture().Width(), 600);
        ASSERT_EQ(image.Picture().Height(), 150);
        // Sample i lies at x = 50 + 498 i div 81: samples 1 .. 40 from x = 56
        // to 295, samples 41 .. 81 from 302 to 548.
        for (int x : {60, 150, 250}) EXPECT_EQ(c.GetPixel(x, 21), Trace) << x;
        for (int x : {320, 450, 547}) EXPECT_EQ(c.GetPixel(x, 99), Trace) << x;
        EXPECT_NE(c.GetPixel(549, 99), Trace);
        ExpectMarkerAt(image, 275);
        ExpectMarkerAt(image, 325);
    });
    EXPECT_EQ(DlgCaseChans->ComboCH->ItemIndex(), 1);
}

TEST_F(CutTest, CancelInEitherDialogChangesNothing) {
    for (int which : {0, 1}) {
        SCOPED_TRACE(which == 0 ? "channel dialog" : "interval dialog");
        MarkScreen();
        script_.ExpectModal("DlgCaseChans", {}, which == 0 ? ui::mrCancel : ui::mrOk);
        if (which == 1)
            script_.ExpectModal("DlgCase", [](ui::TForm& f) {
                auto* image = f.Component<ui::TImage>("Image");
                image->MouseDown(ui::mbLeft, {}, 275, 70);
                image->MouseMove({}, 60, 70);
                image->MouseUp(ui::mbLeft, {}, 60, 70);
            }, ui::mrCancel);
        Form1->CutClick(nullptr);
        EXPECT_EQ(script_.Remaining(), 0);
        ExpectKept(0, 80);
        EXPECT_FALSE(Redrawn());
    }
}

TEST_F(CutTest, TheChannelChoiceStartsAtChannel1AndKeepsTheLastChoice) {
    EXPECT_EQ(DlgCaseChans->ComboCH->ItemIndex(), 0);
    EXPECT_EQ(DlgCaseChans->ComboCH->Text(), "Канал 1");
    Cut({}, ui::mrCancel, 3);
    script_.ExpectModal("DlgCaseChans", [](ui::TForm& f) {
        EXPECT_EQ(f.Component<ui::TComboBox>("ComboCH")->Text(), "Канал 4");
    }, ui::mrCancel);
    Form1->CutClick(nullptr);
}

TEST_F(CutTest, TypedTextNamingNoChannelIsReportedAndChannel1Drawn) {
    Form1->Min[1] = 0;
    Form1->Max[1] = 10;  // channel 1 (1000 + i) lies on y = 21 throughout
    script_.ExpectModal("DlgCaseChans", [](ui::TForm& f) {
        f.Component<ui::TComboBox>("ComboCH")->TypeText("Канал 9");
    });
    script_.ExpectMessage("Invalid parameter!");
    script_.ExpectModal("DlgCase", [](ui::TForm& f) {
        EXPECT_EQ(f.Component<ui::TImage>("Image")->Canvas().GetPixel(400, 21), Trace);
    });
    Form1->CutClick(nullptr);
    EXPECT_EQ(script_.Remaining(), 0);
    ExpectKept(36, 44);
}

TEST_F(CutTest, EdgesKeepTheFirstAndLastSamplesWhateverTheRounding) {
    // 0.2 + (0.9 - 0.2) is 0.8999999999999999 in doubles: the right edge must
    // still keep the sample at 0.9 s.
    const double times[] = {0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9};
    FillFragment(8, [&](int i) { return times[i]; });
    Cut({{275, {50}}, {325, {550}}});
    ASSERT_EQ(Form1->Fragment.PointCount, 8);
    EXPECT_EQ(Form1->Fragment.SampleTime[7], 0.9);
}

TEST_F(CutTest, AnEmptyFragmentOrAnEmptyIntervalLeavesNoSamples) {
    // Times with a gap: the trace spreads samples by index, the markers act
    // on time, so 4.5 .. 5.5 s of 0..1 s and 9..10 s holds no sample.
    FillFragment(20, [](int i) { return i < 10 ? i / 9.0 : 9 + (i - 10) / 9.0; });
    MarkScreen();
    Cut({});
    EXPECT_EQ(Form1->Fragment.PointCount, 0);
    EXPECT_TRUE(Redrawn());

    // Nothing to draw, and accepting keeps it empty.
    Cut({}, ui::mrOk, -1, [](ui::TImage& image) { EXPECT_NE(image.Canvas().GetPixel(400, 21), Trace); });
    EXPECT_EQ(Form1->Fragment.PointCount, 0);
}

}  // namespace
