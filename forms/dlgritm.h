// Window description of DlgRitm, the correlation rhythmogram.
#pragma once

#include "ui/binding.h"
#include "ui/extctrls.h"
#include "ui/forms.h"
#include "ui/menus.h"
#include "ui/stdctrls.h"

namespace forms {

struct TDlgRitmComponents {
    ui::TGroupBox* GroupBox1 = nullptr;   // "Корреляционная ритмограмма"
    ui::TImage* Image = nullptr;          // the plot, filling its group: 565 x 231
    ui::TPopupMenu* PopupMenu1 = nullptr; // Image's menu
    ui::TMenuItem* ItemSave1 = nullptr;   // "Копировать": the picture to the clipboard
    ui::TGroupBox* GroupBox2 = nullptr;   // "Расчетные данные"
    ui::TMemo* Memo1 = nullptr;           // the result lines
    ui::TBitBtn* BitBtn1 = nullptr;       // "&Закрыть"
};

// Caption "Построение ритмограммы"; client area 581 x 440; fixed single border
// with only the system menu; centred on the screen. The group "Корреляционная
// ритмограмма" filled by the picture across the top, the group "Расчетные
// данные" with the memo (vertical scroll bar) below it, the close button at
// the bottom right. Binds ItemSave1 to "ItemSave1Click".
void BuildDlgRitm(ui::TForm& form, const ui::THandlers& h, TDlgRitmComponents& c);

}  // namespace forms
