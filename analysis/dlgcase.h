// TDlgCase: the interval selection. The chosen channel's trace is drawn on
// Image by the command before SHOWMODAL; the operator drags two vertical
// markers over it, and SHOWMODAL returns where they stand as fractions of
// the plot width.
//
// Markers are black dotted lines in the not-xor pen mode, so drawing one a
// second time at the same column erases it. A press of any button within 2
// pixels of a marker grabs it (one press may grab both); a grabbed marker
// follows the mouse only while 50 <= X <= W - 50; any release lets go.
#pragma once

#include <cstdint>

#include "forms/dlgcase.h"
#include "ui/forms.h"

class TDlgCase : public ui::TForm, public forms::TDlgCaseComponents {
public:
    explicit TDlgCase(ui::TComponent* owner);
    ~TDlgCase() override;

    bool Marker1Dragging = false;
    bool Marker2Dragging = false;
    int32_t MarkerX1 = 0;  // pixel columns on Image
    int32_t MarkerX2 = 0;

    // The marker line at column X, from (X, 1) down to the image's bottom,
    // with the pen SHOWMODAL set up.
    void DRAWING(int32_t X);
    // Places both markers 50 pixels apart about the middle of the plot area,
    // shows the dialog modally and returns its modal result. Lo <= Hi receive
    // the markers' places as fractions of the plot width (0 at x = 50, 1 at
    // x = W - 50), whatever the result.
    int32_t SHOWMODAL(double& Lo, double& Hi);

    void ImageMouseDown(ui::TObject* Sender, ui::TMouseButton Button, ui::TShiftState Shift, int32_t X, int32_t Y);
    void ImageMouseMove(ui::TObject* Sender, ui::TShiftState Shift, int32_t X, int32_t Y);
    void ImageMouseUp(ui::TObject* Sender, ui::TMouseButton Button, ui::TShiftState Shift, int32_t X, int32_t Y);
};

// Created at start-up; lives until the program ends.
extern TDlgCase* DlgCase;
