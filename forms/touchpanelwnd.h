// Window description of TouchPanelWnd, the touch panel.
#pragma once

#include "ui/forms.h"

namespace forms {

// Caption "Сенсорная панель"; client area 198 x 576; fixed single border
// with only the system menu; above the other windows; placed from the
// settings when the main window is first shown.
void BuildTouchPanelWnd(ui::TForm& form);

}  // namespace forms
