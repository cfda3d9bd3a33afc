/*
 * Builds the spectral analysis parameter dialog, which binds no handlers.
 */
#include "analysis/dlgfurieparam.h"

TDlgFurieParam* DlgFurieParam = nullptr;

TDlgFurieParam::TDlgFurieParam(ui::TComponent* owner) : ui::TForm(owner) { forms::BuildDlgFurieParam(*this, *this); }

TDlgFurieParam::~TDlgFurieParam() {
    if (DlgFurieParam == this) DlgFurieParam = nullptr;
}
