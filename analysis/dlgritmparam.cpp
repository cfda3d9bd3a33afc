#include "analysis/dlgritmparam.h"

#include "forms/dlgritmparam.h"

TDlgRitmParam* DlgRitmParam = nullptr;

TDlgRitmParam::TDlgRitmParam(ui::TComponent* owner) : ui::TForm(owner) { forms::BuildDlgRitmParam(*this); }

TDlgRitmParam::~TDlgRitmParam() {
    if (DlgRitmParam == this) DlgRitmParam = nullptr;
}
