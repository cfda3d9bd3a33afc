// Export of the page shown, as tab-separated text or as a short recording.

#include "workstation/unit1.h"

void TForm1::SaveClick(ui::TObject*) {}
