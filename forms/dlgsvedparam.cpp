/*
 * Builds the combined-plot parameter dialog: four channel check boxes on the left, combos for the
 * main and auxiliary axis on the right, then OK and Отмена. The two helpers build numbered
 * controls with the same style, so the build function reads as a list of rows.
 */
#include "forms/dlgsvedparam.h"

#include <string>

#include "forms/frame.h"

namespace forms {

namespace {

// Children of a group are placed inside its frame, below its caption.

ui::TCheckBox* Channel(ui::TForm& form, ui::TWinControl* parent, int i, bool checked) {
    const std::string n = std::to_string(i);
    // Boxes step down 26 pixels from 6, so channels 1 to 4 sit at tops 6, 32, 58 and 84. The
    // number i gives both the name and the caption, so i = 3 yields CheckBox3 with "Канал 3".
    ui::TCheckBox* b = Make<ui::TCheckBox>(form, parent, "CheckBox" + n, 10, 6 + 26 * (i - 1), 120, 17);
    b->SetCaption("Канал " + n);
    b->SetChecked(checked);
    return b;
}

ui::TComboBox* ChannelCombo(ui::TForm& form, ui::TWinControl* parent, const std::string& name, int32_t top) {
    ui::TComboBox* c = Make<ui::TComboBox>(form, parent, name, 8, top, 129, 25);
    // Drop-down style offers the four channels but still lets the user type other text.
    c->SetStyle(ui::csDropDown);
    for (const char* item : {"Канал 1", "Канал 2", "Канал 3", "Канал 4"}) c->Items().Add(item);
    return c;
}

}  // namespace

void BuildDlgSvedParam(ui::TForm& form, TDlgSvedParamComponents& c) {
    ApplyFrame(form, {"DlgSvedParam", "Параметры сведения", 313, 185});

    c.GroupBox1 = Make<ui::TGroupBox>(form, &form, "GroupBox1", 8, 4, 145, 136);
    c.GroupBox1->SetCaption("Каналы");
    // Only channels 1 and 2 start ticked.
    c.CheckBox1 = Channel(form, c.GroupBox1, 1, true);
    c.CheckBox2 = Channel(form, c.GroupBox1, 2, true);
    c.CheckBox3 = Channel(form, c.GroupBox1, 3, false);
    c.CheckBox4 = Channel(form, c.GroupBox1, 4, false);

    c.GroupBox2 = Make<ui::TGroupBox>(form, &form, "GroupBox2", 160, 4, 145, 136);
    c.GroupBox2->SetCaption("Оси");
    c.Label1 = Make<ui::TLabel>(form, c.GroupBox2, "Label1", 8, 6, 120, 13);
    c.Label1->SetCaption("Основная");
    // Each combo sits 16 pixels below its 13-pixel label: 6 to 22 and 56 to 72.
    c.ComboCH1 = ChannelCombo(form, c.GroupBox2, "ComboCH1", 22);
    c.Label2 = Make<ui::TLabel>(form, c.GroupBox2, "Label2", 8, 56, 120, 13);
    c.Label2->SetCaption("Вспомогательная");
    c.ComboCH2 = ChannelCombo(form, c.GroupBox2, "ComboCH2", 72);

    c.BitBtn1 = Make<ui::TBitBtn>(form, &form, "BitBtn1", 144, 152, 75, 25);
    c.BitBtn1->SetCaption("&ОК");
    c.BitBtn1->SetDefault(true);
    c.BitBtn1->SetModalResult(ui::mrOk);

    // 230 + 75 = 305, the right edge of the right group (160 + 145).
    c.BitBtn2 = Make<ui::TBitBtn>(form, &form, "BitBtn2", 230, 152, 75, 25);
    c.BitBtn2->SetCaption("Отмена");
    c.BitBtn2->SetCancel(true);
    c.BitBtn2->SetModalResult(ui::mrCancel);
}

}  // namespace forms
