#include "analysis/dlgcase.h"

#include "forms/dlgcase.h"

TDlgCase* DlgCase = nullptr;

TDlgCase::TDlgCase(ui::TComponent* owner) : ui::TForm(owner) { forms::BuildDlgCase(*this); }

TDlgCase::~TDlgCase() {
    if (DlgCase == this) DlgCase = nullptr;
}
