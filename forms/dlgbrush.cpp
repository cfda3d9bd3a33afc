#include "forms/dlgbrush.h"

#include "forms/frame.h"

namespace forms {

void BuildDlgBrush(ui::TForm& form) { ApplyFrame(form, {"DlgBrush", "График фрагмента", 822, 420}); }

}  // namespace forms
