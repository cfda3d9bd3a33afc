#include "forms/gototimedlg.h"

#include "forms/frame.h"

namespace forms {

void BuildGoToTimeDlg(ui::TForm& form) { ApplyFrame(form, {"GoToTimeDlg", "Переход по заданному времени", 233, 105}); }

}  // namespace forms
