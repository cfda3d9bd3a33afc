#include "analysis/dlgritm.h"

#include "forms/dlgritm.h"

TDlgRitm* DlgRitm = nullptr;

TDlgRitm::TDlgRitm(ui::TComponent* owner) : ui::TForm(owner) { forms::BuildDlgRitm(*this); }

TDlgRitm::~TDlgRitm() {
    if (DlgRitm == this) DlgRitm = nullptr;
}
