/*
 * Builds the information window: a vertically scrolling memo across the top 320 pixels and a
 * default OK button beneath it.
 */
#include "forms/dlginfo.h"

#include "forms/frame.h"

namespace forms {

void BuildDlgInfo(ui::TForm& form, TDlgInfoComponents& c) {
    ApplyFrame(form, {"DlgInfo", "Информация", 417, 361});

    // Built by hand with the form as owner: the name, parent and bounds are each set explicitly.
    c.Memo = new ui::TMemo(&form);
    c.Memo->SetName("Memo");
    c.Memo->SetParent(&form);
    c.Memo->SetBounds(0, 0, 417, 320);
    c.Memo->SetScrollBars(ui::ssVertical);

    c.BitBtn1 = new ui::TButton(&form);
    c.BitBtn1->SetName("BitBtn1");
    c.BitBtn1->SetParent(&form);
    c.BitBtn1->SetCaption("&ОК");
    c.BitBtn1->SetBounds(334, 328, 75, 25);
    c.BitBtn1->SetDefault(true);
    c.BitBtn1->SetModalResult(ui::mrOk);
}

}  // namespace forms
