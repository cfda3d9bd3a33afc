// Helpers of the display tests: the GTK widget behind a control, handling
// what the display sent, running a step from inside a modal loop, and real
// input.
//
// Real input goes through the X server's test extension (xdotool), so a
// click or a key reaches GTK as a person's does: the pointer moves, the
// server grabs the pointer for a press and hands the release to whoever
// holds the grab, and keys go to the window with the focus. Each helper
// returns once the input has been handled (Drain), however busy the machine.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>

#include "tests/support/gtkloop.h"
#include "ui/gtk/gtkpeers.h"
#include "ui/ui.h"

namespace display {

using gtkloop::Drain;
using gtkloop::HasKeyboard;
using gtkloop::Later;
using gtkloop::MessageBoxShown;
using gtkloop::W;
using gtkloop::Settle;
using gtkloop::SettleUntil;

// Collects what GLib, GDK and GTK print on the terminal while it lives.
class TerminalNoise {
public:
    TerminalNoise() { g_log_set_default_handler(&Catch, this); }
    ~TerminalNoise() { g_log_set_default_handler(g_log_default_handler, nullptr); }
    const std::string& Text() const { return text_; }

private:
    static void Catch(const gchar* domain, GLogLevelFlags level, const gchar* message, gpointer self) {
        // Debug and info lines are not printed unless asked for.
        if (level & (G_LOG_LEVEL_INFO | G_LOG_LEVEL_DEBUG)) return;
        static_cast<TerminalNoise*>(self)->text_ += std::string(domain ? domain : "") + ": " + message + "\n";
    }
    std::string text_;
};

inline void Xdo(const std::string& args) {
    const std::string cmd = "xdotool " + args + " >/dev/null 2>&1";
    EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
}

// The screen position of the point (x, y) of a widget.
inline void ScreenPoint(GtkWidget* w, int x, int y, int& sx, int& sy) {
    gdk_window_get_origin(w->window, &sx, &sy);
    if (!gtk_widget_get_has_window(w)) {
        sx += w->allocation.x;
        sy += w->allocation.y;
    }
    sx += x;
    sy += y;
}

// Moves the pointer to a screen position, then handles what came. (--sync
// waits for the pointer to move, some 15 s in vain when it stands there
// already.)
inline void PointAt(int sx, int sy) {
    int x = -1, y = -1;
    gdk_display_get_pointer(gdk_display_get_default(), nullptr, &x, &y, nullptr);
    if (x != sx || y != sy) Xdo("mousemove --sync " + std::to_string(sx) + " " + std::to_string(sy));
    Drain();
}
// The widget's window first stands where the server shows it (what the
// program asked of the server is done).
inline void PointAt(GtkWidget* w, int x, int y) {
    Drain();
    int sx = 0, sy = 0;
    ScreenPoint(w, x, y, sx, sy);
    PointAt(sx, sy);
}

// A press and release of `button` where the pointer is.
inline void Click(int button = 1) {
    Xdo("click " + std::to_string(button));
    Drain();
}
inline void ClickAt(GtkWidget* w, int x, int y, int button = 1) {
    PointAt(w, x, y);
    Click(button);
}
// A click in the middle of a widget.
inline void ClickOn(GtkWidget* w) { ClickAt(w, w->allocation.width / 2, w->allocation.height / 2); }

// Keys as xdotool names them: "Tab", "shift+Tab", "Escape", "Return".
inline void Key(const std::string& keys) {
    Xdo("key --delay 30 " + keys);
    Drain();
}
inline void Type(const std::string& text) {
    Xdo("type --delay 30 '" + text + "'");
    Drain();
}

// The screen point in the middle of a cell of a grid.
inline void CellPoint(ui::TStringGrid& grid, int col, int row, int& sx, int& sy) {
    GtkTreeView* view = GTK_TREE_VIEW(gtk_bin_get_child(GTK_BIN(W(grid))));
    GtkTreePath* path = gtk_tree_path_new_from_indices(row, -1);
    GdkRectangle r{};
    gtk_tree_view_get_cell_area(view, path, gtk_tree_view_get_column(view, col), &r);
    gtk_tree_path_free(path);
    gdk_window_get_origin(gtk_tree_view_get_bin_window(view), &sx, &sy);
    sx += r.x + r.width / 2;
    sy += r.y + r.height / 2;
}

// A click on a cell, scrolled into sight first as a person would.
inline void ClickCell(ui::TStringGrid& grid, int col, int row) {
    GtkTreeView* view = GTK_TREE_VIEW(gtk_bin_get_child(GTK_BIN(W(grid))));
    GtkTreePath* path = gtk_tree_path_new_from_indices(row, -1);
    gtk_tree_view_scroll_to_cell(view, path, gtk_tree_view_get_column(view, col), FALSE, 0, 0);
    gtk_tree_path_free(path);
    Drain();
    int sx = 0, sy = 0;
    CellPoint(grid, col, row, sx, sy);
    PointAt(sx, sy);
    Click();
}

// Whether the grid's tree view has the keyboard focus (a cell editor inside
// it does not count).
inline bool GridHasFocus(ui::TStringGrid& grid) { return gtk_widget_has_focus(gtk_bin_get_child(GTK_BIN(W(grid)))); }

}  // namespace display
