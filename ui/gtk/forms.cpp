// Peer of the forms: top-level windows with their menu bars.

#include "ui/gtk/gtkpeers.h"

#include <algorithm>

#include "ui/gtk/gtkwidgetset_internal.h"

namespace ui::gtk {

// ---------------------------------------------------------------------------
// Forms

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
    menubar_ = gtk_menu_bar_new();
    TMenuItem& root = m->Items();
    for (int i = 0; i < root.Count(); ++i)
        gtk_menu_shell_append(GTK_MENU_SHELL(menubar_), BuildMenuItem(*root.Items(i), m->Images(), true));
    gtk_widget_set_size_request(menubar_, -1, kMenuBarHeight);
    gtk_box_pack_start(GTK_BOX(vbox_), menubar_, FALSE, FALSE, 0);
    gtk_widget_show(menubar_);
}

void FormPeer::ApplySize() {
    TForm& f = Form();
    gtk_widget_set_size_request(fixed_, f.ClientWidth(), f.ClientHeight());
    bool sizeable = f.BorderStyle() == bsSizeable || f.BorderStyle() == bsSizeToolWin;
    gtk_window_set_resizable(Window(), sizeable);
    gtk_window_resize(Window(), std::max(f.Width(), 1), std::max(f.Height(), 1));
}

void FormPeer::ApplyBorder() {
    TForm& f = Form();
    bool tool = f.BorderStyle() == bsToolWindow || f.BorderStyle() == bsSizeToolWin;
    if (!gtk_widget_get_realized(widget_)) {
        gtk_window_set_type_hint(Window(), tool ? GDK_WINDOW_TYPE_HINT_UTILITY
                                           : f.BorderStyle() == bsDialog ? GDK_WINDOW_TYPE_HINT_DIALOG
                                                                         : GDK_WINDOW_TYPE_HINT_NORMAL);
    }
    gtk_window_set_decorated(Window(), f.BorderStyle() != bsNone);
    gtk_window_set_deletable(Window(), f.BorderIcons().Contains(biSystemMenu));
    gtk_window_set_keep_above(Window(), f.FormStyle() == fsStayOnTop || f.FormStyle() == fsSystemStayOnTop);
    if (GdkWindow* gw = widget_->window) {
        bool sizeable = f.BorderStyle() == bsSizeable || f.BorderStyle() == bsSizeToolWin;
        int fn = GDK_FUNC_MOVE;
        if (sizeable) fn |= GDK_FUNC_RESIZE;
        if (f.BorderIcons().Contains(biSystemMenu)) fn |= GDK_FUNC_CLOSE;
        if (f.BorderIcons().Contains(biMinimize)) fn |= GDK_FUNC_MINIMIZE;
        if (f.BorderIcons().Contains(biMaximize) && sizeable) fn |= GDK_FUNC_MAXIMIZE;
        gdk_window_set_functions(gw, GdkWMFunction(fn));
    }
    gtk_window_set_skip_taskbar_hint(Window(), tool);
}

void FormPeer::ApplyModal() {
    TForm& f = Form();
    gtk_window_set_modal(Window(), f.Modal());
    GtkWindow* parent = nullptr;
    if (f.Modal() || f.FormStyle() == fsStayOnTop) parent = WS().TransientParent(this);
    gtk_window_set_transient_for(Window(), parent);
    if (f.Modal()) gtk_window_set_position(Window(), GTK_WIN_POS_NONE);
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
        movePending = true;
        pendingX = f.Left();
        pendingY = f.Top();
        gtk_window_move(Window(), f.Left(), f.Top());
        break;
    case chVisible:
        if (f.Visible()) {
            ApplyModal();
            gtk_window_move(Window(), f.Left(), f.Top());
            gtk_widget_show(widget_);
            gtk_window_present(Window());
        } else {
            gtk_widget_hide(widget_);
        }
        break;
    case chMenu:
        BuildMenu();
        ApplySize();
        break;
    case chBorder:
        ApplyBorder();
        ApplySize();
        break;
    case chModal: ApplyModal(); break;
    case chEnabled: gtk_widget_set_sensitive(widget_, f.Enabled()); break;
    default: break;
    }
}

std::unique_ptr<TPeer> CreateFormsPeer(TComponent& c) {
    if (auto* x = dynamic_cast<TForm*>(&c)) return std::make_unique<FormPeer>(*x);
    return nullptr;
}

}  // namespace ui::gtk
