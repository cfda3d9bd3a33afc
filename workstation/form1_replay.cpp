// Smooth replay of the open recording at its recording rate.

#include "workstation/unit1.h"

void TForm1::BtnGoSmoothlyClick(ui::TObject*) {}
