// Where the pages of a recording lie: the arithmetic behind Forward, Back,
// the jump to a time and the jump to the marker, as plain functions of the
// file size, the stream position and the page length.
//
// A recording file of Size bytes holds N = (Size - 16) div 20 records at
// offsets 8 + 20 k. While browsing, the stream position stands just after the
// last record of the page shown, so a page move needs nothing but that
// position, the number of samples shown (PointCount) and NPoints. Every div
// here truncates toward zero.
//
// Each function answers either a page to load (the offset of its first
// record, on a record boundary, and its record count, at least 1 and never
// more records than the file holds after that offset) or "no move", in which
// case the window changes and redraws nothing.
#pragma once

#include <cstdint>
#include <optional>

namespace browse {

struct TPage {
    int64_t Start = 0;  // byte offset of the first record
    int32_t Count = 0;  // records to load
    friend bool operator==(const TPage&, const TPage&) = default;
};

// The page length in force: NPoints, limited to what the samples in memory
// hold (1..10000); 0 for an NPoints below 1, which allows no move at all.
int32_t PageLength(int32_t nPoints);

// The first page: min(NPoints, N) records from the first record; no move
// for a file without records.
std::optional<TPage> FirstPage(int64_t size, int32_t nPoints);

// Forward: the NPoints records after the position, or no move when fewer
// than NPoints whole records follow it (counted as (Size - position - 8) div
// 20, so the stop time never counts as a record). A position inside the
// header or inside a record starts from the next record boundary.
std::optional<TPage> ForwardPage(int64_t size, int64_t position, int32_t nPoints);

// Back: no move when fewer than NPoints whole records lie before the page
// shown ((position - 8) div 20 - PointCount). Otherwise NPoints records
// starting 2 * NPoints records before the position: the page just before a
// full page. From a shorter page that would reach back before the first
// record, the page starts at the first record instead.
std::optional<TPage> BackPage(int64_t position, int32_t pointCount, int32_t nPoints);

// A jump to byte offset p: the page starts at the first record boundary
// strictly after p, and holds min(NPoints, records left) records. An offset
// before the first record counts as the first record's (so the page starts
// at the second record, as for p = 8). When no whole record is left after
// the aligned start (p at or after the start of the last record), the jump
// shows the last page of the recording: its last min(NPoints, N) records.
// No move for a file without records.
std::optional<TPage> JumpPage(int64_t size, int64_t p, int32_t nPoints);

// The target of the jump to a time, in milliseconds: (minutes * 60 +
// seconds) * 1000, in 64 bits, so no typed number overflows it.
int64_t TargetMs(int32_t minutes, int32_t seconds);

// The offset of the record whose time closes the time span the jump to a
// time scales by: Size - 88 aligned forward (the third record from the end
// in a file with its stop time). No answer for fewer than four records,
// where that record and the first are not apart.
std::optional<int64_t> SpanEndOffset(int64_t size);

// The span between two TimeMs values as a signed 32-bit difference, so a
// clock that wrapped between them still gives the elapsed time.
int32_t TimeSpan(uint32_t first, uint32_t last);

// The jump to a time: p = 8 + q, q = (Size - 16) * (target - first) / span
// rounded to the nearest integer, halves to even (product in 64 bits,
// quotient in floating point). The target is a time on the charts' axis,
// which shows the records' own times, so it is measured from the first
// record's time (firstMs): a short recording exported from the middle of
// another keeps that one's times, a recording made by Start begins at 0.
// No answer for a span that is not positive. q is kept within
// 0..Size - 16: a target before the first record jumps as one at its time
// (the page from the second record), one beyond the end to the last page.
std::optional<int64_t> TimeOffset(int64_t size, int64_t targetMs, uint32_t firstMs, int32_t span);

// The jump to the marker: to the record the full-recording chart draws under
// it. The chart draws point i of Count at x = 50 + (width - 102) i div Count,
// record i Step (chart::PlanFullChart), so p = 8 + q with q = 20 Count Step
// (markerX - 50) / (width - 102) in floating point, rounded and kept as for
// TimeOffset. No answer for a chart without a plot (width 102 or less).
std::optional<int64_t> MarkerOffset(int64_t size, int32_t markerX, int32_t width);

}  // namespace browse
