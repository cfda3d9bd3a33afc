// DAQSETUP: the device setup dialog of the serial link. It edits the three
// keys of the section "DAQ" of the settings file (port, line speed, device
// inputs) and writes them as soon as the dialog closes; the link reads them at
// its next opening.
#pragma once

#include <cstdint>
#include <string>

#include "device/conectlink.h"
#include "forms/setupdlg.h"
#include "ui/forms.h"

// The dialog exists only during one call of DAQSETUP: no global instance.
class TSetupDlg : public ui::TForm, public forms::TSetupDlgComponents {
public:
    explicit TSetupDlg(ui::TComponent* owner);
    ~TSetupDlg() override;
};

namespace CONECT {

// The three values as the dialog edits them: port and inputs kept in 8 bits.
struct TDaqSettings {
    uint8_t Port = 1;
    int32_t BaudRate = 38400;
    uint8_t ChannelsQuantityReal = DEFAULT_CHANNELSQUANTITYREAL;
};

// Reads the section "DAQ" of the settings file `fileName` with the link's own
// defaults (1, 38400, 4), so that a person who only looks at the dialog
// changes nothing the link reads; a missing file or key, or a value that is
// not a whole number, gives the default.
TDaqSettings ReadSetupSettings(const std::string& fileName);
// Writes "Port", "BaudRate" and "ChannelsQuantityReal" in this order, keeping
// every other key and section; throws rt::EFCreateError when the file cannot
// be written.
void WriteSetupSettings(const std::string& fileName, const TDaqSettings& s);

// Shows the device setup dialog modally with the stored values and, however
// it is closed, writes what it shows to the section "DAQ". A number of inputs
// the spin edit cannot show (a hand-edited 0 or 12) is written back as it was
// stored unless the person changed it. A speed that is
// not a whole number raises rt::EConvertError naming the text; nothing is
// written then. PORT, BAUDRATE and CHANNELSQUANTITYREAL take the new values
// only while no port is open: an open link keeps the frame size and map it
// was opened with until it is closed, so a setup made during a recording
// cannot change the length of the replies the loop expects.
void DAQSETUP();

}  // namespace CONECT
