// Where page moves and jumps go, as arithmetic on file size and position.
// A file of N records is 16 + 20 N bytes; record k (1-based) starts at
// 8 + 20 (k - 1), and the position after it is 8 + 20 k.

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>

#include "workstation/browse.h"

namespace {

using browse::TPage;

constexpr int64_t SizeOf(int64_t n) { return 16 + 20 * n; }
constexpr int64_t At(int64_t k) { return 8 + 20 * (k - 1); }     // start of record k
constexpr int64_t After(int64_t k) { return 8 + 20 * k; }        // position after record k
TPage Records(int64_t first, int32_t count) { return {At(first), count}; }

TEST(BrowsePages, PageLengthKeepsToTheSamplesInMemory) {
    EXPECT_EQ(browse::PageLength(1000), 1000);
    EXPECT_EQ(browse::PageLength(10000), 10000);
    EXPECT_EQ(browse::PageLength(20000), 10000);
    EXPECT_EQ(browse::PageLength(0), 0);
    EXPECT_EQ(browse::PageLength(-5), 0);
}

TEST(BrowsePages, FirstPage) {
    EXPECT_EQ(browse::FirstPage(SizeOf(25), 10), Records(1, 10));
    EXPECT_EQ(browse::FirstPage(SizeOf(7), 10), Records(1, 7));
    EXPECT_EQ(browse::FirstPage(SizeOf(0), 10), std::nullopt);
    EXPECT_EQ(browse::FirstPage(3, 10), std::nullopt);
    EXPECT_EQ(browse::FirstPage(SizeOf(25), 0), std::nullopt);
}

TEST(BrowsePages, ForwardNeedsAWholePageAfterThePosition) {
    struct Case {
        int64_t size, position;
        std::optional<TPage> page;
    } cases[] = {
        {SizeOf(25), After(10), Records(11, 10)},
        {SizeOf(25), After(15), Records(16, 10)},   // exactly ten left
        {SizeOf(25), After(16), std::nullopt},      // nine left
        {SizeOf(25), After(20), std::nullopt},      // last whole page shown
        {SizeOf(10), After(10), std::nullopt},      // a recording of exactly one page
        {SizeOf(7), After(7), std::nullopt},
        {SizeOf(20) - 8, After(10), std::nullopt},  // no stop time: one record fewer
        {SizeOf(20) + 13, After(10), Records(11, 10)},  // stray bytes ignored
        {SizeOf(25), 0, Records(1, 10)},             // inside the header
        {SizeOf(25), After(10) - 3, Records(11, 10)},  // inside a record: the next boundary
        {SizeOf(25), SizeOf(25) + 100, std::nullopt},  // past the end
    };
    for (const Case& c : cases)
        EXPECT_EQ(browse::ForwardPage(c.size, c.position, 10), c.page) << c.size << " at " << c.position;
    EXPECT_EQ(browse::ForwardPage(SizeOf(25), After(10), 0), std::nullopt);
}

TEST(BrowsePages, BackNeedsAWholePageBeforeThePageShown) {
    struct Case {
        int64_t position;
        int32_t pointCount;
        std::optional<TPage> page;
    } cases[] = {
        {After(20), 10, Records(1, 10)},   // the page before 11..20
        {After(30), 10, Records(11, 10)},
        {After(10), 10, std::nullopt},     // first page shown
        {After(19), 10, std::nullopt},     // nine records before the page
        {After(7), 7, std::nullopt},       // short recording
        {After(25), 6, Records(6, 10)},    // short page 20..25: back 20 records from its end
        {After(17), 4, Records(1, 10)},    // short page 14..17: would reach before record 1
        {After(40), 0, Records(21, 10)},   // an empty sweep left by the replay
        {0, 10, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(browse::BackPage(c.position, c.pointCount, 10), c.page) << c.position << " / " << c.pointCount;
}

TEST(BrowsePages, JumpAlignsForwardAndEndsOnTheLastPage) {
    const int64_t size = SizeOf(25);
    struct Case {
        int64_t p;
        std::optional<TPage> page;
    } cases[] = {
        {8, Records(2, 10)},              // a boundary moves one whole record on
        {At(5), Records(6, 10)},
        {At(5) + 1, Records(6, 10)},
        {At(6) - 1, Records(6, 10)},
        {At(20), Records(21, 5)},          // fewer than a page left: only those
        {At(24), Records(25, 1)},
        {At(25), Records(16, 10)},         // start of the last record: the last page
        {size - 8, Records(16, 10)},
        {size + 1000, Records(16, 10)},
        {-500, Records(2, 10)},            // before the first record: as for 8
        {std::numeric_limits<int64_t>::max(), Records(16, 10)},
        {std::numeric_limits<int64_t>::min(), Records(2, 10)},
    };
    for (const Case& c : cases) EXPECT_EQ(browse::JumpPage(size, c.p, 10), c.page) << c.p;

    EXPECT_EQ(browse::JumpPage(SizeOf(3), 8, 10), Records(2, 2));
    EXPECT_EQ(browse::JumpPage(SizeOf(1), 8, 10), Records(1, 1));
    EXPECT_EQ(browse::JumpPage(SizeOf(0), 8, 10), std::nullopt);
}

TEST(BrowsePages, TimeTargetAndSpan) {
    EXPECT_EQ(browse::TargetMs(0, 0), 0);
    EXPECT_EQ(browse::TargetMs(1, 30), 90000);
    EXPECT_EQ(browse::TargetMs(0, -5), -5000);
    // Beyond what 32 bits hold: (2^31 - 1) minutes does not wrap.
    EXPECT_EQ(browse::TargetMs(2147483647, 59), (int64_t{2147483647} * 60 + 59) * 1000);

    EXPECT_EQ(browse::TimeSpan(1000, 5000), 4000);
    EXPECT_EQ(browse::TimeSpan(5000, 1000), -4000);
    EXPECT_EQ(browse::TimeSpan(0xFFFFFF00u, 0x100u), 0x200);  // clock wrapped in between

    // Size - 88 aligned forward: the third record from the end.
    EXPECT_EQ(browse::SpanEndOffset(SizeOf(103)), At(101));
    EXPECT_EQ(browse::SpanEndOffset(SizeOf(4)), At(2));
    EXPECT_EQ(browse::SpanEndOffset(SizeOf(3)), std::nullopt);
    EXPECT_EQ(browse::SpanEndOffset(SizeOf(0)), std::nullopt);
}

TEST(BrowsePages, TimeOffsetScalesTheTargetOntoTheRecordArea) {
    // 103 records one second apart: span 100 s, record area 2060 bytes.
    const int64_t size = SizeOf(103);
    EXPECT_EQ(browse::TimeOffset(size, 0, 0, 100000), 8);
    EXPECT_EQ(browse::TimeOffset(size, 50000, 0, 100000), 8 + 1030);
    // 2060 * 1 / 4 = 515 exactly; 2060 * 3 / 8 = 772.5 goes to the even 772.
    EXPECT_EQ(browse::TimeOffset(size, 1, 0, 4), 8 + 515);
    EXPECT_EQ(browse::TimeOffset(size, 3, 0, 8), 8 + 772);
    EXPECT_EQ(browse::TimeOffset(size, 5, 0, 8), 8 + 1288);  // 1287.5 -> 1288
    // Kept within the record area either side.
    EXPECT_EQ(browse::TimeOffset(size, -7000, 0, 100000), 8);
    EXPECT_EQ(browse::TimeOffset(size, 1000000, 0, 100000), size - 8);
    EXPECT_EQ(browse::TimeOffset(size, browse::TargetMs(2147483647, 0), 0, 1), size - 8);
    EXPECT_EQ(browse::TimeOffset(size, browse::TargetMs(-2147483647 - 1, -2147483647 - 1), 0xFFFFFFFFu, 1), 8);
    // No span, no answer.
    EXPECT_EQ(browse::TimeOffset(size, 5000, 0, 0), std::nullopt);
    EXPECT_EQ(browse::TimeOffset(size, 5000, 0, -10), std::nullopt);
}

// The target is measured from the first record's time: the same share of
// the span lands on the same offset wherever the recording's times begin.
TEST(BrowsePages, TimeOffsetCountsTheTargetFromTheFirstRecord) {
    const int64_t size = SizeOf(103);
    for (uint32_t first : {0u, 100400u, 0xFFFF0000u}) {
        SCOPED_TRACE(first);
        EXPECT_EQ(browse::TimeOffset(size, int64_t{first}, first, 100000), 8);
        EXPECT_EQ(browse::TimeOffset(size, int64_t{first} + 50000, first, 100000), 8 + 1030);
        EXPECT_EQ(browse::TimeOffset(size, int64_t{first} + 100000, first, 100000), size - 8);
        // Before the first record: as at its time.
        EXPECT_EQ(browse::TimeOffset(size, int64_t{first} - 1, first, 100000), 8);
    }
}

TEST(BrowsePages, MarkerOffsetIsThatOfTheRecordDrawnUnderTheMarker) {
    // The full chart draws point i of Count at x = 50 + 698 i div Count,
    // record i Step: q = 20 Count Step (x - 50) / 698.
    const struct {
        int64_t records;
        int32_t x;
        int64_t q;
    } cases[] = {
        {103, 50, 0},
        {103, 400, 1033},      // 1032.95
        {103, 425, 1107},      // 1106.73
        {103, 748, 2060},      // the last point drawn: the end of the records
        {103, 750, 2060},      // beyond it, kept within the records
        {103, 10, 0},          // left of the plot
        {103, 900, 2060},
        {15000, 400, 150430},  // 7,500 points, every second record: 7,521.5
        {15001, 400, 150450},  // 7,501 points spread over 15,002 records
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.records) + " records, x = " + std::to_string(c.x));
        EXPECT_EQ(browse::MarkerOffset(SizeOf(c.records), c.x, 800), 8 + c.q);
    }
    const int64_t size = SizeOf(103);
    EXPECT_EQ(browse::MarkerOffset(size, 60, 102), std::nullopt);
    // Through JumpPage: the marker at the left end shows the page from the
    // second record, at the right end the last page.
    EXPECT_EQ(browse::JumpPage(size, *browse::MarkerOffset(size, 50, 800), 10), Records(2, 10));
    EXPECT_EQ(browse::JumpPage(size, *browse::MarkerOffset(size, 750, 800), 10), Records(94, 10));
}

}  // namespace
