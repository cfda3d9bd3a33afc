/*
 * Builds the rhythmogram parameter dialog, which binds no handlers.
 */
#include "analysis/dlgritmparam.h"

TDlgRitmParam* DlgRitmParam = nullptr;

TDlgRitmParam::TDlgRitmParam(ui::TComponent* owner) : ui::TForm(owner) { forms::BuildDlgRitmParam(*this, *this); }

TDlgRitmParam::~TDlgRitmParam() {
    if (DlgRitmParam == this) DlgRitmParam = nullptr;
}
