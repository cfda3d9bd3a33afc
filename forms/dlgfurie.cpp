/*
 * Gives the spectral-analysis window its name, caption and 581 x 440 client size.
 */
#include "forms/dlgfurie.h"

#include "forms/frame.h"

namespace forms {

void BuildDlgFurie(ui::TForm& form) { ApplyFrame(form, {"DlgFurie", "Спектральный анализ", 581, 440}); }

}  // namespace forms
