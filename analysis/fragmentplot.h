// The fragment plot ("График фрагмента"): one channel over a stretch of the
// open recording given in minutes and seconds, read straight from the
// recording file, with the stretch's minimum, maximum and mean.
//
// Times and offsets. The first record's TimeMs (t_first) and that of the
// third record from the end (t_last, at Size - 88 aligned forward) span the
// file's records; a time T of the stretch maps linearly onto the record area:
//   P = 8 + (Size - 16) * (T - t_first) div (t_last - t_first)
// The start offset is aligned forward to the next record boundary (so a start
// at t_first begins at the second record, as the jumps of browsing do), the
// end offset is not, and the stretch holds NRec = (P1 - P0 - 16) div 20
// records. At most MaxPoints of them are drawn, every step-th one from the
// first, spread over the whole stretch: step = ceiling of NRec / MaxPoints.
// Every div truncates toward zero.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class TForm1;

namespace fragment {

// The most records one plot draws (the full-recording chart's limit).
inline constexpr int32_t MaxPoints = 10000;

// The display limits used when any number of the dialog is bad.
inline constexpr int32_t DefaultMin = 0;
inline constexpr int32_t DefaultMax = 250;

// t_first and t_last of a file, as signed 32-bit values.
struct TTimeSpan {
    int32_t First = 0;
    int32_t Last = 0;
};

// The span of the two TimeMs values read from a file, when it spans
// anything: no answer when t_last does not come after t_first (as a signed
// 32-bit difference). A file without such a span (also one of fewer than
// four records, which has no t_last) has no stretch to plot.
std::optional<TTimeSpan> UsableSpan(uint32_t first, uint32_t last);

// What one plot reads and draws.
struct TPlan {
    int64_t T0 = 0;    // ms, the stretch as ordered and limited: the time labels
    int64_t T1 = 0;
    int64_t P0 = 0;    // offset of the first record drawn
    int64_t NRec = 0;  // records in the stretch; 0 when it holds none
    int32_t Count = 0; // records drawn
    int64_t Step = 1;  // records between two drawn ones
};

// The plan for a stretch t0..t1 (ms) of a file of `size` bytes. A start after
// the end is exchanged with it; with a usable span the stretch is limited to
// t_first..t_last, and a stretch wholly outside the recording holds no record.
// Without a usable span it holds none either, and t0, t1 stay as given. The
// records drawn always lie whole within the record area of the file.
TPlan PlanStretch(int64_t size, const std::optional<TTimeSpan>& span, int64_t t0, int64_t t1);

// x of drawn point i (0..count - 1) on a picture W wide: 50 + (W - 102) * i div count.
int32_t PointX(int32_t i, int32_t count, int32_t W);

// x of an event mark at `ms` inside the stretch t0..t1 (t0 < t1):
// 50 + round((ms - t0) / (t1 - t0) * (W - 102)).
int32_t EventX(double ms, int64_t t0, int64_t t1, int32_t W);

// A calibrated value as the plot takes it: the nearest whole number, halves
// to even; no number gives 0, and values beyond the 32-bit range stop at its
// ends.
int32_t WholeValue(double v);

// The three result lines of the values drawn: "Minimum value ", "Maximum
// value ", "Mean value " each followed by the decimal number; the mean is the
// sum div the count, the sum taken in 64 bits. A stretch without records has
// no numbers: each line then ends in "-".
std::vector<std::string> ResultLines(const std::vector<int32_t>& values);

// The numbers of the parameter dialog.
struct TParams {
    int32_t Min = DefaultMin;
    int32_t Max = DefaultMax;
    int64_t T0 = 0;  // ms
    int64_t T1 = 0;
};

// Converts the six edits in the order Edit5, Edit6, Edit1..Edit4 as whole
// 32-bit numbers; the times are (minutes * 60 + seconds) * 1000 in 64 bits, so
// no typed number overflows them. No answer when any text is not a whole
// number: the caller then uses the defaults for all of them.
std::optional<TParams> ParseParams(const std::string& edit1, const std::string& edit2, const std::string& edit3,
                                   const std::string& edit4, const std::string& edit5, const std::string& edit6);

// The command, PaintClick of the main window:
// - does nothing without an open recording, or while a recording runs (the
//   stream then belongs to the acquisition loop, as for the moves of
//   browsing);
// - shows DlgCaseBrush; anything but OK ends it;
// - a bad number, or a channel box whose text names no channel, shows
//   "Invalid parameter!" once; bad numbers give the display limits 0 and 250
//   and the whole recording, a missing channel gives channel 1;
// - draws the stretch on DlgBrush's picture, writes the result lines to its
//   memo and shows it;
// - rebuilds the main window's view from the first page of the recording.
// An error while the file is read ends the command with the stream position
// as it was.
void PaintCommand(TForm1& form);

}  // namespace fragment
