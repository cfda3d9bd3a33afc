// Keys and clicks over the editable grids of the program's dialogs, sent
// through the X server: after any run of Tab, Shift+Tab, Enter, F2, clicks
// and typing, with a cell editor open or not, what is typed next lands in
// the cell that shows the focus, and nowhere else.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "tests/gui/display.h"
#include "ui/testing.h"
#include "ui/ui.h"
#include "workstation/dlgcalibr.h"
#include "workstation/dlgtimeline.h"
#include "workstation/paramdlg.h"

using namespace ui;
using namespace display;

namespace {

class GridKeys : public ui::testing::UiTest {};

// The cell under the tree view's cursor: where a typed key goes. (-1, -1)
// without one.
std::pair<int, int> FocusCell(TStringGrid& grid) {
    GtkTreeView* view = GTK_TREE_VIEW(gtk_bin_get_child(GTK_BIN(W(grid))));
    GtkTreePath* path = nullptr;
    GtkTreeViewColumn* column = nullptr;
    gtk_tree_view_get_cursor(view, &path, &column);
    if (!path) return {-1, -1};
    const int row = gtk_tree_path_get_indices(path)[0];
    gtk_tree_path_free(path);
    GList* cols = gtk_tree_view_get_columns(view);
    const int col = column ? g_list_index(cols, column) : -1;
    g_list_free(cols);
    return {col, row};
}

using Cells = std::map<std::pair<int, int>, std::string>;

Cells AllCells(TStringGrid& g) {
    Cells c;
    for (int r = 0; r < g.RowCount(); ++r)
        for (int col = 0; col < g.ColCount(); ++col) c[{col, r}] = g.Cells(col, r);
    return c;
}

// "col,row=text" for every cell that differs.
std::string Changes(const Cells& before, const Cells& after) {
    std::string s;
    for (const auto& [cell, text] : after)
        if (before.at(cell) != text)
            s += std::to_string(cell.first) + "," + std::to_string(cell.second) + "=" + text + " ";
    return s;
}

// The three editable grids, each in its dialog with three rows of known
// cells. The calibration points are laid out without goTabs, the others
// with it; the events have one editable column more.
struct Grids {
    TDlgCalibr calibration{nullptr};
    TParamDlg settings{nullptr};
    TDlgTimeLine events{nullptr};
    struct Entry {
        const char* name;
        TForm& dlg;
        TStringGrid& grid;
    };
    std::vector<Entry> all{{"calibration points", calibration, *calibration.StringGrid1},
                           {"volume table", settings, *settings.StringGrid},
                           {"events", events, *events.StringGrid}};
    Grids() {
        calibration.SpinEdit1->SetValue(3);
        settings.PageControl1->SetActivePageIndex(1);
        events.StringGrid->SetRowCount(3);
    }
    static void Fill(TStringGrid& g) {
        for (int r = 0; r < g.RowCount(); ++r)
            for (int c = 0; c < g.ColCount(); ++c) g.SetCells(c, r, std::string(1, char('a' + c)) + std::to_string(r));
    }
};

// One step as a person takes it. Columns below 0 count from the last one
// (-1 is the last).
struct Step {
    enum Kind { ClickOn, DoubleClickOn, Press, Write } kind;
    int col = 0, row = 0;
    const char* text = "";
};
Step Clicked(int col, int row) { return {Step::ClickOn, col, row}; }
Step DoubleClicked(int col, int row) { return {Step::DoubleClickOn, col, row}; }
Step Press(const char* key) { return {Step::Press, 0, 0, key}; }
Step Write(const char* text) { return {Step::Write, 0, 0, text}; }

int Column(TStringGrid& g, int col) { return col < 0 ? g.ColCount() + col : col; }

void Take(TStringGrid& g, const Step& s) {
    switch (s.kind) {
    case Step::ClickOn: ClickCell(g, Column(g, s.col), s.row); break;
    case Step::DoubleClickOn: {
        int sx = 0, sy = 0;
        CellPoint(g, Column(g, s.col), s.row, sx, sy);
        PointAt(sx, sy);
        // The pause between the two clicks is a person's pace, well within
        // the time that makes them a double-click.
        Xdo("click --repeat 2 --delay 80 1");
        Drain();
        break;
    }
    case Step::Press: Key(s.text); break;
    case Step::Write: Type(s.text); break;
    }
}

TEST_F(GridKeys, WhatIsTypedLandsInTheCellThatShowsTheFocus) {
    // Each case ends by typing "77" and Enter; `landed` is where it must
    // stand, `text` what that cell then holds, `earlier` a cell typed into
    // before (col 0: none) and its text.
    const struct {
        const char* name;
        std::vector<Step> steps;
        int col, row;
        const char* text;
        int earlierCol = 0, earlierRow = 0;
        const char* earlier = "";
    } cases[] = {
        {"value, Tab, Tab", {Clicked(1, 0), Write("10"), Press("Tab"), Press("Tab")}, 3, 0, "77", 1, 0, "10"},
        {"Tab without an editor from the last column", {Clicked(-1, 0), Press("Tab")}, 1, 1, "77"},
        {"Tab with an editor from the last column", {Clicked(-1, 0), Write("5"), Press("Tab")}, 1, 1, "77", -1, 0, "5"},
        {"Shift+Tab without an editor from the first column", {Clicked(1, 2), Press("shift+Tab")}, -1, 1, "77"},
        {"Shift+Tab with an editor, then without", {Clicked(1, 2), Write("250"), Press("shift+Tab"), Press("shift+Tab")},
         -2, 1, "77", 1, 2, "250"},
        {"Tab then Shift+Tab", {Clicked(1, 1), Press("Tab"), Press("shift+Tab")}, 1, 1, "77"},
        {"Enter commits, Tab moves on", {Clicked(1, 0), Write("5"), Press("Return"), Press("Tab")}, 2, 0, "77", 1, 0,
         "5"},
        {"Enter opens the editor with the text selected", {Clicked(1, 1), Press("Return")}, 1, 1, "77"},
        {"F2 opens the editor with the caret after the text", {Clicked(1, 1), Press("F2")}, 1, 1, "b177"},
        {"a double-click opens the editor", {DoubleClicked(1, 2)}, 1, 2, "b277"},
        {"Tab after F2", {Clicked(1, 0), Press("F2"), Press("Tab")}, 2, 0, "77"},
        {"a click on another cell after Tab", {Clicked(1, 0), Press("Tab"), Clicked(1, 2)}, 1, 2, "77"},
        {"a click on a fixed cell", {Clicked(-1, 0), Clicked(0, 1)}, 1, 1, "77"},
        {"Left from the first column", {Clicked(1, 2), Press("Left")}, 1, 2, "77"},
    };
    Grids grids;
    for (const auto& t : grids.all) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(t.name) + ": " + c.name);
            TStringGrid& g = t.grid;
            Grids::Fill(g);
            const Cells before = AllCells(g);
            // In a grid of three columns the third of "value, Tab, Tab" is
            // the next row's first.
            int col = Column(g, c.col), row = c.row;
            if (col >= g.ColCount()) col = 1, row += 1;
            std::pair<int, int> focus{-2, -2};
            bool typing = false;
            Later steps(10, [&] {
                typing = SettleUntil([&] { return HasKeyboard(t.dlg); });
                for (const Step& s : c.steps) Take(g, s);
                focus = FocusCell(g);
                Type("77");
                Key("Return");
                t.dlg.Close();
            });
            t.dlg.ShowModal();
            ASSERT_TRUE(typing) << "the dialog did not take the keyboard";
            EXPECT_EQ(focus, std::make_pair(col, row)) << "the focus after the steps";
            std::string expected;
            Cells want = before;
            if (*c.earlier) want[{Column(g, c.earlierCol), c.earlierRow}] = c.earlier;
            want[{col, row}] = c.text;
            EXPECT_EQ(Changes(before, AllCells(g)), Changes(before, want));
        }
    }
}

// The focus that comes into a grid by Tab rests on a cell that takes what is
// typed, though the first column, where GTK puts it, is fixed.
TEST_F(GridKeys, TheFocusComingIntoAGridRestsOnACellThatTakesTyping) {
    TDlgCalibr calibration(nullptr);
    calibration.SpinEdit1->SetValue(2);
    TParamDlg settings(nullptr);
    settings.PageControl1->SetActivePageIndex(1);
    TDlgTimeLine events(nullptr);
    events.StringGrid->SetRowCount(2);
    const struct {
        const char* name;
        TForm& dlg;
        TStringGrid& grid;
        TControl* before;  // clicked before Tab; nullptr: Tab from where the dialog puts the focus
    } cases[] = {
        {"calibration points", calibration, *calibration.StringGrid1, calibration.SpinEdit1},
        {"volume table", settings, *settings.StringGrid, settings.EditCH4B},
        {"events", events, *events.StringGrid, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TStringGrid& g = c.grid;
        Grids::Fill(g);
        const Cells before = AllCells(g);
        bool reached = true;
        std::pair<int, int> focus{-2, -2};
        bool typing = false;
        Later steps(10, [&] {
            typing = SettleUntil([&] { return HasKeyboard(c.dlg); });
            if (c.before) ClickOn(W(*c.before));
            for (int i = 0; i < 4 && !GridHasFocus(g); ++i) Key("Tab");
            reached = GridHasFocus(g);
            focus = FocusCell(g);
            Type("77");
            Key("Return");
            c.dlg.Close();
        });
        c.dlg.ShowModal();
        ASSERT_TRUE(typing) << "the dialog did not take the keyboard";
        ASSERT_TRUE(reached) << "Tab did not reach the grid";
        EXPECT_EQ(focus, std::make_pair(1, 0));
        EXPECT_EQ(Changes(before, AllCells(g)), "1,0=77 ");
    }
}

}  // namespace
