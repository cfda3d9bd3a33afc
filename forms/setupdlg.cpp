/*
 * Fills a TForm with the setup dialog's controls and stores each one in its field of the
 * components struct, so callers read the entered port, speed and input count through those
 * pointers. Every control except the button is created inside the group box; the button sits on
 * the form itself.
 */
#include "forms/setupdlg.h"

#include <string>

#include "forms/frame.h"

namespace forms {

void BuildSetupDlg(ui::TForm& form, TSetupDlgComponents& c) {
    ApplyFrame(form, {"SetupDlg", "DAQ Setup", 192, 133, false, ui::bsToolWindow, {ui::biSystemMenu}});

    c.GroupBox1 = Make<ui::TGroupBox>(form, &form, "GroupBox1", 0, 0, 192, 97);
    c.GroupBox1->SetCaption("Parameters");

    // Rows inside the group's frame, below its caption.
    c.Label1 = Make<ui::TLabel>(form, c.GroupBox1, "Label1", 8, 6, 80, 13);
    c.Label1->SetCaption("Port");
    c.SpinEdit1 = Make<ui::TSpinEdit>(form, c.GroupBox1, "SpinEdit1", 100, 2, 82, 22);
    c.SpinEdit1->SetMaxValue(1000);
    c.SpinEdit1->SetMinValue(0);

    c.Label2 = Make<ui::TLabel>(form, c.GroupBox1, "Label2", 8, 33, 80, 13);
    c.Label2->SetCaption("BaudRate");
    c.ComboBox1 = Make<ui::TComboBox>(form, c.GroupBox1, "ComboBox1", 100, 27, 82, 25);
    c.ComboBox1->SetStyle(ui::csDropDown);
    for (const char* rate : kSetupBaudRates) c.ComboBox1->Items().Add(rate);

    c.Label3 = Make<ui::TLabel>(form, c.GroupBox1, "Label3", 8, 59, 88, 13);
    c.Label3->SetCaption("ChannelsQuantity");
    c.SpinEdit2 = Make<ui::TSpinEdit>(form, c.GroupBox1, "SpinEdit2", 100, 55, 82, 22);
    c.SpinEdit2->SetMaxValue(8);
    c.SpinEdit2->SetMinValue(1);

    // Left 58 plus width 75 leaves 59 pixels to the right edge of the 192-wide form, and top 102
    // clears the group box, which ends at 97.
    c.BitBtn1 = Make<ui::TBitBtn>(form, &form, "BitBtn1", 58, 102, 75, 25);
    c.BitBtn1->SetCaption("&ОК");
    c.BitBtn1->SetDefault(true);
    c.BitBtn1->SetModalResult(ui::mrOk);
}

}  // namespace forms
