/*
 * Loads the "DAQ" section into TDaqSettings, shows it in the dialog's two spin edits and combo
 * box, builds new settings from what they hold once the modal run ends, and writes those back. The
 * link's globals take the file values before the dialog and the edited values after it, both times
 * only when HCOM showed no open port as the call began.
 */
#include "device/daqsetup.h"

#include <memory>

#include "device/conectlink.h"
#include "runtime/inifile.h"
#include "runtime/textconv.h"

// The dialog passes itself twice: once as the form and once as the holder of its component
// pointers.
TSetupDlg::TSetupDlg(ui::TComponent* owner) : ui::TForm(owner) { forms::BuildSetupDlg(*this, *this); }

TSetupDlg::~TSetupDlg() = default;

namespace CONECT {

namespace {

constexpr const char* kPortKey = "Port";
constexpr const char* kBaudRateKey = "BaudRate";
constexpr const char* kChannelsKey = "ChannelsQuantityReal";

// "Port" and "ChannelsQuantityReal" live in 8 bits: the low byte of the value.
uint8_t LowByte(int32_t v) { return uint8_t(uint32_t(v) & 0xFFu); }

}  // namespace

TDaqSettings ReadSetupSettings(const std::string& fileName) {
    const rt::TIniFile ini(fileName);
    TDaqSettings s;
    s.Port = LowByte(ini.ReadInteger(DAQPATH, kPortKey, DEFAULT_PORT));
    s.BaudRate = ini.ReadInteger(DAQPATH, kBaudRateKey, DEFAULT_BAUDRATE);
    s.ChannelsQuantityReal = LowByte(ini.ReadInteger(DAQPATH, kChannelsKey, DEFAULT_CHANNELSQUANTITYREAL));
    return s;
}

void WriteSetupSettings(const std::string& fileName, const TDaqSettings& s) {
    rt::TIniFile ini(fileName);
    ini.WriteInteger(DAQPATH, kPortKey, s.Port);
    ini.WriteInteger(DAQPATH, kBaudRateKey, s.BaudRate);
    ini.WriteInteger(DAQPATH, kChannelsKey, s.ChannelsQuantityReal);
    ini.UpdateFile();
}

void DAQSETUP() {
    const std::string fileName = DaqSettingsFileName();
    TDaqSettings s = ReadSetupSettings(fileName);
    // Taken once, before the dialog, so both assignments to the globals follow the same decision
    // even if the port's state changes meanwhile.
    const bool linkOpen = HCOM >= 0;
    if (!linkOpen) {
        PORT = s.Port;
        BAUDRATE = s.BaudRate;
        CHANNELSQUANTITYREAL = s.ChannelsQuantityReal;
    }

    {
        // Freed on every way out, a bad speed included.
        const auto dlg = std::make_unique<TSetupDlg>(nullptr);
        dlg->SpinEdit1->SetValue(s.Port);
        dlg->ComboBox1->SetText(rt::IntToStr(s.BaudRate));
        dlg->SpinEdit2->SetValue(s.ChannelsQuantityReal);
        // Read back from the control because it can differ from the stored count when the spin
        // edit cannot hold that value.
        const int32_t shownChannels = dlg->SpinEdit2->Value();

        // The close box counts as OK: whatever the dialog shows is taken.
        dlg->ShowModal();

        TDaqSettings edited;
        // Only the low byte is kept: 257 is written as 1.
        edited.Port = LowByte(dlg->SpinEdit1->Value());
        // A throw here leaves `s`, the globals and the file as they were, and the unique_ptr still
        // frees the dialog.
        edited.BaudRate = rt::StrToInt(dlg->ComboBox1->Text());
        edited.ChannelsQuantityReal = dlg->SpinEdit2->Value() == shownChannels
                                          ? s.ChannelsQuantityReal
                                          : LowByte(dlg->SpinEdit2->Value());
        s = edited;
    }

    // Same condition as the first copy, so an open link keeps the frame size and map it was opened
    // with.
    if (!linkOpen) {
        PORT = s.Port;
        BAUDRATE = s.BaudRate;
        CHANNELSQUANTITYREAL = s.ChannelsQuantityReal;
    }
    WriteSetupSettings(fileName, s);
}

}  // namespace CONECT
