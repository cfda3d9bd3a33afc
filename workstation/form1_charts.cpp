// The main window's charts and result memos: the four channel traces, the
// full-recording chart with its marker, and the per-channel results. The
// drawing and the arithmetic live in the chart and results routines; these
// members hand them the window's state and its own images and memos. Every
// routine draws into the image's bitmap, and the image shows each change of
// its bitmap on screen by itself.
#include <stdexcept>

#include "workstation/fullchart.h"
#include "workstation/results.h"
#include "workstation/traces.h"
#include "workstation/unit1.h"

void TForm1::SetDinamicGraphic(ui::TImage* image, const double* values, double lower, double upper,
                               const std::string& xTitle, const std::string& yTitle) {
    chart::SetDinamicGraphic(*this, chart::TChartImage(*image), values, lower, upper, xTitle, yTitle);
}

void TForm1::SetMainGraphic(ui::TImage* image, const double* values, double lower, double upper) {
    chart::SetMainGraphic(*this, chart::TChartImage(*image), values, lower, upper);
}

void TForm1::ShowAll() {
    chart::ShowAll(*this, chart::TChartImage(*Image1), chart::TChartImage(*Image2), chart::TChartImage(*Image4),
                   chart::TChartImage(*Image5));
}

void TForm1::ShowFullDinamicGraphic() { chart::ShowFullDinamicGraphic(*this, chart::TChartImage(*Image3)); }

// Without an open recording the chart is laid empty and gets only the marker.
void TForm1::ShowFullGraphic() { chart::ShowFullGraphic(*this, chart::TChartImage(*Image3)); }

void TForm1::CaseADDrawing(int32_t x) { chart::CaseADDrawing(chart::TChartImage(*Image3), x); }

void TForm1::CalcClick(ui::TObject*) {
    ::CalcClick(*this, Memo1->Lines(), Memo2->Lines(), Memo3->Lines(), Memo4->Lines());
}

void TForm1::CalcCH(int32_t N, const double* T, const double* Y, int Channel, ui::TMemo* Memo) {
    if (!Memo) throw std::invalid_argument("CalcCH: no memo");
    ::CalcCH(*this, N, T, Y, Channel, Memo->Lines());
}
