// The calibration dialog.

#include "workstation/unit1.h"

void TForm1::CalibrateClick(ui::TObject*) {}
