// The fragment plot through the main window: the scripted person opens a
// recording, answers DlgCaseBrush and closes DlgBrush; the result lines, the
// picture and the main window's view afterwards are checked.
//
// Record k (k = 0..n-1) of a fixture holds TimeMs = 10 k and the values k,
// 2 k, -k, 100 + k, so the result lines name the records drawn.

#include <filesystem>
#include <string>
#include <vector>

#include "../mainwindow/program.h"
#include "analysis/dlgbrush.h"
#include "analysis/dlgcasebrush.h"
#include "tests/support/pictures.h"
#include "ui/clipbrd.h"
#include "workstation/fullchart.h"
#include "workstation/recfiles.h"
#include "workstation/recording.h"
#include "workstation/traces.h"

namespace {

constexpr ui::TColor kBack = 0xFFFFFF;
constexpr ui::TColor kPen = 0x0000FF;
constexpr ui::TColor kAxis = 0x00AA00;

using Lines = std::vector<std::string>;

struct TEntries {
    std::string start_mm = "00", start_ss = "02", end_mm = "00", end_ss = "05";
    std::string min = "0", max = "1000";
    int channel = 0;  // item index; -1 types a text that names none
    bool marks = true;
};

class FragmentPlotTest : public ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        Start();
        Show();
        Form1->NPoints = 10;
        Form1->BrushGraphColor = kBack;
        Form1->PenGraphColor = kPen;
        Form1->AxisGraphColor = kAxis;
        Form1->GridFlag = false;
        UseIdentityCalibration();
    }

    std::string MakeRecording(const std::string& name, int n, uint32_t firstMs = 0) {
        std::vector<SampleRecord> records(n);
        for (int k = 0; k < n; ++k) records[k] = {firstMs + uint32_t(k) * 10, {k, 2 * k, -k, 100 + k}};
        const std::string path = (dir_ / (name + ".dat")).string();
        rec::WriteRecordingFile(path, 0.25, records.data(), n, 0.75);
        TPhysEvent events;
        // At the start, inside twice, at the end of the stretch 00:02..00:05.
        events.Add(2.0, "Start");
        events.Add(3.0, "Injection");
        events.Add(4.5, "Washout");
        events.Add(5.0, "End");
        rec::WriteEventFile((dir_ / (name + ".evt")).string(), events);
        return path;
    }

    void Open(const std::string& path) {
        OpenThroughDialog(path);
    }

    // Answers the parameter dialog with `e` and closes the result dialog.
    void Paint(const TEntries& e, bool invalid = false) {
        script_.ExpectModal("DlgCaseBrush", [e](ui::TForm&) {
            TDlgCaseBrush& d = *DlgCaseBrush;
            d.Edit1->TypeText(e.start_mm);
            d.Edit2->TypeText(e.start_ss);
            d.Edit3->TypeText(e.end_mm);
            d.Edit4->TypeText(e.end_ss);
            d.Edit5->TypeText(e.min);
            d.Edit6->TypeText(e.max);
            if (e.channel >= 0)
                d.ComboCH->Select(e.channel);
            else
                d.ComboCH->TypeText("Канал 9");
            d.CheckBox1->SetChecked(e.marks);
        });
        if (invalid) script_.ExpectMessage("Invalid parameter!");
        script_.ExpectModal("DlgBrush", {}, ui::mrClose);
        Form1->PaintClick(nullptr);
        ASSERT_EQ(script_.Remaining(), 0);
    }

    static Lines Result() { return DlgBrush->Memo1->Lines().Lines(); }
    static ui::TColor Pixel(int x, int y) { return DlgBrush->Image->Picture().Bitmap().Canvas().GetPixel(x, y); }
};

TEST_F(FragmentPlotTest, PlotsTheStretchFromTheFileAndShowsTheFirstPageAfterwards) {
    Open(MakeRecording("run", 1000));
    // Another page shown before: the command brings back the first.
    Form1->RigthClick(nullptr);
    Form1->RigthClick(nullptr);
    ASSERT_EQ(Form1->Fragment.SampleValue1[0], 20);

    TEntries e;
    e.channel = 1;  // "Канал 2": 2 k
    Paint(e);

    // Records 201 .. 499 are drawn.
    EXPECT_EQ(Result(), (Lines{"Minimum value 402", "Maximum value 998", "Mean value 700"}));
    const ui::TBitmap& pic = DlgBrush->Image->Picture().Bitmap();
    ASSERT_EQ(pic.Width(), 800);
    ASSERT_EQ(pic.Height(), 150);
    EXPECT_EQ(Pixel(50, chart::ValueToY(402, 0, 1000, 150)), kPen);
    EXPECT_EQ(Pixel(744, chart::ValueToY(996, 0, 1000, 150)), kPen);
    // Marks only strictly inside the stretch: 3.0 s at x = 283, 4.5 s at 632.
    EXPECT_EQ(Pixel(283, 1), kAxis);
    EXPECT_EQ(Pixel(632, 1), kAxis);
    EXPECT_EQ(Pixel(50, 1), kBack);
    EXPECT_EQ(Pixel(748, 1), kBack);

    // The main window: first page, marker home, position after the page.
    EXPECT_EQ(Form1->Fragment.PointCount, 10);
    EXPECT_EQ(Form1->Fragment.SampleValue1[0], 0);
    EXPECT_EQ(Form1->Fragment.SampleValue1[9], 9);
    EXPECT_EQ(Form1->DataStream->Position(), 8 + 20 * 10);
    EXPECT_EQ(Form1->MarkerX, chart::MarkerHome(Form1->Image3->Width()));
}

TEST_F(FragmentPlotTest, TimeLabelsShowTheStretchAsAskedAndLimited) {
    Open(MakeRecording("run", 1000));
    TEntries e;
    e.end_mm = "59";  // beyond the end: limited to t_last = 9.97 s
    Paint(e);
    // Draw the expected labels on a picture laid the same way and compare
    // the label areas.
    ui::TImage probe(nullptr);
    probe.SetBounds(0, 0, 800, 150);
    Form1->InitPictures(&probe, 0, 1000, Form1->AxX[1], Form1->AxY[1]);
    ui::TCanvas& c = probe.Picture().Bitmap().Canvas();
    c.TextOut(50, 110, "00:02");
    c.TextOut(750, 110, "00:09");
    for (int x : {50, 60, 70, 750, 760, 770})
        for (int y = 110; y < 125; ++y) ASSERT_EQ(Pixel(x, y), c.GetPixel(x, y)) << x << "," << y;
    EXPECT_EQ(Result()[1], "Maximum value 998");
}

TEST_F(FragmentPlotTest, LongStretchDrawsEveryStepthRecord) {
    Open(MakeRecording("long", 30000));
    TEntries e;
    e.start_ss = "00";
    e.end_mm = "04";
    e.end_ss = "10";
    e.max = "30000";
    Paint(e);
    // Records 1, 4, .. 25000: 8,334 of the 25,000 in the stretch, to its end.
    EXPECT_EQ(Result(), (Lines{"Minimum value 1", "Maximum value 25000", "Mean value 12500"}));
}

TEST_F(FragmentPlotTest, FullChartAndFragmentPlotDrawFifteenThousandRecordsToTheEnd) {
    // 150 s at 10 ms whose last second stands high: a plot of the first
    // 10,000 records only would never reach it, under an axis to 02:29.
    const int n = 15000;
    std::vector<SampleRecord> records(n);
    for (int k = 0; k < n; ++k) records[k] = {uint32_t(10 * k), {k >= 14900 ? 900 : 100, 0, 0, 0}};
    const std::string path = (dir_ / "long.dat").string();
    rec::WriteRecordingFile(path, 0.25, records.data(), n, 0.75);
    rec::WriteEventFile((dir_ / "long.evt").string(), TPhysEvent{});
    Form1->Min[5] = 0;
    Form1->Max[5] = 1000;
    const int high = chart::ValueToY(900, 0, 1000, 150);
    const int low = chart::ValueToY(100, 0, 1000, 150);
    auto labelAt = [](const ui::TTextLog& log, const ui::TBitmap& b, int x, int y) {
        std::vector<std::string> texts;
        for (const ui::TTextCall& c : log)
            if (c.Canvas == &b.Canvas() && c.X == x && c.Y == y) texts.push_back(c.Text);
        return texts;
    };

    ui::TTextRecorder texts;
    Open(path);
    // Every second record, 7,500 points: record 14,900 at x = 743, the last
    // drawn (14,998, 149.98 s) at x = 747, the right end of the trace (a line
    // leaves its end point out, so the last pixel set is at 746).
    const ui::TBitmap& full = Form1->Image3->Picture().Bitmap();
    picturetest::SavePicture(full, "fragmentplot", "fullchart-15000");
    EXPECT_EQ(labelAt(texts.Calls(), full, 750, 110), std::vector<std::string>{"02:29"});
    EXPECT_EQ(full.Canvas().GetPixel(740, low), kPen);
    EXPECT_EQ(full.Canvas().GetPixel(745, high), kPen);
    EXPECT_EQ(full.Canvas().GetPixel(746, high), kPen);
    EXPECT_NE(full.Canvas().GetPixel(747, high), kPen);

    texts.Clear();
    TEntries e;
    e.start_ss = "00";
    e.end_mm = "02";
    e.end_ss = "30";  // limited to t_last, 149.97 s
    Paint(e);
    // Records 1, 3, .. 14,997 of the stretch 1 .. 14,998: 7,499 points, the
    // high second from x = 743 to the right end of the trace at x = 747.
    const ui::TBitmap& frag = DlgBrush->Image->Picture().Bitmap();
    picturetest::SavePicture(frag, "fragmentplot", "fragment-15000");
    EXPECT_EQ(labelAt(texts.Calls(), frag, 750, 110), std::vector<std::string>{"02:29"});
    EXPECT_EQ(Result(), (Lines{"Minimum value 100", "Maximum value 900", "Mean value 105"}));
    EXPECT_EQ(Pixel(740, low), kPen);
    EXPECT_EQ(Pixel(745, high), kPen);
    EXPECT_EQ(Pixel(746, high), kPen);
    EXPECT_NE(Pixel(747, high), kPen);
}

TEST_F(FragmentPlotTest, CalibrationAppliesAndValuesRoundHalvesToEven) {
    Open(MakeRecording("run", 1000));
    Form1->aCH[4] = 0.5;
    Form1->bCH[4] = 1;  // 100 + k + 0.5: halves to the even neighbour
    TEntries e;
    e.channel = 3;
    Paint(e);
    // Records 201..499: 301.5 -> 302, 599.5 -> 600; the sum of the rounded
    // values over 299 records.
    long sum = 0;
    for (int k = 201; k <= 499; ++k) sum += (100 + k) % 2 ? 100 + k + 1 : 100 + k;
    EXPECT_EQ(Result(), (Lines{"Minimum value 302", "Maximum value 600", "Mean value " + std::to_string(sum / 299)}));
}

TEST_F(FragmentPlotTest, ABadNumberFallsBackToTheWholeRecordingAndTheDefaultLimits) {
    Open(MakeRecording("run", 1000));
    for (const char* bad : {"abc", "", "1.5", "2,0"}) {
        SCOPED_TRACE(bad);
        TEntries e;
        e.max = bad;
        e.min = "500";  // converted before the failure, yet not kept
        Paint(e, true);
        // Records 1..998, drawn against 0..250.
        EXPECT_EQ(Result(), (Lines{"Minimum value 1", "Maximum value 998", "Mean value 499"}));
        // Record 500 at x = 50 + 698 * 499 div 998: above 250, so on the top
        // line; limits 500..1000 would have put it on the bottom one.
        EXPECT_EQ(Pixel(399, 21), kPen);
        EXPECT_EQ(Pixel(399, 99), kBack);
        // The edits keep what was typed.
        EXPECT_EQ(DlgCaseBrush->Edit6->Text(), bad);
        EXPECT_EQ(DlgCaseBrush->Edit5->Text(), "500");
    }
}

TEST_F(FragmentPlotTest, AChannelTextNamingNoChannelPlotsChannelOne) {
    Open(MakeRecording("run", 1000));
    TEntries e;
    e.channel = -1;
    Paint(e, true);
    EXPECT_EQ(Result(), (Lines{"Minimum value 201", "Maximum value 499", "Mean value 350"}));
}

TEST_F(FragmentPlotTest, StartAfterEndIsExchangedAndMarksCanBeSwitchedOff) {
    Open(MakeRecording("run", 1000));
    TEntries e;
    e.start_ss = "05";
    e.end_ss = "02";
    e.marks = false;
    Paint(e);
    EXPECT_EQ(Result(), (Lines{"Minimum value 201", "Maximum value 499", "Mean value 350"}));
    EXPECT_EQ(Pixel(283, 1), kBack);
    EXPECT_EQ(Pixel(632, 1), kBack);
}

TEST_F(FragmentPlotTest, AStretchWithoutRecordsShowsNoNumbersAndNoTrace) {
    Open(MakeRecording("run", 1000));
    TEntries e;
    e.start_mm = "10";  // wholly after the recording
    e.end_mm = "20";
    Paint(e);
    EXPECT_EQ(Result(), (Lines{"Minimum value -", "Maximum value -", "Mean value -"}));
    for (int x = 52; x < 748; x += 7)
        for (int y = 22; y < 99; y += 3) ASSERT_NE(Pixel(x, y), kPen) << x << "," << y;
}

TEST_F(FragmentPlotTest, AShortRecordingWithLaterTimesIsReadWithinTheFile) {
    // Exported pages keep their recording's times: here from 120 s on.
    Open(MakeRecording("page", 500, 120000));
    TEntries e;
    e.start_mm = "02";
    e.start_ss = "01";
    e.end_mm = "02";
    e.end_ss = "03";
    Paint(e);
    // 121 s is record 100; the stretch starts one record on, as every start does.
    EXPECT_EQ(Result(), (Lines{"Minimum value 101", "Maximum value 300", "Mean value 200"}));
}

TEST_F(FragmentPlotTest, RecordingsTooShortForATimeSpanShowNoNumbers) {
    for (int n : {0, 1, 3}) {
        SCOPED_TRACE(n);
        Open(MakeRecording("tiny" + std::to_string(n), n));
        Paint(TEntries{});
        EXPECT_EQ(Result(), (Lines{"Minimum value -", "Maximum value -", "Mean value -"}));
        EXPECT_EQ(Form1->Fragment.PointCount, n);
    }
}

TEST_F(FragmentPlotTest, TheDialogKeepsTheLastEntriesAndStartsOnChannelOne) {
    EXPECT_EQ(DlgCaseBrush->ComboCH->ItemIndex(), 0);
    EXPECT_EQ(DlgCaseBrush->Edit1->Text(), "00");
    EXPECT_EQ(DlgCaseBrush->Edit5->Text(), "0");
    EXPECT_EQ(DlgCaseBrush->Edit6->Text(), "250");
    EXPECT_TRUE(DlgCaseBrush->CheckBox1->Checked());

    Open(MakeRecording("run", 1000));
    TEntries e;
    e.channel = 2;
    e.end_ss = "07";
    e.marks = false;
    Paint(e);
    script_.ExpectModal("DlgCaseBrush", [](ui::TForm&) {
        EXPECT_EQ(DlgCaseBrush->ComboCH->ItemIndex(), 2);
        EXPECT_EQ(DlgCaseBrush->Edit4->Text(), "07");
        EXPECT_EQ(DlgCaseBrush->Edit6->Text(), "1000");
        EXPECT_FALSE(DlgCaseBrush->CheckBox1->Checked());
    }, ui::mrCancel);
    Form1->PaintClick(nullptr);
}

TEST_F(FragmentPlotTest, CancelChangesNothing) {
    Open(MakeRecording("run", 1000));
    Paint(TEntries{});
    const Lines before = Result();
    Form1->RigthClick(nullptr);
    const int64_t position = Form1->DataStream->Position();
    script_.ExpectModal("DlgCaseBrush", {}, ui::mrCancel);
    Form1->PaintClick(nullptr);
    EXPECT_EQ(Result(), before);
    EXPECT_EQ(Form1->DataStream->Position(), position);
    EXPECT_EQ(Form1->Fragment.SampleValue1[0], 10);
}

TEST_F(FragmentPlotTest, NothingWithoutARecordingOrWhileOneRuns) {
    DlgBrush->Memo1->Lines().SetText("untouched\n");
    Form1->PaintClick(nullptr);  // the script expects nothing
    Open(MakeRecording("run", 1000));
    Form1->Stopped = false;
    Form1->PaintClick(nullptr);
    Form1->Stopped = true;
    EXPECT_EQ(DlgBrush->Memo1->Lines().Text(), "untouched\n");
}

TEST_F(FragmentPlotTest, CopyPutsThePictureOnTheClipboard) {
    Open(MakeRecording("run", 1000));
    Paint(TEntries{});
    ui::Clipboard.Clear();
    DlgBrush->ItemSave1->Click();
    ASSERT_TRUE(ui::Clipboard.HasPicture());
    const ui::TBitmap& copy = ui::Clipboard.Picture();
    const ui::TBitmap& shown = DlgBrush->Image->Picture().Bitmap();
    ASSERT_EQ(copy.Width(), shown.Width());
    ASSERT_EQ(copy.Height(), shown.Height());
    for (int x = 0; x < 800; x += 3)
        for (int y = 0; y < 150; y += 2) ASSERT_EQ(copy.Canvas().GetPixel(x, y), shown.Canvas().GetPixel(x, y));
}

}  // namespace
