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

class GridPeer : public ControlPeer {
public:
    explicit GridPeer(TStringGrid& g) : ControlPeer(g) {
        GtkWidget* sw = gtk_scrolled_window_new(nullptr, nullptr);
        gtk_scrolled_window_set_shadow_type(GTK_SCROLLED_WINDOW(sw), GTK_SHADOW_IN);
        view_ = gtk_tree_view_new();
        gtk_tree_view_set_headers_visible(GTK_TREE_VIEW(view_), FALSE);
        gtk_container_add(GTK_CONTAINER(sw), view_);
        gtk_widget_show(view_);
        g_signal_connect(view_, "cursor-changed", G_CALLBACK(OnCursor), this);
        Attach(sw);
        Block b(*this);
        Rebuild();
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
        TStringGrid* g = &p->Grid();
        std::string t = text ? text : "";
        Deliver([=] { g->EditCell(col, row, t); });
    }
    static void OnCursor(GtkTreeView* v, gpointer data) {
        auto* p = static_cast<GridPeer*>(data);
        if (p->Blocked()) return;
        GtkTreePath* path = nullptr;
        GtkTreeViewColumn* col = nullptr;
        gtk_tree_view_get_cursor(v, &path, &col);
        if (!path) return;
        int row = gtk_tree_path_get_indices(path)[0];
        gtk_tree_path_free(path);
        int c = 0;
        if (col) {
            GList* cols = gtk_tree_view_get_columns(v);
            c = std::max(g_list_index(cols, col), 0);
            g_list_free(cols);
        }
        TStringGrid* g = &p->Grid();
        Block b(*p);
        Deliver([=] {
            if (row < g->RowCount() && c < g->ColCount()) g->SelectCell(c, row);
        });
    }

    GtkWidget* view_ = nullptr;
    int cols_ = 0;
    std::string fixedColor_;
};

}  // namespace

std::unique_ptr<TPeer> CreateGridsPeer(TComponent& c) {
    if (auto* x = dynamic_cast<TStringGrid*>(&c)) return std::make_unique<GridPeer>(*x);
    return nullptr;
}

}  // namespace ui::gtk
