// Program start and close: the 24 windows in their order, the settings read
// while the main window is created and written when it closes, the windows
// placed when it is first shown, and the five empty charts.

#include <sys/stat.h>
#include <sysexits.h>

#include <memory>
#include <string>
#include <typeinfo>

#include "analysis/dlgbrush.h"
#include "analysis/dlgcase.h"
#include "analysis/dlgcasebrush.h"
#include "analysis/dlgcasechans.h"
#include "analysis/dlgfurie.h"
#include "analysis/dlgfurieparam.h"
#include "analysis/dlghist.h"
#include "analysis/dlghistparam.h"
#include "analysis/dlgritm.h"
#include "analysis/dlgritmparam.h"
#include "analysis/dlgsved.h"
#include "analysis/dlgsvedparam.h"
#include "device/conect.h"
#include "program.h"
#include "ui/canvas.h"
#include "workstation/dlgabout.h"
#include "workstation/dlgcalibr.h"
#include "workstation/dlginfo.h"
#include "workstation/dlgtimeline.h"
#include "workstation/gototimedlg.h"
#include "workstation/paramdlg.h"
#include "workstation/recording.h"
#include "workstation/touchpanelwnd.h"
#include "workstation/xywindow.h"

namespace {

// Expected facts for one application window, listed in creation order.
struct TWindowRow {
    const char* Name;
    const char* Caption;
    // When Outer is true, Width and Height are compared with the whole frame; otherwise they are
    // compared with the client area.
    int32_t Width, Height;  // client area, except where Outer
    bool Outer;
    ui::TFormBorderStyle Border;
    ui::TFormStyle Style;
    // Global reads the window's global pointer anew on each call, so after DestroyForms it returns
    // whatever the global holds by then.
    ui::TForm* (*Global)();
    bool (*OfClass)(ui::TForm*);
};

// This is an exact dynamic-type match, so a form of a derived class fails. A null form returns
// false before it is dereferenced.
template <class T>
bool Is(ui::TForm* f) {
    return f && typeid(*f) == typeid(T);
}

// #name turns the global's identifier into the expected component Name, and the lambda returns
// that global as it stands when called.
#define ROW(cls, name, caption, w, h, outer, border, style) \
    {#name, caption, w, h, outer, border, style, [] { return static_cast<ui::TForm*>(name); }, &Is<cls>}

// There are 24 rows, indexed in step with Application.Components(i). The four XYWINDOWCH rows
// share class TXYWindow and are the only tool windows.
const TWindowRow kWindows[] = {
    ROW(TForm1, Form1, "Vardelo Sorvanti", 817, 583, true, ui::bsSingle, ui::fsNormal),
    ROW(TParamDlg, ParamDlg, "Параметры", 289, 401, false, ui::bsSingle, ui::fsNormal),
    ROW(TDlgAbout, DlgAbout, "О программе", 301, 113, false, ui::bsSingle, ui::fsNormal),
    ROW(TGoToTimeDlg, GoToTimeDlg, "Переход по заданному времени", 233, 105, false, ui::bsSingle, ui::fsNormal),
    ROW(TDlgCalibr, DlgCalibr, "Калибровка", 666, 410, false, ui::bsSingle, ui::fsNormal),
    ROW(TDlgTimeLine, DlgTimeLine, "Редактор событий", 415, 204, false, ui::bsSingle, ui::fsNormal),
    ROW(TDlgCaseBrush, DlgCaseBrush, "График фрагмента", 385, 200, false, ui::bsSingle, ui::fsNormal),
    ROW(TDlgBrush, DlgBrush, "График фрагмента", 822, 420, false, ui::bsSingle, ui::fsNormal),
    ROW(TDlgFurie, DlgFurie, "Спектральный анализ", 581, 440, false, ui::bsSingle, ui::fsNormal),
    ROW(TDlgHist, DlgHist, "Построение гистограммы", 620, 520, false, ui::bsSingle, ui::fsNormal),
    ROW(TDlgInfo, DlgInfo, "Информация", 417, 361, false, ui::bsSingle, ui::fsNormal),
    ROW(TDlgRitm, DlgRitm, "Построение ритмограммы", 581, 440, false, ui::bsSingle, ui::fsNormal),
    ROW(TDlgCase, DlgCase, "Выбор интервала", 600, 190, false, ui::bsSingle, ui::fsNormal),
    ROW(TDlgCaseChans, DlgCaseChans, "Выбор канала", 201, 113, false, ui::bsSingle, ui::fsNormal),
    ROW(TDlgFurieParam, DlgFurieParam, "Параметры спектрального анализа", 225, 233, false, ui::bsSingle,
        ui::fsNormal),
    ROW(TDlgHistParam, DlgHistParam, "Параметры гистограммы", 225, 233, false, ui::bsSingle, ui::fsNormal),
    ROW(TDlgRitmParam, DlgRitmParam, "Параметры ритмограммы", 225, 201, false, ui::bsSingle, ui::fsNormal),
    ROW(TXYWindow, XYWINDOWCH1, "Координаты", 104, 42, true, ui::bsToolWindow, ui::fsStayOnTop),
    ROW(TXYWindow, XYWINDOWCH2, "Координаты", 104, 42, true, ui::bsToolWindow, ui::fsStayOnTop),
    ROW(TXYWindow, XYWINDOWCH4, "Координаты", 104, 42, true, ui::bsToolWindow, ui::fsStayOnTop),
    ROW(TXYWindow, XYWINDOWCH5, "Координаты", 104, 42, true, ui::bsToolWindow, ui::fsStayOnTop),
    ROW(TTouchPanelWnd, TouchPanelWnd, "Сенсорная панель", 198, 576, false, ui::bsSingle, ui::fsStayOnTop),
    ROW(TDlgSvedParam, DlgSvedParam, "Параметры сведения", 313, 185, false, ui::bsSingle, ui::fsNormal),
    ROW(TDlgSved, DlgSved, "Сведение", 581, 440, false, ui::bsSingle, ui::fsNormal),
};

#undef ROW

using TEdge = std::pair<int, int>;

// The corners of the plot-area frame of a W x 150 chart.
std::vector<TEdge> FrameCorners(int W) { return {{50, 20}, {W - 50, 20}, {50, 100}, {W - 50, 100}}; }

}  // namespace

TEST_F(ProgramTest, CreatesTheTwentyFourWindowsInOrderWithTheirFrames) {
    Start();
    EXPECT_EQ(ui::Application.Title(), "Vardelo Sorvanti");
    // Asserted, because the loop below indexes both the components and kWindows up to 24.
    ASSERT_EQ(ui::Application.ComponentCount(), 24);
    EXPECT_EQ(ui::Application.MainForm(), Form1);
    for (int i = 0; i < 24; ++i) {
        const TWindowRow& row = kWindows[i];
        SCOPED_TRACE(row.Name);
        // Components yields base components, so each must cast to a form before any form
        // properties are read.
        auto* f = dynamic_cast<ui::TForm*>(ui::Application.Components(i));
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f, row.Global());
        EXPECT_TRUE(row.OfClass(f));
        EXPECT_EQ(f->Name(), row.Name);
        EXPECT_EQ(f->Caption(), row.Caption);
        EXPECT_EQ(row.Outer ? f->Width() : f->ClientWidth(), row.Width);
        EXPECT_EQ(row.Outer ? f->Height() : f->ClientHeight(), row.Height);
        EXPECT_EQ(f->BorderStyle(), row.Border);
        EXPECT_EQ(f->FormStyle(), row.Style);
        EXPECT_FALSE(f->Visible());
    }
    // The main window: a menu bar over a client area of 817 x 560, no minimise
    // or maximise box; the measurement windows have no title-bar button at all.
    EXPECT_EQ(Form1->ClientWidth(), 817);
    // Form1's outer size is 817 x 583 but its client area is 817 x 560. The frame and menu bar
    // therefore take 23 pixels of height and none of width.
    EXPECT_EQ(Form1->ClientHeight(), 560);
    EXPECT_EQ(Form1->BorderIcons(), ui::TBorderIcons{ui::biSystemMenu});
    EXPECT_TRUE(XYWINDOWCH1->BorderIcons().Empty());
    EXPECT_EQ(ParamDlg->Position(), ui::poScreenCenter);

    // Freed with the application, every window leaves its global empty.
    ui::Application.DestroyForms();
    // After DestroyForms, every global read through its row must now be null.
    for (const TWindowRow& row : kWindows) EXPECT_EQ(row.Global(), nullptr) << row.Name;
}

TEST_F(ProgramTest, StartWithoutSettingsFileUsesEveryDefault) {
    // The recorder is installed before Start so that it catches the labels drawn while the charts
    // are laid at creation.
    ui::TTextRecorder texts;
    Start();
    // The executable name is the one set in the fixture's SetUp, inside the fresh folder.
    EXPECT_EQ(CONECT::EXENAME, (dir_ / "vardelo").string());
    EXPECT_EQ(Form1->NPoints, 1000);
    EXPECT_EQ(Form1->TimerWorkInterval, 10);
    EXPECT_TRUE(Form1->Stopped);
    EXPECT_FALSE(Form1->Paused);
    EXPECT_FALSE(Form1->GoingSmoothly);
    EXPECT_TRUE(Form1->DataFileName.empty());
    EXPECT_FALSE(Form1->DataStream);
    EXPECT_GT(Form1->Fragment.StartTime, 0.0);
    EXPECT_LT(Form1->Fragment.StartTime, 1.0);  // a time of day, no date

    // The memos get a copy of the text font, which defaults to the window's.
    for (ui::TMemo* m : {Form1->Memo1, Form1->Memo2, Form1->Memo3, Form1->Memo4}) {
        EXPECT_EQ(m->Font().Name, "MS Sans Serif");
        EXPECT_EQ(m->Font().Size, 8);
        EXPECT_EQ(m->Font().Color, ui::clWindowText);
        EXPECT_TRUE(m->Font().Style.Empty());
    }

    // Five charts laid, in the order Image1, Image2, Image4, Image5, Image3,
    // each with limits "0" and "1024" and the default titles.
    int limitLabels = 0;
    // Consecutive texts on the same canvas collapse into one entry. The list therefore gives the
    // order in which the charts were first drawn on, and a chart drawn on again later would appear
    // twice.
    std::vector<const ui::TCanvas*> canvases;
    for (const ui::TTextCall& t : texts.Calls()) {
        if (t.Text == "1024") ++limitLabels;
        if (canvases.empty() || canvases.back() != t.Canvas) canvases.push_back(t.Canvas);
    }
    // There is one "1024" upper-limit label per chart, five in all.
    EXPECT_EQ(limitLabels, 5);
    const std::vector<const ui::TCanvas*> order = {
        &Form1->Image1->Picture().Bitmap().Canvas(), &Form1->Image2->Picture().Bitmap().Canvas(),
        &Form1->Image4->Picture().Bitmap().Canvas(), &Form1->Image5->Picture().Bitmap().Canvas(),
        &Form1->Image3->Picture().Bitmap().Canvas()};
    EXPECT_EQ(canvases, order);

    for (ui::TImage* image : {Form1->Image1, Form1->Image2, Form1->Image4, Form1->Image5, Form1->Image3}) {
        SCOPED_TRACE(image->Name());
        const ui::TBitmap& b = image->Picture().Bitmap();
        ASSERT_EQ(b.Width(), image->Width());
        ASSERT_EQ(b.Height(), 150);
        // The frame corners lie 50 pixels in from each side, e.g. for the 600-wide Image1 at x 50
        // and 550 and y 20 and 100. For the 800-wide Image3 they are at x 50 and 750.
        for (auto [x, y] : FrameCorners(b.Width())) EXPECT_EQ(b.Canvas().Pixels(x, y), ui::clYellow) << x << "," << y;
        EXPECT_EQ(b.Canvas().Pixels(3, 140), ui::clBlack);     // background
        EXPECT_EQ(b.Canvas().Pixels(60, 30), ui::clBlack);     // inside the frame
        EXPECT_EQ(b.Canvas().Pixels(52, 40), ui::clYellow);    // the dotted grid is on by default
    }

    // The message loop's first round fires FormShow, and that is where the saved or default window
    // places are applied.
    Show();
    EXPECT_TRUE(Form1->Visible());
    EXPECT_EQ(Form1->Left(), 204);
    EXPECT_EQ(Form1->Top(), 0);
    EXPECT_FALSE(TouchPanelWnd->Visible());
    // The measurement windows are placed at show time but stay hidden. XYWINDOWCH5 is lower than
    // XYWINDOWCH1, at the same default left of 830 as the other measurement windows.
    EXPECT_EQ(XYWINDOWCH1->Top(), 100);
    EXPECT_EQ(XYWINDOWCH1->Left(), 830);
    EXPECT_EQ(XYWINDOWCH5->Top(), 280);
    for (TXYWindow* w : {XYWINDOWCH1, XYWINDOWCH2, XYWINDOWCH4, XYWINDOWCH5}) EXPECT_FALSE(w->Visible());
}

TEST_F(ProgramTest, SettingsFileIsReadAtCreationAndAppliedWhenShown) {
    WriteIni(
        "[Options]\nGridFlag=0\nMin1=-5\nMax1=2000\nAxYCH1=mmHg\nTouchPanelFlag=1\nTextFontName=Liberation Serif\n"
        "TextFontSize=12\nTextFontStyle=259\nBrushGraphColor=16777215\nAxisGraphColor=255\n"
        "[Disign]\nMainWndTop=30\nMainWndLeft=77\nTouchWndTop=40\nTouchWndLeft=900\nXYWinCh4Top=333\n"
        "XYWinCh4Left=444\n");
    // The recorder is again installed before Start, to collect the chart labels drawn from the
    // file's values.
    ui::TTextRecorder texts;
    Start();

    const ui::TFont& memoFont = Form1->Memo3->Font();
    EXPECT_EQ(memoFont.Name, "Liberation Serif");
    EXPECT_EQ(memoFont.Size, 12);
    // The stored style number must read back as bold plus italic on the memo font.
    EXPECT_EQ(memoFont.Style, (ui::TFontStyles{ui::fsBold, ui::fsItalic}));

    // Chart 1 with its own limits and title; no grid; white with red lines.
    const ui::TCanvas* chart1 = &Form1->Image1->Picture().Bitmap().Canvas();
    std::vector<std::string> chart1Texts;
    for (const ui::TTextCall& t : texts.Calls())
        if (t.Canvas == chart1) chart1Texts.push_back(t.Text);
    // Chart 1 gets exactly four labels, in the order axis titles then limits, and they use the
    // file's AxYCH1, Min1 and Max1 instead of the defaults.
    EXPECT_EQ(chart1Texts, (std::vector<std::string>{"t, mm:ss", "mmHg", "-5", "2000"}));
    const ui::TBitmap& b = Form1->Image1->Picture().Bitmap();
    // The frame corner (50,20) takes the file's axis colour instead of default yellow.
    EXPECT_EQ(b.Canvas().Pixels(50, 20), ui::clRed);
    // Point (52,40), a grid dot by default, shows the file's background colour because GridFlag=0
    // turns the grid off.
    EXPECT_EQ(b.Canvas().Pixels(52, 40), ui::clWhite);

    Show();
    EXPECT_EQ(Form1->Left(), 77);
    EXPECT_EQ(Form1->Top(), 30);
    // TouchPanelFlag=1 makes the touch panel visible at show time, at the place stored in
    // [Disign].
    EXPECT_TRUE(TouchPanelWnd->Visible());
    EXPECT_EQ(TouchPanelWnd->Left(), 900);
    EXPECT_EQ(TouchPanelWnd->Top(), 40);
    EXPECT_EQ(XYWINDOWCH4->Top(), 333);
    EXPECT_EQ(XYWINDOWCH4->Left(), 444);
    // XYWINDOWCH4 takes its stored place but stays hidden.
    EXPECT_FALSE(XYWINDOWCH4->Visible());
}

TEST_F(ProgramTest, ClosingRightAfterStartWritesEveryKeyWithTheWindowsPlaces) {
    Start();
    Show();
    // The operator moved some windows: their places now are what is kept.
    Form1->SetBounds(321, 45, Form1->Width(), Form1->Height());
    TouchPanelWnd->SetBounds(11, 12, TouchPanelWnd->Width(), TouchPanelWnd->Height());
    XYWINDOWCH4->SetBounds(600, 150, XYWINDOWCH4->Width(), XYWINDOWCH4->Height());

    // ExitClick ends the application with exit status 0 once the settings have been written.
    Form1->ExitClick(nullptr);
    EXPECT_TRUE(ui::Application.Terminated());
    EXPECT_EQ(ProgramExitStatus(), 0);

    auto sections = IniSections();
    ASSERT_EQ(sections.size(), 2u);
    // Options holds 90 keys, from TimerWorkInterval first to GraphFontStyle last.
    EXPECT_EQ(sections["Options"].size(), 90u);
    ASSERT_EQ(sections["Disign"].size(), 12u);
    EXPECT_EQ(sections["Options"].front(), (std::pair<std::string, std::string>{"TimerWorkInterval", "10"}));
    EXPECT_EQ(sections["Options"].back(), (std::pair<std::string, std::string>{"GraphFontStyle", "0"}));
    // The Disign keys come in a fixed order: main window, touch panel, then measurement windows 1,
    // 2, 4 and 5, each with Top before Left. The unmoved windows keep their show-time defaults.
    const ProgramTest::Section expectedPlaces = {
        {"MainWndTop", "45"},   {"MainWndLeft", "321"}, {"TouchWndTop", "12"},   {"TouchWndLeft", "11"},
        {"XYWinCh1Top", "100"}, {"XYWinCh1Left", "830"}, {"XYWinCh2Top", "280"}, {"XYWinCh2Left", "830"},
        {"XYWinCh4Top", "150"}, {"XYWinCh4Left", "600"}, {"XYWinCh5Top", "280"}, {"XYWinCh5Left", "830"},
    };
    EXPECT_EQ(sections["Disign"], expectedPlaces);
    EXPECT_EQ(IniValue("Options", "TextFontName"), "MS Sans Serif");
    EXPECT_EQ(IniValue("Options", "TextFontSize"), "8");
    // Colours are written as signed 32-bit decimal numbers.
    EXPECT_EQ(IniValue("Options", "TextFontColor"), std::to_string(int32_t(ui::clWindowText)));

    // The next start finds them there.
    ui::Application.DestroyForms();
    ui::Application.ResetForTesting();
    Start();
    Show();
    EXPECT_EQ(Form1->Left(), 321);
    EXPECT_EQ(XYWINDOWCH4->Top(), 150);
}

TEST_F(ProgramTest, MeasurementWindowFreedDuringTheRunKeepsItsLastPlace) {
    Start();
    Show();
    XYWINDOWCH2->SetBounds(640, 222, XYWINDOWCH2->Width(), XYWINDOWCH2->Height());
    XYWINDOWCH2->Show();
    XYWINDOWCH2->Close();  // from outside: the window frees itself
    // Processing messages lets the window's self-free happen, after which its global is null and
    // the application holds 23 components.
    ui::Application.ProcessMessages();
    ASSERT_EQ(XYWINDOWCH2, nullptr);
    EXPECT_EQ(ui::Application.ComponentCount(), 23);
    // Freeing a measurement window must not end the program; only closing Form1 does.
    EXPECT_FALSE(ui::Application.Terminated());

    Form1->Close();
    EXPECT_TRUE(ui::Application.Terminated());
    // The place the window had when it was freed is kept. XYWINDOWCH1, never moved, keeps its
    // default top of 100.
    EXPECT_EQ(IniValue("Disign", "XYWinCh2Top"), "222");
    EXPECT_EQ(IniValue("Disign", "XYWinCh2Left"), "640");
    EXPECT_EQ(IniValue("Disign", "XYWinCh1Top"), "100");
}

TEST_F(ProgramTest, RealThatDoesNotConvertIsReportedAndStartGoesOn) {
    WriteIni("[Options]\nar=abc\nMax5=500\nGraphFontSize=12\n");
    // The text the runtime gives for that value, whatever its wording.
    auto probe = std::make_unique<TForm1State>();
    const std::vector<std::string> errors = ReadSettings(*probe, IniPath(), ui::TFont{});
    // Only ar fails to convert; Max5 and GraphFontSize parse and must still be applied.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("abc"), std::string::npos);

    // The scripted person expects this one error dialog during Start, and start must carry on to
    // all 24 windows.
    script_.ExpectError(errors[0]);
    Start();
    EXPECT_EQ(ui::Application.ComponentCount(), 24);
    // ar keeps its default of 20.0, while the valid keys after it in the file still take effect.
    EXPECT_EQ(Form1->ar, 20.0);
    EXPECT_EQ(Form1->Max[5], 500);
    EXPECT_EQ(Form1->GraphFont.Size, 12);
    EXPECT_EQ(Form1->TextFont.Name, "MS Sans Serif");
    const ui::TBitmap& chart5 = Form1->Image3->Picture().Bitmap();
    // (750,100) is a frame corner of the 800-wide full chart, so that chart is still drawn after
    // the error.
    EXPECT_EQ(chart5.Canvas().Pixels(750, 100), ui::clYellow);

    Form1->Close();
    // On close, the default that replaced the bad value is written back as "20".
    EXPECT_EQ(IniValue("Options", "ar"), "20");
}

TEST_F(ProgramTest, NonFiniteRealsAreReportedAndTheSettingsDialogTakesBackWhatItShows) {
    // A settings dialog that showed "Nan" or "+Inf" could never take them
    // back: OK would stop at that field for good.
    WriteIni("[Options]\nar=nan\nRoCH2=inf\n");
    // The two errors are expected in file order, ar then RoCH2.
    script_.ExpectError("\"nan\" is an invalid float");
    script_.ExpectError("\"inf\" is an invalid float");
    Start();
    Show();
    EXPECT_EQ(Form1->ar, 20.0);
    // The defaults must be values the dialog can show and parse back, e.g. 0.000001 is shown as
    // "1E-6".
    EXPECT_EQ(Form1->RoCH[2], 0.000001);

    // The callback runs while ParamDlg is shown modally, checking the texts it will later take
    // back.
    script_.ExpectModal("ParamDlg", [](ui::TForm&) {
        EXPECT_EQ(ParamDlg->Edit11->Text(), "20");
        EXPECT_EQ(ParamDlg->EditRo2->Text(), "1E-6");
    });
    Form1->ParamClick(nullptr);  // OK unchanged: no "Invalid parameter!"
    // Every scripted step, the two errors and the modal dialog, must have been consumed.
    EXPECT_EQ(script_.Remaining(), 0);
}

TEST_F(ProgramTest, SettingsFileThatCannotBeWrittenIsReportedAndTheProgramStillCloses) {
    Start();
    Show();
    // A folder in the file's place refuses the write for any user.
    std::filesystem::create_directory(IniPath());
    // The probe attempts the same write to capture the exact error text, without depending on its
    // wording.
    auto probe = std::make_unique<TForm1State>();
    const std::string error = WriteSettings(*probe, IniPath(), TWindowPositions{});
    ASSERT_FALSE(error.empty());

    // The error is expected as a dialog during close, and close must still proceed.
    script_.ExpectError(error);
    Form1->Close();
    EXPECT_TRUE(ui::Application.Terminated());
    // The directory is left in place and the write is not retried elsewhere.
    EXPECT_TRUE(std::filesystem::is_directory(IniPath()));
    // A failed settings write turns into the I/O error exit status from sysexits.h instead of 0.
    EXPECT_EQ(ProgramExitStatus(), EX_IOERR);
}

TEST_F(ProgramTest, ClosingWhileBrowsingClosesTheRecordingAndLeavesItUnchanged) {
    const std::string rec = (dir_ / "run.dat").string();
    const SampleRecord records[2] = {{0, {1, 2, 3, 4}}, {10, {5, 6, 7, 8}}};
    rec::WriteRecordingFile(rec, 0.25, records, 2, 0.5);
    // The size is taken before the program runs, to prove that closing writes nothing to the
    // recording.
    const auto size = std::filesystem::file_size(rec);

    Start();
    Show();
    Form1->DataFileName = rec;
    Form1->DataStream = rec::RecordingStream::Open(rec);
    Form1->DataStream->Seek(28);
    // These fields set up a browsing state: an open stream, a position set by Seek and smooth
    // scrolling on.
    Form1->GoingSmoothly = true;

    // Closing must release the stream, mark the program stopped and end smooth scrolling.
    Form1->Close();
    EXPECT_FALSE(Form1->DataStream);
    EXPECT_TRUE(Form1->Stopped);
    EXPECT_FALSE(Form1->GoingSmoothly);
    EXPECT_EQ(std::filesystem::file_size(rec), size);
    // The settings are still written on this path, with NPoints at its default.
    EXPECT_EQ(IniValue("Options", "NPoints"), "1000");
}
