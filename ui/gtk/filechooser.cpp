// The open and save dialogs, through GTK's file chooser.

#include "ui/gtk/filechooser.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "ui/gtk/gtkwidgetset_internal.h"

namespace ui::gtk {

namespace {

// The widgets under `w` (internal ones included) for which `match` holds.
void Collect(GtkWidget* w, bool (*match)(GtkWidget*), std::vector<GtkWidget*>& found) {
    if (match(w)) found.push_back(w);
    if (!GTK_IS_CONTAINER(w)) return;
    struct Search {
        bool (*match)(GtkWidget*);
        std::vector<GtkWidget*>* found;
    } search{match, &found};
    gtk_container_forall(GTK_CONTAINER(w), +[](GtkWidget* child, gpointer data) {
        auto* s = static_cast<Search*>(data);
        Collect(child, s->match, *s->found);
    }, &search);
}

// The file dialog's name entry: the one where a name is typed (in a save
// dialog always shown, in an open dialog shown as "Location").
bool IsNameEntry(GtkWidget* w) { return std::strcmp(G_OBJECT_TYPE_NAME(w), "GtkFileChooserEntry") == 0; }

void SelectWhole(GtkWidget* entry) { gtk_editable_select_region(GTK_EDITABLE(entry), 0, -1); }

// Selects the name in each of the dialog's name entries whole, now and
// whenever the entry takes the focus. GTK makes the entry anew when it shows
// it (its "Location" in an open dialog), so this runs whenever a name may
// have come.
void SelectNamesWhole(GtkWidget* dialog) {
    std::vector<GtkWidget*> entries;
    Collect(dialog, IsNameEntry, entries);
    for (GtkWidget* e : entries) {
        SelectWhole(e);
        if (g_object_get_data(G_OBJECT(e), "vardelo-select-whole")) continue;
        g_object_set_data(G_OBJECT(e), "vardelo-select-whole", e);
        g_signal_connect_after(e, "grab-focus", CB(+[](GtkWidget* w, gpointer) { SelectWhole(w); }), nullptr);
    }
}

// A button activated without a click (Return, a double-click in the file
// list, the file dialog's own answer once it has looked at a typed name)
// shows itself pressed until the key is let go, or for 250 ms when no key is
// down, and only then answers: the dialog's answer waited that long. A key
// release handed to it at once ends the press and answers now.
void AnswerAtOnceWhenActivated(GtkWidget* button) {
    g_signal_connect_after(button, "activate", CB(+[](GtkWidget* w, gpointer) {
                               GtkButton* b = GTK_BUTTON(w);
                               if (!b->activate_timeout || !b->event_window) return;
                               GdkEvent* release = gdk_event_new(GDK_KEY_RELEASE);
                               release->key.window = GDK_WINDOW(g_object_ref(b->event_window));
                               release->key.send_event = TRUE;
                               release->key.time = GDK_CURRENT_TIME;
                               release->key.keyval = GDK_Return;
                               gtk_widget_event(w, release);
                               gdk_event_free(release);
                           }),
                           nullptr);
}

}  // namespace

GtkTreeView* FileList(GtkWidget* chooser) {
    std::vector<GtkWidget*> lists;
    Collect(chooser, +[](GtkWidget* w) -> bool {
        return GTK_IS_TREE_VIEW(w) && gtk_tree_view_get_column(GTK_TREE_VIEW(w), 1);
    }, lists);
    return lists.empty() ? nullptr : GTK_TREE_VIEW(lists.front());
}

bool GtkWidgetSet::ChooseFile(TOpenDialog& dialog, bool save) {
    std::string title = !dialog.Title.empty() ? dialog.Title : save ? "Save" : "Open";
    GtkWidget* d = gtk_file_chooser_dialog_new(title.c_str(), nullptr,
                                               save ? GTK_FILE_CHOOSER_ACTION_SAVE : GTK_FILE_CHOOSER_ACTION_OPEN,
                                               GTK_STOCK_CANCEL, GTK_RESPONSE_CANCEL,
                                               save ? GTK_STOCK_SAVE : GTK_STOCK_OPEN, GTK_RESPONSE_ACCEPT, nullptr);
    GtkFileChooser* fc = GTK_FILE_CHOOSER(d);
    gtk_dialog_set_default_response(GTK_DIALOG(d), GTK_RESPONSE_ACCEPT);
    if (GtkWidget* accept = gtk_dialog_get_widget_for_response(GTK_DIALOG(d), GTK_RESPONSE_ACCEPT))
        AnswerAtOnceWhenActivated(accept);
    std::vector<GtkFileFilter*> filters;
    auto entries = ParseFilter(dialog.Filter);
    for (size_t i = 0; i < entries.size(); ++i) {
        GtkFileFilter* f = gtk_file_filter_new();
        gtk_file_filter_set_name(f, entries[i].Name.c_str());
        for (const std::string& p : entries[i].Patterns) gtk_file_filter_add_pattern(f, p == "*.*" ? "*" : p.c_str());
        gtk_file_chooser_add_filter(fc, f);
        filters.push_back(f);
        if (int(i) == dialog.FilterIndex - 1) gtk_file_chooser_set_filter(fc, f);
    }
    // The dialog starts where the class library says (the folder the last
    // dialog left off in, by default), or where that folder no longer
    // exists, in the process's current folder (GTK's own choice, "Recently
    // Used", has no folder to save a proposed name into).
    namespace fs = std::filesystem;
    std::error_code ec;
    auto folder = [&ec](const fs::path& p) {
        fs::path dir = fs::absolute(p.empty() ? fs::path(".") : p, ec).lexically_normal();
        return !ec && fs::is_directory(dir, ec) ? dir : fs::path();
    };
    fs::path start = folder(dialog.StartFolder());
    if (start.empty() && !DialogFolder().empty()) start = folder(DialogFolder());
    if (start.empty()) start = folder(fs::current_path(ec));
    if (!start.empty()) gtk_file_chooser_set_current_folder(fc, start.c_str());
    // A name the dialog puts into its name entry (the proposal, the name of
    // a file chosen in the list) is selected whole, extension and all (GTK
    // selects a proposal up to its last dot, and leaves a chosen file's
    // name unselected with the caret before it): a typed name replaces it,
    // and gets the default extension only when it has none of its own.
    g_signal_connect_after(d, "map", CB(SelectNamesWhole), nullptr);
    if (GtkTreeView* list = FileList(d))
        g_signal_connect_after(gtk_tree_view_get_selection(list), "changed",
                               CB(+[](GtkTreeSelection*, gpointer dialog) { SelectNamesWhole(GTK_WIDGET(dialog)); }),
                               d);
    const fs::path name(dialog.FileName);
    if (save && !name.empty()) {
        gtk_file_chooser_set_current_name(fc, name.filename().c_str());
    } else if (!save && name.has_parent_path() && fs::is_regular_file(name, ec) &&
               folder(name.parent_path()) == start) {
        // The file chosen last is offered again where the dialog opens.
        gtk_file_chooser_set_filename(fc, fs::absolute(name, ec).c_str());
    }
    gtk_file_chooser_set_do_overwrite_confirmation(fc, save && dialog.Options.Contains(ofOverwritePrompt));
    int r = RunDialog(d);
    bool ok = false;
    if (r == GTK_RESPONSE_ACCEPT) {
        if (gchar* fn = gtk_file_chooser_get_filename(fc)) {
            dialog.FileName = fn;
            g_free(fn);
            ok = true;
            GtkFileFilter* chosen = gtk_file_chooser_get_filter(fc);
            auto it = std::find(filters.begin(), filters.end(), chosen);
            if (it != filters.end()) dialog.FilterIndex = int(it - filters.begin()) + 1;
        }
    }
    gtk_widget_destroy(d);
    return ok;
}

}  // namespace ui::gtk
