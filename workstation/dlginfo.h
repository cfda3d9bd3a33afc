// TDlgInfo: the description of the open recording (date, time, calibration
// pairs, operator, object), shown and saved by the main window's ShowInfo and
// SaveInfo and filled in at Start.
#pragma once

#include "forms/dlginfo.h"
#include "ui/forms.h"

class TDlgInfo : public ui::TForm, public forms::TDlgInfoComponents {
public:
    explicit TDlgInfo(ui::TComponent* owner);
    ~TDlgInfo() override;
};

// Created at start-up; lives until the program ends.
extern TDlgInfo* DlgInfo;
