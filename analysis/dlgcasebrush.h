// TDlgCaseBrush: the parameters of the fragment plot. The fragment plot never
// prepares it, and it lives as long as the program, so every field shows the
// operator's last entry; only its creation selects "Канал 1".
#pragma once

#include "forms/dlgcasebrush.h"
#include "ui/forms.h"

class TDlgCaseBrush : public ui::TForm, public forms::TDlgCaseBrushComponents {
public:
    explicit TDlgCaseBrush(ui::TComponent* owner);
    ~TDlgCaseBrush() override;

    // Selects item 0 ("Канал 1") of ComboCH.
    void FormCreate(ui::TObject* Sender);
};

// Created at start-up; lives until the program ends.
extern TDlgCaseBrush* DlgCaseBrush;
