/*
 * Builds the histogram parameter dialog, which binds no handlers of its own.
 */
#include "analysis/dlghistparam.h"

#include "forms/dlghistparam.h"

TDlgHistParam* DlgHistParam = nullptr;

TDlgHistParam::TDlgHistParam(ui::TComponent* owner) : ui::TForm(owner) { forms::BuildDlgHistParam(*this, *this); }

TDlgHistParam::~TDlgHistParam() {
    if (DlgHistParam == this) DlgHistParam = nullptr;
}
