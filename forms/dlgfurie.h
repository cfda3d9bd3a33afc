// Window description of DlgFurie, the result of the spectral analysis.
#pragma once

#include "ui/binding.h"
#include "ui/extctrls.h"
#include "ui/forms.h"
#include "ui/menus.h"
#include "ui/stdctrls.h"

namespace forms {

struct TDlgFurieComponents {
    ui::TGroupBox* GroupBox1 = nullptr;   // "График"
    ui::TImage* Image = nullptr;          // the spectrum, filling its group: 565 x 231
    ui::TPopupMenu* PopupMenu1 = nullptr; // Image's menu
    ui::TMenuItem* ItemSave1 = nullptr;   // "Копировать": the picture to the clipboard
    ui::TGroupBox* GroupBox2 = nullptr;   // "Расчетные данные"
    ui::TMemo* Memo1 = nullptr;           // the band sums
    ui::TBitBtn* BitBtn1 = nullptr;       // "&Закрыть"
};

// Caption "Спектральный анализ"; client area 581 x 440; fixed single border
// with only the system menu; centred on the screen. The group "График" with
// the picture filling it across the top, the group "Расчетные данные" with
// the memo (vertical scroll bar) below it, the close button at the bottom
// right. Binds ItemSave1 to "ItemSave1Click".
void BuildDlgFurie(ui::TForm& form, const ui::THandlers& h, TDlgFurieComponents& c);

}  // namespace forms
