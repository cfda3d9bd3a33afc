#include "forms/dlgsved.h"

#include "forms/frame.h"

namespace forms {

void BuildDlgSved(ui::TForm& form) { ApplyFrame(form, {"DlgSved", "Сведение", 581, 440}); }

}  // namespace forms
