// The event editor's grid, without the dialog around it: filling it from the
// event table, its Add and Delete, and reading it back.
//
// Row r of the grid is event r + 1: column 0 (fixed) its number, column 1
// whole minutes, column 2 seconds, column 3 its text. The grid has no header
// row.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "ui/grids.h"
#include "workstation/recording.h"

namespace evt {

inline constexpr int kColNumber = 0;
inline constexpr int kColMinutes = 1;
inline constexpr int kColSeconds = 2;
inline constexpr int kColText = 3;
inline constexpr int kColumns = 4;
// The grid never grows beyond the table's slots, so OK never has rows that
// the table could not take.
inline constexpr int kMaxRows = TPhysEvent::Slots;

inline constexpr const char* MsgTableFull = "The event list holds at most 100 events!";
inline constexpr const char* MsgInvalidParameter = "Invalid parameter!";

// The minutes and seconds cells of an event time t (seconds): m = t / 60
// truncated toward zero, and t - 60 m rounded to the nearest whole number,
// halves to the even neighbour (119.6 s reads 1 and 60; 59.5 s reads 0 and
// 60). A time that is no finite number or whose minutes do not fit in 32 bits
// reads 0 and 0.
struct TTimeCells {
    std::string Minutes;
    std::string Seconds;
};
TTimeCells TimeCells(double t);

// Lays events 1..Count of the table into rows 0..Count - 1 and gives the grid
// exactly those rows, 4 columns of which the first is fixed. Count is taken
// within 0..100. An empty table gives a grid without rows, which OK takes
// over as an empty table and Add starts again.
void FillGrid(ui::TStringGrid& grid, const TPhysEvent& table);

// Add: a new last row showing its number, "00", "00" and "None". False,
// changing nothing, when the grid already has kMaxRows rows.
bool AddRow(ui::TStringGrid& grid);

// Delete: the rows below the current one move up by one (their minutes,
// seconds and text; the numbers stay) and the last row goes. The only row
// going leaves the grid without rows or columns. Nothing happens without a
// current row.
void DeleteRow(ui::TStringGrid& grid);

// A cell that OK cannot take over: its place and the message to show.
struct TBadCell {
    int Col = 0;
    int Row = 0;
    std::string Message;
};

// Checks every row before any is taken over. The minutes and seconds cells
// must each be empty (0) or a decimal whole number with an optional sign,
// blanks around it allowed, and the time must come to a whole number of
// seconds within 32 bits. The first cell that breaks this is returned.
std::optional<TBadCell> CheckGrid(const ui::TStringGrid& grid);

// The time of row `row` as CONVERTDOWNTIME reads minutes ":" seconds, with
// the blanks around each cell dropped and an empty minutes cell read as 0.
int32_t RowSeconds(const ui::TStringGrid& grid, int row);

}  // namespace evt
