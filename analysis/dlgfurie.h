// TDlgFurie: the result of the spectral analysis. It keeps its picture and
// lines between uses; only a spectral analysis that gets past its parameters
// replaces them.
#pragma once

#include "forms/dlgfurie.h"
#include "ui/forms.h"

class TDlgFurie : public ui::TForm, public forms::TDlgFurieComponents {
public:
    explicit TDlgFurie(ui::TComponent* owner);
    ~TDlgFurie() override;

    // "Копировать": puts the picture as drawn on the clipboard; the dialog
    // and its picture stay as they are.
    void ItemSave1Click(ui::TObject* Sender);
};

// Created at start-up; lives until the program ends.
extern TDlgFurie* DlgFurie;
