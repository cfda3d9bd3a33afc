/*
 * Builds the touch panel from a table of named handlers and forwards each button press to a click
 * handler of the main window. The constructor pairs every handler name with its member and hands
 * the table to the form builder. Each click member passes a member pointer of TForm1 to Run, which
 * gives it to CommandSeam when that is set, or else calls it on Form1 with a null sender. The
 * global TouchPanelWnd is cleared by the destructor only when it still points at this window.
 */
#include "workstation/touchpanelwnd.h"

#include "forms/touchpanelwnd.h"
#include "ui/binding.h"

TTouchPanelWnd* TouchPanelWnd = nullptr;

TTouchPanelWnd::TTouchPanelWnd(ui::TComponent* owner) : ui::TForm(owner) {
    ui::THandlers h;
    // Each name is paired with the member that handles it. The finished table is given to the form
    // builder below, so it must be complete before that call.
    h.Add("SpeedButton1Click", this, &TTouchPanelWnd::SpeedButton1Click)
        .Add("SpeedButton2Click", this, &TTouchPanelWnd::SpeedButton2Click)
        .Add("SpeedButton3Click", this, &TTouchPanelWnd::SpeedButton3Click)
        .Add("SpeedButton4Click", this, &TTouchPanelWnd::SpeedButton4Click)
        .Add("SpeedButton5Click", this, &TTouchPanelWnd::SpeedButton5Click)
        .Add("SpeedButton6Click", this, &TTouchPanelWnd::SpeedButton6Click)
        .Add("SpeedButton7Click", this, &TTouchPanelWnd::SpeedButton7Click)
        .Add("SpeedButton8Click", this, &TTouchPanelWnd::SpeedButton8Click)
        .Add("SpeedButton9Click", this, &TTouchPanelWnd::SpeedButton9Click)
        .Add("SpeedButton12Click", this, &TTouchPanelWnd::SpeedButton12Click)
        .Add("SpeedButton13Click", this, &TTouchPanelWnd::SpeedButton13Click)
        .Add("SpeedButton14Click", this, &TTouchPanelWnd::SpeedButton14Click)
        .Add("SpeedButton15Click", this, &TTouchPanelWnd::SpeedButton15Click)
        .Add("SpeedButton16Click", this, &TTouchPanelWnd::SpeedButton16Click)
        .Add("SpeedButton17Click", this, &TTouchPanelWnd::SpeedButton17Click)
        .Add("ButtonSaveMsgClick", this, &TTouchPanelWnd::ButtonSaveMsgClick)
        .Add("ButtonExitClick", this, &TTouchPanelWnd::ButtonExitClick);
    forms::BuildTouchPanelWnd(*this, h, *this);
}

TTouchPanelWnd::~TTouchPanelWnd() {
    // Another instance being destroyed leaves the global pointer to the live panel untouched.
    if (TouchPanelWnd == this) TouchPanelWnd = nullptr;
}

void TTouchPanelWnd::Run(TForm1Command command) {
    // A set seam takes every command, and the main window is then not called at all.
    if (CommandSeam) {
        CommandSeam(command);
        return;
    }
    // With neither a seam nor a main window, a press does nothing.
    if (Form1) (Form1->*command)(nullptr);
}

void TTouchPanelWnd::SpeedButton1Click(ui::TObject*) { Run(&TForm1::OpenClick); }
void TTouchPanelWnd::SpeedButton2Click(ui::TObject*) { Run(&TForm1::LeftClick); }
void TTouchPanelWnd::SpeedButton3Click(ui::TObject*) { Run(&TForm1::RigthClick); }
void TTouchPanelWnd::SpeedButton4Click(ui::TObject*) { Run(&TForm1::GoToTimeClick); }
void TTouchPanelWnd::SpeedButton5Click(ui::TObject*) { Run(&TForm1::GoToMarkerClick); }
void TTouchPanelWnd::SpeedButton6Click(ui::TObject*) { Run(&TForm1::BtnGoSmoothlyClick); }
void TTouchPanelWnd::SpeedButton7Click(ui::TObject*) { Run(&TForm1::StartClick); }
void TTouchPanelWnd::SpeedButton8Click(ui::TObject*) { Run(&TForm1::PauseClick); }
void TTouchPanelWnd::SpeedButton9Click(ui::TObject*) { Run(&TForm1::StopClick); }
void TTouchPanelWnd::SpeedButton12Click(ui::TObject*) { Run(&TForm1::CutClick); }
void TTouchPanelWnd::SpeedButton13Click(ui::TObject*) { Run(&TForm1::PaintClick); }
void TTouchPanelWnd::SpeedButton14Click(ui::TObject*) { Run(&TForm1::ToExcelClick); }
void TTouchPanelWnd::SpeedButton15Click(ui::TObject*) { Run(&TForm1::CalibrateClick); }
void TTouchPanelWnd::SpeedButton16Click(ui::TObject*) { Run(&TForm1::MsgEditClick); }
void TTouchPanelWnd::SpeedButton17Click(ui::TObject*) { Run(&TForm1::ParamClick); }

void TTouchPanelWnd::ButtonSaveMsgClick(ui::TObject*) {
    // The text is copied before the command runs, so MsgSaveClick sees it. The copy happens
    // whenever Form1 exists, even when a seam receives the command.
    if (Form1) Form1->EditMsg->SetText(EditMsg->Text());
    Run(&TForm1::MsgSaveClick);
}

void TTouchPanelWnd::ButtonExitClick(ui::TObject*) { Run(&TForm1::ExitClick); }
