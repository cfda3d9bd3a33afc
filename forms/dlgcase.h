// Window description of DlgCase, the interval selection.
#pragma once

#include "ui/binding.h"
#include "ui/extctrls.h"
#include "ui/forms.h"
#include "ui/stdctrls.h"

namespace forms {

struct TDlgCaseComponents {
    ui::TImage* Image = nullptr;     // 600 x 150 at the top left; no popup menu
    ui::TBitBtn* BitBtn1 = nullptr;  // "Отмена", cancel button, modal result 2
    ui::TBitBtn* BitBtn2 = nullptr;  // "&ОК", default button, modal result 1
};

// Caption "Выбор интервала"; client area 600 x 190; fixed single border with
// only the system menu; centred on the screen. The image's mouse-down, -move
// and -up events go to "ImageMouseDown", "ImageMouseMove" and
// "ImageMouseUp"; the two buttons stand below the image on the right.
void BuildDlgCase(ui::TForm& form, const ui::THandlers& handlers, TDlgCaseComponents& c);

}  // namespace forms
