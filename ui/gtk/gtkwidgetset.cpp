// The widget set object: the peers' maker, the screen's size, the cursor and
// the clipboard's pictures; Install and Uninstall.

#include "ui/gtk/gtkwidgetset.h"

#include <glib-unix.h>
#include <signal.h>

#include <vector>

#include "ui/gtk/gtkpeers.h"
#include "ui/gtk/gtkwidgetset_internal.h"
#include "ui/gtk/picturelink.h"

namespace ui::gtk {

namespace {
GtkWidgetSet* g_ws = nullptr;

// The GLib sources that turn SIGINT, SIGTERM and SIGHUP into a call from
// the message loop; GLib's own handler only notes the signal.
std::vector<guint> g_signalSources;
}  // namespace

GtkWidgetSet& WS() { return *g_ws; }

GtkWidgetSet::GtkWidgetSet() = default;

GtkWidgetSet::~GtkWidgetSet() {
    if (cursor_) gdk_cursor_unref(cursor_);
    FreeDeadlineSource();
}

std::unique_ptr<TPeer> GtkWidgetSet::CreatePeer(TComponent& component) { return CreateGtkPeer(component); }

void GtkWidgetSet::ScreenSize(int32_t& width, int32_t& height) {
    GdkScreen* s = gdk_screen_get_default();
    width = gdk_screen_get_width(s);
    height = gdk_screen_get_height(s);
}

void GtkWidgetSet::SetCursor(TCursor cursor) {
    if (cursor_) gdk_cursor_unref(cursor_);
    cursor_ = nullptr;
    switch (cursor) {
    case crHourGlass: cursor_ = gdk_cursor_new(GDK_WATCH); break;
    case crCross: cursor_ = gdk_cursor_new(GDK_CROSSHAIR); break;
    case crIBeam: cursor_ = gdk_cursor_new(GDK_XTERM); break;
    case crHandPoint: cursor_ = gdk_cursor_new(GDK_HAND2); break;
    case crArrow: cursor_ = gdk_cursor_new(GDK_LEFT_PTR); break;
    default: break;
    }
    for (FormPeer* f : forms) f->ApplyCursor();
    gdk_flush();
}

void GtkWidgetSet::ClipboardSetPicture(const TBitmap& picture) {
    GdkPixbuf* pb = PicturePixbuf(picture);
    if (!pb) return;
    gtk_clipboard_set_image(gtk_clipboard_get(GDK_SELECTION_CLIPBOARD), pb);
    g_object_unref(pb);
}

bool Install(int* argc, char*** argv) {
    if (g_ws) return true;
    if (!gtk_init_check(argc, argv)) return false;
    CatchDisplayLoss();
    StartHoldingBackKeys();
    g_object_set(gtk_settings_get_default(), "gtk-button-images", TRUE, "gtk-menu-images", TRUE, nullptr);
    // The file dialogs keep the list of recently used files in the user's
    // data folder, and GTK 2 warns on the terminal, instead of making the
    // folder, when it is missing (as it is for a new user).
    g_mkdir_with_parents(g_get_user_data_dir(), 0700);
    g_ws = new GtkWidgetSet();
    SetWidgetSet(g_ws);
    SetInteraction(g_ws);
    for (int sig : {SIGINT, SIGTERM, SIGHUP})
        g_signalSources.push_back(g_unix_signal_add(sig, +[](gpointer data) -> gboolean {
            Application.TerminationRequested(GPOINTER_TO_INT(data));
            return G_SOURCE_CONTINUE;
        }, GINT_TO_POINTER(sig)));
    return true;
}

void Uninstall() {
    if (!g_ws) return;
    for (guint id : g_signalSources) g_source_remove(id);
    g_signalSources.clear();
    StopHoldingBackKeys();
    if (WidgetSet() == g_ws) SetWidgetSet(nullptr);
    if (Interaction() == g_ws) SetInteraction(nullptr);
    delete g_ws;
    g_ws = nullptr;
}

}  // namespace ui::gtk
