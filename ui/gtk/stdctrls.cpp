// Peers of the standard controls: group boxes, bevels, labels, buttons,
// speed buttons, edits, spin edits, combo boxes, check boxes and memos.

#include "ui/gtk/gtkpeers.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "ui/gtk/gtkwidgetset_internal.h"

namespace ui::gtk {

// ---------------------------------------------------------------------------
// Group boxes, bevels, labels

namespace {

// A group box is a GTK frame holding a fixed container. The frame is the peer's widget and carries
// the caption. The fixed container, returned by Container, is where the box's children are placed.
class GroupBoxPeer : public ControlPeer {
public:
    explicit GroupBoxPeer(TGroupBox& g) : ControlPeer(g) {
        // An empty caption passes nullptr, so the frame shows no title at all rather than an empty
        // label.
        GtkWidget* frame = gtk_frame_new(g.Caption().empty() ? nullptr : g.Caption().c_str());
        fixed_ = gtk_fixed_new();
        gtk_container_add(GTK_CONTAINER(frame), fixed_);
        gtk_widget_show(fixed_);
        Attach(frame);
    }
    GtkWidget* Container() override { return fixed_; }
    void Update(int what) override {
        if (what == chText) {
            gtk_frame_set_label(GTK_FRAME(widget_), control_.Caption().empty() ? nullptr : control_.Caption().c_str());
            ApplyFont();  // the title is a new label
            return;
        }
        ControlPeer::Update(what);
    }

protected:
    // The control's font goes to the frame's title label. With an empty caption the frame has no
    // label widget, and this returns null.
    GtkWidget* FontWidget() override { return gtk_frame_get_label_widget(GTK_FRAME(widget_)); }

private:
    GtkWidget* fixed_;
};

// A bevel is an unlabelled frame whose shadow shows the bevel's shape and style. chPicture redraws
// that shadow; every other change goes to ControlPeer.
class BevelPeer : public ControlPeer {
public:
    explicit BevelPeer(TBevel& b) : ControlPeer(b) {
        GtkWidget* frame = gtk_frame_new(nullptr);
        Attach(frame);
        ApplyShape();
    }
    void Update(int what) override {
        if (what == chPicture) ApplyShape();
        else ControlPeer::Update(what);
    }

private:
    void ApplyShape() {
        auto& b = static_cast<TBevel&>(control_);
        // A spacer draws no shadow whatever its style. Otherwise a raised bevel is etched out, and
        // any other style is etched in.
        gtk_frame_set_shadow_type(GTK_FRAME(widget_), b.Shape() == bsSpacer ? GTK_SHADOW_NONE
                                                      : b.Style() == bsRaised ? GTK_SHADOW_ETCHED_OUT
                                                                              : GTK_SHADOW_ETCHED_IN);
    }
};

class LabelPeer : public ControlPeer {
public:
    explicit LabelPeer(TLabel& l) : ControlPeer(l) {
        GtkWidget* w = gtk_label_new(l.Caption().c_str());
        Attach(w);
        ApplyText();
    }
    void Update(int what) override {
        if (what == chText) {
            ApplyText();
            return;
        }
        ControlPeer::Update(what);
    }

protected:
    // A size request of -1, -1 clears any fixed size, so GTK sizes the label from its text.
    // Centred, right-aligned or wrapping labels keep the control's box, which gives them a width
    // to align or wrap within.
    void ApplySize() override {
        auto& l = static_cast<TLabel&>(control_);
        // Left-aligned one-line labels take the size of their text, as the
        // class library's labels size themselves.
        if (l.Alignment() == taLeftJustify && !l.WordWrap()) gtk_widget_set_size_request(widget_, -1, -1);
        else ControlPeer::ApplySize();
    }

private:
    // Text, alignment and wrapping are applied together, and the size last, since a change of
    // alignment or wrapping can switch ApplySize between its two rules.
    void ApplyText() {
        auto& l = static_cast<TLabel&>(control_);
        gtk_label_set_text(GTK_LABEL(widget_), l.Caption().c_str());
        // For example, taCenter gives 0.5 and taRightJustify 1.0; any other alignment gives 0.0.
        // Vertically the text always sits at the top.
        float x = l.Alignment() == taCenter ? 0.5f : l.Alignment() == taRightJustify ? 1.0f : 0.0f;
        gtk_misc_set_alignment(GTK_MISC(widget_), x, 0.0f);
        gtk_label_set_line_wrap(GTK_LABEL(widget_), l.WordWrap());
        ApplySize();
    }
};
// ---------------------------------------------------------------------------
// Buttons

class ButtonPeer : public ControlPeer {
public:
    // The clicked handler receives this peer, so the peer must outlive the widget's signals. Glyph
    // and default state are applied once here and again on chPicture and chDefault.
    explicit ButtonPeer(TButton& b) : ControlPeer(b) {
        GtkWidget* w = gtk_button_new_with_mnemonic(Mnemonic(b.Caption()).c_str());
        g_signal_connect(w, "clicked", G_CALLBACK(OnClicked), this);
        Attach(w);
        ApplyGlyph();
        ApplyDefault();
    }
    // Every change is applied under a Block, and OnClicked returns at once while Blocked() holds.
    void Update(int what) override {
        Block b(*this);
        switch (what) {
        case chText:
            gtk_button_set_label(GTK_BUTTON(widget_), Mnemonic(control_.Caption()).c_str());
            ApplyFont();  // GTK made a new caption label
            break;
        case chPicture: ApplyGlyph(); break;
        case chDefault: ApplyDefault(); break;
        default: ControlPeer::Update(what); break;
        }
    }

protected:
    GtkWidget* FontWidget() override { return gtk_bin_get_child(GTK_BIN(widget_)); }

private:
    // Only the control's pointer is captured for Deliver, not the peer.
    static void OnClicked(GtkButton*, gpointer data) {
        auto* p = static_cast<ButtonPeer*>(data);
        if (p->Blocked()) return;
        TControl* c = &p->control_;
        Deliver([c] { c->Click(); });
    }
    // Only a TBitBtn has a glyph; a plain TButton returns here. A null image from GlyphImage is
    // passed on as it is.
    void ApplyGlyph() {
        auto* bb = dynamic_cast<TBitBtn*>(&control_);
        if (!bb) return;
        GtkWidget* img = GlyphImage(bb->Glyph(), bb->NumGlyphs());
        gtk_button_set_image(GTK_BUTTON(widget_), img);
        if (img) gtk_widget_show(img);
        ApplyFont();  // GTK made a new caption label beside the image
    }
    // can-default follows Default. The button takes the default only when Default is true; turning
    // Default off only clears can-default.
    void ApplyDefault() {
        auto& b = static_cast<TButton&>(control_);
        gtk_widget_set_can_default(widget_, b.Default());
        if (b.Default()) gtk_widget_grab_default(widget_);
    }
};

// Flat() is read once, at construction, and passed to Make. Update here reacts itself only to
// chText.
class SpeedButtonPeer : public FlatButtonPeer {
public:
    explicit SpeedButtonPeer(TSpeedButton& b) : FlatButtonPeer(b) { Make(b.Flat()); }

protected:
    bool IsDown() const override { return static_cast<const TSpeedButton&>(control_).Down(); }
    // The glyph is preferred. Without one, a non-empty caption becomes a mnemonic label as the
    // button's content. With neither, SetImage receives null.
    void ApplyGlyph() override {
        auto& b = static_cast<TSpeedButton&>(control_);
        GtkWidget* img = GlyphImage(b.Glyph(), b.NumGlyphs());
        if (!img && !b.Caption().empty()) img = gtk_label_new_with_mnemonic(Mnemonic(b.Caption()).c_str());
        SetImage(img);
    }
    // The caption is shown only as the fallback label, so a caption change rebuilds the content
    // through ApplyGlyph.
    void Update(int what) override {
        if (what == chText) ApplyGlyph();
        else FlatButtonPeer::Update(what);
    }
};

// ---------------------------------------------------------------------------
// Edits

// An entry that takes the focus otherwise than by a click (Tab, Shift+Tab, a
// window shown) has its text selected whole, whatever the user's GTK
// settings say; a click places the caret.
void SelectWholeOnFocus(GtkWidget* entry) {
    // Connected after GTK's own handler, so this selection replaces whatever GTK chose. in_click
    // tells a click apart, and a read-only entry gets no selection.
    g_signal_connect_after(entry, "grab-focus", CB(+[](GtkWidget* w, gpointer) {
                               if (!GTK_ENTRY(w)->in_click && gtk_editable_get_editable(GTK_EDITABLE(w)))
                                   gtk_editable_select_region(GTK_EDITABLE(w), 0, -1);
                           }),
                           nullptr);
}

class EditPeer : public ControlPeer {
public:
    explicit EditPeer(TEdit& e) : ControlPeer(e) {
        GtkWidget* w = gtk_entry_new();
        gtk_entry_set_text(GTK_ENTRY(w), e.Text().c_str());
        gtk_editable_set_editable(GTK_EDITABLE(w), !e.ReadOnly());
        g_signal_connect(w, "changed", G_CALLBACK(OnChanged), this);
        SelectWholeOnFocus(w);
        Attach(w);
    }
    void Update(int what) override {
        Block b(*this);
        auto& e = static_cast<TEdit&>(control_);
        switch (what) {
        case chText:
            // Only a text that differs is set. A chText that echoes what the user typed therefore
            // leaves the entry as it is.
            if (e.Text() != gtk_entry_get_text(GTK_ENTRY(widget_))) gtk_entry_set_text(GTK_ENTRY(widget_), e.Text().c_str());
            break;
        case chReadOnly: gtk_editable_set_editable(GTK_EDITABLE(widget_), !e.ReadOnly()); break;
        default: ControlPeer::Update(what); break;
        }
    }

private:
    // The text is copied into a std::string that the lambda captures by value. The Block spans the
    // Deliver call, as it spans Update.
    static void OnChanged(GtkEditable* w, gpointer data) {
        auto* p = static_cast<EditPeer*>(data);
        if (p->Blocked()) return;
        auto* e = static_cast<TEdit*>(&p->control_);
        std::string t = gtk_entry_get_text(GTK_ENTRY(w));
        Block b(*p);
        Deliver([e, t] { e->TypeText(t); });
    }
};

class SpinEditPeer : public ControlPeer {
public:
    explicit SpinEditPeer(TSpinEdit& s) : ControlPeer(s) {
        // The spin button starts with a range of 0 to 1. The real limits and value follow under a
        // Block, so values clamped meanwhile reach no handler.
        GtkWidget* w = gtk_spin_button_new_with_range(0, 1, 1);
        gtk_spin_button_set_numeric(GTK_SPIN_BUTTON(w), TRUE);
        gtk_spin_button_set_digits(GTK_SPIN_BUTTON(w), 0);
        g_signal_connect(w, "value-changed", G_CALLBACK(OnValueChanged), this);
        SelectWholeOnFocus(w);
        Attach(w);
        Block b(*this);
        // Limits go before the value, because setting the value clamps it to the current range. A
        // value of 50 set against 0..1 would become 1.
        ApplyLimits();
        ApplyValue();
    }
    void Update(int what) override {
        Block b(*this);
        switch (what) {
        case chText: ApplyValue(); break;
        case chLimits: ApplyLimits(); break;
        default: ControlPeer::Update(what); break;
        }
    }

private:
    void ApplyLimits() {
        auto& s = static_cast<TSpinEdit&>(control_);
        // A maximum below the minimum means no limit: Min 10 with Max 0 gives the whole int range,
        // INT_MIN to INT_MAX.
        double lo = s.MaxValue() < s.MinValue() ? double(INT_MIN) : s.MinValue();
        double hi = s.MaxValue() < s.MinValue() ? double(INT_MAX) : s.MaxValue();
        gtk_spin_button_set_range(GTK_SPIN_BUTTON(widget_), lo, hi);
        // The step is at least 1 and the page is ten steps. Increment 5 gives 5 and 50; an
        // increment of 0 or less gives 1 and 10.
        gtk_spin_button_set_increments(GTK_SPIN_BUTTON(widget_), std::max(s.Increment(), 1), 10 * std::max(s.Increment(), 1));
    }
    void ApplyValue() {
        auto& s = static_cast<TSpinEdit&>(control_);
        gtk_spin_button_set_value(GTK_SPIN_BUTTON(widget_), s.Value());
    }
    static void OnValueChanged(GtkSpinButton* w, gpointer data) {
        auto* p = static_cast<SpinEditPeer*>(data);
        if (p->Blocked()) return;
        auto* s = static_cast<TSpinEdit*>(&p->control_);
        // The spin button's double value is rounded to an int before it is delivered.
        int v = gtk_spin_button_get_value_as_int(w);
        Deliver([s, v] { s->SetValue(v); });
    }
};

class ComboPeer : public ControlPeer {
public:
    explicit ComboPeer(TComboBox& c) : ControlPeer(c) {
        // Only csDropDownList gets a combo without an entry. Every other style gets an editable
        // entry, whose own "changed" signal reports typing.
        entryStyle_ = c.Style() != csDropDownList;
        GtkWidget* w = entryStyle_ ? gtk_combo_box_entry_new_text() : gtk_combo_box_new_text();
        g_signal_connect(w, "changed", G_CALLBACK(OnComboChanged), this);
        if (entryStyle_) {
            g_signal_connect(gtk_bin_get_child(GTK_BIN(w)), "changed", G_CALLBACK(OnEntryChanged), this);
            SelectWholeOnFocus(gtk_bin_get_child(GTK_BIN(w)));
        }
        Attach(w);
        Block b(*this);
        FillItems();
        ApplyIndex();
    }
    void Update(int what) override {
        Block b(*this);
        switch (what) {
        case chItems:
            FillItems();
            ApplyIndex();
            break;
        case chText:
        case chItemIndex: ApplyIndex(); break;
        default: ControlPeer::Update(what); break;
        }
    }

protected:
    // FontDescription may return null, which is passed to the renderers as it is and freed only
    // when set.
    void ApplyFont() override {
        ControlPeer::ApplyFont();
        // The items, in the box and in its drop-down list, are drawn by the
        // cell renderers, which take no widget's font.
        PangoFontDescription* d = FontDescription(control_.Font());
        GList* cells = gtk_cell_layout_get_cells(GTK_CELL_LAYOUT(widget_));
        for (GList* l = cells; l; l = l->next)
            if (GTK_IS_CELL_RENDERER_TEXT(l->data)) g_object_set(l->data, "font-desc", d, nullptr);
        g_list_free(cells);
        if (d) pango_font_description_free(d);
    }

private:
    TComboBox& Combo() { return static_cast<TComboBox&>(control_); }
    // The list store is emptied and refilled in the control's order, so a row's index is the
    // item's index. Callers run this under a Block, as clearing can change the active row.
    void FillItems() {
        GtkTreeModel* m = gtk_combo_box_get_model(GTK_COMBO_BOX(widget_));
        gtk_list_store_clear(GTK_LIST_STORE(m));
        for (const std::string& s : Combo().Items()) gtk_combo_box_append_text(GTK_COMBO_BOX(widget_), s.c_str());
    }
    // ItemIndex -1 leaves no row active. In entry style the control's Text is then written over
    // whatever the selection put in the entry, but only where it differs.
    void ApplyIndex() {
        gtk_combo_box_set_active(GTK_COMBO_BOX(widget_), Combo().ItemIndex());
        if (entryStyle_) {
            GtkEntry* e = GTK_ENTRY(gtk_bin_get_child(GTK_BIN(widget_)));
            if (Combo().Text() != gtk_entry_get_text(e)) gtk_entry_set_text(e, Combo().Text().c_str());
        }
    }
    // Ignored: -1 (no row, as while the user types in the entry), the index the control already
    // has, and an index past the control's items.
    static void OnComboChanged(GtkComboBox* w, gpointer data) {
        auto* p = static_cast<ComboPeer*>(data);
        if (p->Blocked()) return;
        int i = gtk_combo_box_get_active(w);
        TComboBox* c = &p->Combo();
        if (i < 0 || i == c->ItemIndex() || i >= c->Items().Count()) return;
        Block b(*p);
        Deliver([c, i] { c->Select(i); });
    }
    // Typing in the entry is delivered as text, separately from row choices in OnComboChanged.
    static void OnEntryChanged(GtkEditable* w, gpointer data) {
        auto* p = static_cast<ComboPeer*>(data);
        if (p->Blocked()) return;
        std::string t = gtk_entry_get_text(GTK_ENTRY(w));
        TComboBox* c = &p->Combo();
        Block b(*p);
        Deliver([c, t] { c->TypeText(t); });
    }

    // Set once in the constructor from Style(), and it decides which widget was built.
    bool entryStyle_ = true;
};

// A colour box is a combo box whose items each show a swatch of their
// colour before the name, in the list and in the closed box. The model stays
// the combo's list of names: the swatch is drawn from the item's row index,
// so the colours cannot drift apart from the names.
class ColorBoxPeer : public ComboPeer {
public:
    // Swatch size: filled with the colour inside a one-pixel black outline,
    // so that white and the light greys stand out from the list's background.
    static constexpr int kSwatchWidth = 20, kSwatchHeight = 12;

    // The swatch renderer is packed, then moved to position 0, ahead of the text renderer the text
    // combo already holds. ShowSwatch fills it for each row drawn.
    explicit ColorBoxPeer(TColorBox& c) : ComboPeer(c), box_(c) {
        GtkCellRenderer* swatch = gtk_cell_renderer_pixbuf_new();
        g_object_set(swatch, "xpad", 2, "ypad", 0, nullptr);
        gtk_cell_layout_pack_start(GTK_CELL_LAYOUT(widget_), swatch, FALSE);
        gtk_cell_layout_reorder(GTK_CELL_LAYOUT(widget_), swatch, 0);
        gtk_cell_layout_set_cell_data_func(GTK_CELL_LAYOUT(widget_), swatch, ShowSwatch, this, nullptr);
    }

private:
    // The pixbuf is RGBA with 4 bytes a pixel. Rows are rowstride apart, which may be wider than 4
    // × kSwatchWidth.
    static GdkPixbuf* Swatch(TColor c) {
        GdkPixbuf* pb = gdk_pixbuf_new(GDK_COLORSPACE_RGB, TRUE, 8, kSwatchWidth, kSwatchHeight);
        guchar* px = gdk_pixbuf_get_pixels(pb);
        int stride = gdk_pixbuf_get_rowstride(pb);
        // clNone has no colour: an empty outline.
        TColor rgb = c == clNone ? clBlack : ColorToRGB(c);
        for (int y = 0; y < kSwatchHeight; ++y) {
            for (int x = 0; x < kSwatchWidth; ++x) {
                bool edge = x == 0 || y == 0 || x == kSwatchWidth - 1 || y == kSwatchHeight - 1;
                guchar* p = px + y * stride + x * 4;
                TColor v = edge ? clBlack : rgb;
                p[0] = Red(v);
                p[1] = Green(v);
                p[2] = Blue(v);
                // The outline is always opaque; the inside is opaque unless the colour is clNone.
                // For clNone the inside stays transparent, leaving an empty black frame.
                p[3] = edge || c != clNone ? 255 : 0;
            }
        }
        return pb;
    }
    // The row index comes from the tree path and is looked up in the box's colours. Rows at or
    // past ColorCount get no pixbuf. The pixbuf is unreferenced once set, as the renderer keeps
    // its own reference.
    static void ShowSwatch(GtkCellLayout*, GtkCellRenderer* cell, GtkTreeModel* model, GtkTreeIter* iter,
                           gpointer data) {
        auto* p = static_cast<ColorBoxPeer*>(data);
        GtkTreePath* path = gtk_tree_model_get_path(model, iter);
        int i = path ? gtk_tree_path_get_indices(path)[0] : -1;
        if (path) gtk_tree_path_free(path);
        GdkPixbuf* pb = i >= 0 && i < p->box_.ColorCount() ? Swatch(p->box_.Colors(i)) : nullptr;
        g_object_set(cell, "pixbuf", pb, nullptr);
        if (pb) g_object_unref(pb);
    }

    TColorBox& box_;
};

class CheckPeer : public ControlPeer {
public:
    // The initial Checked state is set before the toggled handler is connected, so it raises no
    // delivery.
    explicit CheckPeer(TCheckBox& c) : ControlPeer(c) {
        GtkWidget* w = gtk_check_button_new_with_mnemonic(Mnemonic(c.Caption()).c_str());
        gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(w), c.Checked());
        g_signal_connect(w, "toggled", G_CALLBACK(OnToggled), this);
        Attach(w);
    }
    void Update(int what) override {
        Block b(*this);
        auto& c = static_cast<TCheckBox&>(control_);
        switch (what) {
        case chText:
            gtk_button_set_label(GTK_BUTTON(widget_), Mnemonic(c.Caption()).c_str());
            ApplyFont();  // GTK made a new caption label
            break;
        case chChecked: gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(widget_), c.Checked()); break;
        default: ControlPeer::Update(what); break;
        }
    }

protected:
    GtkWidget* FontWidget() override { return gtk_bin_get_child(GTK_BIN(widget_)); }

private:
    // The new state is read from the widget and captured by value for Deliver.
    static void OnToggled(GtkToggleButton* w, gpointer data) {
        auto* p = static_cast<CheckPeer*>(data);
        if (p->Blocked()) return;
        auto* c = static_cast<TCheckBox*>(&p->control_);
        bool v = gtk_toggle_button_get_active(w);
        Deliver([c, v] { c->SetChecked(v); });
    }
};

// Lines are joined with a newline between them and none after the last. {"a","b"} gives "a\nb",
// and an empty list gives "".
std::string JoinLines(const TStrings& s) {
    std::string r;
    for (int i = 0; i < s.Count(); ++i) {
        if (i) r += '\n';
        r += s[i];
    }
    return r;
}

// The scrolled window is the peer's widget. The text view inside it holds the text and takes the
// font, and its buffer's "changed" signal reports edits.
class MemoPeer : public ControlPeer {
public:
    explicit MemoPeer(TMemo& m) : ControlPeer(m) {
        GtkWidget* sw = gtk_scrolled_window_new(nullptr, nullptr);
        gtk_scrolled_window_set_shadow_type(GTK_SCROLLED_WINDOW(sw), GTK_SHADOW_IN);
        view_ = gtk_text_view_new();
        gtk_container_add(GTK_CONTAINER(sw), view_);
        gtk_widget_show(view_);
        g_signal_connect(gtk_text_view_get_buffer(GTK_TEXT_VIEW(view_)), "changed", G_CALLBACK(OnChanged), this);
        Attach(sw);
        Block b(*this);
        ApplyLines();
        ApplyOptions();
    }
    void Update(int what) override {
        Block b(*this);
        switch (what) {
        case chLines:
            ApplyLines();
            ApplyOptions();
            break;
        case chReadOnly: ApplyOptions(); break;
        default: ControlPeer::Update(what); break;
        }
    }

protected:
    GtkWidget* FontWidget() override { return view_; }

private:
    TMemo& Memo() { return static_cast<TMemo&>(control_); }
    // The buffer's whole text, from start to end, is copied out and the GTK copy freed. A null
    // result becomes an empty string.
    std::string BufferText() {
        GtkTextBuffer* b = gtk_text_view_get_buffer(GTK_TEXT_VIEW(view_));
        GtkTextIter s, e;
        gtk_text_buffer_get_bounds(b, &s, &e);
        gchar* t = gtk_text_buffer_get_text(b, &s, &e, FALSE);
        std::string r = t ? t : "";
        g_free(t);
        return r;
    }
    void ApplyLines() {
        std::string t = JoinLines(Memo().Lines());
        // Only text that differs is written. Rewriting the same text would still replace the
        // buffer's contents and raise its "changed" signal.
        if (t != BufferText()) gtk_text_buffer_set_text(gtk_text_view_get_buffer(GTK_TEXT_VIEW(view_)), t.c_str(), -1);
    }
    void ApplyOptions() {
        TScrollStyle s = Memo().ScrollBars();
        auto policy = [](bool on, bool automatic) {
            return on ? GTK_POLICY_ALWAYS : automatic ? GTK_POLICY_AUTOMATIC : GTK_POLICY_NEVER;
        };
        // Fixed styles give GTK_POLICY_ALWAYS and auto styles AUTOMATIC. For example,
        // ssAutoVertical gives a vertical bar when needed and never a horizontal one.
        bool h = s == ssHorizontal || s == ssBoth, v = s == ssVertical || s == ssBoth;
        bool ah = s == ssAutoHorizontal || s == ssAutoBoth, av = s == ssAutoVertical || s == ssAutoBoth;
        gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(widget_), policy(h, ah), policy(v, av));
        gtk_text_view_set_editable(GTK_TEXT_VIEW(view_), !Memo().ReadOnly());
        gtk_text_view_set_wrap_mode(GTK_TEXT_VIEW(view_), Memo().WordWrap() ? GTK_WRAP_WORD_CHAR : GTK_WRAP_NONE);
    }
    // The whole buffer text is sent on each change, not the edit alone. It is delivered under a
    // Block, like the other text handlers.
    static void OnChanged(GtkTextBuffer*, gpointer data) {
        auto* p = static_cast<MemoPeer*>(data);
        if (p->Blocked()) return;
        TMemo* m = &p->Memo();
        std::string t = p->BufferText();
        Block b(*p);
        Deliver([m, t] { m->TypeText(t); });
    }

    GtkWidget* view_ = nullptr;
};

}  // namespace

// The first matching cast wins, so TColorBox must be tested before TComboBox, which it converts
// to. A TBitBtn gets its glyph through ButtonPeer. Any other component gets nullptr.
std::unique_ptr<TPeer> CreateStdCtrlsPeer(TComponent& c) {
    if (auto* x = dynamic_cast<TGroupBox*>(&c)) return std::make_unique<GroupBoxPeer>(*x);
    if (auto* x = dynamic_cast<TButton*>(&c)) return std::make_unique<ButtonPeer>(*x);
    if (auto* x = dynamic_cast<TSpeedButton*>(&c)) return std::make_unique<SpeedButtonPeer>(*x);
    if (auto* x = dynamic_cast<TEdit*>(&c)) return std::make_unique<EditPeer>(*x);
    if (auto* x = dynamic_cast<TSpinEdit*>(&c)) return std::make_unique<SpinEditPeer>(*x);
    if (auto* x = dynamic_cast<TColorBox*>(&c)) return std::make_unique<ColorBoxPeer>(*x);
    if (auto* x = dynamic_cast<TComboBox*>(&c)) return std::make_unique<ComboPeer>(*x);
    if (auto* x = dynamic_cast<TCheckBox*>(&c)) return std::make_unique<CheckPeer>(*x);
    if (auto* x = dynamic_cast<TMemo*>(&c)) return std::make_unique<MemoPeer>(*x);
    if (auto* x = dynamic_cast<TLabel*>(&c)) return std::make_unique<LabelPeer>(*x);
    if (auto* x = dynamic_cast<TBevel*>(&c)) return std::make_unique<BevelPeer>(*x);
    return nullptr;
}

}  // namespace ui::gtk
