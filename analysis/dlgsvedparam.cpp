#include "analysis/dlgsvedparam.h"

#include "forms/dlgsvedparam.h"

TDlgSvedParam* DlgSvedParam = nullptr;

TDlgSvedParam::TDlgSvedParam(ui::TComponent* owner) : ui::TForm(owner) { forms::BuildDlgSvedParam(*this); }

TDlgSvedParam::~TDlgSvedParam() {
    if (DlgSvedParam == this) DlgSvedParam = nullptr;
}
