// TTouchPanelWnd: the touch panel, shown beside the main window while the
// setting TouchPanelFlag is on.
#pragma once

#include "ui/forms.h"

class TTouchPanelWnd : public ui::TForm {
public:
    explicit TTouchPanelWnd(ui::TComponent* owner);
    ~TTouchPanelWnd() override;
};

// Created at start-up; lives until the program ends.
extern TTouchPanelWnd* TouchPanelWnd;
