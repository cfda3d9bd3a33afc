// Peers of the menus: pop-up menus and the items of every menu.

#include "ui/gtk/gtkpeers.h"

#include "ui/gtk/gtkwidgetset_internal.h"

namespace ui::gtk {

namespace {

// The font of the window a pop-up menu is shown on.
const TFont* WindowFontOf(TPopupMenu& m) {
    for (auto* c = dynamic_cast<TControl*>(m.PopupComponent); c; c = c->Parent())
        if (auto* f = dynamic_cast<TForm*>(c)) return &f->Font();
    if (auto* f = dynamic_cast<TForm*>(m.Owner())) return &f->Font();
    return nullptr;
}

// ---------------------------------------------------------------------------
// Pop-up menus

class PopupPeer : public TPeer {
public:
    explicit PopupPeer(TPopupMenu& m) : menu_(m) {}
    ~PopupPeer() override { Drop(); }
    void Update(int what) override {
        if (what != chVisible) return;
        Drop();
        gtk_ = gtk_menu_new();
        g_object_ref_sink(gtk_);
        TMenuItem& root = menu_.Items();
        for (int i = 0; i < root.Count(); ++i) {
            GtkWidget* w = BuildMenuItem(*root.Items(i), menu_.Images(), false);
            gtk_menu_shell_append(GTK_MENU_SHELL(gtk_), w);
        }
        if (const TFont* font = WindowFontOf(menu_)) ModifyMenuFont(gtk_, *font);
        gtk_menu_popup(GTK_MENU(gtk_), nullptr, nullptr, nullptr, nullptr, 3, gtk_get_current_event_time());
    }

private:
    void Drop() {
        if (!gtk_) return;
        TMenuItem& root = menu_.Items();
        for (int i = 0; i < root.Count(); ++i) root.Items(i)->SetPeer(nullptr);
        gtk_widget_destroy(gtk_);
        g_object_unref(gtk_);
        gtk_ = nullptr;
    }
    TPopupMenu& menu_;
    GtkWidget* gtk_ = nullptr;
};

}  // namespace

// ---------------------------------------------------------------------------
// Menu items

MenuItemPeer::MenuItemPeer(TMenuItem& item, GtkWidget* w) : item_(item), widget_(w) { g_object_ref(w); }

MenuItemPeer::~MenuItemPeer() {
    // Sub-items lose their peers with this one's widget, and the widget goes
    // with the peer, so that no GTK item is left to call a freed item.
    for (int i = 0; i < item_.Count(); ++i) item_.Items(i)->SetPeer(nullptr);
    gtk_widget_destroy(widget_);
    g_object_unref(widget_);
}

void MenuItemPeer::Update(int what) {
    ++blocking;
    switch (what) {
    case chText:
        if (GTK_IS_BIN(widget_))
            if (GtkWidget* l = gtk_bin_get_child(GTK_BIN(widget_)))
                if (GTK_IS_LABEL(l)) gtk_label_set_text_with_mnemonic(GTK_LABEL(l), Mnemonic(item_.Caption()).c_str());
        break;
    case chChecked:
        if (GTK_IS_CHECK_MENU_ITEM(widget_))
            gtk_check_menu_item_set_active(GTK_CHECK_MENU_ITEM(widget_), item_.Checked());
        break;
    case chEnabled: gtk_widget_set_sensitive(widget_, item_.Enabled()); break;
    case chVisible:
        if (item_.Visible()) gtk_widget_show(widget_);
        else gtk_widget_hide(widget_);
        break;
    default: break;
    }
    --blocking;
}

static void OnMenuActivate(GtkMenuItem*, gpointer data) {
    auto* item = static_cast<TMenuItem*>(data);
    auto* peer = dynamic_cast<MenuItemPeer*>(item->Peer());
    if (!peer || peer->blocking) return;
    // GTK toggled a check item already; the item's own Checked decides.
    peer->Update(chChecked);
    Deliver([item] { item->Click(); });
}

void ModifyMenuFont(GtkWidget* shell, const TFont& font) {
    ModifyFont(shell, font);
    GList* items = gtk_container_get_children(GTK_CONTAINER(shell));
    for (GList* l = items; l; l = l->next)
        if (GtkWidget* sub = gtk_menu_item_get_submenu(GTK_MENU_ITEM(l->data))) ModifyMenuFont(sub, font);
    g_list_free(items);
}

namespace {

// GTK leaves a menu bar's item without a sub-menu selected after a click
// shorter than its menu timeout, and runs it only at a second click or a
// long press; a command item on the bar runs at the release of the click
// that chose it, as F10 and Enter run it.
gboolean OnMenuBarRelease(GtkWidget* bar, GdkEventButton* e, gpointer) {
    GtkMenuShell* shell = GTK_MENU_SHELL(bar);
    GtkWidget* item = gtk_get_event_widget(reinterpret_cast<GdkEvent*>(e));
    while (item && !(GTK_IS_MENU_ITEM(item) && gtk_widget_get_parent(item) == bar)) item = gtk_widget_get_parent(item);
    if (!item || e->button != 1 || shell->active_menu_item != item || gtk_menu_item_get_submenu(GTK_MENU_ITEM(item)) ||
        !gtk_widget_is_sensitive(item))
        return FALSE;
    gtk_menu_shell_activate_item(shell, item, TRUE);
    return TRUE;
}

}  // namespace

GtkWidget* BuildMenuBar(TMainMenu& menu, const TFont& font) {
    GtkWidget* bar = gtk_menu_bar_new();
    TMenuItem& root = menu.Items();
    for (int i = 0; i < root.Count(); ++i)
        gtk_menu_shell_append(GTK_MENU_SHELL(bar), BuildMenuItem(*root.Items(i), menu.Images(), true));
    g_signal_connect(bar, "button-release-event", G_CALLBACK(OnMenuBarRelease), nullptr);
    ModifyMenuFont(bar, font);
    return bar;
}

GtkWidget* BuildMenuItem(TMenuItem& item, TImageList* images, bool topLevel) {
    GtkWidget* w;
    std::string label = Mnemonic(item.Caption());
    if (item.IsLine()) {
        w = gtk_separator_menu_item_new();
    } else if (!topLevel && images && item.ImageIndex() >= 0 && item.ImageIndex() < images->Count()) {
        w = gtk_image_menu_item_new_with_mnemonic(label.c_str());
        if (GtkWidget* img = GlyphImage(images->Bitmap(item.ImageIndex()), 1))
            gtk_image_menu_item_set_image(GTK_IMAGE_MENU_ITEM(w), img);
        gtk_image_menu_item_set_always_show_image(GTK_IMAGE_MENU_ITEM(w), TRUE);
    } else if (topLevel || item.Count() > 0) {
        w = gtk_menu_item_new_with_mnemonic(label.c_str());
    } else {
        w = gtk_check_menu_item_new_with_mnemonic(label.c_str());
        gtk_check_menu_item_set_active(GTK_CHECK_MENU_ITEM(w), item.Checked());
    }
    if (item.Count() > 0) {
        GtkWidget* sub = gtk_menu_new();
        for (int i = 0; i < item.Count(); ++i)
            gtk_menu_shell_append(GTK_MENU_SHELL(sub), BuildMenuItem(*item.Items(i), images, false));
        gtk_menu_item_set_submenu(GTK_MENU_ITEM(w), sub);
    } else if (!item.IsLine()) {
        g_signal_connect(w, "activate", G_CALLBACK(OnMenuActivate), &item);
    }
    gtk_widget_set_sensitive(w, item.Enabled());
    if (item.Visible()) gtk_widget_show(w);
    item.SetPeer(std::make_unique<MenuItemPeer>(item, w));
    return w;
}

std::unique_ptr<TPeer> CreateMenusPeer(TComponent& c) {
    if (auto* x = dynamic_cast<TPopupMenu*>(&c)) return std::make_unique<PopupPeer>(*x);
    return nullptr;
}

}  // namespace ui::gtk
