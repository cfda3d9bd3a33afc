// Window description of the device setup dialog TSetupDlg: the port, the line
// speed and the number of device inputs of the section "DAQ".
#pragma once

#include "ui/forms.h"
#include "ui/stdctrls.h"

namespace forms {

struct TSetupDlgComponents {
    ui::TGroupBox* GroupBox1 = nullptr;  // "Parameters"
    ui::TLabel* Label1 = nullptr;        // "Port"
    ui::TSpinEdit* SpinEdit1 = nullptr;  // port number 0..1000
    ui::TLabel* Label2 = nullptr;        // "BaudRate"
    ui::TComboBox* ComboBox1 = nullptr;  // line speed: the standard rates, any text may be typed
    ui::TLabel* Label3 = nullptr;        // "ChannelsQuantity"
    ui::TSpinEdit* SpinEdit2 = nullptr;  // device inputs 1..8
    ui::TBitBtn* BitBtn1 = nullptr;      // "&ОК", default, modal result OK
};

// The line speeds the drop-down offers, in its order.
inline constexpr const char* kSetupBaudRates[] = {"100",   "300",   "600",   "1200",   "2400",
                                                  "4800",  "9600",  "14400", "19200",  "38400",
                                                  "56000", "57600", "115200", "128000", "256000"};

// Name "SetupDlg", caption "DAQ Setup"; a tool window of 192 x 133 pixels with
// only the close box, centred on the screen. The group "Parameters" runs
// across the top, 97 pixels high, with one labelled row per value; the
// button stands centred below it.
void BuildSetupDlg(ui::TForm& form, TSetupDlgComponents& c);

}  // namespace forms
