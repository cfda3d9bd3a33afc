// The settings dialog and its coefficient files.

#include "workstation/unit1.h"

void TForm1::ParamClick(ui::TObject*) {}
