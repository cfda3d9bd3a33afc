#include "forms/dlgfurieparam.h"

#include "forms/frame.h"

namespace forms {

void BuildDlgFurieParam(ui::TForm& form) {
    ApplyFrame(form, {"DlgFurieParam", "Параметры спектрального анализа", 225, 233});
}

}  // namespace forms
