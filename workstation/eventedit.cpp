/*
 * Converts between the event table and the editor's grid and checks the grid before it is read
 * back. FillGrid writes each time as minutes and seconds through TimeCells. AddRow and DeleteRow
 * edit rows in place. CheckGrid is meant to pass before RowSeconds reads each row back through
 * CONVERTDOWNTIME.
 */
#include "workstation/eventedit.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string_view>

#include "runtime/textconv.h"
#include "workstation/physfiles.h"

namespace evt {

namespace {

// Only spaces and tabs count as blanks, so a cell holding any other whitespace still fails
// ReadCell.
std::string_view Trim(std::string_view s) {
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}

// Decimal digits with an optional sign; an empty text is 0.
bool ReadCell(std::string_view text, int32_t& value) {
    value = 0;
    if (text.empty()) return true;
    // A lone sign such as "-" is refused, and every character after the sign must be a digit, so
    // TryStrToInt only sees a sign and digits and is left to judge the range.
    std::size_t i = (text[0] == '+' || text[0] == '-') ? 1 : 0;
    if (i == text.size()) return false;
    for (; i < text.size(); ++i)
        if (text[i] < '0' || text[i] > '9') return false;
    return rt::TryStrToInt(text, value);
}

}  // namespace

TTimeCells TimeCells(double t) {
    if (!std::isfinite(t)) return {"0", "0"};
    const double m = std::trunc(t / 60);
    if (std::fabs(m) > double(std::numeric_limits<int32_t>::max())) return {"0", "0"};
    // Negative times keep both parts negative: t = -75 gives m = trunc(-1.25) = -1 and s = -75 +
    // 60 = -15, read as "-1" and "-15".
    const double s = std::nearbyint(t - 60 * m);
    return {rt::IntToStr(int64_t(m)), rt::IntToStr(int64_t(s))};
}

void FillGrid(ui::TStringGrid& grid, const TPhysEvent& table) {
    // A Count such as -3 or 250 is clamped, so the loop never reads past the table's arrays.
    const int count = std::clamp(table.Count, 0, TPhysEvent::Slots);
    grid.SetRowCount(count);
    // With no rows, the column count and fixed settings stay as they were.
    if (count == 0) return;
    grid.SetColCount(kColumns);
    grid.SetFixedCols(1);
    grid.SetFixedRows(0);
    for (int r = 0; r < count; ++r) {
        const TTimeCells cells = TimeCells(table.Times[r]);
        grid.SetCells(kColNumber, r, rt::IntToStr(r + 1));
        grid.SetCells(kColMinutes, r, cells.Minutes);
        grid.SetCells(kColSeconds, r, cells.Seconds);
        grid.SetCells(kColText, r, table.Texts[r].str());
    }
    // Puts the cursor on the first minutes cell, since column 0 is fixed.
    grid.SelectCell(kColMinutes, 0);
}

bool AddRow(ui::TStringGrid& grid) {
    const int n = grid.RowCount() + 1;
    if (n > kMaxRows) return false;
    grid.SetRowCount(n);
    grid.SetColCount(kColumns);
    grid.SetCells(kColNumber, n - 1, rt::IntToStr(n));
    grid.SetCells(kColMinutes, n - 1, "00");
    grid.SetCells(kColSeconds, n - 1, "00");
    grid.SetCells(kColText, n - 1, "None");
    return true;
}

void DeleteRow(ui::TStringGrid& grid) {
    const int n = grid.RowCount();
    const int current = grid.Row();
    // Column 0 is not copied, so the numbers stay 1..n-1. For n = 3 and current row 0, row 1 moves
    // to row 0, row 2 moves to row 1, and two rows remain.
    if (n == 0 || current < 0 || current >= n) return;
    for (int r = current + 1; r < n; ++r)
        for (int c = kColMinutes; c <= kColText; ++c) grid.SetCells(c, r - 1, grid.Cells(c, r));
    grid.SetRowCount(n - 1);
}

std::optional<TBadCell> CheckGrid(const ui::TStringGrid& grid) {
    // Row index kMaxRows is the first row the table cannot hold.
    if (grid.RowCount() > kMaxRows) return TBadCell{kColNumber, kMaxRows, MsgTableFull};
    for (int r = 0; r < grid.RowCount(); ++r) {
        const std::string event = "Event " + rt::IntToStr(r + 1) + ": ";
        int32_t minutes = 0, seconds = 0;
        const std::string m = grid.Cells(kColMinutes, r), s = grid.Cells(kColSeconds, r);
        if (!ReadCell(Trim(m), minutes))
            return TBadCell{kColMinutes, r, event + "\"" + m + "\" is not a whole number of minutes!"};
        if (!ReadCell(Trim(s), seconds))
            return TBadCell{kColSeconds, r, event + "\"" + s + "\" is not a whole number of seconds!"};
        // The sum is taken in 64 bits, so 40000000 minutes (2400000000 s) is reported instead of
        // wrapping.
        const int64_t total = int64_t{minutes} * 60 + seconds;
        if (total < std::numeric_limits<int32_t>::min() || total > std::numeric_limits<int32_t>::max())
            return TBadCell{kColMinutes, r, event + "the time is too large!"};
    }
    return std::nullopt;
}

int32_t RowSeconds(const ui::TStringGrid& grid, int row) {
    const std::string m = grid.Cells(kColMinutes, row), s = grid.Cells(kColSeconds, row);
    const std::string_view minutes = Trim(m);
    // An empty minutes cell becomes "0" so the text always has a minutes part: cells " " and "5"
    // give "0:5".
    return PHYSFUNCS::CONVERTDOWNTIME((minutes.empty() ? std::string("0") : std::string(minutes)) + ":" +
                                      std::string(Trim(s)));
}

}  // namespace evt
