#include "analysis/dlgfurieparam.h"

#include "forms/dlgfurieparam.h"

TDlgFurieParam* DlgFurieParam = nullptr;

TDlgFurieParam::TDlgFurieParam(ui::TComponent* owner) : ui::TForm(owner) { forms::BuildDlgFurieParam(*this); }

TDlgFurieParam::~TDlgFurieParam() {
    if (DlgFurieParam == this) DlgFurieParam = nullptr;
}
