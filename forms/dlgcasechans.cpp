#include "forms/dlgcasechans.h"

#include "forms/frame.h"

namespace forms {

void BuildDlgCaseChans(ui::TForm& form) { ApplyFrame(form, {"DlgCaseChans", "Выбор канала", 201, 113}); }

}  // namespace forms
