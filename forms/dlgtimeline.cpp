#include "forms/dlgtimeline.h"

#include "forms/frame.h"

namespace forms {

void BuildDlgTimeLine(ui::TForm& form) { ApplyFrame(form, {"DlgTimeLine", "Редактор событий", 415, 204}); }

}  // namespace forms
