// The serial link to the data-acquisition device: one request byte, one
// reply of 16-bit values per device input, handed back one value per display
// channel through the channel map.
//
// The port is named by the section "DAQ" of the settings file beside the
// executable (EXENAME) and by the device-file prefix (see TtyPrefix). Calling
// order: INITCONECT, any number of GETRES, DONECONECT. One connection at a
// time; the module-wide variables below are that connection's state.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "device/conect.h"
#include "device/conectframe.h"

namespace CONECT {

inline constexpr const char* DAQPATH = "DAQ";
inline constexpr uint8_t STARTBYTE = 85;  // 0x55

// Defaults of the "DAQ" keys, for the link and its setup dialog alike.
inline constexpr int32_t DEFAULT_PORT = 1;
inline constexpr int32_t DEFAULT_BAUDRATE = 38400;
inline constexpr int32_t DEFAULT_CHANNELSQUANTITYREAL = 4;

// Descriptor of the open port; -1 when none is open.
extern int32_t HCOM;
// Byte count asked for by the latest write or read of an exchange, and the
// count it returned (negative on failure).
extern int32_t AVAILSIZE;
extern int32_t REALSIZE;
// From the "DAQ" section: "Port" and "ChannelsQuantityReal" keep their low
// 8 bits. The setup dialog writes these too.
extern uint8_t PORT;
extern int32_t BAUDRATE;
extern uint8_t CHANNELSQUANTITYREAL;
// The channel map the port was opened with: entry c is the device input that
// feeds display channel c + 1, or -1 for none.
extern std::vector<int16_t> CHANS;

// The settings file: the folder of EXENAME with its trailing "/", then
// "Vardelo.ini".
std::string DaqSettingsFileName();
// Reads "Port", "BaudRate" and "ChannelsQuantityReal" of the section "DAQ"
// (defaults 1, 38400 and `channelsDefault`) into PORT, BAUDRATE and
// CHANNELSQUANTITYREAL. A missing or unreadable file gives the defaults.
void READDAQSETTINGS(int32_t channelsDefault = DEFAULT_CHANNELSQUANTITYREAL);

// Reads the settings, opens and configures the port, keeps the N entries of
// Map as the channel map and waits 50 ms. False after the message box
// "Cannot Open Port!" when the device file cannot be opened or is not a
// terminal. A port still open from an earlier call is closed first.
bool INITCONECT(int32_t N, const int32_t* Map);

// One exchange: writes STARTBYTE, reads 2 bytes per device input and the
// trailing byte, and fills Values[0..N-1] through the channel map (-1 for a
// display channel beyond the device's input count or mapped to no input).
// False, with Values untouched, when no port is open, the request cannot be
// written, a read fails, or a value byte has not arrived within 1.0 s of the
// request or of the byte before it (a silent device, a dropped or short
// reply). A missing trailing byte is waited for up to 1.0 s and is no
// failure. Input that arrived before the request (the rest of a late reply)
// is discarded, so every exchange reads its own reply from its first byte.
bool GETRES(int32_t N, int32_t* Values);

// Closes the port and marks it closed (HCOM = -1); does nothing when none is
// open, so a second call never closes a descriptor that now names another file.
void DONECONECT();

}  // namespace CONECT
