/*
 * Builds the combined plot dialog with its copy item and mouse handlers. A press near MarkerX arms
 * MarkerDragging, and moves redraw the marker. A release drops the grab and calls CALCCLICK, which
 * maps MarkerX to a sample of Form1's Fragment and fills Memo1.
 */
#include "analysis/dlgsved.h"

#include <cstdlib>
#include <string>

#include "analysis/combinedplot.h"
#include "analysis/frame.h"
#include "workstation/unit1.h"

TDlgSved* DlgSved = nullptr;

TDlgSved::TDlgSved(ui::TComponent* owner) : ui::TForm(owner) {
    ui::THandlers h;
    h.Add("ItemSave1Click", this, &TDlgSved::ItemSave1Click);
    h.Add("ImageMouseDown", this, &TDlgSved::ImageMouseDown);
    h.Add("ImageMouseMove", this, &TDlgSved::ImageMouseMove);
    h.Add("ImageMouseUp", this, &TDlgSved::ImageMouseUp);
    forms::BuildDlgSved(*this, h, *this);
}

TDlgSved::~TDlgSved() {
    if (DlgSved == this) DlgSved = nullptr;
}

void TDlgSved::DRAWING() {
    // The marker is drawn on the same bitmap canvas the curves were drawn on, so the copy item
    // captures it as well.
    ui::TCanvas& c = Image->Picture().Bitmap().Canvas();
    c.Line(MarkerX, 0, MarkerX, Image->Height());
}

void TDlgSved::CALCCLICK() {
    Memo1->Lines().Clear();
    // Without a main window the memo is left empty.
    if (!Form1) return;
    const TData& f = Form1->Fragment;
    const int32_t k = combined::ReadoutSample(MarkerX, Image->Width(), f.PointCount);
    for (const std::string& line : combined::ReadoutLines(f, k)) Memo1->Lines().Add(line);
}

void TDlgSved::ImageMouseDown(ui::TObject*, ui::TMouseButton, ui::TShiftState, int32_t X, int32_t) {
    // Widening to 64 bits keeps X - MarkerX from overflowing.
    if (std::abs(static_cast<int64_t>(X) - MarkerX) <= 5) MarkerDragging = true;
}

void TDlgSved::ImageMouseMove(ui::TObject*, ui::TShiftState, int32_t X, int32_t) {
    const int32_t W = Image->Width();
    // A move outside the plot columns, or without a grab, changes nothing.
    if (!(50 <= X && X <= W - 50) || !MarkerDragging) return;
    DRAWING();
    MarkerX = X;
    DRAWING();
}

void TDlgSved::ImageMouseUp(ui::TObject*, ui::TMouseButton, ui::TShiftState, int32_t, int32_t) {
    MarkerDragging = false;
    // The readout follows the marker only on release, not during a drag.
    CALCCLICK();
}

void TDlgSved::ItemSave1Click(ui::TObject*) { analysis::CopyPicture(*Image); }
