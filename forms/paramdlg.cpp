#include "forms/paramdlg.h"

#include "forms/frame.h"

namespace forms {

void BuildParamDlg(ui::TForm& form) { ApplyFrame(form, {"ParamDlg", "Параметры", 289, 401}); }

}  // namespace forms
