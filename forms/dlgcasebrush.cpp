#include "forms/dlgcasebrush.h"

#include "forms/frame.h"

namespace forms {

void BuildDlgCaseBrush(ui::TForm& form) { ApplyFrame(form, {"DlgCaseBrush", "График фрагмента", 385, 200}); }

}  // namespace forms
