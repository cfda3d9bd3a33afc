#include "forms/dlgsvedparam.h"

#include "forms/frame.h"

namespace forms {

void BuildDlgSvedParam(ui::TForm& form) { ApplyFrame(form, {"DlgSvedParam", "Параметры сведения", 313, 185}); }

}  // namespace forms
