// TTouchPanelWnd: the touch panel, shown beside the main window while the
// setting TouchPanelFlag is on. It holds no state of its own: every button
// runs a command of the main window, with no sender, as the main window's
// own buttons would.
#pragma once

#include <functional>

#include "forms/touchpanelwnd.h"
#include "ui/forms.h"
#include "workstation/unit1.h"

// A command of the main window, one of its click handlers.
using TForm1Command = void (TForm1::*)(ui::TObject*);

class TTouchPanelWnd : public ui::TForm, public forms::TTouchPanelWndComponents {
public:
    explicit TTouchPanelWnd(ui::TComponent* owner);
    ~TTouchPanelWnd() override;

    void SpeedButton1Click(ui::TObject* Sender);   // OpenClick
    void SpeedButton2Click(ui::TObject* Sender);   // LeftClick
    void SpeedButton3Click(ui::TObject* Sender);   // RigthClick
    void SpeedButton4Click(ui::TObject* Sender);   // GoToTimeClick
    void SpeedButton5Click(ui::TObject* Sender);   // GoToMarkerClick
    void SpeedButton6Click(ui::TObject* Sender);   // BtnGoSmoothlyClick
    void SpeedButton7Click(ui::TObject* Sender);   // StartClick
    void SpeedButton8Click(ui::TObject* Sender);   // PauseClick
    void SpeedButton9Click(ui::TObject* Sender);   // StopClick
    void SpeedButton12Click(ui::TObject* Sender);  // CutClick
    void SpeedButton13Click(ui::TObject* Sender);  // PaintClick
    void SpeedButton14Click(ui::TObject* Sender);  // ToExcelClick
    void SpeedButton15Click(ui::TObject* Sender);  // CalibrateClick
    void SpeedButton16Click(ui::TObject* Sender);  // MsgEditClick
    void SpeedButton17Click(ui::TObject* Sender);  // ParamClick
    // The panel's event text goes into the main window's edit, then the
    // main window marks an event (which does nothing unless a recording
    // runs, and so leaves the copied text in its edit).
    void ButtonSaveMsgClick(ui::TObject* Sender);
    // ExitClick: closes the main window, ending the program.
    void ButtonExitClick(ui::TObject* Sender);

    // Tests may set this to receive the commands instead of the main window.
    std::function<void(TForm1Command)> CommandSeam;

private:
    void Run(TForm1Command command);
};

// Created at start-up; lives until the program ends.
extern TTouchPanelWnd* TouchPanelWnd;
