// Window description of TouchPanelWnd, the touch panel.
#pragma once

#include "ui/binding.h"
#include "ui/forms.h"
#include "ui/stdctrls.h"

namespace forms {

// Five rows of three square buttons (66 x 66) from the top, each with a
// picture of its command and no text, then the event-text edit, the event
// mark and exit buttons across the whole width, and the product's name.
struct TTouchPanelWndComponents {
    ui::TSpeedButton* SpeedButton1 = nullptr;   // open a recording
    ui::TSpeedButton* SpeedButton2 = nullptr;   // back one page
    ui::TSpeedButton* SpeedButton3 = nullptr;   // forward one page
    ui::TSpeedButton* SpeedButton4 = nullptr;   // go to a time
    ui::TSpeedButton* SpeedButton5 = nullptr;   // go to the marker
    ui::TSpeedButton* SpeedButton6 = nullptr;   // smooth replay on or off
    ui::TSpeedButton* SpeedButton7 = nullptr;   // start a recording
    ui::TSpeedButton* SpeedButton8 = nullptr;   // pause or resume
    ui::TSpeedButton* SpeedButton9 = nullptr;   // stop the recording
    ui::TSpeedButton* SpeedButton12 = nullptr;  // interval selection
    ui::TSpeedButton* SpeedButton13 = nullptr;  // fragment plot
    ui::TSpeedButton* SpeedButton14 = nullptr;  // the export placeholder
    ui::TSpeedButton* SpeedButton15 = nullptr;  // calibration
    ui::TSpeedButton* SpeedButton16 = nullptr;  // event editor
    ui::TSpeedButton* SpeedButton17 = nullptr;  // settings
    ui::TEdit* EditMsg = nullptr;               // the next event's text; "None" at first
    ui::TBitBtn* ButtonSaveMsg = nullptr;       // mark an event
    ui::TBitBtn* ButtonExit = nullptr;          // end the program
    ui::TLabel* Label1 = nullptr;               // "Vardelo"
    ui::TLabel* Label2 = nullptr;               // "Touch Panel"
};

// Caption "Сенсорная панель"; client area 198 x 576; fixed single border
// with only the system menu; above the other windows; placed from the
// settings when the main window is first shown. Each button's click is
// bound to "<button name>Click".
void BuildTouchPanelWnd(ui::TForm& form, const ui::THandlers& handlers, TTouchPanelWndComponents& c);

}  // namespace forms
