#include "forms/dlgabout.h"

#include "forms/frame.h"

namespace forms {

void BuildDlgAbout(ui::TForm& form) { ApplyFrame(form, {"DlgAbout", "О программе", 301, 113}); }

}  // namespace forms
