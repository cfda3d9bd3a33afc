// Peers of the common controls: tool buttons and page controls with their
// tab sheets.

#include "ui/gtk/gtkpeers.h"

#include "ui/gtk/gtkwidgetset_internal.h"

namespace ui::gtk {

namespace {

// ---------------------------------------------------------------------------
// Tool buttons

class ToolButtonPeer : public FlatButtonPeer {
public:
    // A separator is an empty event box rather than a button; every other tool button gets its
    // widget from the flat-button base through Make.
    explicit ToolButtonPeer(TToolButton& b) : FlatButtonPeer(b) {
        if (b.IsSeparator()) {
            Attach(gtk_event_box_new());
        } else {
            Make(true);
        }
    }
    void Update(int what) override {
        auto& b = static_cast<TToolButton&>(control_);
        // GTK_IS_EVENT_BOX shows which kind of widget was built, and each update goes to the base
        // class that matches that widget.
        if (b.IsSeparator() != GTK_IS_EVENT_BOX(widget_)) return;  // style changed after showing: keep
        if (b.IsSeparator()) ControlPeer::Update(what);
        else FlatButtonPeer::Update(what);
    }

protected:
    bool IsDown() const override { return static_cast<const TToolButton&>(control_).Down(); }
    void ApplyGlyph() override {
        auto& b = static_cast<TToolButton&>(control_);
        TToolBar* bar = b.ToolBar();
        TImageList* list = bar ? bar->Images() : nullptr;
        GtkWidget* img = nullptr;
        // A glyph appears only when the button's bar has an image list and the index lies in [0,
        // Count); otherwise img stays null when it reaches SetImage.
        if (list && b.ImageIndex() >= 0 && b.ImageIndex() < list->Count())
            img = GlyphImage(list->Bitmap(b.ImageIndex()), 1);
        SetImage(img);
    }
};

// ---------------------------------------------------------------------------
// Page controls

class TabSheetPeer;

class PageControlPeer : public ControlPeer {
public:
    explicit PageControlPeer(TPageControl& pc) : ControlPeer(pc) {
        GtkWidget* w = gtk_notebook_new();
        // Tabs wider than the control together scroll, with arrows at the
        // ends of the strip, so that every page stays within reach and the
        // current tab in sight.
        gtk_notebook_set_scrollable(GTK_NOTEBOOK(w), TRUE);
        // The peer itself is the signal's data; OnSwitch reaches the page control through it.
        g_signal_connect(w, "switch-page", G_CALLBACK(OnSwitch), this);
        Attach(w);
    }
    void AddChild(ControlPeer& child) override;
    // Nothing to do here: the notebook positions its pages itself.
    void PlaceChild(ControlPeer&) override {}
    void Update(int what) override {
        // While Block is held, the switch-page signal that gtk_notebook_set_current_page emits
        // finds the peer Blocked, so it does not come back to the model as a selection.
        Block b(*this);
        if (what == chActivePage) ApplyActive();
        else if (what == chItems) ApplyActive();
        else ControlPeer::Update(what);
    }
    void ApplyActive() {
        Block b(*this);
        auto& pc = static_cast<TPageControl&>(control_);
        // Checked against the pages already inserted. With ActivePageIndex 2 and two pages so far
        // nothing changes, and the ApplyActive in AddChild selects the page once the third one
        // arrives.
        if (pc.ActivePageIndex() >= 0 && pc.ActivePageIndex() < gtk_notebook_get_n_pages(GTK_NOTEBOOK(widget_)))
            gtk_notebook_set_current_page(GTK_NOTEBOOK(widget_), pc.ActivePageIndex());
    }

    // The tab captions are in the page control's font.
    void ApplyFont() override {
        GtkNotebook* nb = GTK_NOTEBOOK(widget_);
        for (int i = 0; i < gtk_notebook_get_n_pages(nb); ++i)
            ModifyFont(gtk_notebook_get_tab_label(nb, gtk_notebook_get_nth_page(nb, i)), control_.Font());
    }

private:
    static void OnSwitch(GtkNotebook*, gpointer, guint page, gpointer data) {
        auto* p = static_cast<PageControlPeer*>(data);
        if (p->Blocked()) return;
        auto* pc = static_cast<TPageControl*>(&p->control_);
        int i = int(page);
        // A switch to the page that is already active, or to one beyond the model's page count, is
        // dropped; any other switch reaches SelectPage through Deliver.
        if (i == pc->ActivePageIndex() || i >= pc->PageCount()) return;
        Deliver([pc, i] { pc->SelectPage(i); });
    }
};

class TabSheetPeer : public ControlPeer {
public:
    explicit TabSheetPeer(TTabSheet& t) : ControlPeer(t) { Attach(gtk_fixed_new()); }
    GtkWidget* Container() override { return widget_; }
    void Update(int what) override {
        if (what == chText) {
            // The tab's own label takes the text and keeps its font.
            GtkWidget* nb = gtk_widget_get_parent(widget_);
            // Before AddChild the sheet's parent is not a notebook, so there is no label to update
            // and the text goes only into the label made on insertion.
            GtkWidget* label = nb && GTK_IS_NOTEBOOK(nb) ? gtk_notebook_get_tab_label(GTK_NOTEBOOK(nb), widget_) : nullptr;
            if (label && GTK_IS_LABEL(label)) gtk_label_set_text(GTK_LABEL(label), control_.Caption().c_str());
            return;
        }
        if (what == chBounds || what == chVisible) return;  // the notebook places and shows pages
        ControlPeer::Update(what);
    }

protected:
    // Size and font are left to the notebook: it sizes the page, and the page control sets the tab
    // fonts.
    void ApplySize() override {}
    void ApplyFont() override {}
};

void PageControlPeer::AddChild(ControlPeer& child) {
    // Children that are not tab sheets are ignored.
    auto* sheet = dynamic_cast<TTabSheet*>(&child.Control());
    if (!sheet) return;
    Block b(*this);
    GtkWidget* label = gtk_label_new(sheet->Caption().c_str());
    // The position is capped at the current page count, so a sheet with PageIndex 4 in a notebook
    // of two pages is inserted at 2, the end.
    int pos = std::min(sheet->PageIndex(), gtk_notebook_get_n_pages(GTK_NOTEBOOK(widget_)));
    gtk_notebook_insert_page(GTK_NOTEBOOK(widget_), child.Widget(), label, pos);
    ModifyFont(label, control_.Font());
    gtk_widget_show(child.Widget());
    ApplyActive();
}

}  // namespace

// Returns nullptr for any component that is not a tab sheet, page control or tool button.
std::unique_ptr<TPeer> CreateComCtrlsPeer(TComponent& c) {
    if (auto* x = dynamic_cast<TTabSheet*>(&c)) return std::make_unique<TabSheetPeer>(*x);
    if (auto* x = dynamic_cast<TPageControl*>(&c)) return std::make_unique<PageControlPeer>(*x);
    if (auto* x = dynamic_cast<TToolButton*>(&c)) return std::make_unique<ToolButtonPeer>(*x);
    return nullptr;
}

}  // namespace ui::gtk
