#include "forms/touchpanelwnd.h"

#include "forms/frame.h"

namespace forms {

void BuildTouchPanelWnd(ui::TForm& form) {
    ApplyFrame(form, {"TouchPanelWnd", "Сенсорная панель", 198, 576, true, ui::bsSingle, {ui::biSystemMenu},
                      ui::poDesigned, ui::fsStayOnTop});
}

}  // namespace forms
