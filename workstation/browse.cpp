/*
 * Turns the file size, the stream position and NPoints into page positions, using the record
 * layout constants of recording.h. Two helpers are shared. RecordsFrom counts the whole records
 * after an offset for ForwardPage and JumpPage. OffsetInRecords turns a floating-point share of
 * the record area into a byte offset for TimeOffset and MarkerOffset, and JumpPage then aligns
 * that offset to a page. No function reads the file, so the caller supplies the first record's
 * time and the span.
 */
#include "workstation/browse.h"

#include <algorithm>
#include <cmath>

#include "workstation/fullchart.h"
#include "workstation/recording.h"

namespace browse {

namespace {

constexpr int64_t kHeader = rec::HeaderSize;
constexpr int64_t kRecord = rec::RecordSize;
constexpr int64_t kTrailer = rec::TrailerSize;

// Whole records between offset `start` and the stop time.
int64_t RecordsFrom(int64_t size, int64_t start) { return (size - start - kTrailer) / kRecord; }

// 8 + q for a share q of the record area computed in floating point: rounded
// to the nearest integer, halves to even, and kept within the record area
// (NaN counts as 0) so that it converts to a whole number safely.
int64_t OffsetInRecords(int64_t size, double q) {
    // A file too short for a header and trailer gives an area of 0, which forces q to 0 and the
    // offset to the first record.
    const double area = static_cast<double>(std::max<int64_t>(size - kHeader - kTrailer, 0));
    if (!(q > 0)) q = 0;
    if (q > area) q = area;
    return kHeader + static_cast<int64_t>(std::nearbyint(q));
}

}  // namespace

int32_t PageLength(int32_t nPoints) {
    // An NPoints of 0 or below gives 0, which each caller turns into no move.
    if (nPoints < 1) return 0;
    return std::min(nPoints, TData::Capacity);
}

std::optional<TPage> FirstPage(int64_t size, int32_t nPoints) {
    const int32_t len = PageLength(nPoints);
    const int64_t n = rec::RecordCount(size);
    if (len == 0 || n == 0) return std::nullopt;
    // For example, NPoints 500 over a file of 120 records gives {8, 120}.
    return TPage{kHeader, static_cast<int32_t>(std::min<int64_t>(len, n))};
}

std::optional<TPage> ForwardPage(int64_t size, int64_t position, int32_t nPoints) {
    const int32_t len = PageLength(nPoints);
    if (len == 0) return std::nullopt;
    int64_t start = position;
    if (start < kHeader)
        start = kHeader;
    else if (!rec::IsRecordBoundary(start))
        start = rec::AlignForward(start);
    // With Size 216 (ten records), position 8 and a length of 10, (216 - 8 - 8) / 20 = 10 records
    // remain, so the page moves; a length of 11 would not.
    if (RecordsFrom(size, start) < len) return std::nullopt;
    return TPage{start, len};
}

std::optional<TPage> BackPage(int64_t position, int32_t pointCount, int32_t nPoints) {
    const int32_t len = PageLength(nPoints);
    if (len == 0 || position < kHeader) return std::nullopt;
    // For example, position 608 with PointCount 10 and a length of 10 gives before = 30, so the
    // page starts at record 10, offset 208.
    const int64_t before = (position - kHeader) / kRecord;  // whole records before the position
    if (before - std::max(pointCount, 0) < len) return std::nullopt;
    // The clamp at 0 applies only when PointCount is below the page length, that is, from a short
    // page.
    const int64_t first = std::max<int64_t>(before - 2 * static_cast<int64_t>(len), 0);
    return TPage{kHeader + first * kRecord, len};
}

std::optional<TPage> JumpPage(int64_t size, int64_t p, int32_t nPoints) {
    const int32_t len = PageLength(nPoints);
    const int64_t n = rec::RecordCount(size);
    if (len == 0 || n == 0) return std::nullopt;
    const int64_t start = rec::AlignForward(std::clamp<int64_t>(p, kHeader, size));
    const int64_t left = RecordsFrom(size, start);
    if (left >= 1) return TPage{start, static_cast<int32_t>(std::min<int64_t>(len, left))};
    const int32_t count = static_cast<int32_t>(std::min<int64_t>(len, n));
    // For example, 30 records with a length of 10 give the last page at 8 + 20 × 20 = 408.
    return TPage{kHeader + (n - count) * kRecord, count};
}

int64_t TargetMs(int32_t minutes, int32_t seconds) {
    // The widening happens before the multiplication, so the int32 inputs cannot overflow.
    return (static_cast<int64_t>(minutes) * 60 + static_cast<int64_t>(seconds)) * 1000;
}

std::optional<int64_t> SpanEndOffset(int64_t size) {
    if (rec::RecordCount(size) < 4) return std::nullopt;
    const int64_t at = rec::AlignForward(size - 88);
    // This requires at least four bytes to lie at or after the returned offset within the file.
    if (at + 4 > size) return std::nullopt;
    return at;
}

// Unsigned subtraction wraps modulo 2^32: a first of 4294967290 and a last of 10 give 16.
int32_t TimeSpan(uint32_t first, uint32_t last) { return static_cast<int32_t>(last - first); }

std::optional<int64_t> TimeOffset(int64_t size, int64_t targetMs, uint32_t firstMs, int32_t span) {
    // This check also guards the division below against a zero divisor.
    if (span <= 0) return std::nullopt;
    const int64_t area = std::max<int64_t>(size - kHeader - kTrailer, 0);
    // A typed target lies within +-2^47 ms and firstMs below 2^32: no overflow.
    const int64_t fromFirst = targetMs - static_cast<int64_t>(firstMs);
    int64_t product = 0;
    double q;
    // The exact 64-bit product is used when it fits; otherwise the product is formed in double,
    // which keeps its size but may lose its low digits.
    if (!__builtin_mul_overflow(area, fromFirst, &product))
        q = static_cast<double>(product) / span;
    else
        q = static_cast<double>(area) * static_cast<double>(fromFirst) / span;
    return OffsetInRecords(size, q);
}

std::optional<int64_t> MarkerOffset(int64_t size, int32_t markerX, int32_t width) {
    if (width <= 102) return std::nullopt;
    const chart::TFullChartPlan plan = chart::PlanFullChart(rec::RecordCount(size));
    const double drawn = static_cast<double>(kRecord * plan.Count * plan.Step);
    // A marker at x = 50 gives q = 0, which is the first record at offset 8.
    const double q = drawn * (static_cast<double>(markerX) - 50) / (static_cast<double>(width) - 102);
    return OffsetInRecords(size, q);
}

}  // namespace browse
