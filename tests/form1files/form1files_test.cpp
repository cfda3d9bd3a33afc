// The main window's recording files, traces, full-recording chart and results,
// driven through the real TForm1 with its windows created as at start.

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/mainwindow/program.h"
#include "tests/support/file_contents.h"
#include "ui/clipbrd.h"
#include "workstation/dlginfo.h"
#include "workstation/recfiles.h"
#include "workstation/recording.h"
#include "workstation/results.h"

namespace {

constexpr int32_t kRecords = 1000;

bool SameRaster(const ui::TBitmap& a, const ui::TBitmap& b) {
    return a.Width() == b.Width() && a.Height() == b.Height() &&
           std::memcmp(a.Data(), b.Data(), size_t(a.Stride()) * size_t(a.Height())) == 0;
}

int CountColour(const ui::TBitmap& b, ui::TColor c, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) n += b.Canvas().Pixels(x, y) == c;
    return n;
}

std::string ReadFile(const std::string& path) { return testsupport::FileText(path); }

class Form1FilesTest : public ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        Start();
        Show();
    }

    // A 10-second recording at 10 ms: channel 1 a 1.2 Hz wave around 500,
    // channel 2 a square wave, channel 3 constant 150, channel 4 a ramp;
    // opened for browsing at its first record, as Open leaves it.
    void OpenRecording() {
        path_ = (dir_ / "run.dat").string();
        std::vector<SampleRecord> r(kRecords);
        for (int32_t k = 0; k < kRecords; ++k) {
            const double t = k * 0.01;
            r[k].TimeMs = uint32_t(k * 10);
            r[k].Value[0] = int32_t(std::lround(500 + 400 * std::sin(2 * M_PI * 1.2 * t)));
            r[k].Value[1] = (k / 50) % 2 ? 800 : 200;
            r[k].Value[2] = 150;
            r[k].Value[3] = k;
        }
        rec::WriteRecordingFile(path_, 0.25, r.data(), kRecords, 0.5);
        Form1->DataFileName = path_;
        Form1->DataStream = rec::RecordingStream::Open(path_);
        Form1->DataStream->Seek(8);
        Form1->Fragment.StartTime = 0.25;
        Form1->Fragment.StopTime = 0.5;
    }
    std::string Companion(const char* ext) const { return (dir_ / "run").string() + ext; }

    std::string path_;
};

TEST_F(Form1FilesTest, LoadReadsAPageCalibratedWithTheCurrentPairs) {
    OpenRecording();
    Form1->aCH[3] = 10;
    Form1->bCH[3] = 2;
    Form1->Fragment.PointCount = 400;
    Form1->Load();
    EXPECT_EQ(Form1->Fragment.PointCount, 400);
    EXPECT_EQ(Form1->DataStream->Position(), 8 + 20 * 400);
    EXPECT_DOUBLE_EQ(Form1->Fragment.SampleTime[399], 3.99);
    EXPECT_DOUBLE_EQ(Form1->Fragment.SampleValue3[0], 310);
    EXPECT_DOUBLE_EQ(Form1->Fragment.SampleValue4[399], 399);

    // The next page from where the last one ended, on the scale set now.
    Form1->bCH[3] = 1;
    Form1->Fragment.PointCount = 10;
    Form1->Load();
    EXPECT_DOUBLE_EQ(Form1->Fragment.SampleTime[0], 4.0);
    EXPECT_DOUBLE_EQ(Form1->Fragment.SampleValue3[9], 160);
    EXPECT_DOUBLE_EQ(Form1->Fragment.SampleValue4[0], 400);

    // More records asked for than remain: only what the file holds is shown.
    Form1->Fragment.PointCount = 1000;
    Form1->Load();
    EXPECT_EQ(Form1->Fragment.PointCount, kRecords - 410);
    EXPECT_DOUBLE_EQ(Form1->Fragment.SampleValue4[0], 410);

    // No recording open: nothing read, nothing changed.
    Form1->DataStream.reset();
    Form1->Fragment.PointCount = 5;
    Form1->Load();
    EXPECT_DOUBLE_EQ(Form1->Fragment.SampleValue4[0], 410);
}

TEST_F(Form1FilesTest, CalcClickFillsTheFourMemosByKindOfSignal) {
    OpenRecording();
    Form1->ChType[1] = ByAD;
    Form1->ChType[2] = ByAD;
    Form1->ChType[3] = ByTemperature;
    Form1->ChType[4] = ByRandom;
    Form1->Smooth[2] = true;
    Form1->RoCH[2] = 0.5;
    Form1->Fragment.PointCount = kRecords;
    Form1->Load();
    const double squareBefore = Form1->Fragment.SampleValue2[50];

    Form1->CalcClick(nullptr);

    const std::vector<std::string> m1 = Form1->Memo1->Lines().Lines();
    ASSERT_GE(m1.size(), 8u);
    EXPECT_EQ(m1[0], "Registration starts as: 06:00:00");
    EXPECT_EQ(m1[1], "Registration stops as: 12:00:00");
    EXPECT_EQ(m1[2], "We found 12 peaks");
    EXPECT_EQ(m1[3], "Heart rate 72.072 1/min");
    EXPECT_EQ(m1[5], "Max AD 900.000");
    EXPECT_EQ(m1[6], "Min AD 100.000");
    EXPECT_EQ(m1[7], "Pulse AD 800.000");

    // Smoothing changes the samples in memory, not only the results.
    EXPECT_NE(Form1->Fragment.SampleValue2[50], squareBefore);
    EXPECT_GE(Form1->Memo2->Lines().Count(), 6);

    EXPECT_EQ(Form1->Memo3->Lines().Lines(),
              (std::vector<std::string>{m1[0], m1[1], "Mean t 150.000"}));
    EXPECT_EQ(Form1->Memo4->Lines().Lines(), (std::vector<std::string>{m1[0], m1[1]}));

    // One channel's results directly into a memo of the caller's choice.
    const double t[2] = {0, 1};
    const double y[2] = {3, 5};
    Form1->CalcCH(2, t, y, 3, Form1->Memo4);
    EXPECT_EQ(Form1->Memo4->Lines().Lines(),
              (std::vector<std::string>{m1[0], m1[1], "Mean t 4.000"}));
}

TEST_F(Form1FilesTest, ShowAllDrawsEachChannelOnItsOwnChart) {
    OpenRecording();
    Form1->Fragment.PointCount = kRecords;
    Form1->Load();
    ui::TImage* images[4] = {Form1->Image1, Form1->Image2, Form1->Image4, Form1->Image5};
    uint64_t before[4];
    for (int i = 0; i < 4; ++i) before[i] = images[i]->Picture().Bitmap().ChangeCount();

    Form1->ShowAll();

    for (int i = 0; i < 4; ++i) {
        const ui::TBitmap& b = images[i]->Picture().Bitmap();
        EXPECT_GT(b.ChangeCount(), before[i]) << "channel " << i + 1;
        EXPECT_GT(CountColour(b, Form1->PenGraphColor, 50, 21, b.Width() - 52, b.Height() - 51), 100)
            << "channel " << i + 1;
    }
    // Channel 3 (constant 150 of 0..1024) on Image4, channel 4 (a ramp) on Image5.
    const ui::TBitmap& ch3 = Form1->Image4->Picture().Bitmap();
    const int32_t H = ch3.Height();
    const int32_t y150 = int32_t(std::lround((H - 51) - 150.0 / 1024 * (H - 71)));
    EXPECT_EQ(ch3.Canvas().Pixels(ch3.Width() / 2, y150), Form1->PenGraphColor);
    EXPECT_FALSE(SameRaster(Form1->Image5->Picture().Bitmap(), ch3));

    // A single sample: the charts are laid empty.
    Form1->Fragment.PointCount = 1;
    Form1->ShowAll();
    const ui::TBitmap& b1 = Form1->Image1->Picture().Bitmap();
    EXPECT_EQ(CountColour(b1, Form1->PenGraphColor, 0, 0, b1.Width() - 1, b1.Height() - 1), 0);
}

TEST_F(Form1FilesTest, LiveDrawingReachesTheCharts) {
    Form1->ShowSignalFlag = true;
    Form1->Fragment.PointCount = 1;
    Form1->Fragment.SampleValue1[0] = 100;
    Form1->SetDinamicGraphic(Form1->Image1, Form1->Fragment.SampleValue1, Form1->Min[1], Form1->Max[1],
                             Form1->AxX[1], Form1->AxY[1]);
    const ui::TBitmap laid = Form1->Image1->Picture().Bitmap();
    Form1->Fragment.PointCount = 2;
    Form1->Fragment.SampleValue1[1] = 900;
    Form1->SetDinamicGraphic(Form1->Image1, Form1->Fragment.SampleValue1, Form1->Min[1], Form1->Max[1],
                             Form1->AxX[1], Form1->AxY[1]);
    const ui::TBitmap& now = Form1->Image1->Picture().Bitmap();
    EXPECT_FALSE(SameRaster(laid, now));
    EXPECT_GT(CountColour(now, Form1->PenGraphColor, 50, 21, 60, now.Height() - 51), 0);

    // One strip step per sweep on the full-recording chart.
    const uint64_t strip = Form1->Image3->Picture().Bitmap().ChangeCount();
    Form1->Fragment.PointCount = 2;
    Form1->FullCH = 1;
    Form1->ShowFullDinamicGraphic();
    EXPECT_GT(Form1->Image3->Picture().Bitmap().ChangeCount(), strip);
}

TEST_F(Form1FilesTest, FullChartFromTheFileAndTheMarkerDraggedWithTheMouse) {
    OpenRecording();
    Form1->FullCH = 1;
    Form1->LabelsFlag = true;
    Form1->EventTable.Add(5.0, "Injection");
    Form1->MarkerX = 123;
    Form1->MarkerDragging = true;
    const int64_t position = Form1->DataStream->Position();

    Form1->ShowFullGraphic();

    ui::TImage* im = Form1->Image3;
    const ui::TBitmap withMarker = im->Picture().Bitmap();
    const int32_t W = withMarker.Width(), H = withMarker.Height();
    EXPECT_EQ(Form1->MarkerX, (W - 100) / 2 + 50);
    EXPECT_FALSE(Form1->MarkerDragging);
    EXPECT_EQ(Form1->DataStream->Position(), position);
    EXPECT_GT(CountColour(withMarker, Form1->PenGraphColor, 50, 21, W - 52, H - 51), 100);
    // The event mark of 5 s where the trace shows 5 s: on record 500 of the
    // 1,000, x = 50 + (W - 102) 500 div 1000 (not at 5/9 of the width,
    // as whole seconds 0..9 of the axis labels would put it).
    const int32_t eventX = 50 + (W - 102) * 500 / 1000;
    EXPECT_GT(CountColour(withMarker, Form1->AxisGraphColor, eventX, 1, eventX, 19), 3);
    EXPECT_EQ(CountColour(withMarker, Form1->AxisGraphColor, eventX - 20, 1, eventX - 20, 19), 0);

    // The marker is drawn in not-xor: drawing it again erases it.
    Form1->CaseADDrawing(Form1->MarkerX);
    const ui::TBitmap noMarker = im->Picture().Bitmap();
    EXPECT_FALSE(SameRaster(noMarker, withMarker));
    Form1->CaseADDrawing(Form1->MarkerX);
    EXPECT_TRUE(SameRaster(im->Picture().Bitmap(), withMarker));

    const int32_t home = Form1->MarkerX;
    im->MouseDown(ui::mbLeft, {}, home + 6, 40);  // too far to grab
    EXPECT_FALSE(Form1->MarkerDragging);
    im->MouseMove({}, 300, 40);
    EXPECT_EQ(Form1->MarkerX, home);
    im->MouseUp(ui::mbLeft, {}, 300, 40);

    im->MouseDown(ui::mbLeft, {}, home - 5, 40);
    EXPECT_TRUE(Form1->MarkerDragging);
    im->MouseMove({}, 300, 40);
    im->MouseMove({}, 20, 40);  // left of the plot: ignored
    EXPECT_EQ(Form1->MarkerX, 300);
    im->MouseUp(ui::mbLeft, {}, 20, 40);
    EXPECT_FALSE(Form1->MarkerDragging);
    im->MouseMove({}, 350, 40);
    EXPECT_EQ(Form1->MarkerX, 300);

    // Only the marker moved: taking it away leaves the chart without one.
    Form1->CaseADDrawing(300);
    EXPECT_TRUE(SameRaster(im->Picture().Bitmap(), noMarker));
}

TEST_F(Form1FilesTest, FullChartWithoutRecordsKeepsTheEmptyFrameAndTheMarker) {
    OpenRecording();
    Form1->DataStream.reset();
    std::ofstream(path_, std::ios::binary | std::ios::trunc) << "12345678";
    Form1->DataStream = rec::RecordingStream::Open(path_);
    Form1->ShowFullGraphic();
    const ui::TBitmap& b = Form1->Image3->Picture().Bitmap();
    EXPECT_EQ(CountColour(b, Form1->PenGraphColor, 0, 0, b.Width() - 1, b.Height() - 1), 0);
    EXPECT_EQ(Form1->MarkerX, (b.Width() - 100) / 2 + 50);
}

TEST_F(Form1FilesTest, CopyPutsTheChartOfThePopupMenuOnTheClipboard) {
    OpenRecording();
    Form1->Fragment.PointCount = kRecords;
    Form1->Load();
    Form1->ShowAll();
    Form1->ShowFullGraphic();
    const struct {
        ui::TMenuItem* Item;
        ui::TImage* Image;
    } cases[] = {
        {Form1->ItemSave1, Form1->Image1}, {Form1->ItemSave2, Form1->Image2}, {Form1->ItemSave3, Form1->Image3},
        {Form1->ItemSave4, Form1->Image4}, {Form1->ItemSave5, Form1->Image5},
    };
    for (const auto& c : cases) {
        ui::Clipboard.Clear();
        c.Item->Click();
        ASSERT_TRUE(ui::Clipboard.HasPicture()) << c.Item->Name();
        EXPECT_TRUE(SameRaster(ui::Clipboard.Picture(), c.Image->Picture().Bitmap())) << c.Item->Name();
    }
    // Channel 3's chart is Image4, not the third image.
    EXPECT_FALSE(SameRaster(ui::Clipboard.Picture(), Form1->Image4->Picture().Bitmap()));

    ui::Clipboard.Clear();
    Form1->ItemSaveClick(Form1->ItemSave);
    Form1->ItemSaveClick(nullptr);
    EXPECT_FALSE(ui::Clipboard.HasPicture());
}

TEST_F(Form1FilesTest, DescriptionAndEventFilesOfTheOpenRecording) {
    OpenRecording();
    ui::TStrings& memo = DlgInfo->Memo->Lines();

    // No description file: the message, the memo cleared, no dialog.
    memo.SetText("old\n");
    script_.ExpectMessage("Unable to open .txt file!");
    Form1->ShowInfo(nullptr);
    EXPECT_EQ(memo.Count(), 0);
    EXPECT_FALSE(DlgInfo->Visible());

    // An empty memo saves a file of no bytes, which shows one empty line.
    Form1->SaveInfo(nullptr);
    EXPECT_EQ(ReadFile(Companion(".txt")), "");
    std::vector<std::string> shown;
    script_.ExpectModal("DlgInfo", [&](ui::TForm&) { shown = memo.Lines(); });
    Form1->ShowInfo(nullptr);
    EXPECT_EQ(shown, std::vector<std::string>{""});

    memo.SetText("Date: 13-8-11\nOperator: Иванова\n\nObject information: \n");
    Form1->SaveInfo(nullptr);
    EXPECT_EQ(ReadFile(Companion(".txt")), "Date: 13-8-11\nOperator: Иванова\n\nObject information: \n");
    memo.Clear();
    script_.ExpectModal("DlgInfo", [&](ui::TForm&) { shown = memo.Lines(); });
    Form1->ShowInfo(nullptr);
    EXPECT_EQ(shown, (std::vector<std::string>{"Date: 13-8-11", "Operator: Иванова", "", "Object information: "}));

    // The event table is written whole, also with no event marked.
    Form1->SaveMsg(nullptr);
    EXPECT_EQ(std::filesystem::file_size(Companion(".evt")), 26404u);
    Form1->EventTable.Add(2.5, "Start");
    Form1->SaveMsg(nullptr);
    TPhysEvent back;
    ASSERT_TRUE(rec::ReadEventFile(Companion(".evt"), back));
    ASSERT_EQ(back.Count, 1);
    EXPECT_DOUBLE_EQ(back.Times[0], 2.5);
    EXPECT_EQ(back.Texts[0], "Start");
}

}  // namespace
