/*
 * Builds the interval selection dialog with its three mouse handlers. SHOWMODAL sets the marker
 * pen, draws both markers and runs the dialog. During the dialog the press, move and release
 * handlers grab, move and drop the markers through MarkerX1, MarkerX2 and the two drag flags.
 * Afterwards SHOWMODAL converts the marker columns into fractions.
 */
#include "analysis/dlgcase.h"

#include <algorithm>
#include <cstdlib>

#include "ui/binding.h"

TDlgCase* DlgCase = nullptr;

namespace {

// A press this many pixels or fewer beside a marker grabs it.
constexpr int32_t kGrabDistance = 2;
// Left and right margin of the plot area.
constexpr int32_t kPlotMargin = 50;

}  // namespace

TDlgCase::TDlgCase(ui::TComponent* owner) : ui::TForm(owner) {
    ui::THandlers h;
    h.Add("ImageMouseDown", this, &TDlgCase::ImageMouseDown)
        .Add("ImageMouseMove", this, &TDlgCase::ImageMouseMove)
        .Add("ImageMouseUp", this, &TDlgCase::ImageMouseUp);
    forms::BuildDlgCase(*this, h, *this);
}

TDlgCase::~TDlgCase() {
    if (DlgCase == this) DlgCase = nullptr;
}

void TDlgCase::DRAWING(int32_t X) {
    ui::TCanvas& c = Image->Canvas();
    c.MoveTo(X, 1);
    c.LineTo(X, Image->Height());
}

int32_t TDlgCase::SHOWMODAL(double& Lo, double& Hi) {
    const int32_t W = Image->Width();
    ui::TCanvas& c = Image->Canvas();
    c.Pen.Color = ui::clBlack;
    c.Pen.Style = ui::psDot;
    c.Pen.Mode = ui::pmNotXor;

    Marker1Dragging = false;
    Marker2Dragging = false;
    // Example: W = 500 puts the markers at 225 and 275, 50 apart and centred on 250.
    MarkerX1 = (W - kPlotMargin) / 2;
    MarkerX2 = (W + kPlotMargin) / 2;
    DRAWING(MarkerX1);
    DRAWING(MarkerX2);

    const int32_t result = ShowModal();

    // The markers may have crossed, so the left one is taken as a and the right one as b. This
    // keeps Lo <= Hi.
    const int32_t a = std::min(MarkerX1, MarkerX2);
    const int32_t b = std::max(MarkerX1, MarkerX2);
    const double span = W - 2 * kPlotMargin;
    // Example: W = 500 gives span 400, so a = 225 gives Lo = 0.4375 and b = 275 gives Hi = 0.5625.
    Lo = (a - kPlotMargin) / span;
    Hi = (b - kPlotMargin) / span;
    return result;
}

void TDlgCase::ImageMouseDown(ui::TObject*, ui::TMouseButton, ui::TShiftState, int32_t X, int32_t) {
    // The two tests are independent, so when the markers lie within 2 pixels of each other one
    // press grabs both.
    if (std::abs(X - MarkerX1) <= kGrabDistance) Marker1Dragging = true;
    if (std::abs(X - MarkerX2) <= kGrabDistance) Marker2Dragging = true;
}

void TDlgCase::ImageMouseMove(ui::TObject*, ui::TShiftState, int32_t X, int32_t) {
    // Moves outside the plot columns are ignored entirely, so a marker stops at the last column it
    // reached inside.
    if (X < kPlotMargin || X > Image->Width() - kPlotMargin) return;
    if (Marker1Dragging) {
        // The old line is drawn again to erase it under not-xor, then the line is drawn at the new
        // column.
        DRAWING(MarkerX1);
        MarkerX1 = X;
        DRAWING(MarkerX1);
    }
    if (Marker2Dragging) {
        DRAWING(MarkerX2);
        MarkerX2 = X;
        DRAWING(MarkerX2);
    }
}

void TDlgCase::ImageMouseUp(ui::TObject*, ui::TMouseButton, ui::TShiftState, int32_t, int32_t) {
    Marker1Dragging = false;
    Marker2Dragging = false;
}
