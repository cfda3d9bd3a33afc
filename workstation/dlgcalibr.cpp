#include "workstation/dlgcalibr.h"

#include "forms/dlgcalibr.h"

TDlgCalibr* DlgCalibr = nullptr;

TDlgCalibr::TDlgCalibr(ui::TComponent* owner) : ui::TForm(owner) { forms::BuildDlgCalibr(*this); }

TDlgCalibr::~TDlgCalibr() {
    if (DlgCalibr == this) DlgCalibr = nullptr;
}
