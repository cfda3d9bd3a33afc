#include "workstation/paramdlg.h"

#include "forms/paramdlg.h"

TParamDlg* ParamDlg = nullptr;

TParamDlg::TParamDlg(ui::TComponent* owner) : ui::TForm(owner) { forms::BuildParamDlg(*this); }

TParamDlg::~TParamDlg() {
    if (ParamDlg == this) ParamDlg = nullptr;
}
