// The event editor's pieces without the main window: the time conversion,
// the cells an event time shows, and the grid's Add, Delete and check.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "ui/forms.h"
#include "ui/grids.h"
#include "workstation/eventedit.h"
#include "workstation/physfiles.h"

namespace {

// Minutes, a colon and seconds give minutes * 60 + seconds, e.g. "007:008" is 7 * 60 + 8 = 428; a
// text that does not read gives 0.
TEST(ConvertDownTime, MinutesAndSecondsToWholeSeconds) {
    struct Case {
        const char* text;
        int32_t seconds;
    };
    // Leading spaces before either part are accepted, while a trailing space or a space before the
    // colon is not; each part may have its own sign, so "-1:30" is -60 + 30 = -30.
    const Case cases[] = {
        {"1:30", 90},     {"0:75", 75},   {"5:", 300},    {":30", 0},      {"1:2:3", 0},
        {"ab:10", 0},     {"10", 0},      {"", 0},        {":", 0},        {"0:0", 0},
        {"-1:30", -30},   {"+2:05", 125}, {" 1:30", 90},  {"1: 30", 90},   {"1:30 ", 0},
        {"1 :30", 0},     {"1,5:0", 0},   {"1.5:0", 0},   {"$10:0", 0},    {"0x1:0", 0},
        {"1:$1E", 0},     {"-:5", 0},     {"1:-", 0},     {"00:00", 0},    {"007:008", 428},
        // Longer than nine characters: read whole, not cut.
        {"1000000:00", 60000000},
        {"0000000000001:00000000002", 62},
        // The total must fit in 32 bits.
        {"35791394:7", 2147483647},
        {"35791394:8", 0},
        {"-35791394:-8", -2147483648},
        {"1:2147483647", 0},
        {"99999999999:0", 0},
    };
    // "35791394:7" is 35791394 * 60 + 7 = 2147483647, the 32-bit maximum; one more second is out
    // of range and reads as 0.
    for (const Case& c : cases) EXPECT_EQ(PHYSFUNCS::CONVERTDOWNTIME(c.text), c.seconds) << '"' << c.text << '"';
}

// Minutes are t / 60 truncated and seconds the rest rounded half to even: -90.5 gives -1 and
// -30.5, which rounds to -30. NaN, infinity and minutes beyond 32 bits show "0" and "0", and
// 128849018820 is (2^31 - 1) * 60, the largest shown.
TEST(EventTimeCells, MinutesTruncatedSecondsRoundedHalfToEven) {
    struct Case {
        double t;
        const char* minutes;
        const char* seconds;
    };
    const Case cases[] = {
        {0, "0", "0"},          {59.4, "0", "59"},     {59.5, "0", "60"},  {58.5, "0", "58"},
        {119.6, "1", "60"},     {90.4, "1", "30"},     {3600, "60", "0"},  {-30, "0", "-30"},
        {-90.5, "-1", "-30"},   {NAN, "0", "0"},       {INFINITY, "0", "0"}, {1e300, "0", "0"},
        {128849018880.0, "0", "0"},  // 2^31 minutes: beyond 32 bits
        {128849018820.0, "2147483647", "0"},
    };
    for (const Case& c : cases) {
        const evt::TTimeCells cells = evt::TimeCells(c.t);
        EXPECT_EQ(cells.Minutes, c.minutes) << c.t;
        EXPECT_EQ(cells.Seconds, c.seconds) << c.t;
    }
}

class EventGrid : public ::testing::Test {
protected:
    void SetUp() override { ui::Application.ResetForTesting(); }
    void TearDown() override { ui::Application.ResetForTesting(); }

    std::vector<std::string> Row(int r) const {
        std::vector<std::string> out;
        for (int c = 0; c < grid.ColCount(); ++c) out.push_back(grid.Cells(c, r));
        return out;
    }
    using Cells = std::vector<std::vector<std::string>>;
    Cells All() const {
        Cells out;
        for (int r = 0; r < grid.RowCount(); ++r) out.push_back(Row(r));
        return out;
    }

    // The grid has no owner and lives with the fixture.
    ui::TStringGrid grid{nullptr};
};

TEST_F(EventGrid, FillShowsEachEventAndGivesExactlyItsRows) {
    // The seven rows set here must give way to exactly the three events.
    grid.SetRowCount(7);  // rows left from an earlier use go
    TPhysEvent t;
    t.Add(119.6, "Bolus");
    // An event at 0 with an empty text still gets its row.
    t.Add(0, "");
    // 3725.2 s shows 62 minutes and 5.2 seconds rounded to 5.
    t.Add(3725.2, "Промывка");
    evt::FillGrid(grid, t);
    EXPECT_EQ(grid.ColCount(), 4);
    EXPECT_EQ(grid.FixedCols(), 1);
    EXPECT_EQ(grid.FixedRows(), 0);
    EXPECT_EQ(All(), (Cells{{"1", "1", "60", "Bolus"}, {"2", "0", "0", ""}, {"3", "62", "5", "Промывка"}}));

    // A damaged count shows the table's 100 slots; a negative one none.
    t.Count = 250;
    evt::FillGrid(grid, t);
    EXPECT_EQ(grid.RowCount(), 100);
    EXPECT_EQ(Row(99)[0], "100");
    t.Count = -3;
    evt::FillGrid(grid, t);
    EXPECT_EQ(grid.RowCount(), 0);
    EXPECT_EQ(grid.ColCount(), 0);
}

TEST_F(EventGrid, AddAndDeleteKeepNumbersRunningFromOne) {
    TPhysEvent t;
    // The events at 61, 122, 183 and 244 s show as 1 and 1, 2 and 2, 3 and 3, 4 and 4.
    for (int k = 1; k <= 4; ++k) t.Add(60.0 * k + k, "E" + std::to_string(k));
    evt::FillGrid(grid, t);

    // The row of the selected cell goes, and the rows below move up and are numbered again.
    grid.SelectCell(2, 1);  // delete event 2: 3 and 4 move up
    evt::DeleteRow(grid);
    EXPECT_EQ(All(), (Cells{{"1", "1", "1", "E1"}, {"2", "3", "3", "E3"}, {"3", "4", "4", "E4"}}));

    grid.SelectCell(1, 2);  // the last row: the others stay as they were
    evt::DeleteRow(grid);
    EXPECT_EQ(All(), (Cells{{"1", "1", "1", "E1"}, {"2", "3", "3", "E3"}}));

    ASSERT_TRUE(evt::AddRow(grid));
    EXPECT_EQ(Row(2), (std::vector<std::string>{"3", "00", "00", "None"}));

    // Deleting row 0 three times empties the grid, and the empty grid has no columns either.
    for (int n = 3; n > 0; --n) {
        grid.SelectCell(1, 0);
        evt::DeleteRow(grid);
    }
    EXPECT_EQ(grid.RowCount(), 0);
    EXPECT_EQ(grid.ColCount(), 0);
    evt::DeleteRow(grid);  // nothing to delete
    EXPECT_EQ(grid.RowCount(), 0);

    // Add starts the emptied grid again with 4 columns and row 1.
    ASSERT_TRUE(evt::AddRow(grid));
    EXPECT_EQ(All(), (Cells{{"1", "00", "00", "None"}}));
    EXPECT_EQ(grid.FixedCols(), 1);
}

TEST_F(EventGrid, AddStopsAtTheTablesHundredSlots) {
    evt::FillGrid(grid, TPhysEvent{});
    // An empty table leaves room for 100 added rows; the 101st Add returns false and adds nothing.
    for (int n = 1; n <= 100; ++n) ASSERT_TRUE(evt::AddRow(grid)) << n;
    EXPECT_FALSE(evt::AddRow(grid));
    EXPECT_EQ(grid.RowCount(), 100);
    EXPECT_EQ(Row(99)[0], "100");
}

// CheckGrid returns the first bad cell in row order; for a good row 1 it finds the "bad too" in
// row 2, and the event number in the message is the row plus one.
TEST_F(EventGrid, CheckNamesTheFirstCellThatIsNoWholeNumber) {
    struct Case {
        const char* minutes;
        const char* seconds;
        int col;  // -1: accepted
        const char* message;
    };
    // Spaces, a tab and a sign around a value are accepted and an empty cell is 0. "2147483648"
    // does not fit 32 bits and is refused as a number, while 35791395 minutes read but 35791395 *
    // 60 = 2147483700 is too large.
    const Case cases[] = {
        {"1", "30", -1, ""},
        {" 2 ", "\t5", -1, ""},
        {"", "45", -1, ""},  // an empty cell is 0
        {"0", "", -1, ""},
        {"-1", "+90", -1, ""},
        {"1O", "30", 1, "Event 2: \"1O\" is not a whole number of minutes!"},
        {"1", "3,5", 2, "Event 2: \"3,5\" is not a whole number of seconds!"},
        {"1.5", "0", 1, "Event 2: \"1.5\" is not a whole number of minutes!"},
        {"$A", "0", 1, "Event 2: \"$A\" is not a whole number of minutes!"},
        {"1", "1e2", 2, "Event 2: \"1e2\" is not a whole number of seconds!"},
        {"1 2", "0", 1, "Event 2: \"1 2\" is not a whole number of minutes!"},
        {"-", "0", 1, "Event 2: \"-\" is not a whole number of minutes!"},
        {"2147483648", "0", 1, "Event 2: \"2147483648\" is not a whole number of minutes!"},
        {"35791395", "0", 1, "Event 2: the time is too large!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.minutes) + " / " + c.seconds);
        TPhysEvent t;
        t.Add(10, "a");
        t.Add(20, "b");
        t.Add(30, "c");
        evt::FillGrid(grid, t);
        grid.SetCells(1, 1, c.minutes);
        grid.SetCells(2, 1, c.seconds);
        grid.SetCells(1, 2, "bad too");  // a later bad cell is not the one named
        const auto bad = evt::CheckGrid(grid);
        if (c.col < 0) {
            ASSERT_TRUE(bad);
            EXPECT_EQ(bad->Row, 2);
            continue;
        }
        ASSERT_TRUE(bad);
        EXPECT_EQ(bad->Row, 1);
        EXPECT_EQ(bad->Col, c.col);
        EXPECT_EQ(bad->Message, c.message);
    }
}

TEST_F(EventGrid, RowSecondsReadsTheCellsAsCONVERTDOWNTIMEDoes) {
    evt::FillGrid(grid, TPhysEvent{});
    // Each row reads as minutes * 60 + seconds: " 2 " and " 5" give 125, and 75 seconds are
    // accepted as 75.
    const char* rows[][2] = {{"1", "30"}, {"", "45"}, {" 2 ", " 5"}, {"0", ""}, {"0", "75"}};
    const int32_t expected[] = {90, 45, 125, 0, 75};
    for (int r = 0; r < 5; ++r) {
        ASSERT_TRUE(evt::AddRow(grid));
        grid.SetCells(1, r, rows[r][0]);
        grid.SetCells(2, r, rows[r][1]);
    }
    // All five rows are good, so CheckGrid finds no cell to name.
    EXPECT_FALSE(evt::CheckGrid(grid));
    for (int r = 0; r < 5; ++r) EXPECT_EQ(evt::RowSeconds(grid, r), expected[r]) << r;
}

}  // namespace
