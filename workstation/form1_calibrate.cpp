// The calibration dialog.

#include "workstation/dlgcalibr.h"
#include "workstation/unit1.h"

void TForm1::CalibrateClick(ui::TObject*) {
    // A running recording ends first; Stop also frees the device link the
    // capture opens for itself.
    StopClick(this);
    // Asked again while the dialog is already open (from the touch panel
    // during a capture's message pumping), it stays as it is.
    if (!DlgCalibr || DlgCalibr->Visible()) return;
    DlgCalibr->ShowModal();
}
