// Modal runs, of a modal form and of a GTK dialog: the window they stand
// over, and the keys down as they begin, held back.

#include <array>
#include <bitset>

#include "ui/gtk/gtkpeers.h"
#include "ui/gtk/gtkwidgetset_internal.h"

// After the class library's headers, whose names Xlib's macros would take.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <gdk/gdkx.h>

namespace ui::gtk {

namespace {
// Keys that were down when a message box, dialog or modal window appeared:
// such a key (Return that answered the window before it, held on) would
// answer the new one with the server's repeats. Until it is released, its
// presses and its release reach no window; a new press then works as
// always. Modifiers held meanwhile are left alone, and so are keys pressed
// after the window appeared.
struct HeldKeys {
    std::bitset<256> held;
    std::bitset<256> released;  // let go since it was held back, at releasedAt
    std::array<guint32, 256> releasedAt{};
    guint snooper = 0;
};
HeldKeys g_held;

gint HoldBackKeys(GtkWidget*, GdkEventKey* e, gpointer) {
    const unsigned code = e->hardware_keycode;
    if (code >= g_held.held.size()) return FALSE;
    if (e->type == GDK_KEY_PRESS) {
        // Without the server's detectable autorepeat a repeat comes as a
        // release and a press of the same time, and GDK drops that release
        // only when the press has come in with it.
        if (g_held.released[code] && g_held.releasedAt[code] == e->time) g_held.held[code] = true;
        g_held.released[code] = false;
        return g_held.held[code] ? TRUE : FALSE;
    }
    if (e->type != GDK_KEY_RELEASE || !g_held.held[code]) return FALSE;
    g_held.held[code] = false;
    g_held.released[code] = true;
    g_held.releasedAt[code] = e->time;
    return TRUE;
}

bool IsModifier(guint keycode) {
    guint* keyvals = nullptr;
    gint n = 0;
    if (!gdk_keymap_get_entries_for_keycode(nullptr, keycode, nullptr, &keyvals, &n)) return false;
    bool modifier = false;
    for (gint i = 0; i < n; ++i) modifier = modifier || IsModifierKey(keyvals[i]);
    g_free(keyvals);
    return modifier;
}

bool Down(const char (&keys)[32], unsigned code) { return (keys[code / 8] & (1 << (code % 8))) != 0; }

// As a window that answers keys appears: the keys down now are held back.
void HoldBackKeysDown() {
    char keys[32] = {};
    XQueryKeymap(GDK_DISPLAY_XDISPLAY(gdk_display_get_default()), keys);
    for (unsigned code = 0; code < g_held.held.size(); ++code) {
        if (!Down(keys, code) || IsModifier(code)) continue;
        g_held.held[code] = true;
        g_held.released[code] = false;
    }
}

// A held key let go while another program had the focus was never seen
// released here, and its next press would be taken for a repeat: whenever a
// window of the program takes the focus, the keys now up are held back no
// longer.
GdkFilterReturn ForgetKeysLetGoElsewhere(GdkXEvent* xevent, GdkEvent*, gpointer) {
    if (static_cast<XEvent*>(xevent)->type != FocusIn || g_held.held.none()) return GDK_FILTER_CONTINUE;
    char keys[32] = {};
    XQueryKeymap(GDK_DISPLAY_XDISPLAY(gdk_display_get_default()), keys);
    for (unsigned code = 0; code < g_held.held.size(); ++code)
        if (!Down(keys, code)) g_held.held[code] = false;
    return GDK_FILTER_CONTINUE;
}
}  // namespace

void StartHoldingBackKeys() {
    g_held.snooper = gtk_key_snooper_install(HoldBackKeys, nullptr);
    gdk_window_add_filter(nullptr, ForgetKeysLetGoElsewhere, nullptr);
}

void StopHoldingBackKeys() {
    if (g_held.snooper) gtk_key_snooper_remove(g_held.snooper);
    gdk_window_remove_filter(nullptr, ForgetKeysLetGoElsewhere, nullptr);
    g_held = {};
}

GtkWindow* GtkWidgetSet::TransientParent(FormPeer* except) {
    for (auto it = forms.rbegin(); it != forms.rend(); ++it)
        if (*it != except && (*it)->Form().Modal() && (*it)->Form().Visible()) return (*it)->Window();
    if (TForm* main = Application.MainForm())
        if (auto* p = dynamic_cast<FormPeer*>(main->Peer()))
            if (p != except) return p->Window();
    return nullptr;
}

void GtkWidgetSet::RunModal(TForm& form) {
    HoldBackKeysDown();
    while (form.ModalResult() == mrNone) {
        if (Application.Terminated() || !form.Visible()) {
            form.SetModalResult(mrCancel);
            break;
        }
        Application.HandleMessage();
    }
}

int GtkWidgetSet::RunDialog(GtkWidget* dialog) {
    struct State {
        int response = GTK_RESPONSE_NONE;
        bool done = false;
    } st;
    // The dialog stays ours until the caller destroys it: GTK's own answer
    // to the close box and to Escape is to destroy a dialog, after which the
    // caller would read and free a widget that is gone.
    g_object_ref(dialog);
    gulong h = g_signal_connect(dialog, "response", CB(+[](GtkDialog*, gint r, gpointer d) {
                                    auto* s = static_cast<State*>(d);
                                    s->response = r;
                                    s->done = true;
                                }),
                                &st);
    gulong del = g_signal_connect(dialog, "delete-event", CB(+[](GtkWidget*, GdkEvent*, gpointer d) -> gboolean {
                                      auto* s = static_cast<State*>(d);
                                      s->response = GTK_RESPONSE_DELETE_EVENT;
                                      s->done = true;
                                      return TRUE;
                                  }),
                                  &st);
    gulong back = BringBackWhenMinimised(GTK_WINDOW(dialog), +[](gpointer) -> gboolean { return TRUE; }, nullptr);
    gtk_window_set_modal(GTK_WINDOW(dialog), TRUE);
    if (GtkWindow* parent = TransientParent()) gtk_window_set_transient_for(GTK_WINDOW(dialog), parent);
    gtk_window_set_position(GTK_WINDOW(dialog), GTK_WIN_POS_CENTER_ON_PARENT);
    gtk_widget_show(dialog);
    gtk_window_present(GTK_WINDOW(dialog));
    HideHintsBehind();
    HoldBackKeysDown();
    while (!st.done && !Application.Terminated()) Application.HandleMessage();
    g_signal_handler_disconnect(dialog, h);
    g_signal_handler_disconnect(dialog, del);
    g_signal_handler_disconnect(dialog, back);
    gtk_widget_hide(dialog);
    g_object_unref(dialog);
    return st.response;
}

}  // namespace ui::gtk
