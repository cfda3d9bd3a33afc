#include "analysis/dlgfurie.h"

#include "forms/dlgfurie.h"

TDlgFurie* DlgFurie = nullptr;

TDlgFurie::TDlgFurie(ui::TComponent* owner) : ui::TForm(owner) { forms::BuildDlgFurie(*this); }

TDlgFurie::~TDlgFurie() {
    if (DlgFurie == this) DlgFurie = nullptr;
}
