// Opening a recording and browsing it page by page, by time and by marker.

#include "workstation/unit1.h"

void TForm1::OpenClick(ui::TObject*) {}


void TForm1::LeftClick(ui::TObject*) {}
void TForm1::RigthClick(ui::TObject*) {}
void TForm1::LeftMouseDown(ui::TObject*, ui::TMouseButton, ui::TShiftState, int32_t, int32_t) {}
void TForm1::LeftMouseUp(ui::TObject*, ui::TMouseButton, ui::TShiftState, int32_t, int32_t) {}
void TForm1::RigthMouseDown(ui::TObject*, ui::TMouseButton, ui::TShiftState, int32_t, int32_t) {}
void TForm1::RigthMouseUp(ui::TObject*, ui::TMouseButton, ui::TShiftState, int32_t, int32_t) {}
void TForm1::GoToTimeClick(ui::TObject*) {}
void TForm1::GoToMarkerClick(ui::TObject*) {}
