#include "forms/dlgcalibr.h"

#include "forms/frame.h"

namespace forms {

void BuildDlgCalibr(ui::TForm& form) { ApplyFrame(form, {"DlgCalibr", "Калибровка", 666, 410}); }

}  // namespace forms
