// The touch panel and the about box, through the real main window.

#include <optional>
#include <string>
#include <vector>

#include "tests/mainwindow/program.h"
#include "workstation/dlgabout.h"
#include "workstation/recfiles.h"
#include "workstation/recording.h"
#include "workstation/touchpanelwnd.h"

namespace {

using C = forms::TTouchPanelWndComponents;

// One panel button as a pointer to member of the components, applied to TouchPanelWnd with ->*,
// together with its name, the main-window command it must run, and that handler's name for failure
// messages.
struct TCommandRow {
    ui::TSpeedButton* C::*Button;
    const char* Name;
    TForm1Command Command;
    const char* Handler;
};

// The order of the rows is the order of the panel's grid: row i stands at column i % 3, row i / 3,
// as LayoutAndPictures checks, and that test reads exactly 15 rows.
const TCommandRow kCommands[] = {
    {&C::SpeedButton1, "SpeedButton1", &TForm1::OpenClick, "OpenClick"},
    {&C::SpeedButton2, "SpeedButton2", &TForm1::LeftClick, "LeftClick"},
    {&C::SpeedButton3, "SpeedButton3", &TForm1::RigthClick, "RigthClick"},
    {&C::SpeedButton4, "SpeedButton4", &TForm1::GoToTimeClick, "GoToTimeClick"},
    {&C::SpeedButton5, "SpeedButton5", &TForm1::GoToMarkerClick, "GoToMarkerClick"},
    {&C::SpeedButton6, "SpeedButton6", &TForm1::BtnGoSmoothlyClick, "BtnGoSmoothlyClick"},
    {&C::SpeedButton7, "SpeedButton7", &TForm1::StartClick, "StartClick"},
    {&C::SpeedButton8, "SpeedButton8", &TForm1::PauseClick, "PauseClick"},
    {&C::SpeedButton9, "SpeedButton9", &TForm1::StopClick, "StopClick"},
    {&C::SpeedButton12, "SpeedButton12", &TForm1::CutClick, "CutClick"},
    {&C::SpeedButton13, "SpeedButton13", &TForm1::PaintClick, "PaintClick"},
    {&C::SpeedButton14, "SpeedButton14", &TForm1::ToExcelClick, "ToExcelClick"},
    {&C::SpeedButton15, "SpeedButton15", &TForm1::CalibrateClick, "CalibrateClick"},
    {&C::SpeedButton16, "SpeedButton16", &TForm1::MsgEditClick, "MsgEditClick"},
    {&C::SpeedButton17, "SpeedButton17", &TForm1::ParamClick, "ParamClick"},
};

// Every test starts with the base fixture's SetUp, then Start and Show, so each body works on a
// running main window with its touch panel.
class TouchPanelTest : public ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        Start();
        Show();
    }
};

TEST_F(TouchPanelTest, EveryButtonRunsItsCommandOfTheMainWindow) {
    std::vector<TForm1Command> ran;
    // The seam only records each command instead of running it, so no handler opens a file or
    // dialog while the buttons are checked.
    TouchPanelWnd->CommandSeam = [&](TForm1Command c) { ran.push_back(c); };
    for (const TCommandRow& row : kCommands) {
        SCOPED_TRACE(row.Name);
        // Cleared per row, so the single command counted belongs to this button alone.
        ran.clear();
        (TouchPanelWnd->*row.Button)->Click();
        ASSERT_EQ(ran.size(), 1u);
        EXPECT_TRUE(ran[0] == row.Command) << "expected " << row.Handler;
    }
    // The event-mark and exit buttons are not in the table; they are checked here in the order
    // clicked.
    ran.clear();
    TouchPanelWnd->ButtonSaveMsg->Click();
    TouchPanelWnd->ButtonExit->Click();
    ASSERT_EQ(ran.size(), 2u);
    EXPECT_TRUE(ran[0] == &TForm1::MsgSaveClick);
    EXPECT_TRUE(ran[1] == &TForm1::ExitClick);
    // No dialog or message was asked of the script while the commands were only recorded.
    EXPECT_TRUE(script_.Seen().empty());
}

TEST_F(TouchPanelTest, LayoutAndPictures) {
    EXPECT_EQ(TouchPanelWnd->ClientWidth(), 198);
    EXPECT_EQ(TouchPanelWnd->ClientHeight(), 576);
    EXPECT_EQ(TouchPanelWnd->BorderIcons(), ui::TBorderIcons{ui::biSystemMenu});
    for (int i = 0; i < 15; ++i) {
        const TCommandRow& row = kCommands[i];
        SCOPED_TRACE(row.Name);
        ui::TSpeedButton* b = TouchPanelWnd->*row.Button;
        EXPECT_EQ(b->Name(), row.Name);
        // Worked example: i = 4 (SpeedButton5) gives (66, 66); i = 14 (SpeedButton17) gives (132,
        // 264), the last cell of the fifth row.
        EXPECT_EQ(b->BoundsRect(), ui::Bounds(66 * (i % 3), 66 * (i / 3), 66, 66));
        EXPECT_EQ(b->Caption(), "");
        // Only these two buttons carry 18-pixel pictures; the others carry 16-pixel ones.
        const bool large = b == TouchPanelWnd->SpeedButton14 || b == TouchPanelWnd->SpeedButton16;
        EXPECT_EQ(b->Glyph().Width(), large ? 18 : 16);
        EXPECT_EQ(b->Glyph().Height(), large ? 18 : 16);
    }
    EXPECT_EQ(TouchPanelWnd->EditMsg->Text(), "None");
    EXPECT_EQ(TouchPanelWnd->EditMsg->BoundsRect(), ui::Bounds(0, 332, 197, 56));
    EXPECT_EQ(TouchPanelWnd->ButtonSaveMsg->BoundsRect(), ui::Bounds(0, 391, 198, 42));
    EXPECT_EQ(TouchPanelWnd->ButtonExit->BoundsRect(), ui::Bounds(0, 433, 198, 42));
    // The exit picture carries a second, grey image for the disabled state.
    EXPECT_EQ(TouchPanelWnd->ButtonExit->NumGlyphs(), 2);
    const ui::TBitmap& exit = TouchPanelWnd->ButtonExit->Glyph();
    // The two images lie side by side, so the picture is twice as wide as it is high.
    EXPECT_EQ(exit.Width(), 2 * exit.Height());
    for (const ui::TLabel* l : {TouchPanelWnd->Label1, TouchPanelWnd->Label2}) {
        EXPECT_EQ(l->Font().Color, ui::clBlue);
        EXPECT_EQ(l->Font().Style, (ui::TFontStyles{ui::fsBold, ui::fsItalic}));
    }
    EXPECT_EQ(TouchPanelWnd->Label1->Caption(), "Vardelo");
    EXPECT_EQ(TouchPanelWnd->Label2->Caption(), "Touch Panel");
}

TEST_F(TouchPanelTest, OpenAndStartAskForTheirFiles) {
    // Both dialogs are cancelled, so no recording is opened or started and the main window stays
    // stopped with no stream.
    script_.ExpectOpenDialog(std::nullopt).ExpectSaveDialog(std::nullopt);
    TouchPanelWnd->SpeedButton1->Click();
    TouchPanelWnd->SpeedButton7->Click();
    EXPECT_EQ(script_.Seen(), (std::vector<std::string>{"open", "save"}));
    EXPECT_TRUE(Form1->Stopped);
    EXPECT_FALSE(Form1->DataStream);
}

TEST_F(TouchPanelTest, BackAndForwardMoveOnePagePerClick) {
    const std::string path = (dir_ / "run.dat").string();
    SampleRecord records[7];
    // Seven records 10 ms apart, the first channel holding the record's index.
    for (uint32_t i = 0; i < 7; ++i) records[i] = {10 * i, {int32_t(i), 0, 0, 0}};
    rec::WriteRecordingFile(path, 0.25, records, 7, 0.5);
    // Pages of two records each; the script expects the message that no event file goes with the
    // recording.
    Form1->NPoints = 2;
    script_.ExpectOpenDialog(path).ExpectMessage(rec::MsgNoEventFile);
    TouchPanelWnd->SpeedButton1->Click();
    ASSERT_TRUE(Form1->DataStream);
    // The index of the record after the page shown, from the stream position: after the first page
    // the position is HeaderSize + 2 * RecordSize, giving 2.
    auto pageEnd = [] { return (Form1->DataStream->Position() - rec::HeaderSize) / rec::RecordSize; };
    EXPECT_EQ(pageEnd(), 2);

    // Forward twice moves the page end 2 -> 4 -> 6; back then returns it to 4, so the page shown
    // holds records 4 and 5, two points.
    TouchPanelWnd->SpeedButton3->Click();
    EXPECT_EQ(pageEnd(), 4);
    TouchPanelWnd->SpeedButton3->Click();
    EXPECT_EQ(pageEnd(), 6);
    TouchPanelWnd->SpeedButton2->Click();
    EXPECT_EQ(pageEnd(), 4);
    EXPECT_EQ(Form1->Fragment.PointCount, 2);
}

TEST_F(TouchPanelTest, EventMarkCopiesThePanelTextIntoTheMainWindow) {
    // No recording runs: no event, and the main window's edit keeps the text.
    TouchPanelWnd->EditMsg->SetText("Injection");
    TouchPanelWnd->ButtonSaveMsg->Click();
    EXPECT_EQ(Form1->EditMsg->Text(), "Injection");
    EXPECT_EQ(Form1->EventTable.Count, 0);

    // While a recording runs the mark takes the panel's text, and both edits
    // get the next default text.
    Form1->Stopped = false;
    // With EventNo 1 the mark takes the panel's text, and both edits then show the default text
    // for event 2.
    Form1->EventNo = 1;
    TouchPanelWnd->EditMsg->SetText("Wash-out");
    TouchPanelWnd->ButtonSaveMsg->Click();
    Form1->Stopped = true;
    ASSERT_EQ(Form1->EventTable.Count, 1);
    EXPECT_EQ(Form1->EventTable.Texts[0], "Wash-out");
    EXPECT_EQ(Form1->EditMsg->Text(), "Event2");
    EXPECT_EQ(TouchPanelWnd->EditMsg->Text(), "Event2");
}

TEST_F(TouchPanelTest, ExitEndsTheProgramAndTheCloseBoxOnlyHidesThePanel) {
    // Close only hides the panel; ProcessMessages lets anything the close queued run before the
    // checks.
    TouchPanelWnd->Show();
    TouchPanelWnd->Close();
    ui::Application.ProcessMessages();
    ASSERT_NE(TouchPanelWnd, nullptr);
    EXPECT_FALSE(TouchPanelWnd->Visible());
    EXPECT_FALSE(ui::Application.Terminated());

    TouchPanelWnd->ButtonExit->Click();
    EXPECT_TRUE(ui::Application.Terminated());
    // Exit saved the panel's position under the "Disign" section, so the key is present.
    EXPECT_NE(IniValue("Disign", "TouchWndTop"), "<missing>");
}

TEST_F(TouchPanelTest, AboutBoxShowsTheTitleAndAnyKeyClosesIt) {
    EXPECT_EQ(DlgAbout->ProductName->Caption(), "Vardelo Sorvanti");
    EXPECT_EQ(DlgAbout->ProductName->Font().Color, ui::clBlue);
    EXPECT_EQ(DlgAbout->ProductName->Font().Style, (ui::TFontStyles{ui::fsBold, ui::fsItalic}));
    EXPECT_EQ(DlgAbout->ProgramIcon->Picture().Width(), 32);
    EXPECT_EQ(DlgAbout->ProgramIcon->Picture().Height(), 32);
    EXPECT_TRUE(DlgAbout->ProgramIcon->Transparent()) << "its background colour would show as a square";
    EXPECT_EQ(DlgAbout->OKButton->Caption(), "&ОК");
    EXPECT_TRUE(DlgAbout->OKButton->Default());
    EXPECT_EQ(DlgAbout->OKButton->ModalResult(), ui::mrOk);
    EXPECT_EQ(DlgAbout->Position(), ui::poScreenCenter);

    bool shown = false;
    // Three showings are scripted: the first notes whether the box is visible, the second presses
    // an ordinary key, the third presses Enter.
    script_.ExpectModal("DlgAbout", [&](ui::TForm& f) { shown = f.Visible(); })
        .ExpectModal("DlgAbout", [](ui::TForm& f) { char k = 'q'; f.KeyPress(k); }, ui::mrNone)
        .ExpectModal("DlgAbout", [](ui::TForm& f) { char k = ui::VK_RETURN; f.KeyPress(k); }, ui::mrNone);
    // The help button gives the first showing; the two direct AboutClick calls give the key-press
    // ones.
    Form1->BtnHelp->Click();
    EXPECT_TRUE(shown);
    Form1->AboutClick(nullptr);
    Form1->AboutClick(nullptr);
    // Every scripted showing was used, and the box is hidden after the last one.
    EXPECT_EQ(script_.Remaining(), 0);
    EXPECT_FALSE(DlgAbout->Visible());
}

}  // namespace
