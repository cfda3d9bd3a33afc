// Window description of DlgHist, the histogram with the linear rhythmogram.
#pragma once

#include "ui/binding.h"
#include "ui/extctrls.h"
#include "ui/forms.h"
#include "ui/menus.h"
#include "ui/stdctrls.h"

namespace forms {

struct TDlgHistComponents {
    ui::TGroupBox* GroupBox2 = nullptr;    // "Линейная ритмограмма" (upper)
    ui::TImage* Image2 = nullptr;          // the rhythmogram, 600 x 150
    ui::TPopupMenu* PopupMenu2 = nullptr;  // Image2's menu
    ui::TMenuItem* ItemSave2 = nullptr;    // "Копировать": Image2 to the clipboard
    ui::TGroupBox* GroupBox1 = nullptr;    // "Гистограмма" (lower)
    ui::TImage* Image1 = nullptr;          // the histogram, 600 x 150
    ui::TPopupMenu* PopupMenu1 = nullptr;  // Image1's menu
    ui::TMenuItem* ItemSave1 = nullptr;    // "Копировать": Image1 to the clipboard
    ui::TGroupBox* GroupBox3 = nullptr;    // "Расчетные данные"
    ui::TMemo* Memo1 = nullptr;            // the result lines
    ui::TBitBtn* BitBtn1 = nullptr;        // "&Закрыть"
};

// Caption "Построение гистограммы"; client area 620 x 520; fixed single border
// with only the system menu; centred on the screen. From top to bottom: the
// group "Линейная ритмограмма" with Image2, the group "Гистограмма" with
// Image1, the group "Расчетные данные" with the memo (vertical scroll bar),
// the close button at the bottom right. Binds ItemSave1 to "ItemSave1Click"
// and ItemSave2 to "ItemSave2Click".
void BuildDlgHist(ui::TForm& form, const ui::THandlers& h, TDlgHistComponents& c);

}  // namespace forms
