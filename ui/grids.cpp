/*
 * Stores a grid's text as a vector of rows, each a vector of column strings, alongside one width
 * per column and a current cell. Every change of the column or row count goes through Resize,
 * which reshapes that storage, pulls the current cell back inside the grid and then reports
 * chGridSize. The other setters check their argument, store it and call Changed with a category:
 * chGridSize, chCells or chSelection. EditCell and SelectCell are the person's actions, built on
 * SetCells and on SetCol and SetRow.
 */
#include "ui/grids.h"

#include <algorithm>

#include "ui/peer.h"

namespace ui {

TStringGrid::TStringGrid(TComponent* owner) : TWinControl(owner) {
    SetBounds(0, 0, 320, 120);
    // Builds the default 5 by 5 storage and the column widths; the initial current cell (1, 1)
    // survives the clamp.
    Resize(colCount_, rowCount_);
}

void TStringGrid::Resize(int cols, int rows) {
    if (cols < 0 || rows < 0) throw EInvalidOperation("A grid cannot have a negative number of columns or rows");
    // A zero in either count empties both: Resize(3, 0) gives a 0 by 0 grid with no rows in
    // cells_.
    if (cols == 0 || rows == 0) cols = rows = 0;
    colCount_ = cols;
    rowCount_ = rows;
    cells_.resize(size_t(rows));
    for (auto& r : cells_) r.resize(size_t(cols));
    // Only new columns take the default width; the widths of kept columns stay, and shrinking
    // drops the widths at the end.
    colWidths_.resize(size_t(cols), defaultColWidth_);
    ClampCurrent();
    Changed(chGridSize);
}

void TStringGrid::ClampCurrent() {
    if (colCount_ == 0 || rowCount_ == 0) {
        col_ = row_ = -1;
        return;
    }
    // A current cell of -1, left by an emptied grid, moves to the first cell that is not fixed:
    // regrown to 5 by 5 with one fixed column and row, it becomes (1, 1).
    col_ = std::clamp(col_ < 0 ? FixedCols() : col_, 0, colCount_ - 1);
    row_ = std::clamp(row_ < 0 ? FixedRows() : row_, 0, rowCount_ - 1);
}

void TStringGrid::SetColCount(int n) {
    if (n == colCount_) return;
    // A grid with no rows gets one when columns are added, because Resize would otherwise zero
    // both counts again: SetColCount(3) on a 0 by 0 grid gives 3 by 1.
    Resize(n, n > 0 && rowCount_ == 0 ? 1 : rowCount_);
}

void TStringGrid::SetRowCount(int n) {
    if (n == rowCount_) return;
    Resize(n > 0 && colCount_ == 0 ? 1 : colCount_, n);
}

void TStringGrid::SetFixedCols(int n) {
    if (n < 0) throw EInvalidOperation("FixedCols cannot be negative");
    // The stored count may exceed ColCount; FixedCols caps it when read, so the stored count
    // applies again once the grid grows.
    fixedCols_ = n;
    Changed(chGridSize);
}

void TStringGrid::SetFixedRows(int n) {
    if (n < 0) throw EInvalidOperation("FixedRows cannot be negative");
    fixedRows_ = n;
    Changed(chGridSize);
}

std::string TStringGrid::Cells(int col, int row) const {
    if (col < 0 || row < 0 || col >= colCount_ || row >= rowCount_) return std::string();
    return cells_[size_t(row)][size_t(col)];
}

void TStringGrid::SetCells(int col, int row, const std::string& s) {
    if (col < 0 || row < 0 || col >= colCount_ || row >= rowCount_)
        throw EListError("Grid cell (" + std::to_string(col) + ", " + std::to_string(row) + ") out of bounds");
    cells_[size_t(row)][size_t(col)] = s;
    Changed(chCells);
}

void TStringGrid::SetCol(int c) {
    if (c < 0 || c >= colCount_) throw EListError("Grid column (" + std::to_string(c) + ") out of bounds");
    col_ = c;
    Changed(chSelection);
}

void TStringGrid::SetRow(int r) {
    if (r < 0 || r >= rowCount_) throw EListError("Grid row (" + std::to_string(r) + ") out of bounds");
    row_ = r;
    Changed(chSelection);
}

void TStringGrid::SetOptions(TGridOptions o) {
    options_ = o;
    Changed(chGridSize);
}

void TStringGrid::SetDefaultColWidth(int32_t w) {
    defaultColWidth_ = std::max(w, 0);
    std::fill(colWidths_.begin(), colWidths_.end(), defaultColWidth_);
    Changed(chGridSize);
}

void TStringGrid::SetDefaultRowHeight(int32_t h) {
    defaultRowHeight_ = std::max(h, 0);
    Changed(chGridSize);
}

int32_t TStringGrid::ColWidths(int col) const {
    if (col < 0 || col >= colCount_) throw EListError("Grid column (" + std::to_string(col) + ") out of bounds");
    return colWidths_[size_t(col)];
}

void TStringGrid::SetColWidths(int col, int32_t w) {
    if (col < 0 || col >= colCount_) throw EListError("Grid column (" + std::to_string(col) + ") out of bounds");
    colWidths_[size_t(col)] = std::max(w, 0);
    Changed(chGridSize);
}

void TStringGrid::SetScrollBars(TScrollStyle s) {
    scrollBars_ = s;
    Changed(chGridSize);
}

void TStringGrid::SetFixedColor(TColor c) {
    fixedColor_ = c;
    Changed(chGridSize);
}

void TStringGrid::EditCell(int col, int row, const std::string& s) {
    if (!options_.Contains(goEditing)) throw EInvalidOperation("The grid's cells cannot be edited");
    // The fixed counts used here are the capped ones. SetCells then checks the bounds, so
    // OnSetEditText fires only after the text was stored.
    if (col < FixedCols() || row < FixedRows()) throw EInvalidOperation("A fixed cell cannot be edited");
    SetCells(col, row, s);
    if (OnSetEditText) OnSetEditText(this, col, row, s);
}

void TStringGrid::SelectCell(int col, int row) {
    // The column is set, and reported, before the row is checked, so a bad row throws after the
    // column has already moved.
    SetCol(col);
    SetRow(row);
}

}  // namespace ui
