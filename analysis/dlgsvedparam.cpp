/*
 * Builds the combined plot parameter dialog, which binds no handlers.
 */
#include "analysis/dlgsvedparam.h"

TDlgSvedParam* DlgSvedParam = nullptr;

TDlgSvedParam::TDlgSvedParam(ui::TComponent* owner) : ui::TForm(owner) { forms::BuildDlgSvedParam(*this, *this); }

TDlgSvedParam::~TDlgSvedParam() {
    if (DlgSvedParam == this) DlgSvedParam = nullptr;
}
