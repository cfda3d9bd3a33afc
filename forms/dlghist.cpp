#include "forms/dlghist.h"

#include "forms/frame.h"

namespace forms {

void BuildDlgHist(ui::TForm& form) { ApplyFrame(form, {"DlgHist", "Построение гистограммы", 620, 520}); }

}  // namespace forms
