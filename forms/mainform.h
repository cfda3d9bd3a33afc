// Window description of the main window Form1: the tool bar, the main menu,
// the two page controls with the four channel charts and their result memos,
// the full-recording chart, the charts' pop-up menus, the two paging timers
// and the open and save dialogs.
#pragma once

#include "ui/binding.h"
#include "ui/comctrls.h"
#include "ui/dialogs.h"
#include "ui/extctrls.h"
#include "ui/forms.h"
#include "ui/menus.h"
#include "ui/stdctrls.h"

namespace forms {

// The main window's components, in the order of its description. The form
// owns them all; these are its named fields.
struct TForm1Components {
    ui::TMainMenu* MainMenu1 = nullptr;
    ui::TImageList* ImageList1 = nullptr;  // the 23 glyphs of the tool bar and the menu

    ui::TToolBar* ToolBar1 = nullptr;
    ui::TToolButton* BtnOpen = nullptr;
    ui::TToolButton* BtnSave = nullptr;
    ui::TToolButton* BtnSaveMsg = nullptr;
    ui::TToolButton* BtnSaveInfo = nullptr;
    ui::TToolButton* ToolButton1 = nullptr;  // separator
    ui::TToolButton* BtnLeft = nullptr;
    ui::TToolButton* BtnRigth = nullptr;
    ui::TToolButton* BtnGoToTime = nullptr;
    ui::TToolButton* BtnGoToMarker = nullptr;
    ui::TToolButton* BtnGoSmoothly = nullptr;
    ui::TToolButton* ToolButton2 = nullptr;  // separator
    ui::TToolButton* BtnStart = nullptr;
    ui::TToolButton* BtnPause = nullptr;
    ui::TToolButton* BtnStop = nullptr;
    ui::TToolButton* ToolButton3 = nullptr;  // separator
    ui::TToolButton* BtnCut = nullptr;
    ui::TToolButton* btnSved = nullptr;
    ui::TToolButton* BtnPaint = nullptr;
    ui::TToolButton* BtnFurie = nullptr;
    ui::TToolButton* BtnHist = nullptr;
    ui::TToolButton* BtnRitm = nullptr;
    ui::TToolButton* BtnExport = nullptr;
    ui::TToolButton* BtnToExcel = nullptr;
    ui::TToolButton* ToolButton4 = nullptr;  // separator
    ui::TToolButton* BtnCalibrate = nullptr;
    ui::TToolButton* BtnMsgEdit = nullptr;
    ui::TToolButton* BtnInfo = nullptr;
    ui::TToolButton* BtnParam = nullptr;
    ui::TToolButton* ToolButton5 = nullptr;  // separator
    ui::TToolButton* BtnHelp = nullptr;
    ui::TToolButton* ToolButton6 = nullptr;  // separator
    ui::TEdit* EditMsg = nullptr;            // text of the next event mark
    ui::TToolButton* BtnMsgSave = nullptr;

    ui::TPageControl* PageControl1 = nullptr;  // upper: channels 1 and 3
    ui::TTabSheet* TabSheet1 = nullptr;        // "Канал 1"
    ui::TImage* Image1 = nullptr;
    ui::TMemo* Memo1 = nullptr;
    ui::TTabSheet* TabSheet3 = nullptr;        // "Канал 3"
    ui::TImage* Image4 = nullptr;
    ui::TMemo* Memo3 = nullptr;
    ui::TPageControl* PageControl2 = nullptr;  // lower: channels 2 and 4
    ui::TTabSheet* TabSheet2 = nullptr;        // "Канал 2"
    ui::TImage* Image2 = nullptr;
    ui::TMemo* Memo2 = nullptr;
    ui::TTabSheet* TabSheet4 = nullptr;        // "Канал 4"
    ui::TImage* Image5 = nullptr;
    ui::TMemo* Memo4 = nullptr;
    ui::TGroupBox* GroupBox1 = nullptr;        // "Полный график"
    ui::TImage* Image3 = nullptr;              // the whole recording

    ui::TPopupMenu* PopupMenu1 = nullptr;  // of Image1
    ui::TMenuItem* ItemSave1 = nullptr;
    ui::TMenuItem* ItemCoord1 = nullptr;
    ui::TPopupMenu* PopupMenu2 = nullptr;  // of Image2
    ui::TMenuItem* ItemSave2 = nullptr;
    ui::TMenuItem* ItemCoord2 = nullptr;
    ui::TPopupMenu* PopupMenu3 = nullptr;  // of Image3
    ui::TMenuItem* ItemSave3 = nullptr;
    ui::TPopupMenu* PopupMenu4 = nullptr;  // of Image4
    ui::TMenuItem* ItemSave4 = nullptr;
    ui::TMenuItem* ItemCoord4 = nullptr;
    ui::TPopupMenu* PopupMenu5 = nullptr;  // of Image5
    ui::TMenuItem* ItemSave5 = nullptr;
    ui::TMenuItem* ItemCoord5 = nullptr;

    ui::TTimer* Timer1 = nullptr;  // repeats "forward" while BtnRigth is held
    ui::TTimer* Timer2 = nullptr;  // repeats "back" while BtnLeft is held
    ui::TOpenDialog* OpenDialog = nullptr;
    ui::TSaveDialog* SaveDialog = nullptr;

    ui::TMenuItem* ItemFile = nullptr;
    ui::TMenuItem* ItemOpen = nullptr;
    ui::TMenuItem* ItemSave = nullptr;
    ui::TMenuItem* ItemSaveMsg = nullptr;
    ui::TMenuItem* ItemSaveInfo = nullptr;
    ui::TMenuItem* N1 = nullptr;
    ui::TMenuItem* ItemExit = nullptr;
    ui::TMenuItem* ItemNavigation = nullptr;
    ui::TMenuItem* ItemLeft = nullptr;
    ui::TMenuItem* ItemRigth = nullptr;
    ui::TMenuItem* ItemGoToTime = nullptr;
    ui::TMenuItem* ItemGoToMarker = nullptr;
    ui::TMenuItem* ItemReceive = nullptr;
    ui::TMenuItem* ItemStart = nullptr;
    ui::TMenuItem* ItemPause = nullptr;
    ui::TMenuItem* ItemStop = nullptr;
    ui::TMenuItem* ItemTools = nullptr;
    ui::TMenuItem* ItemCut = nullptr;
    ui::TMenuItem* ItemSved = nullptr;
    ui::TMenuItem* ItemPaint = nullptr;
    ui::TMenuItem* ItemFurie = nullptr;
    ui::TMenuItem* ItemHist = nullptr;
    ui::TMenuItem* ItemRitm = nullptr;
    ui::TMenuItem* N2 = nullptr;
    ui::TMenuItem* ItemCalibrate = nullptr;
    ui::TMenuItem* ItemMsgEdit = nullptr;
    ui::TMenuItem* ItemInfo = nullptr;
    ui::TMenuItem* ItemParam = nullptr;
    ui::TMenuItem* ItemAbout = nullptr;
};

// Builds the components of the main window on `form` and binds their events
// to the handlers of `handlers` by name; a name the window class does not
// offer throws ui::EHandlerNotFound. Also sets the form's name "Form1", its
// caption, font, border and size, and binds its creation, show and close
// events to "FormCreate", "FormShow" and "FormClose".
void BuildForm1(ui::TForm& form, const ui::THandlers& handlers, TForm1Components& c);

}  // namespace forms
