// The measurement windows beside the channel charts.

#include "workstation/unit1.h"

void TForm1::Image1MouseMove(ui::TObject*, ui::TShiftState, int32_t, int32_t) {}
void TForm1::Image2MouseMove(ui::TObject*, ui::TShiftState, int32_t, int32_t) {}
void TForm1::Image4MouseMove(ui::TObject*, ui::TShiftState, int32_t, int32_t) {}
void TForm1::Image5MouseMove(ui::TObject*, ui::TShiftState, int32_t, int32_t) {}
void TForm1::ItemCoord1Click(ui::TObject*) {}
void TForm1::ItemCoord2Click(ui::TObject*) {}
void TForm1::ItemCoord4Click(ui::TObject*) {}
void TForm1::ItemCoord5Click(ui::TObject*) {}
