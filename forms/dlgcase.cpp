#include "forms/dlgcase.h"

#include "forms/frame.h"

namespace forms {

void BuildDlgCase(ui::TForm& form) { ApplyFrame(form, {"DlgCase", "Выбор интервала", 600, 190}); }

}  // namespace forms
