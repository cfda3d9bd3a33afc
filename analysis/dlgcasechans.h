// TDlgCaseChans: the channel choice of the interval selection. It lives as
// long as the program, so ComboCH shows the operator's last choice; only its
// creation selects "Канал 1".
#pragma once

#include "forms/dlgcasechans.h"
#include "ui/forms.h"

class TDlgCaseChans : public ui::TForm, public forms::TDlgCaseChansComponents {
public:
    explicit TDlgCaseChans(ui::TComponent* owner);
    ~TDlgCaseChans() override;

    // Selects item 0, "Канал 1".
    void FormCreate(ui::TObject* Sender);
};

// Created at start-up; lives until the program ends.
extern TDlgCaseChans* DlgCaseChans;
