#pragma once
// A grid of text cells.

#include <algorithm>
#include <string>
#include <vector>

#include "ui/controls.h"

namespace ui {

enum TGridOption : uint8_t {
    goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goRangeSelect, goDrawFocusSelected,
    goRowSizing, goColSizing, goRowMoving, goColMoving, goEditing, goTabs, goRowSelect,
    goAlwaysShowEditor, goThumbTracking
};
using TGridOptions = TSet<TGridOption>;

// Cells are addressed (column, row) from 0. The first FixedCols columns and
// FixedRows rows are fixed: shown in FixedColor and never edited by the
// person. Growing the grid adds empty cells; shrinking it drops the cells
// cut off. A grid whose rows or columns go to 0 is emptied of both.
class TStringGrid : public TWinControl {
public:
    explicit TStringGrid(TComponent* owner);

    int ColCount() const { return colCount_; }
    // Negative counts throw EInvalidOperation.
    void SetColCount(int n);
    int RowCount() const { return rowCount_; }
    void SetRowCount(int n);
    // As many as asked for, but never more than there are.
    int FixedCols() const { return std::min(fixedCols_, colCount_); }
    void SetFixedCols(int n);
    int FixedRows() const { return std::min(fixedRows_, rowCount_); }
    void SetFixedRows(int n);

    // Outside the grid a cell reads as empty text; writing there throws
    // EListError.
    std::string Cells(int col, int row) const;
    void SetCells(int col, int row, const std::string& s);

    // The current cell; -1 while the grid has no columns or rows.
    int Col() const { return col_; }
    int Row() const { return row_; }
    // Outside the grid throws EListError.
    void SetCol(int c);
    void SetRow(int r);

    TGridOptions Options() const { return options_; }
    void SetOptions(TGridOptions o);
    int32_t DefaultColWidth() const { return defaultColWidth_; }
    void SetDefaultColWidth(int32_t w);
    int32_t DefaultRowHeight() const { return defaultRowHeight_; }
    void SetDefaultRowHeight(int32_t h);
    int32_t ColWidths(int col) const;
    void SetColWidths(int col, int32_t w);
    TScrollStyle ScrollBars() const { return scrollBars_; }
    void SetScrollBars(TScrollStyle s);
    TColor FixedColor() const { return fixedColor_; }
    void SetFixedColor(TColor c);

    // As the person does it: typing into a cell (only cells that are not
    // fixed, and only with goEditing; otherwise EInvalidOperation), and
    // choosing a cell.
    void EditCell(int col, int row, const std::string& s);
    void SelectCell(int col, int row);

    // After the person changed a cell.
    std::function<void(TObject* Sender, int ACol, int ARow, const std::string& Value)> OnSetEditText;

private:
    void Resize(int cols, int rows);
    void ClampCurrent();

    int colCount_ = 5, rowCount_ = 5;
    int fixedCols_ = 1, fixedRows_ = 1;
    std::vector<std::vector<std::string>> cells_;  // [row][col]
    std::vector<int32_t> colWidths_;
    int col_ = 1, row_ = 1;
    TGridOptions options_{goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goRangeSelect};
    int32_t defaultColWidth_ = 64;
    int32_t defaultRowHeight_ = 20;
    TScrollStyle scrollBars_ = ssAutoBoth;
    TColor fixedColor_ = clBtnFace;
};

}  // namespace ui
