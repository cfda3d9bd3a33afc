// Window description of TXYWindow, the measurement window of one channel
// chart (four of them: XYWINDOWCH1, XYWINDOWCH2, XYWINDOWCH4, XYWINDOWCH5).
#pragma once

#include <string>

#include "ui/binding.h"
#include "ui/forms.h"
#include "ui/stdctrls.h"

namespace forms {

struct TXYWindowComponents {
    ui::TBevel* Bevel1 = nullptr;    // a frame over the whole window
    ui::TLabel* XCaption = nullptr;  // the time under the pointer; "XCaption" at first
    ui::TLabel* YCaption = nullptr;  // the value under the pointer; "YCaption" at first
};

// Named `name`; caption "Координаты" (replaced when the window is shown);
// 104 x 42 pixels; tool-window border with no button in its title bar;
// above the other windows; placed from the settings. Its close event is
// bound to "FormClose".
void BuildXYWindow(ui::TForm& form, const std::string& name, const ui::THandlers& handlers,
                   TXYWindowComponents& c);

}  // namespace forms
