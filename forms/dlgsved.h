// Window description of DlgSved, the combined plot.
#pragma once

#include "ui/binding.h"
#include "ui/extctrls.h"
#include "ui/forms.h"
#include "ui/menus.h"
#include "ui/stdctrls.h"

namespace forms {

struct TDlgSvedComponents {
    ui::TPopupMenu* PopupMenu1 = nullptr; // Image's menu
    ui::TMenuItem* ItemSave1 = nullptr;   // "Копировать": the picture to the clipboard
    ui::TGroupBox* GroupBox1 = nullptr;   // "График сведения"
    ui::TImage* Image = nullptr;          // the plot, 565 x 231
    ui::TGroupBox* GroupBox2 = nullptr;   // "Расчетные данные"
    ui::TMemo* Memo1 = nullptr;           // the readout at the marker
    ui::TBitBtn* BitBtn1 = nullptr;       // "&Закрыть"
};

// Caption "Сведение"; client area 581 x 440; fixed single border with only the
// system menu; centred on the screen. The group "График сведения" with the
// picture across the top, the group "Расчетные данные" with the memo (vertical
// scroll bar) below it, the close button at the bottom right. Binds ItemSave1
// to "ItemSave1Click" and the picture's mouse to "ImageMouseDown",
// "ImageMouseMove" and "ImageMouseUp".
void BuildDlgSved(ui::TForm& form, const ui::THandlers& h, TDlgSvedComponents& c);

}  // namespace forms
