// TDlgSved: the combined plot with its movable marker and the readout of the
// samples under it.
#pragma once

#include <cstdint>

#include "forms/dlgsved.h"
#include "ui/forms.h"

class TDlgSved : public ui::TForm, public forms::TDlgSvedComponents {
public:
    explicit TDlgSved(ui::TComponent* owner);
    ~TDlgSved() override;

    // The marker is being dragged.
    bool MarkerDragging = false;
    // Column of the marker on Image.
    int32_t MarkerX = 0;

    // The marker line from (MarkerX, 0) to (MarkerX, H) with the canvas's
    // current pen; the combined plot sets a dotted not-xor pen, so drawing it
    // twice at one place restores the picture.
    void DRAWING();
    // Rewrites Memo1 with the time and the four channel values of Form1's
    // Fragment at the marker's sample.
    void CALCCLICK();

    // A press within 5 pixels of the marker grabs it; a move keeps it inside
    // the plot area's columns 50 .. W - 50; every release rewrites the readout.
    void ImageMouseDown(ui::TObject* Sender, ui::TMouseButton Button, ui::TShiftState Shift, int32_t X, int32_t Y);
    void ImageMouseMove(ui::TObject* Sender, ui::TShiftState Shift, int32_t X, int32_t Y);
    void ImageMouseUp(ui::TObject* Sender, ui::TMouseButton Button, ui::TShiftState Shift, int32_t X, int32_t Y);

    // "Копировать": puts the picture as drawn, marker included, on the clipboard.
    void ItemSave1Click(ui::TObject* Sender);
};

// Created at start-up; lives until the program ends.
extern TDlgSved* DlgSved;
