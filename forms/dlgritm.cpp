#include "forms/dlgritm.h"

#include "forms/frame.h"

namespace forms {

void BuildDlgRitm(ui::TForm& form) { ApplyFrame(form, {"DlgRitm", "Построение ритмограммы", 581, 440}); }

}  // namespace forms
