#include "forms/dlgritmparam.h"

#include "forms/frame.h"

namespace forms {

void BuildDlgRitmParam(ui::TForm& form) { ApplyFrame(form, {"DlgRitmParam", "Параметры ритмограммы", 225, 201}); }

}  // namespace forms
