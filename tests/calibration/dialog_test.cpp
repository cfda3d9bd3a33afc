// The calibration dialog through the real main window: its description, the
// point table, the fit and the store, the command that opens it, and the
// capture against the simulated device.

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "device/conectlink.h"
#include "signal/smpcharts.h"
#include "tests/device/devices.h"
#include "tests/mainwindow/program.h"
#include "workstation/calibration.h"
#include "workstation/dlgcalibr.h"
#include "workstation/recording.h"

namespace {

// Tests drive the calibration dialog inside the running main window: the fixture starts and shows
// the program, then keeps the dialog pointer, and each test clicks buttons or edits cells and
// checks the texts, grid, bitmaps and Form1 coefficient arrays that result. Tests that capture
// start a simulator replaying scripted frames on a device file in the test directory, and they
// observe the capture through EverySample, whose chain of queued calls runs between the message
// rounds that Button1's capture pumps. Expected errors, messages and modal showings are queued on
// script_ before the action that triggers them. MsgNoPort is the text expected when the port
// cannot be opened.
constexpr const char* MsgNoPort = "Cannot Open Port!";

class CalibrationTest : public ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        // The port prefix is set before Start, so it is already in place while the program starts;
        // the assertion below ends the test if the main window left DlgCalibr null.
        prefix_.emplace(dir_ / "ttyS");
        Start();
        Show();
        ASSERT_NE(DlgCalibr, nullptr);
        dlg_ = DlgCalibr;
    }
    void TearDown() override {
        // Teardown undoes SetUp in reverse order: the link is closed before the simulator it talks
        // to is stopped, and the prefix is dropped before the base fixture tears down.
        CONECT::DONECONECT();
        sim_.Stop();
        prefix_.reset();
        ProgramTest::TearDown();
    }

    std::string Path(const std::string& name) const { return (dir_ / name).string(); }

    // The simulator behind "<dir>/ttyS0", the device file of port 1,
    // playing the given frames over and over.
    void StartDevice(const std::string& frames, std::vector<std::string> args = {}) {
        // The caller's arguments come first and the script and link options are appended after
        // them; the frames reach the simulator only through this file.
        std::ofstream(Path("frames.txt")) << frames;
        args.insert(args.end(), {"--script", Path("frames.txt"), "--link", Path("ttyS0")});
        // A failing ASSERT inside a helper returns only from the helper, so the calling test keeps
        // running after this failure.
        ASSERT_TRUE(sim_.Start(args)) << "simulator did not start: " << SimDevicePath();
    }

    // Runs `act` at every message round the capture pumps, with the number
    // of that round (1 after the first sample), until the capture ends.
    void EverySample(std::function<void(int)> act) {
        // act_ and rounds_ must be set before the queued call runs, because Round reads both.
        act_ = std::move(act);
        rounds_ = 0;
        ui::Application.QueueAsyncCall([this] { Round(); });
    }
    void Round() {
        // Once the capture has ended no further call is queued, so the chain stops by itself; if
        // no capture is running when the first call runs, act_ never runs at all.
        if (!dlg_->Capturing()) return;
        act_(++rounds_);
        ui::Application.QueueAsyncCall([this] { Round(); });
    }

    // Fills the value and signal edits and presses Button2, which appends them as a numbered row.
    void Accept(const std::string& value, const std::string& signal) {
        dlg_->Edit1->SetText(value);
        dlg_->Edit2->SetText(signal);
        dlg_->Button2->Click();
    }
    std::vector<std::string> Row(int row) const {
        // Column 0 is the fixed column that holds the row's number, followed by the value and the
        // signal.
        return {dlg_->StringGrid1->Cells(0, row), dlg_->StringGrid1->Cells(1, row), dlg_->StringGrid1->Cells(2, row)};
    }

    TDlgCalibr* dlg_ = nullptr;
    SimProcess sim_;
    // Optional so that TearDown can destroy the prefix before the base fixture's teardown.
    std::optional<TtyPrefix> prefix_;
    std::function<void(int)> act_;
    int rounds_ = 0;
};

TEST_F(CalibrationTest, WindowDescription) {
    EXPECT_EQ(dlg_->Caption(), "Калибровка");
    EXPECT_EQ(dlg_->ClientWidth(), 666);
    EXPECT_EQ(dlg_->ClientHeight(), 410);
    EXPECT_EQ(dlg_->BorderStyle(), ui::bsSingle);
    EXPECT_EQ(dlg_->Position(), ui::poScreenCenter);

    struct Caption {
        ui::TControl* control;
        const char* text;
    };
    // Each control's caption is compared, and the control's name goes into any failure; the four
    // edits are listed by their starting text.
    for (const Caption& c : std::vector<Caption>{
             {dlg_->GroupBox1, "Кривая"}, {dlg_->Label1, "Назначение"},
             {dlg_->GroupBox2, "Данные"}, {dlg_->Label2, "Значение"}, {dlg_->Label3, "Сигнал"},
             {dlg_->Button1, "Получить сигнал "}, {dlg_->Button2, "Принять"}, {dlg_->Label4, "Число точек"},
             {dlg_->Label5, "№"}, {dlg_->Label6, "Давление"}, {dlg_->Label7, "Сигнал"},
             {dlg_->Label8, "А="}, {dlg_->Label9, "B="}, {dlg_->Button3, "Рассчитать"},
             {dlg_->Button4, "Сохранить"}, {dlg_->GroupBox3, "Сигнал"},
             {dlg_->GroupBox4, "Значение = f(Сигнал)"}, {dlg_->Button5, "&Закрыть"},
             // initial contents
             {dlg_->Edit1, "0"}, {dlg_->Edit2, "0"}, {dlg_->Edit3, "0"}, {dlg_->Edit4, "1"}}) {
        EXPECT_EQ(c.control->Caption(), c.text) << c.control->Name();
    }
    EXPECT_EQ(dlg_->Image1->Parent(), dlg_->GroupBox3);
    EXPECT_EQ(dlg_->Image1->Width(), 429);
    EXPECT_EQ(dlg_->Image1->Height(), 143);
    EXPECT_EQ(dlg_->Image2->Parent(), dlg_->GroupBox4);
    EXPECT_EQ(dlg_->Image2->Width(), 429);
    EXPECT_EQ(dlg_->Image2->Height(), 191);
    // Every listed control must lie inside the 666 by 410 client area checked above.
    for (ui::TControl* c : std::vector<ui::TControl*>{dlg_->GroupBox1, dlg_->GroupBox2, dlg_->GroupBox3,
                                                        dlg_->GroupBox4, dlg_->Button5}) {
        const ui::TRect r = c->BoundsRect();
        EXPECT_TRUE(r.Left >= 0 && r.Top >= 0 && r.Right <= 666 && r.Bottom <= 410) << c->Name();
    }

    // The channel choice, set by the creation handler, holds the four items only.
    ASSERT_EQ(dlg_->ComboCH->Items().Count(), 4);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(dlg_->ComboCH->Items()[i], "Канал " + std::to_string(i + 1));
    EXPECT_EQ(dlg_->ComboCH->ItemIndex(), 0);
    // Text that matches no item gives channel 0; selecting index 2 gives channel 3, one more than
    // the index.
    dlg_->ComboCH->TypeText("Канал 9");
    EXPECT_EQ(dlg_->ChosenChannel(), 0);
    dlg_->ComboCH->Select(2);
    EXPECT_EQ(dlg_->ChosenChannel(), 3);

    EXPECT_EQ(dlg_->SpinEdit1->Value(), 0);
    EXPECT_EQ(dlg_->SpinEdit1->MinValue(), 0);
    EXPECT_EQ(dlg_->SpinEdit1->MaxValue(), 100);
    const ui::TStringGrid* g = dlg_->StringGrid1;
    // One fixed column for the numbers and no fixed rows, so the first point sits in row 0.
    EXPECT_EQ(g->ColCount(), 3);
    EXPECT_EQ(g->RowCount(), 1);
    EXPECT_EQ(g->FixedCols(), 1);
    EXPECT_EQ(g->FixedRows(), 0);
    EXPECT_TRUE(g->Options().Contains(ui::goEditing));
    EXPECT_EQ(dlg_->Image1->Picture().Width(), 0);
    EXPECT_EQ(dlg_->Image2->Picture().Width(), 0);
}

TEST_F(CalibrationTest, AcceptAppendsNumberedRowsAndHoldsAtOneHundred) {
    // Five points, (10, s1) through (50, s5); each one raises the spin count by one and gets the
    // next number.
    for (int i = 1; i <= 5; ++i) Accept(std::to_string(10 * i), "s" + std::to_string(i));
    EXPECT_EQ(dlg_->SpinEdit1->Value(), 5);
    ASSERT_EQ(dlg_->StringGrid1->RowCount(), 5);
    for (int i = 1; i <= 5; ++i)
        EXPECT_EQ(Row(i - 1), (std::vector<std::string>{std::to_string(i), std::to_string(10 * i), "s" + std::to_string(i)}));

    // The count typed down and up again: rows cut off come back empty; at
    // zero one empty row stays, with its three columns.
    dlg_->SpinEdit1->TypeText("3");
    EXPECT_EQ(dlg_->StringGrid1->RowCount(), 3);
    dlg_->SpinEdit1->TypeText("0");
    EXPECT_EQ(dlg_->StringGrid1->RowCount(), 1);
    EXPECT_EQ(dlg_->StringGrid1->ColCount(), 3);
    // At 99 the grid is regrown, but the rows that were cut off earlier come back empty, as Row(1)
    // shows.
    dlg_->SpinEdit1->TypeText("99");
    EXPECT_EQ(dlg_->StringGrid1->RowCount(), 99);
    EXPECT_EQ(Row(1), (std::vector<std::string>{"", "", ""}));

    // With 99 rows, the next point goes into row index 99 and is numbered 100.
    Accept("a", "b");
    EXPECT_EQ(Row(99), (std::vector<std::string>{"100", "a", "b"}));
    // At the spin maximum of 100, a further point overwrites the last row instead of adding one,
    // and row 98 stays empty.
    Accept("c", "d");
    EXPECT_EQ(dlg_->SpinEdit1->Value(), 100);
    EXPECT_EQ(dlg_->StringGrid1->RowCount(), 100);
    EXPECT_EQ(Row(99), (std::vector<std::string>{"100", "c", "d"}));
    EXPECT_EQ(Row(98), (std::vector<std::string>{"", "", ""}));
}

TEST_F(CalibrationTest, FitShowsTheLineAndPlotsThePointsInTableOrder) {
    Form1->BrushGraphColor = ui::clWhite;
    Form1->AxisGraphColor = ui::clBlack;
    Form1->PenGraphColor = ui::clRed;
    // Values 0, 50, 100 against signals 100, 200, 300 fit value = -50 + 0.5 * signal, which is why
    // Edit3 shows -50 and Edit4 shows 0.5.
    Accept("0", "100");
    Accept("50", "200");
    Accept("100", "300");
    // A cell corrected in place counts as typed.
    dlg_->StringGrid1->EditCell(1, 2, "100.0");

    // The recorder is created before the click so it catches every text that the plot draws, in
    // drawing order.
    ui::TTextRecorder rec;
    dlg_->Button3->Click();
    EXPECT_EQ(dlg_->Edit3->Text(), "-50");
    EXPECT_EQ(dlg_->Edit4->Text(), "0.5");

    const ui::TBitmap& b = dlg_->Image2->Picture().Bitmap();
    ASSERT_EQ(b.Width(), 429);
    ASSERT_EQ(b.Height(), 191);
    std::vector<std::string> texts;
    for (const ui::TTextCall& c : rec.Calls()) texts.push_back(c.Text);
    ASSERT_GE(texts.size(), 4u);
    EXPECT_EQ(texts[0], "Сигнал");
    EXPECT_EQ(texts[1], "Давление");
    EXPECT_EQ(texts[2], SMPFUNCS::XLabelText(100, SMPFUNCS::ByNormal));
    EXPECT_EQ(texts[3], SMPFUNCS::YLabelText(100, SMPFUNCS::ByFixed));
    // The polyline from the first point (50, 141) to the last (379, 20).
    int red = 0;
    // The region lies between the first and last plotted points; more than 300 red pixels there
    // show the line was drawn.
    for (int x = 60; x < 370; ++x)
        for (int y = 20; y <= 141; ++y) red += b.Canvas().Pixels(x, y) == ui::clRed;
    EXPECT_GT(red, 300);
}

TEST_F(CalibrationTest, FitRefusesBadTablesAndKeepsWhatItShowed) {
    Accept("0", "100");
    Accept("50", "200");
    dlg_->Button3->Click();
    ASSERT_EQ(dlg_->Edit4->Text(), "0.5");
    // A copy rather than a reference, so later redraws cannot alter this snapshot.
    const ui::TBitmap before = dlg_->Image2->Picture().Bitmap();

    auto unchanged = [&](const char* what) {
        SCOPED_TRACE(what);
        EXPECT_EQ(dlg_->Edit3->Text(), "-50");
        EXPECT_EQ(dlg_->Edit4->Text(), "0.5");
        const ui::TBitmap& now = dlg_->Image2->Picture().Bitmap();
        ASSERT_EQ(now.Width(), before.Width());
        // Pixels are sampled every 7th column and every 5th row, which is enough to detect a
        // redraw.
        for (int x = 0; x < now.Width(); x += 7)
            for (int y = 0; y < now.Height(); y += 5) ASSERT_EQ(now.Canvas().Pixels(x, y), before.Canvas().Pixels(x, y));
    };

    // An empty row added by raising the count.
    dlg_->SpinEdit1->TypeText("3");
    script_.ExpectError("\"\" is an invalid float");
    // The error is registered before the click, and the click runs inside Guard so the expected
    // error does not end the test.
    ui::Application.Guard([&] { dlg_->Button3->Click(); });
    unchanged("empty row");

    // A comma as decimal mark, and a value that is no number.
    dlg_->SpinEdit1->TypeText("2");
    dlg_->StringGrid1->EditCell(2, 1, "200,5");
    script_.ExpectError("\"200,5\" is an invalid float");
    ui::Application.Guard([&] { dlg_->Button3->Click(); });
    dlg_->StringGrid1->EditCell(2, 1, "200");
    // With the comma fixed to "200", an infinite value is the only bad cell left and it is
    // rejected as well.
    dlg_->StringGrid1->EditCell(1, 1, "Inf");
    script_.ExpectError("\"Inf\" is an invalid float");
    ui::Application.Guard([&] { dlg_->Button3->Click(); });
    unchanged("bad numbers");

    // One point, and points whose signals are all equal, make no line.
    dlg_->StringGrid1->EditCell(1, 1, "50");
    // After the value is repaired, cutting the count to 1 leaves a single point, which is too few
    // for a line.
    dlg_->SpinEdit1->TypeText("1");
    script_.ExpectMessage(calib::MsgTooFewPoints);
    dlg_->Button3->Click();
    // A second point with the same signal 100 gives two points but no spread in signal, so again
    // no line.
    Accept("70", "100");
    script_.ExpectMessage(calib::MsgNoSpread);
    dlg_->Button3->Click();
    unchanged("no line");
    EXPECT_EQ(script_.Remaining(), 0);
}

TEST_F(CalibrationTest, StoreSetsOnlyTheChosenChannelsPairAndOnlyWhole) {
    // The arrays are copied so that every channel can be compared against its value before the
    // store.
    const auto a0 = Form1->aCH, b0 = Form1->bCH;
    dlg_->ComboCH->Select(2);
    dlg_->Edit3->SetText("-12.5");
    dlg_->Edit4->SetText("0.0625");
    dlg_->Button4->Click();
    // Index 2 of the combo is channel 3, so only entry 3 of each array may change, out of entries
    // 1 to 4.
    for (int k = 1; k <= 4; ++k) {
        EXPECT_EQ(Form1->aCH[k], k == 3 ? -12.5 : a0[k]) << k;
        EXPECT_EQ(Form1->bCH[k], k == 3 ? 0.0625 : b0[k]) << k;
    }

    // A bad slope stores neither number; a bad offset neither.
    dlg_->Edit3->SetText("7");
    dlg_->Edit4->SetText("1,5");
    script_.ExpectError("\"1,5\" is an invalid float");
    ui::Application.Guard([&] { dlg_->Button4->Click(); });
    dlg_->Edit3->SetText("");
    dlg_->Edit4->SetText("2");
    script_.ExpectError("\"\" is an invalid float");
    ui::Application.Guard([&] { dlg_->Button4->Click(); });
    EXPECT_EQ(Form1->aCH[3], -12.5);
    EXPECT_EQ(Form1->bCH[3], 0.0625);

    // With no channel chosen nothing is stored anywhere.
    dlg_->ComboCH->SetItemIndex(-1);
    dlg_->Edit3->SetText("1");
    script_.ExpectMessage(calib::MsgNoChannel);
    dlg_->Button4->Click();
    EXPECT_EQ(Form1->aCH[0], a0[0]);
    EXPECT_EQ(Form1->aCH[3], -12.5);

    // The pair goes to the settings file when the program closes.
    Form1->Close();
    ui::Application.DestroyForms();
    EXPECT_EQ(IniValue("Options", "aCH3"), "-12.5");
    EXPECT_EQ(IniValue("Options", "bCH3"), "0.0625");
}

TEST_F(CalibrationTest, CommandShowsTheSameDialogEachTime) {
    // The callback runs while the dialog is shown modally, and mrCancel is what ends that showing.
    script_.ExpectModal(
        "DlgCalibr",
        [&](ui::TForm&) {
            dlg_->ComboCH->Select(1);
            Accept("5", "500");
            dlg_->Edit3->SetText("3");
        },
        ui::mrCancel);
    Form1->CalibrateClick(nullptr);
    EXPECT_FALSE(dlg_->Visible());

    // The second opening, this time by button, must find the channel, point and offset left from
    // the first one.
    script_.ExpectModal(
        "DlgCalibr",
        [&](ui::TForm&) {
            EXPECT_EQ(dlg_->ComboCH->ItemIndex(), 1);
            EXPECT_EQ(dlg_->SpinEdit1->Value(), 1);
            EXPECT_EQ(Row(0), (std::vector<std::string>{"1", "5", "500"}));
            EXPECT_EQ(dlg_->Edit3->Text(), "3");
        },
        ui::mrCancel);
    Form1->BtnCalibrate->Click();
    EXPECT_EQ(script_.Remaining(), 0);
}

TEST_F(CalibrationTest, PortThatCannotBeOpenedChangesNothing) {
    dlg_->Edit2->SetText("123");
    // No simulator was started, so the port cannot open; the two messages are expected in this
    // order.
    script_.ExpectMessage(MsgNoPort).ExpectMessage(calib::MsgNoDac);
    dlg_->Button1->Click();
    EXPECT_EQ(script_.Remaining(), 0);
    EXPECT_EQ(dlg_->Edit2->Text(), "123");
    EXPECT_EQ(ui::Screen.Cursor(), ui::crDefault);
    EXPECT_TRUE(dlg_->Button1->Enabled());
    EXPECT_TRUE(dlg_->Button5->Enabled());
    EXPECT_EQ(dlg_->Image1->Picture().Width(), 0);
    EXPECT_FALSE(dlg_->Capturing());
}

TEST_F(CalibrationTest, CaptureOfConstantValuesGivesTheirMean) {
    // Channel 1, the default, alternates between 1000 and 1002 from frame to frame, so the mean of
    // 500 samples is 1001.
    StartDevice("1000 2000 3000 4000\n1002 2000 3000 4000\n");
    Form1->BrushGraphColor = ui::clWhite;
    Form1->AxisGraphColor = ui::clBlack;
    Form1->PenGraphColor = ui::clBlue;
    bool busy = true;
    // busy stays true only if every round saw the hourglass, Button1 and Button5 disabled, and
    // Button2 still enabled.
    EverySample([&](int) {
        busy = busy && ui::Screen.Cursor() == ui::crHourGlass && !dlg_->Button1->Enabled() &&
               !dlg_->Button5->Enabled() && dlg_->Button2->Enabled();
    });
    ui::TTextRecorder rec;
    dlg_->Button1->Click();

    EXPECT_TRUE(busy);
    EXPECT_EQ(rounds_, calib::NPOINTS);
    EXPECT_EQ(CONECT::HCOM, -1) << "the link stays open";
    EXPECT_EQ(ui::Screen.Cursor(), ui::crDefault);
    EXPECT_TRUE(dlg_->Button1->Enabled());
    EXPECT_TRUE(dlg_->Button5->Enabled());

    const std::vector<double>& t = dlg_->CapturedTimes();
    const std::vector<double>& s = dlg_->CapturedSignals();
    ASSERT_EQ(t.size(), 500u);
    ASSERT_EQ(s.size(), 500u);
    // The link's opening waits 50 ms before the first sample.
    EXPECT_GE(t[0], 0.05);
    // Consecutive samples are at least 10 ms apart; the 1e-9 slack absorbs rounding in the
    // differences.
    for (size_t i = 1; i < t.size(); ++i) ASSERT_GE(t[i] - t[i - 1], 0.01 - 1e-9) << i;
    EXPECT_LT(t.back(), 30);
    for (size_t i = 0; i < s.size(); ++i) ASSERT_EQ(s[i], i % 2 ? 1002 : 1000) << i;
    EXPECT_EQ(dlg_->Edit2->Text(), "1001");

    const ui::TBitmap& b = dlg_->Image1->Picture().Bitmap();
    ASSERT_EQ(b.Width(), 429);
    ASSERT_EQ(b.Height(), 143);
    ASSERT_GE(rec.Calls().size(), 3u);
    EXPECT_EQ(rec.Calls()[0].Text, "t, c");
    EXPECT_EQ(rec.Calls()[1].Text, "Сигнал");
    EXPECT_EQ(rec.Calls()[3].Text, "1.00E+03");  // the top of the signal axis
    int blue = 0;
    for (int x = 51; x < 379; ++x)
        for (int y = 20; y <= 93; ++y) blue += b.Canvas().Pixels(x, y) == ui::clBlue;
    EXPECT_GT(blue, 300);
}

TEST_F(CalibrationTest, ChannelChangedDuringACaptureCountsFromTheNextSample) {
    // Channel 1 reads 100 and channel 2 reads 200 in every frame.
    StartDevice("100 200 300 400\n");
    dlg_->ComboCH->Select(0);
    EverySample([&](int round) {
        // Round 200 runs after the 200th sample, so samples 0 to 199 are 100 and 200 to 499 are
        // 200, and the mean is (200 * 100 + 300 * 200) / 500 = 160.
        if (round == 200) dlg_->ComboCH->Select(1);
    });
    dlg_->Button1->Click();
    const std::vector<double>& s = dlg_->CapturedSignals();
    ASSERT_EQ(s.size(), 500u);
    for (size_t i = 0; i < s.size(); ++i) ASSERT_EQ(s[i], i < 200 ? 100 : 200) << i;
    EXPECT_EQ(dlg_->Edit2->Text(), "160");
}

TEST_F(CalibrationTest, DeviceThatStopsAnsweringEndsTheCaptureWithoutAMean) {
    StartDevice("100 200 300 400\n", {"--stop-after", "20"});
    // The earlier text must survive, because a capture that ends early writes no mean.
    dlg_->Edit2->SetText("77");
    script_.ExpectMessage(calib::MsgDacSilent);
    const auto t0 = std::chrono::steady_clock::now();
    dlg_->Button1->Click();
    // The silent device must end the capture within 10 seconds rather than stall it.
    EXPECT_LT(SecondsSince(t0), 10);
    EXPECT_EQ(script_.Remaining(), 0);
    EXPECT_EQ(dlg_->Edit2->Text(), "77");
    EXPECT_EQ(dlg_->Image1->Picture().Width(), 0);
    EXPECT_EQ(CONECT::HCOM, -1);
    EXPECT_EQ(ui::Screen.Cursor(), ui::crDefault);
    EXPECT_TRUE(dlg_->Button1->Enabled());
    EXPECT_TRUE(dlg_->Button5->Enabled());
}

TEST_F(CalibrationTest, CommandDuringARecordingStopsItAndCapturesOnTheFreedLink) {
    StartDevice("100 200 300 400\n");
    const std::string rec = Path("run.dat");
    // A short timer interval and point count let records build up quickly.
    Form1->TimerWorkInterval = 5;
    Form1->NPoints = 10;
    Form1->ShowInfoFlag = false;

    // Calibration asked for from inside the loop's message pumping, once
    // a few records are written.
    std::function<void()> poll = [&] {
        if (Form1->DataStream && Form1->DataStream->Size() >= rec::HeaderSize + 3 * rec::RecordSize) {
            Form1->CalibrateClick(nullptr);
            return;
        }
        ui::Application.QueueAsyncCall(poll);
    };
    ui::Application.QueueAsyncCall(poll);

    bool stoppedFirst = false;
    // The save dialog answers with the record path, and the dialog that opens afterwards runs a
    // capture before it is cancelled.
    script_.ExpectSaveDialog(rec).ExpectModal(
        "DlgCalibr",
        [&](ui::TForm&) {
            // Recorded at the moment the dialog opens: the recording must already be stopped and
            // the link closed.
            stoppedFirst = Form1->Stopped && CONECT::HCOM == -1;
            dlg_->Button1->Click();
        },
        ui::mrCancel);
    Form1->StartClick(nullptr);

    EXPECT_TRUE(stoppedFirst);
    EXPECT_EQ(dlg_->CapturedSignals().size(), 500u);
    // The default channel 1 reads 100 in every frame, so the mean is 100.
    EXPECT_EQ(dlg_->Edit2->Text(), "100");
    EXPECT_EQ(CONECT::HCOM, -1);
    // The recording was completed before the dialog opened: description
    // written, stop time after the records.
    EXPECT_TRUE(std::filesystem::exists(Path("run.txt")));
    EXPECT_TRUE(std::filesystem::exists(Path("run.evt")));
    const int64_t size = int64_t(std::filesystem::file_size(rec));
    EXPECT_GE(rec::RecordCount(size), 3);
    // The file holds a 16-byte header followed by 20-byte records, with no partial record at the
    // end.
    EXPECT_EQ(size, 16 + 20 * rec::RecordCount(size));
}

}  // namespace
