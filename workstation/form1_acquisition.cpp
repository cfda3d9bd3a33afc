// The acquisition commands of the main window: Start, Pause, Stop and the
// event mark.

#include "workstation/unit1.h"

void TForm1::StartClick(ui::TObject*) {}
void TForm1::PauseClick(ui::TObject*) {}
void TForm1::StopClick(ui::TObject*) {}
void TForm1::MsgSaveClick(ui::TObject*) {}
