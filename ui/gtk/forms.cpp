// Peer of the forms: top-level windows with their menu bars.

#include "ui/gtk/gtkpeers.h"

#include <algorithm>

#include "ui/gtk/gtkwidgetset_internal.h"

namespace ui::gtk {

// ---------------------------------------------------------------------------
// Forms

namespace {

struct WindowHints {
    int decorations = 0;
    int functions = 0;
    GdkWindowTypeHint type = GDK_WINDOW_TYPE_HINT_NORMAL;
};

// What the window manager is asked to draw and to offer, by border style
// and icons: a close box and window menu only with biSystemMenu; minimise
// and maximise only beside them, never on dialogs and tool windows, and
// maximise only on a sizeable border.
WindowHints HintsOf(TFormBorderStyle style, TBorderIcons icons) {
    WindowHints h;
    if (style == bsNone) return h;
    const bool sizeable = style == bsSizeable || style == bsSizeToolWin;
    const bool tool = style == bsToolWindow || style == bsSizeToolWin;
    const bool menu = icons.Contains(biSystemMenu);
    const bool boxes = menu && !tool && style != bsDialog;
    h.decorations = GDK_DECOR_BORDER | GDK_DECOR_TITLE;
    h.functions = GDK_FUNC_MOVE;
    if (sizeable) {
        h.decorations |= GDK_DECOR_RESIZEH;
        h.functions |= GDK_FUNC_RESIZE;
    }
    if (menu) {
        h.decorations |= GDK_DECOR_MENU;
        h.functions |= GDK_FUNC_CLOSE;
    }
    if (boxes && icons.Contains(biMinimize)) {
        h.decorations |= GDK_DECOR_MINIMIZE;
        h.functions |= GDK_FUNC_MINIMIZE;
    }
    if (boxes && sizeable && icons.Contains(biMaximize)) {
        h.decorations |= GDK_DECOR_MAXIMIZE;
        h.functions |= GDK_FUNC_MAXIMIZE;
    }
    // A tool window without a button is a read-out beside the main window,
    // typed as a tool bar: window managers offer no minimise or maximise on
    // one, also those that draw their buttons from the type and not from
    // the hints above.
    h.type = !tool ? (style == bsDialog ? GDK_WINDOW_TYPE_HINT_DIALOG : GDK_WINDOW_TYPE_HINT_NORMAL)
             : menu ? GDK_WINDOW_TYPE_HINT_UTILITY
                    : GDK_WINDOW_TYPE_HINT_TOOLBAR;
    return h;
}

// The frame the window manager last gave a window with a title bar: the
// likely frame of a window it has not framed yet.
FormPeer::FrameExtents g_titledFrame;

FormPeer::FrameExtents LastFrame(const TForm& f) {
    return f.BorderStyle() == bsNone ? FormPeer::FrameExtents{} : g_titledFrame;
}

// Left, right, top and bottom widths of the window manager's frame; false
// while it has reported none.
bool ReadFrameExtents(GdkWindow* w, FormPeer::FrameExtents& e) {
    GdkAtom type = GDK_NONE;
    gint format = 0, length = 0;
    guchar* data = nullptr;
    if (!gdk_property_get(w, gdk_atom_intern_static_string("_NET_FRAME_EXTENTS"),
                          gdk_atom_intern_static_string("CARDINAL"), 0, 16, FALSE, &type, &format, &length, &data))
        return false;
    // Format 32 comes as C longs.
    const bool ok = format == 32 && size_t(length) >= 4 * sizeof(long);
    if (ok) {
        const long* v = reinterpret_cast<const long*>(data);
        e = {int(v[0]), int(v[1]), int(v[2]), int(v[3]), true};
    }
    g_free(data);
    return ok;
}

}  // namespace

FormPeer::FormPeer(TForm& f) : ControlPeer(f) {
    GtkWidget* win = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    widget_ = win;
    g_object_ref_sink(win);
    vbox_ = gtk_vbox_new(FALSE, 0);
    gtk_container_add(GTK_CONTAINER(win), vbox_);
    fixed_ = gtk_fixed_new();
    gtk_box_pack_end(GTK_BOX(vbox_), fixed_, TRUE, TRUE, 0);
    gtk_widget_show(fixed_);
    gtk_widget_show(vbox_);
    gtk_window_set_title(GTK_WINDOW(win), f.Caption().c_str());
    gtk_window_set_gravity(GTK_WINDOW(win), GDK_GRAVITY_NORTH_WEST);

    g_signal_connect(win, "delete-event", CB(+[](GtkWidget*, GdkEvent*, gpointer data) -> gboolean {
                         auto* p = static_cast<FormPeer*>(data);
                         TForm* form = &p->Form();
                         Deliver([form] { form->Close(); });
                         return TRUE;
                     }),
                     this);
    g_signal_connect(win, "configure-event", CB(+[](GtkWidget* w, GdkEventConfigure*, gpointer data) -> gboolean {
                         auto* p = static_cast<FormPeer*>(data);
                         if (p->Blocked() || !gtk_widget_get_visible(w)) return FALSE;
                         int x = 0, y = 0;
                         gtk_window_get_position(GTK_WINDOW(w), &x, &y);
                         if (p->movePending) {
                             if (x != p->pendingX || y != p->pendingY) return FALSE;
                             p->movePending = false;
                         }
                         TForm* form = &p->Form();
                         if (x != form->Left() || y != form->Top()) {
                             Block b(*p);
                             form->SetBounds(x, y, form->Width(), form->Height());
                         }
                         return FALSE;
                     }),
                     this);
    g_signal_connect(win, "key-press-event", CB(+[](GtkWidget* w, GdkEventKey* e, gpointer data) -> gboolean {
                         auto* p = static_cast<FormPeer*>(data);
                         GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(w));
                         char key = 0;
                         if (e->keyval == GDK_Return || e->keyval == GDK_KP_Enter) {
                             // A focused button, memo or grid cell handles Enter itself.
                             for (GtkWidget* f = focus; f; f = gtk_widget_get_parent(f))
                                 if (GTK_IS_BUTTON(f) || GTK_IS_TEXT_VIEW(f) || GTK_IS_TREE_VIEW(f)) return FALSE;
                             if (focus && GTK_IS_SPIN_BUTTON(focus)) gtk_spin_button_update(GTK_SPIN_BUTTON(focus));
                             key = VK_RETURN;
                         } else if (e->keyval == GDK_Escape) {
                             for (GtkWidget* f = focus; f; f = gtk_widget_get_parent(f))
                                 if (GTK_IS_TREE_VIEW(f) && f != focus) return FALSE;  // ends a cell edit
                             key = VK_ESCAPE;
                         } else {
                             guint32 u = gdk_keyval_to_unicode(e->keyval);
                             if (u == 0 || (e->state & (GDK_CONTROL_MASK | GDK_MOD1_MASK))) return FALSE;
                             key = u < 128 ? char(u) : '?';
                         }
                         TForm* form = &p->Form();
                         bool consumed = false;
                         Deliver([form, key, &consumed] {
                             char k = key;
                             form->KeyPress(k);
                             consumed = k == 0;
                         });
                         return consumed;
                     }),
                     this);
    // The frame is taken once the window manager has mapped the window:
    // it has framed it then, and a move moves the frame.
    g_signal_connect(win, "map-event", CB(+[](GtkWidget*, GdkEvent*, gpointer data) -> gboolean {
                         auto* p = static_cast<FormPeer*>(data);
                         p->mapped_ = true;
                         p->FrameReported();
                         return FALSE;
                     }),
                     this);
    g_signal_connect(win, "unmap-event", CB(+[](GtkWidget*, GdkEvent*, gpointer data) -> gboolean {
                         static_cast<FormPeer*>(data)->mapped_ = false;
                         return FALSE;
                     }),
                     this);
    gtk_widget_add_events(win, GDK_PROPERTY_CHANGE_MASK);
    g_signal_connect(win, "property-notify-event",
                     CB(+[](GtkWidget*, GdkEventProperty* e, gpointer data) -> gboolean {
                         if (e->atom == gdk_atom_intern_static_string("_NET_FRAME_EXTENTS") &&
                             e->state == GDK_PROPERTY_NEW_VALUE)
                             static_cast<FormPeer*>(data)->FrameReported();
                         return FALSE;
                     }),
                     this);
    BringBackWhenMinimised(GTK_WINDOW(win), +[](gpointer data) -> gboolean {
        TForm& f = static_cast<FormPeer*>(data)->Form();
        return f.Modal() && f.Visible();
    }, this);
    g_signal_connect(win, "realize", CB(+[](GtkWidget*, gpointer data) {
                         auto* p = static_cast<FormPeer*>(data);
                         p->ApplyBorder();
                         p->ApplyCursor();
                     }),
                     this);

    Block b(*this);
    BuildMenu();
    ApplyBorder();
    ApplySize();
    gtk_window_move(GTK_WINDOW(win), f.Left(), f.Top());
    WS().forms.push_back(this);
}

FormPeer::~FormPeer() {
    std::erase(WS().forms, this);
    if (TMainMenu* m = Form().Menu()) {
        TMenuItem& root = m->Items();
        for (int i = 0; i < root.Count(); ++i) root.Items(i)->SetPeer(nullptr);
    }
}

void FormPeer::BuildMenu() {
    if (menubar_) {
        if (TMainMenu* m = Form().Menu()) {
            TMenuItem& root = m->Items();
            for (int i = 0; i < root.Count(); ++i) root.Items(i)->SetPeer(nullptr);
        }
        gtk_widget_destroy(menubar_);
        menubar_ = nullptr;
    }
    TMainMenu* m = Form().Menu();
    if (!m || m->Items().Count() == 0) return;
    menubar_ = BuildMenuBar(*m, Form().Font());
    gtk_widget_set_size_request(menubar_, -1, kMenuBarHeight);
    gtk_box_pack_start(GTK_BOX(vbox_), menubar_, FALSE, FALSE, 0);
    gtk_widget_show(menubar_);
}

void FormPeer::ApplyFont() {
    if (menubar_) ModifyMenuFont(menubar_, Form().Font());
}

void FormPeer::ApplySize() {
    TForm& f = Form();
    gtk_widget_set_size_request(fixed_, f.ClientWidth(), f.ClientHeight());
    bool sizeable = f.BorderStyle() == bsSizeable || f.BorderStyle() == bsSizeToolWin;
    gtk_window_set_resizable(Window(), sizeable);
    gtk_window_resize(Window(), std::max(f.Width(), 1), std::max(f.Height(), 1));
}

void ApplyWindowHints(GtkWindow* w, TFormBorderStyle style, TBorderIcons icons) {
    const WindowHints h = HintsOf(style, icons);
    if (!gtk_widget_get_realized(GTK_WIDGET(w))) gtk_window_set_type_hint(w, h.type);
    gtk_window_set_decorated(w, style != bsNone);
    gtk_window_set_deletable(w, icons.Contains(biSystemMenu));
    // After GTK's own, which the two calls above set.
    if (GdkWindow* gw = GTK_WIDGET(w)->window) {
        gdk_window_set_decorations(gw, GdkWMDecoration(h.decorations));
        gdk_window_set_functions(gw, GdkWMFunction(h.functions));
    }
}

gulong BringBackWhenMinimised(GtkWindow* w, gboolean (*modal)(gpointer), gpointer data) {
    struct Watch {
        gboolean (*modal)(gpointer);
        gpointer data;
    };
    return g_signal_connect_data(
        w, "window-state-event",
        CB(+[](GtkWidget* widget, GdkEventWindowState* e, gpointer d) -> gboolean {
            auto* watch = static_cast<Watch*>(d);
            const bool minimised = (e->changed_mask & GDK_WINDOW_STATE_ICONIFIED) &&
                                   (e->new_window_state & GDK_WINDOW_STATE_ICONIFIED);
            if (minimised && watch->modal(watch->data)) gtk_window_deiconify(GTK_WINDOW(widget));
            return FALSE;
        }),
        new Watch{modal, data}, +[](gpointer d, GClosure*) { delete static_cast<Watch*>(d); }, GConnectFlags(0));
}

void FormPeer::ApplyBorder() {
    TForm& f = Form();
    ApplyWindowHints(Window(), f.BorderStyle(), f.BorderIcons());
    gtk_window_set_keep_above(Window(), f.FormStyle() == fsStayOnTop || f.FormStyle() == fsSystemStayOnTop);
    gtk_window_set_skip_taskbar_hint(Window(),
                                     f.BorderStyle() == bsToolWindow || f.BorderStyle() == bsSizeToolWin);
}

void FormPeer::ApplyModal() {
    TForm& f = Form();
    gtk_window_set_modal(Window(), f.Modal());
    GtkWindow* parent = nullptr;
    if (f.Modal() || f.FormStyle() == fsStayOnTop) parent = WS().TransientParent(this);
    gtk_window_set_transient_for(Window(), parent);
    if (f.Modal()) gtk_window_set_position(Window(), GTK_WIN_POS_NONE);
}

void FormPeer::MoveTo(int x, int y) {
    movePending = true;
    pendingX = x;
    pendingY = y;
    gtk_window_move(Window(), x, y);
}

void FormPeer::Centre(const FrameExtents& e) {
    TForm& f = Form();
    centredWith_ = e;
    MoveTo((Screen.Width() - (f.Width() + e.left + e.right)) / 2,
           (Screen.Height() - (f.Height() + e.top + e.bottom)) / 2);
}

void FormPeer::FrameReported() {
    // An unmapped window has no frame on the screen (openbox reports
    // 0, 0, 0, 0 for a hidden one).
    if (!mapped_) return;
    FrameExtents e;
    if (!ReadFrameExtents(widget_->window, e)) return;
    ownFrame_ = e;
    if (Form().BorderStyle() != bsNone) g_titledFrame = e;
    if (!centring_) return;
    centring_ = false;
    if (e != centredWith_) Centre(e);
}

void FormPeer::ApplyCursor() {
    if (!widget_->window) return;
    GdkCursor* c = WS().Cursor();
    gdk_window_set_cursor(widget_->window, c);
}

void FormPeer::Update(int what) {
    // A change that the screen reported itself (the window was moved) needs
    // no echo.
    bool fromScreen = Blocked();
    Block b(*this);
    TForm& f = Form();
    switch (what) {
    case chText: gtk_window_set_title(Window(), f.Caption().c_str()); break;
    case chBounds:
        if (fromScreen) break;
        ApplySize();
        MoveTo(f.Left(), f.Top());
        break;
    case chVisible:
        if (!f.Visible()) {
            centring_ = false;
            gtk_widget_hide(widget_);
        } else if (gtk_widget_get_visible(widget_)) {
            // Shown again while shown: a map request brings a minimised
            // window back (GDK may not have heard yet that it was
            // minimised) and leaves a shown one where it stands in the
            // stacking and the focus.
            if (widget_->window) gdk_window_show_unraised(widget_->window);
        } else {
            ApplyModal();
            // A window minimised before it was hidden would come back
            // minimised.
            gtk_window_deiconify(Window());
            if (f.CentredOnShow()) {
                centring_ = true;
                Centre(ownFrame_.known ? ownFrame_ : LastFrame(f));
            } else {
                gtk_window_move(Window(), f.Left(), f.Top());
            }
            gtk_widget_show(widget_);
            gtk_window_present(Window());
            // The edit that has the focus as the window is shown, the one
            // GTK chose at the first showing or the one the person left at
            // the last, has its text selected whole: typing replaces what
            // it kept.
            GtkWidget* focus = gtk_window_get_focus(Window());
            if (focus && GTK_IS_ENTRY(focus) && gtk_editable_get_editable(GTK_EDITABLE(focus)))
                gtk_editable_select_region(GTK_EDITABLE(focus), 0, -1);
            if (f.Modal()) HideHintsBehind();
        }
        break;
    case chMenu:
        BuildMenu();
        ApplySize();
        break;
    case chBorder:
        ownFrame_ = {};
        ApplyBorder();
        ApplySize();
        break;
    case chModal: ApplyModal(); break;
    case chFont: ApplyFont(); break;
    case chEnabled: gtk_widget_set_sensitive(widget_, f.Enabled()); break;
    default: break;
    }
}

std::unique_ptr<TPeer> CreateFormsPeer(TComponent& c) {
    if (auto* x = dynamic_cast<TForm*>(&c)) return std::make_unique<FormPeer>(*x);
    return nullptr;
}

}  // namespace ui::gtk
