// The operator's keys in the program's own dialogs under each window
// manager, through the X server: the calibration table walked with Tab and
// Shift+Tab without a cell editor, and dialogs shown again, whose boxes
// keep what was typed last and take what is typed next in its place.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "analysis/dlgcasebrush.h"
#include "analysis/dlgfurieparam.h"
#include "analysis/dlghistparam.h"
#include "workstation/dlgcalibr.h"
#include "workstation/gototimedlg.h"
#include "workstation/unit1.h"
// Last: Xlib's macros.
#include "tests/gui_windowmanager/window_managers.h"

namespace {

using namespace wmtest;
using gtkloop::W;

// Button releases that have reached this process: a click goes through the
// window manager, which may hold a press on a window to focus or raise it
// and pass it on afterwards, so a click has reached the program only once
// its release has come.
int g_releases = 0;

GdkFilterReturn CountRelease(GdkXEvent* xevent, GdkEvent*, gpointer) {
    if (static_cast<XEvent*>(xevent)->type == ButtonRelease) ++g_releases;
    return GDK_FILTER_CONTINUE;
}

class OperatorKeys : public UnderWindowManager {
protected:
    void SetUp() override {
        UnderWindowManager::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        gdk_window_add_filter(nullptr, &CountRelease, nullptr);
        Form1->Show();
        ASSERT_TRUE(SettleUntil([] { return gtk_window_is_active(GTK_WINDOW(W(*Form1))); })) << "no focus";
    }
    void TearDown() override {
        gdk_window_remove_filter(nullptr, &CountRelease, nullptr);
        Form1->Hide();
        UnderWindowManager::TearDown();
    }
};

// Real keys and clicks (xdotool), each followed by what they cause. Keys go
// straight to the window with the focus.
void Keys(const std::string& keys) {
    Shell("xdotool key --delay 40 " + keys);
    Drain();
}
void Typed(const std::string& text) {
    Shell("xdotool type --delay 40 '" + text + "'");
    Drain();
}
void ClickAtScreen(int x, int y) {
    const int before = g_releases;
    // (--sync would wait for a move when the pointer is there already.)
    int px = -1, py = -1;
    gdk_display_get_pointer(gdk_display_get_default(), nullptr, &px, &py, nullptr);
    Shell("xdotool mousemove " + std::string(px != x || py != y ? "--sync " : "") + std::to_string(x) + " " +
          std::to_string(y) + " click 1");
    EXPECT_TRUE(SettleUntil([&] { return g_releases > before; })) << "the click at " << x << ", " << y
                                                                   << " did not reach the program";
}
void ClickOn(ui::TControl& c) {
    GtkWidget* w = W(c);
    int x = 0, y = 0;
    gdk_window_get_origin(w->window, &x, &y);
    if (!gtk_widget_get_has_window(w)) x += w->allocation.x, y += w->allocation.y;
    ClickAtScreen(x + w->allocation.width / 2, y + w->allocation.height / 2);
}
void ClickCell(ui::TStringGrid& grid, int col, int row) {
    GtkTreeView* view = GTK_TREE_VIEW(gtk_bin_get_child(GTK_BIN(W(grid))));
    GtkTreePath* path = gtk_tree_path_new_from_indices(row, -1);
    GdkRectangle r{};
    gtk_tree_view_get_cell_area(view, path, gtk_tree_view_get_column(view, col), &r);
    gtk_tree_path_free(path);
    int x = 0, y = 0;
    gdk_window_get_origin(gtk_tree_view_get_bin_window(view), &x, &y);
    ClickAtScreen(x + r.x + r.width / 2, y + r.y + r.height / 2);
}

// Waits until the modal window is shown with the keyboard's focus. The
// pointer goes over it first, as a person's hand does: jwm's focus follows
// the pointer, and a window that opens beside it may lose the focus to the
// one under it.
bool Active(ui::TForm& f) {
    if (!SettleUntil([&] { return W(f) && gtk_widget_get_mapped(W(f)); })) return false;
    int x = 0, y = 0;
    gdk_window_get_origin(W(f)->window, &x, &y);
    // (--sync would wait for a move when the pointer is there already.)
    Shell("xdotool mousemove " + std::to_string(x + W(f)->allocation.width / 2) + " " +
          std::to_string(y + W(f)->allocation.height / 2));
    return SettleUntil([&] { return gtk_window_is_active(GTK_WINDOW(W(f))); });
}

// Tab until the box's entry has the focus; whether it came.
bool TabTo(ui::TForm& f, ui::TControl& box) {
    auto there = [&] {
        GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(W(f)));
        return focus && (focus == W(box) || gtk_widget_is_ancestor(focus, W(box)));
    };
    for (int i = 0; i < 12 && !there(); ++i) Keys("Tab");
    return there();
}

TEST_P(OperatorKeys, TheCalibrationTableTakesTheValuesWhereTheFocusShows) {
    TDlgCalibr& d = *DlgCalibr;
    ui::TStringGrid& g = *d.StringGrid1;
    d.ComboCH->SetItemIndex(0);
    d.SpinEdit1->SetValue(0);
    d.SpinEdit1->SetValue(2);
    d.Edit3->SetText("0");
    d.Edit4->SetText("1");
    Form1->aCH[1] = 0;
    Form1->bCH[1] = 1;
    bool shown = false;
    gtkloop::Later steps(300, [&] {
        shown = Active(d);
        if (!shown) return d.Close();
        // Row 1 "Давление" 10, Tab (an editor took it), Tab (none was
        // open): row 2 "Давление" 20, and "Сохранить".
        ClickCell(g, 1, 0);
        Typed("10");
        Keys("Tab");
        Keys("Tab");
        Typed("20");
        ClickOn(*d.Component<ui::TButton>("Button4"));  // "Сохранить"
        // Three points; from row 3 "Сигнал" Shift+Tab twice, the second
        // with no editor open: row 2 "Сигнал".
        d.SpinEdit1->SetValue(3);
        Drain();
        ClickCell(g, 2, 2);
        Typed("300");
        Keys("shift+Tab");
        Keys("shift+Tab");
        Typed("250");
        Keys("Return");
        d.Close();
    });
    Form1->CalibrateClick(nullptr);
    ASSERT_TRUE(shown) << "the calibration dialog had no focus";
    EXPECT_EQ(g.Cells(1, 0), "10");
    EXPECT_EQ(g.Cells(1, 1), "20");
    EXPECT_EQ(g.Cells(2, 1), "250");
    EXPECT_EQ(g.Cells(2, 2), "300");
    EXPECT_EQ(d.SpinEdit1->Value(), 3);
    EXPECT_EQ(d.Edit3->Text(), "0");
    EXPECT_EQ(Form1->aCH[1], 0.0) << "a stored from a value typed for the table";
    EXPECT_EQ(Form1->bCH[1], 1.0);
}

// The boxes, each shown twice: what is typed at the second showing
// is the box's whole text.
TEST_P(OperatorKeys, ADialogShownAgainTakesWhatIsTypedInPlaceOfWhatItKept) {
    const struct {
        const char* name;
        ui::TForm& dlg;
        ui::TControl& box;
        std::function<void()> beforeShowing;
        const char* first;
    } cases[] = {
        {"Go to time, seconds", *GoToTimeDlg, *GoToTimeDlg->Edit2, {}, "30"},
        {"fragment plot, end seconds", *DlgCaseBrush, *DlgCaseBrush->Edit4, {}, "08"},
        {"spectrum, channel", *DlgFurieParam, *DlgFurieParam->ComboCH,
         [] { DlgFurieParam->ComboCH->SetItemIndex(1); }, "Канал 2"},
        {"histogram, channel", *DlgHistParam, *DlgHistParam->ComboCH,
         [] { DlgHistParam->ComboCH->SetItemIndex(1); }, "Канал 2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The first showing leaves the focus in the box, with its text.
        if (c.beforeShowing) c.beforeShowing();
        bool reached = false;
        gtkloop::Later first(300, [&] {
            reached = Active(c.dlg) && TabTo(c.dlg, c.box);
            if (reached && c.box.Text() != c.first) Typed(c.first);
            Keys("Return");
            if (c.dlg.ModalResult() == ui::mrNone) c.dlg.Close();
        });
        EXPECT_EQ(c.dlg.ShowModal(), ui::mrOk);
        ASSERT_TRUE(reached) << "Tab did not reach the box";
        ASSERT_EQ(c.box.Text(), c.first);
        if (c.beforeShowing) c.beforeShowing();
        gtkloop::Later second(300, [&] {
            if (Active(c.dlg)) Typed("7");
            Keys("Return");
            if (c.dlg.ModalResult() == ui::mrNone) c.dlg.Close();
        });
        EXPECT_EQ(c.dlg.ShowModal(), ui::mrOk);
        EXPECT_EQ(c.box.Text(), "7");
    }
}

INSTANTIATE_TEST_SUITE_P(Desktop, OperatorKeys, ::testing::ValuesIn(kManagers),
                         [](const ::testing::TestParamInfo<WindowManager>& i) { return std::string(i.param.Name); });

}  // namespace
