// TDlgRitm: the result of the correlation rhythmogram. It keeps its picture
// and lines between uses; only a run that gets past its parameters replaces
// them.
#pragma once

#include "forms/dlgritm.h"
#include "ui/forms.h"

class TDlgRitm : public ui::TForm, public forms::TDlgRitmComponents {
public:
    explicit TDlgRitm(ui::TComponent* owner);
    ~TDlgRitm() override;

    // "Копировать": puts the picture as drawn on the clipboard; the dialog
    // and its picture stay as they are.
    void ItemSave1Click(ui::TObject* Sender);
};

// Created at start-up; lives until the program ends.
extern TDlgRitm* DlgRitm;
