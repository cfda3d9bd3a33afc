// TDlgTimeLine: the event editor.
#pragma once

#include "ui/forms.h"

class TDlgTimeLine : public ui::TForm {
public:
    explicit TDlgTimeLine(ui::TComponent* owner);
    ~TDlgTimeLine() override;
};

// Created at start-up; lives until the program ends.
extern TDlgTimeLine* DlgTimeLine;
