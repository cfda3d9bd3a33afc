#include "forms/dlghistparam.h"

#include "forms/frame.h"

namespace forms {

void BuildDlgHistParam(ui::TForm& form) { ApplyFrame(form, {"DlgHistParam", "Параметры гистограммы", 225, 233}); }

}  // namespace forms
