// Peer of the string grid.

#include "ui/gtk/gtkpeers.h"

#include <algorithm>
#include <climits>

#include "ui/gtk/gtkwidgetset_internal.h"

namespace ui::gtk {

namespace {

// ---------------------------------------------------------------------------
// String grid: a tree view over a list store of text columns, plus one
// colour column for the fixed cells.
//
// Keyboard and mouse, as in the class library's grids: a printable key on
// the current editable cell starts editing it with that key, F2 and a
// double-click start editing with the cell's text, Enter with the text
// selected; Enter commits; Escape in a cell editor cancels that cell's edit
// only. Tab and Shift+Tab move to the next or previous cell that is not
// fixed in every editable grid, committing an open editor first and leaving
// the grid past its last or first cell, the same with an editor open or
// not (a grid that is not editable walks only with goTabs): what is typed
// next lands in the cell that shows the focus, never in the cell just left
// or in the control after the grid. Whatever is typed in a cell editor
// reaches the grid however the editor loses the focus (GTK 2 itself drops
// the text then). The tree view's search box never opens: its key binding
// (Ctrl+F) opens it even with searching off.

class GridPeer : public ControlPeer {
public:
    explicit GridPeer(TStringGrid& g) : ControlPeer(g) {
        GtkWidget* sw = gtk_scrolled_window_new(nullptr, nullptr);
        gtk_scrolled_window_set_shadow_type(GTK_SCROLLED_WINDOW(sw), GTK_SHADOW_IN);
        view_ = gtk_tree_view_new();
        gtk_tree_view_set_headers_visible(GTK_TREE_VIEW(view_), FALSE);
        gtk_tree_view_set_enable_search(GTK_TREE_VIEW(view_), FALSE);
        gtk_container_add(GTK_CONTAINER(sw), view_);
        gtk_widget_show(view_);
        g_signal_connect(view_, "cursor-changed", G_CALLBACK(OnCursor), this);
        g_signal_connect(view_, "key-press-event", G_CALLBACK(OnViewKey), this);
        g_signal_connect(view_, "button-press-event", G_CALLBACK(OnViewPress), this);
        g_signal_connect_after(view_, "focus-in-event", G_CALLBACK(OnViewFocusIn), this);
        g_signal_connect(view_, "start-interactive-search", G_CALLBACK(OnSearch), nullptr);
        Attach(sw);
        Block b(*this);
        Rebuild();
    }
    ~GridPeer() override {
        ++blocking_;  // the widgets going away report nothing
        DropEditor();
    }
    void Update(int what) override {
        Block b(*this);
        switch (what) {
        case chGridSize: Rebuild(); break;
        case chCells: FillCells(); break;
        case chSelection: break;
        default: ControlPeer::Update(what); break;
        }
    }

protected:
    GtkWidget* FontWidget() override { return view_; }

private:
    TStringGrid& Grid() { return static_cast<TStringGrid&>(control_); }

    void Rebuild() {
        TStringGrid& g = Grid();
        while (GtkTreeViewColumn* c = gtk_tree_view_get_column(GTK_TREE_VIEW(view_), 0))
            gtk_tree_view_remove_column(GTK_TREE_VIEW(view_), c);
        cols_ = g.ColCount();
        std::vector<GType> types(size_t(cols_) + 1, G_TYPE_STRING);
        GtkListStore* store = gtk_list_store_newv(gint(types.size()), types.data());
        gtk_tree_view_set_model(GTK_TREE_VIEW(view_), GTK_TREE_MODEL(store));
        g_object_unref(store);
        GdkColor fixed = ToGdkColor(g.FixedColor());
        gchar* fixedName = gdk_color_to_string(&fixed);
        fixedColor_ = fixedName;
        g_free(fixedName);
        for (int c = 0; c < cols_; ++c) {
            GtkCellRenderer* r = gtk_cell_renderer_text_new();
            bool isFixed = c < g.FixedCols();
            g_object_set(r, "editable", gboolean(!isFixed && g.Options().Contains(goEditing)), nullptr);
            if (isFixed) g_object_set(r, "cell-background", fixedColor_.c_str(), nullptr);
            g_object_set_data(G_OBJECT(r), "vardelo-col", GINT_TO_POINTER(c));
            g_signal_connect(r, "edited", G_CALLBACK(OnEdited), this);
            g_signal_connect(r, "editing-started", G_CALLBACK(OnEditingStarted), this);
            GtkTreeViewColumn* col = gtk_tree_view_column_new_with_attributes("", r, "text", c, nullptr);
            if (!isFixed && g.FixedRows() > 0)
                gtk_tree_view_column_add_attribute(col, r, "cell-background", cols_);
            gtk_tree_view_column_set_sizing(col, GTK_TREE_VIEW_COLUMN_FIXED);
            gtk_tree_view_column_set_fixed_width(col, std::max(g.ColWidths(c), 1));
            gtk_tree_view_append_column(GTK_TREE_VIEW(view_), col);
        }
        bool lines = g.Options().Contains(goVertLine) || g.Options().Contains(goHorzLine);
        gtk_tree_view_set_grid_lines(GTK_TREE_VIEW(view_), lines ? GTK_TREE_VIEW_GRID_LINES_BOTH
                                                                 : GTK_TREE_VIEW_GRID_LINES_NONE);
        TScrollStyle s = g.ScrollBars();
        bool v = s == ssVertical || s == ssBoth, av = s == ssAutoVertical || s == ssAutoBoth;
        bool h = s == ssHorizontal || s == ssBoth, ah = s == ssAutoHorizontal || s == ssAutoBoth;
        gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(widget_),
                                       h ? GTK_POLICY_ALWAYS : ah ? GTK_POLICY_AUTOMATIC : GTK_POLICY_NEVER,
                                       v ? GTK_POLICY_ALWAYS : av ? GTK_POLICY_AUTOMATIC : GTK_POLICY_NEVER);
        FillCells();
    }
    void FillCells() {
        TStringGrid& g = Grid();
        if (g.ColCount() != cols_) {
            Rebuild();
            return;
        }
        GtkListStore* store = GTK_LIST_STORE(gtk_tree_view_get_model(GTK_TREE_VIEW(view_)));
        int have = gtk_tree_model_iter_n_children(GTK_TREE_MODEL(store), nullptr);
        GtkTreeIter it;
        while (have > g.RowCount()) {
            gtk_tree_model_iter_nth_child(GTK_TREE_MODEL(store), &it, nullptr, have - 1);
            gtk_list_store_remove(store, &it);
            --have;
        }
        while (have < g.RowCount()) {
            gtk_list_store_append(store, &it);
            ++have;
        }
        for (int r = 0; r < g.RowCount(); ++r) {
            gtk_tree_model_iter_nth_child(GTK_TREE_MODEL(store), &it, nullptr, r);
            for (int c = 0; c < cols_; ++c) gtk_list_store_set(store, &it, c, g.Cells(c, r).c_str(), -1);
            gtk_list_store_set(store, &it, cols_, r < g.FixedRows() ? fixedColor_.c_str() : nullptr, -1);
        }
    }
    static void OnEdited(GtkCellRendererText* r, gchar* path, gchar* text, gpointer data) {
        auto* p = static_cast<GridPeer*>(data);
        if (p->Blocked()) return;
        int col = GPOINTER_TO_INT(g_object_get_data(G_OBJECT(r), "vardelo-col"));
        int row = std::atoi(path);
        if (p->editor_ && col == p->editCol_ && row == p->editRow_) p->editDone_ = true;
        p->Commit(col, row, text ? text : "");
    }
    void Commit(int col, int row, const std::string& text) {
        TStringGrid* g = &Grid();
        Deliver([=] {
            if (col < g->ColCount() && row < g->RowCount()) g->EditCell(col, row, text);
        });
    }

    // The cell editor: an entry that GTK makes for each edit.
    static void OnEditingStarted(GtkCellRenderer* r, GtkCellEditable* editable, gchar* path, gpointer data) {
        auto* p = static_cast<GridPeer*>(data);
        p->DropEditor();
        if (!GTK_IS_ENTRY(editable)) return;
        p->editor_ = GTK_WIDGET(g_object_ref(editable));
        p->editCol_ = GPOINTER_TO_INT(g_object_get_data(G_OBJECT(r), "vardelo-col"));
        p->editRow_ = std::atoi(path);
        p->editDone_ = false;
        // In the grid's font, as the cell it stands on.
        ModifyFont(p->editor_, p->Grid().Font());
        // Runs before the entry's own key handling, which GTK connects later.
        g_signal_connect(editable, "key-press-event", G_CALLBACK(OnEditorKey), p);
        // Runs after the renderer's own focus-out handler, which cancels.
        g_signal_connect_after(editable, "focus-out-event", G_CALLBACK(OnEditorFocusOut), p);
        if (!p->firstKey_.empty()) {
            gtk_entry_set_text(GTK_ENTRY(editable), p->firstKey_.c_str());
            p->firstKey_.clear();
        }
    }
    void DropEditor() {
        if (!editor_) return;
        g_signal_handlers_disconnect_by_data(editor_, this);
        g_object_unref(editor_);
        editor_ = nullptr;
    }
    static gboolean OnEditorKey(GtkWidget* w, GdkEventKey* e, gpointer data) {
        auto* p = static_cast<GridPeer*>(data);
        if (e->keyval == GDK_Escape) {
            p->editDone_ = true;  // GTK cancels the edit; the cell keeps its text
            return FALSE;
        }
        if (IsTab(e)) {
            int col = p->editCol_, row = p->editRow_;
            // Ends the edit as Enter does: the renderer reports the text.
            gtk_cell_editable_editing_done(GTK_CELL_EDITABLE(w));
            gtk_cell_editable_remove_widget(GTK_CELL_EDITABLE(w));
            gtk_widget_grab_focus(p->view_);
            p->Walk(col, row, !(e->state & GDK_SHIFT_MASK));
            return TRUE;
        }
        return FALSE;
    }
    static gboolean OnEditorFocusOut(GtkWidget* w, GdkEventFocus*, gpointer data) {
        auto* p = static_cast<GridPeer*>(data);
        if (p->Blocked() || w != p->editor_ || p->editDone_) return FALSE;
        p->editDone_ = true;
        p->Commit(p->editCol_, p->editRow_, gtk_entry_get_text(GTK_ENTRY(w)));
        return FALSE;
    }

    static bool IsTab(const GdkEventKey* e) {
        return e->keyval == GDK_Tab || e->keyval == GDK_ISO_Left_Tab || e->keyval == GDK_KP_Tab;
    }
    static gboolean OnViewKey(GtkWidget*, GdkEventKey* e, gpointer data) {
        auto* p = static_cast<GridPeer*>(data);
        TStringGrid& g = p->Grid();
        int col = -1, row = -1;
        p->CursorCell(col, row);
        if (IsTab(e) && (g.Options().Contains(goEditing) || g.Options().Contains(goTabs))) {
            p->Walk(col, row, !(e->state & GDK_SHIFT_MASK));
            return TRUE;
        }
        if (e->keyval == GDK_F2 && !(e->state & (GDK_SHIFT_MASK | GDK_CONTROL_MASK | GDK_MOD1_MASK))) {
            if (p->Editable(col, row)) p->OpenEditor(col, row, {});
            return TRUE;
        }
        guint32 u = gdk_keyval_to_unicode(e->keyval);
        if (u < 0x20 || u == 0x7F || (e->state & (GDK_CONTROL_MASK | GDK_MOD1_MASK))) return FALSE;
        if (!p->Editable(col, row)) return TRUE;
        char utf8[8] = {};
        g_unichar_to_utf8(u, utf8);
        p->OpenEditor(col, row, utf8);
        return TRUE;
    }

    // A double-click on an editable cell opens its editor.
    static gboolean OnViewPress(GtkWidget* w, GdkEventButton* e, gpointer data) {
        auto* p = static_cast<GridPeer*>(data);
        if (e->type != GDK_2BUTTON_PRESS || e->button != 1 || e->window != gtk_tree_view_get_bin_window(GTK_TREE_VIEW(w)))
            return FALSE;
        GtkTreePath* path = nullptr;
        GtkTreeViewColumn* column = nullptr;
        if (!gtk_tree_view_get_path_at_pos(GTK_TREE_VIEW(w), int(e->x), int(e->y), &path, &column, nullptr, nullptr))
            return FALSE;
        const int row = gtk_tree_path_get_indices(path)[0];
        gtk_tree_path_free(path);
        GList* cols = gtk_tree_view_get_columns(GTK_TREE_VIEW(w));
        const int col = g_list_index(cols, column);
        g_list_free(cols);
        if (!p->Editable(col, row)) return FALSE;
        p->OpenEditor(col, row, {});
        return TRUE;
    }
    static gboolean OnSearch(GtkTreeView* view, gpointer) {
        g_signal_stop_emission_by_name(view, "start-interactive-search");
        return TRUE;
    }
    bool Editable(int col, int row) {
        TStringGrid& g = Grid();
        return row >= 0 && col >= 0 && g.Options().Contains(goEditing) && col >= g.FixedCols() &&
               row >= g.FixedRows() && col < g.ColCount() && row < g.RowCount();
    }

    // Opens the editor of a cell with `text` in place of the cell's own when
    // one is given, and the caret after the text: nothing is selected that
    // the next key would replace.
    void OpenEditor(int col, int row, const std::string& text) {
        firstKey_ = text;
        GtkWidget* before = editor_;
        SetCursor(col, row, true);
        firstKey_.clear();
        if (editor_ && editor_ != before) gtk_editable_set_position(GTK_EDITABLE(editor_), -1);
    }

    // The tree view's cursor: row -1 without one, column -1 when it names
    // no column.
    void RawCursor(int& col, int& row) {
        GtkTreePath* path = nullptr;
        GtkTreeViewColumn* column = nullptr;
        gtk_tree_view_get_cursor(GTK_TREE_VIEW(view_), &path, &column);
        col = row = -1;
        if (!path) return;
        row = gtk_tree_path_get_indices(path)[0];
        gtk_tree_path_free(path);
        GList* cols = gtk_tree_view_get_columns(GTK_TREE_VIEW(view_));
        col = column ? g_list_index(cols, column) : -1;
        g_list_free(cols);
    }
    void CursorCell(int& col, int& row) {
        RawCursor(col, row);
        if (row >= 0 && col < 0) col = Grid().FixedCols();
    }
    void SetCursor(int col, int row, bool edit) {
        GtkTreePath* path = gtk_tree_path_new_from_indices(row, -1);
        GtkTreeViewColumn* column = gtk_tree_view_get_column(GTK_TREE_VIEW(view_), col);
        // GTK reports the new row with the old column: the cell is reported
        // here instead.
        ++settingCursor_;
        gtk_tree_view_set_cursor(GTK_TREE_VIEW(view_), path, column, edit);
        --settingCursor_;
        gtk_tree_path_free(path);
        ReportCursor();
    }
    // Tab and Shift+Tab, with or without a cell editor: to the next or
    // previous cell that is not fixed, row by row; past the last or the
    // first, out of the grid to the next or previous control.
    void Walk(int col, int row, bool forward) {
        if (!MoveFrom(col, row, forward))
            g_signal_emit_by_name(gtk_widget_get_toplevel(view_), "move-focus",
                                  forward ? GTK_DIR_TAB_FORWARD : GTK_DIR_TAB_BACKWARD);
    }
    // False past the end.
    bool MoveFrom(int col, int row, bool forward) {
        TStringGrid& g = Grid();
        int first = g.FixedCols(), last = g.ColCount() - 1;
        if (row < 0 || first > last) return false;
        col = std::clamp(col, first, last);
        if (forward) {
            if (++col > last) col = first, ++row;
        } else {
            if (--col < first) col = last, --row;
        }
        if (row < g.FixedRows() || row >= g.RowCount()) return false;
        SetCursor(col, row, false);
        return true;
    }
    static void OnCursor(GtkTreeView*, gpointer data) {
        auto* p = static_cast<GridPeer*>(data);
        if (p->Blocked() || p->settingCursor_) return;
        if (!p->OffFixed()) p->ReportCursor();
    }
    // The focus that comes in by Tab lands on the first column, fixed or not.
    static gboolean OnViewFocusIn(GtkWidget*, GdkEventFocus*, gpointer data) {
        auto* p = static_cast<GridPeer*>(data);
        if (!p->Blocked()) p->OffFixed();
        return FALSE;
    }
    // The cursor never rests on a fixed cell, where a typed key would be
    // lost: from there it goes to the first cell of its row that is not
    // fixed. True when it was moved.
    bool OffFixed() {
        TStringGrid& g = Grid();
        int col = -1, row = -1;
        RawCursor(col, row);
        if (row < 0 || col >= g.FixedCols() || g.FixedCols() >= g.ColCount()) return false;
        SetCursor(g.FixedCols(), row, false);
        return true;
    }
    void ReportCursor() {
        int c = -1, row = -1;
        CursorCell(c, row);
        if (row < 0) return;
        TStringGrid* g = &Grid();
        Block b(*this);
        Deliver([=] {
            if (row < g->RowCount() && c < g->ColCount()) g->SelectCell(c, row);
        });
    }

    GtkWidget* view_ = nullptr;
    int cols_ = 0;
    std::string fixedColor_;
    // The cell being edited, while GTK's editor lives.
    GtkWidget* editor_ = nullptr;
    int editCol_ = -1, editRow_ = -1;
    bool editDone_ = false;     // its text has been taken or dropped
    std::string firstKey_;      // the key that starts the edit
    int settingCursor_ = 0;
};

}  // namespace

std::unique_ptr<TPeer> CreateGridsPeer(TComponent& c) {
    if (auto* x = dynamic_cast<TStringGrid*>(&c)) return std::make_unique<GridPeer>(*x);
    return nullptr;
}

}  // namespace ui::gtk
