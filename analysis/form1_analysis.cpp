// The analysis commands of the main window. They live with the analysis
// dialogs they show; the main window binds them by name.

#include "workstation/unit1.h"

void TForm1::CutClick(ui::TObject*) {}
void TForm1::SvedClick(ui::TObject*) {}
void TForm1::PaintClick(ui::TObject*) {}
void TForm1::FurieClick(ui::TObject*) {}
void TForm1::HistClick(ui::TObject*) {}
void TForm1::RitmClick(ui::TObject*) {}
void TForm1::ToExcelClick(ui::TObject*) {}
