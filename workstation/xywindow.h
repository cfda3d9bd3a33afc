// TXYWindow: the measurement window of one channel chart, showing the time
// and the value under the mouse pointer. Four instances, named after the
// chart images they belong to: XYWINDOWCH1 (channel 1, Image1), XYWINDOWCH2
// (channel 2, Image2), XYWINDOWCH4 (channel 3, Image4), XYWINDOWCH5
// (channel 4, Image5).
#pragma once

#include <string>

#include "ui/forms.h"

class TXYWindow : public ui::TForm {
public:
    // `name` is the window's global ("XYWINDOWCH1" ...).
    TXYWindow(ui::TComponent* owner, const std::string& name);
    ~TXYWindow() override;

    // A close from outside (the window manager) frees the window.
    void FormClose(ui::TObject* Sender, ui::TCloseAction& Action);
};

// Created at start-up. A window freed during the run leaves its global
// nullptr, and its last place in the main window's position fields, so the
// settings keep it.
extern TXYWindow* XYWINDOWCH1;
extern TXYWindow* XYWINDOWCH2;
extern TXYWindow* XYWINDOWCH4;
extern TXYWindow* XYWINDOWCH5;
