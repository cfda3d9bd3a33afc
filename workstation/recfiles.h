// The companion files of a recording: the event file (".evt") and the
// description file (".txt"), and the main window's operations on them, with
// everything they need passed in. The window shows the messages below when an
// operation reports a missing file; errors of existing files are thrown as
// rec::EFileError for its default error box.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "workstation/recording.h"

namespace rec {

// Event file: the table as it lies in memory, always written whole.
//   offset 0                 4    Count (i32)
//   offset 4 + 8*(i-1)       8    Times[i], i = 1..100 (double)
//   offset 804 + 256*(i-1)   256  Texts[i]: length byte L, then L bytes of UTF-8
inline constexpr std::size_t EventFileSize = 26404;
inline constexpr std::size_t EventTimesOffset = 4;
inline constexpr std::size_t EventTextsOffset = 804;
inline constexpr std::size_t EventTextSlot = 256;

inline constexpr const char* MsgNoEventFile = "Unable to open .evt file!";
inline constexpr const char* MsgNoInfoFile = "Unable to open .txt file!";

// out receives EventFileSize bytes. Count is written limited to 0..100.
void EncodeEvents(const TPhysEvent& table, uint8_t* out);

// Decodes the first n bytes of an event file into table. The table starts
// empty and takes what those bytes hold, so a short file gives the events it
// holds whole: Count is limited to 0..100 and, in a short file, to the slots
// whose time is present; a text whose bytes are cut off keeps those present.
// Bytes after the first EventFileSize are ignored.
void DecodeEvents(const uint8_t* in, std::size_t n, TPhysEvent& table);

// Creates or truncates path and writes the whole table (EventFileSize bytes).
void WriteEventFile(const std::string& path, const TPhysEvent& table);

// Reads an event file into table. Returns false, with the table emptied, when
// no file of that name exists (a directory of that name counts as none); an
// existing file that cannot be read throws and leaves the table as it was. At
// most EventFileSize bytes are read.
bool ReadEventFile(const std::string& path, TPhysEvent& table);

// Creates or truncates path and writes each line followed by a single line feed
// (no lines: a file of no bytes).
void WriteDescriptionFile(const std::string& path, const std::vector<std::string>& lines);

// Reads a description file into lines (replacing them). A line ends at LF, CR
// LF or CR; a file of no bytes gives one empty line. Returns false, with lines
// cleared, when no file of that name exists (a directory of that name counts
// as none); an existing file that cannot be read throws, and lines then hold
// what was read before the error.
bool ReadDescriptionFile(const std::string& path, std::vector<std::string>& lines);

// Companion names: the recording's path without its last four bytes (see
// PHYSFUNCS::EXTRACTMEXT) plus ".evt" or ".txt".
std::string EventFileName(const std::string& dataFileName);
std::string InfoFileName(const std::string& dataFileName);

// The recording the file at `path` belongs to, so that nothing saved there
// takes the place of a recording's samples, events or description; empty
// when it belongs to none. A file belongs to
//   - the recording open (openRecording; empty when none), by any name that
//     leads to it, and its event and description files, written yet or not;
//   - a ".dat" or ".DAT" beside it, when it is named as that one's event or
//     description file (".evt", ".txt", in any case);
//   - a recording another program is writing (it holds the lock that
//     RecordingStream::Create takes): the file itself, and the event and
//     description files of any recording so held.
// The answer is the recording's path as the open recording's name, the
// companion's stem or the folder's listing spells it.
std::string RecordingOf(const std::string& path, const std::string& openRecording);

// The pure parts of the main window's commands on the open recording, named
// by dataFileName. The window calls them only while a recording is open.

// SaveMsg: the event table to the recording's event file.
void SaveMsg(const std::string& dataFileName, const TPhysEvent& eventTable);
// SaveInfo: the description memo's lines to the recording's description file.
void SaveInfo(const std::string& dataFileName, const std::vector<std::string>& memo);
// ShowInfo, before the dialog is shown: loads the description into memo.
// false: the file is missing; memo is cleared and the window shows
// MsgNoInfoFile instead of the dialog.
bool ShowInfo(const std::string& dataFileName, std::vector<std::string>& memo);
// Open's event step: loads the event table. false: the file is missing; the
// table is emptied and the window shows MsgNoEventFile.
bool LoadMsg(const std::string& dataFileName, TPhysEvent& eventTable);

}  // namespace rec
