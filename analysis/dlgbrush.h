// TDlgBrush: the result of the fragment plot. It keeps its picture and lines
// between uses; only a fragment plot that gets past its parameters replaces
// them.
#pragma once

#include "forms/dlgbrush.h"
#include "ui/forms.h"

class TDlgBrush : public ui::TForm, public forms::TDlgBrushComponents {
public:
    explicit TDlgBrush(ui::TComponent* owner);
    ~TDlgBrush() override;

    // "Копировать": puts the picture as drawn on the clipboard; the dialog
    // and its picture stay as they are.
    void ItemSave1Click(ui::TObject* Sender);
};

// Created at start-up; lives until the program ends.
extern TDlgBrush* DlgBrush;
