// The event editor of the open recording.

#include "workstation/unit1.h"

void TForm1::MsgEditClick(ui::TObject*) {}
