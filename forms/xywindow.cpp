#include "forms/xywindow.h"

#include "forms/frame.h"

namespace forms {

void BuildXYWindow(ui::TForm& form, const std::string& name, const ui::THandlers& handlers) {
    ApplyFrame(form, {name, "Координаты", 104, 42, false, ui::bsToolWindow, {}, ui::poDesigned, ui::fsStayOnTop});
    form.OnClose = handlers.Close("FormClose");
}

}  // namespace forms
