// The settings file: "Vardelo.ini" in the folder of the running executable.
//
// The main window reads the sections "Options" and "Disign" once while it is
// created and writes them back once when it closes; in between the settings
// live only in its fields. The section "DAQ" belongs to the device link, and
// both passes keep it, like every key and section they do not write.
//
// Encodings: integers and colours as signed decimal text (a system colour,
// 2^31 + index, shows as a negative number); Booleans "1"/"0", read as true
// when the first character is "1", an empty value reading as the default;
// reals as FloatToStr/StrToFloat text; texts unchanged, an empty text removing
// its key; font styles as the byte of FONTSTYLESTOBYTE.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ui/canvas.h"
#include "workstation/form1state.h"

inline constexpr const char* OPTPATH = "Options";
inline constexpr const char* DESPATH = "Disign";
inline constexpr const char* SETTINGS_FILE_NAME = "Vardelo.ini";

// The settings file beside the executable `exeName` (EXENAME): its folder,
// with the trailing "/", followed by "Vardelo.ini".
std::string SettingsFileName(const std::string& exeName);

// Places of the six windows whose positions the settings keep. Ch1, Ch2, Ch4,
// Ch5 are the measurement windows of display channels 1, 2, 3, 4.
struct TWindowPositions {
    int32_t MainWndTop = 0;
    int32_t MainWndLeft = 0;
    int32_t TouchWndTop = 0;
    int32_t TouchWndLeft = 0;
    int32_t XYWinCh1Top = 0;
    int32_t XYWinCh1Left = 0;
    int32_t XYWinCh2Top = 0;
    int32_t XYWinCh2Left = 0;
    int32_t XYWinCh4Top = 0;
    int32_t XYWinCh4Left = 0;
    int32_t XYWinCh5Top = 0;
    int32_t XYWinCh5Left = 0;
};

// The twelve position fields as the read pass left them: what a window that
// no longer exists last had.
TWindowPositions SavedWindowPositions(const TForm1State& s);

// Limits that buffers and divisions rely on. A value read from the file
// outside them is brought to the nearest limit.
inline constexpr int32_t NPOINTS_MIN = 10;
inline constexpr int32_t NPOINTS_MAX = 10000;  // a TData holds 10,000 samples
inline constexpr int32_t TIMER_INTERVAL_MIN = 1;
inline constexpr int32_t TIMER_INTERVAL_MAX = 10000000;
inline constexpr int32_t FULLCH_MIN = 1;
inline constexpr int32_t FULLCH_MAX = 4;

// The read pass: reads the 102 keys of "Options" and "Disign" in their order
// into the settings fields of `s` and builds TextFont and GraphFont, whose
// name, colour and size default to `windowFont` (the main window's font) and
// whose style defaults to none. A missing file reads as empty.
//
// A real that is not a number takes its key's default and the pass goes on;
// the returned list holds the conversion error text of each such key, in file
// order (empty when every value read), for the window to show. A file that
// exists but cannot be read (a named pipe or a folder of that name
// included) reads as empty and heads the list. Run-time fields
// are left alone.
std::vector<std::string> ReadSettings(TForm1State& s, const std::string& fileName,
                                      const ui::TFont& windowFont);

// The write pass: writes the 102 keys in the same order from the fields of `s`
// and the two fonts, the twelve "Disign" keys from `positions` (where the
// windows are now), and saves the file, creating it when missing. Returns the
// empty text on success, else the error text of the failed write; the file is
// then left as it was.
std::string WriteSettings(TForm1State& s, const std::string& fileName, const TWindowPositions& positions);
