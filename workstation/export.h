// Page export without a window: which form a chosen file name asks for, the
// lines of the page text file, and which stored records a short recording of
// the page holds. The main window's SaveClick applies these to its state.
//
// Page text file: line feed after every line, locale-independent numbers.
//   line 1                  start time, "hh:nn:ss"
//   line 1 + i, i = 1..N    time (s) TAB value 1 TAB value 2 TAB value 3 TAB value 4,
//                           each in the general real format, nothing after the last
//   line N + 2              stop time, "hh:nn:ss"
// Short recording: a recording file (workstation/recording.h) of the start
// time, the page's records as stored and the stop time.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "workstation/recording.h"

namespace pageexport {

enum class TPageForm { Text, ShortRecording, None };

// By the extension of the name, in any case: ".txt" text, ".dat" a short
// recording, anything else (no extension included) neither.
TPageForm FormOf(const std::string& path);

// The lines of the page text file for samples 1..PointCount of data (a count
// outside 0..TData::Capacity is limited to it), without their line feeds.
std::vector<std::string> PageLines(const TData& data, double startTime, double stopTime);

// Which of n stored records (in file order) are the samples of a page or
// interval whose `count` times (seconds) are `times`: the index of the first
// record of the last run of `count` records whose TimeMs / 1000 equal those
// times one by one; -1 when no run matches (or count is 0 or more than n).
int64_t FindRecordRun(const SampleRecord* records, int64_t n, const double* times, int32_t count);

// The stored records of the samples in data, read from the records that end
// at the stream's position: the page shown, a sweep replayed, or an interval
// cut from the page shown (found by its times). When no run of records
// matches the samples' times, the last PointCount records before the
// position, as many as there are. The position is left where it was, also
// when reading fails (rec::EFileError).
std::vector<SampleRecord> PageRecords(rec::RecordingStream& stream, const TData& data);

// Whether two names denote the same existing file (hard links and other
// spellings of one path included).
bool SameFile(const std::string& a, const std::string& b);

// The refusal of a page over a file of a recording (rec::RecordingOf):
//   Unable to save the page over the recording "<path>"!
//   Unable to save the page over "<path>", a file of the recording "<recording>"!
std::string OverRecordingMessage(const std::string& path, const std::string& recording);

}  // namespace pageexport
