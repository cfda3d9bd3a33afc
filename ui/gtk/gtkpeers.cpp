#include "ui/gtk/gtkpeers.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "ui/gtk/gtkwidgetset_internal.h"

namespace ui::gtk {

// ---------------------------------------------------------------------------
// Helpers

std::string Mnemonic(const std::string& caption) {
    std::string r;
    for (size_t i = 0; i < caption.size(); ++i) {
        char c = caption[i];
        if (c == '&') {
            if (i + 1 < caption.size() && caption[i + 1] == '&') {
                r += '&';
                ++i;
            } else {
                r += '_';
            }
        } else if (c == '_') {
            r += "__";
        } else {
            r += c;
        }
    }
    return r;
}

GdkPixbuf* GlyphPixbuf(const TBitmap& bmp, int numGlyphs) {
    if (bmp.Empty()) return nullptr;
    int w = bmp.Width() / std::max(numGlyphs, 1), h = bmp.Height();
    if (w <= 0) return nullptr;
    GdkPixbuf* pb = gdk_pixbuf_new(GDK_COLORSPACE_RGB, TRUE, 8, w, h);
    guchar* px = gdk_pixbuf_get_pixels(pb);
    int stride = gdk_pixbuf_get_rowstride(pb);
    const uint32_t* data = bmp.Data();
    uint32_t transparent = data[size_t(h - 1) * size_t(bmp.Width())] & 0xFFFFFF;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            uint32_t v = data[size_t(y) * size_t(bmp.Width()) + size_t(x)] & 0xFFFFFF;
            guchar* p = px + y * stride + x * 4;
            p[0] = guchar(v >> 16);
            p[1] = guchar(v >> 8);
            p[2] = guchar(v);
            p[3] = v == transparent ? 0 : 255;
        }
    }
    return pb;
}

GdkPixbuf* PicturePixbuf(const TBitmap& bmp) {
    if (bmp.Empty()) return nullptr;
    GdkPixbuf* pb = gdk_pixbuf_new(GDK_COLORSPACE_RGB, FALSE, 8, bmp.Width(), bmp.Height());
    bmp.CopyToRGB(gdk_pixbuf_get_pixels(pb), gdk_pixbuf_get_rowstride(pb));
    return pb;
}

PangoFontDescription* FontDescription(const TFont& f) {
    bool defaultFace = f.Name.empty() || f.Name == "default";
    if (defaultFace && f.Size == 0 && f.Style.Empty()) return nullptr;
    PangoFontDescription* d = pango_font_description_new();
    pango_font_description_set_family(d, defaultFace ? "Sans" : f.Name.c_str());
    int size = f.Size == 0 ? 10 : std::min(std::abs(f.Size), 1000);
    pango_font_description_set_size(d, size * PANGO_SCALE);
    if (f.Style.Contains(fsBold)) pango_font_description_set_weight(d, PANGO_WEIGHT_BOLD);
    if (f.Style.Contains(fsItalic)) pango_font_description_set_style(d, PANGO_STYLE_ITALIC);
    return d;
}

GdkColor ToGdkColor(TColor c) {
    TColor rgb = ColorToRGB(c);
    GdkColor g{};
    g.red = guint16(Red(rgb) * 257);
    g.green = guint16(Green(rgb) * 257);
    g.blue = guint16(Blue(rgb) * 257);
    return g;
}

TShiftState ShiftFromState(guint state) {
    TShiftState s;
    if (state & GDK_SHIFT_MASK) s.Include(ssShift);
    if (state & GDK_CONTROL_MASK) s.Include(ssCtrl);
    if (state & GDK_MOD1_MASK) s.Include(ssAlt);
    if (state & GDK_BUTTON1_MASK) s.Include(ssLeft);
    if (state & GDK_BUTTON2_MASK) s.Include(ssMiddle);
    if (state & GDK_BUTTON3_MASK) s.Include(ssRight);
    return s;
}

static bool MouseButton(guint b, TMouseButton& out) {
    switch (b) {
    case 1: out = mbLeft; return true;
    case 2: out = mbMiddle; return true;
    case 3: out = mbRight; return true;
    default: return false;
    }
}

static TShiftState WithButton(TShiftState s, TMouseButton b) {
    s.Include(b == mbLeft ? ssLeft : b == mbRight ? ssRight : ssMiddle);
    return s;
}

// Runs a person's action on the control as an event handler.
template <class F>
static void Deliver(F&& f) {
    Application.Guard(std::forward<F>(f));
}

// ---------------------------------------------------------------------------
// ControlPeer

ControlPeer::~ControlPeer() {
    if (widget_) {
        gtk_widget_destroy(widget_);
        g_object_unref(widget_);
    }
}

ControlPeer* ControlPeer::ParentPeer() const {
    TWinControl* p = control_.Parent();
    return p ? dynamic_cast<ControlPeer*>(p->Peer()) : nullptr;
}

void ControlPeer::Attach(GtkWidget* w) {
    widget_ = w;
    g_object_ref_sink(w);
    Block b(*this);
    if (ControlPeer* parent = ParentPeer()) parent->AddChild(*this);
    ApplySize();
    ApplyFont();
    gtk_widget_set_sensitive(widget_, control_.Enabled());
    if (!control_.Hint().empty()) gtk_widget_set_tooltip_text(widget_, control_.Hint().c_str());
    if (control_.Visible()) gtk_widget_show(widget_);
}

void ControlPeer::AddChild(ControlPeer& child) {
    if (GtkWidget* c = Container())
        gtk_fixed_put(GTK_FIXED(c), child.widget_, child.control_.Left(), child.control_.Top());
}

void ControlPeer::PlaceChild(ControlPeer& child) {
    GtkWidget* c = Container();
    if (c && gtk_widget_get_parent(child.widget_) == c)
        gtk_fixed_move(GTK_FIXED(c), child.widget_, child.control_.Left(), child.control_.Top());
}

void ControlPeer::ApplySize() { gtk_widget_set_size_request(widget_, control_.Width(), control_.Height()); }

void ControlPeer::ApplyFont() {
    GtkWidget* w = FontWidget();
    if (!w) return;
    PangoFontDescription* d = FontDescription(control_.Font());
    gtk_widget_modify_font(w, d);
    if (d) pango_font_description_free(d);
    if (control_.Font().Color != clWindowText && control_.Font().Color != clDefault) {
        GdkColor c = ToGdkColor(control_.Font().Color);
        gtk_widget_modify_fg(w, GTK_STATE_NORMAL, &c);
        gtk_widget_modify_text(w, GTK_STATE_NORMAL, &c);
    }
}

void ControlPeer::Update(int what) {
    if (!widget_) return;
    Block b(*this);
    switch (what) {
    case chBounds:
        if (ControlPeer* parent = ParentPeer()) parent->PlaceChild(*this);
        ApplySize();
        break;
    case chVisible:
        if (control_.Visible()) gtk_widget_show(widget_);
        else gtk_widget_hide(widget_);
        break;
    case chEnabled: gtk_widget_set_sensitive(widget_, control_.Enabled()); break;
    case chHint:
        gtk_widget_set_tooltip_text(widget_, control_.Hint().empty() ? nullptr : control_.Hint().c_str());
        break;
    case chFont: ApplyFont(); break;
    default: break;
    }
}

// ---------------------------------------------------------------------------
// Plain containers, group boxes, bevels, labels

namespace {

class ContainerPeer : public ControlPeer {
public:
    explicit ContainerPeer(TWinControl& c) : ControlPeer(c) { Attach(gtk_fixed_new()); }
    GtkWidget* Container() override { return widget_; }

protected:
    void ApplyFont() override {}
};

class GroupBoxPeer : public ControlPeer {
public:
    explicit GroupBoxPeer(TGroupBox& g) : ControlPeer(g) {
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
            return;
        }
        ControlPeer::Update(what);
    }

protected:
    GtkWidget* FontWidget() override { return gtk_frame_get_label_widget(GTK_FRAME(widget_)); }

private:
    GtkWidget* fixed_;
};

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
    void ApplySize() override {
        auto& l = static_cast<TLabel&>(control_);
        // Left-aligned one-line labels take the size of their text, as the
        // class library's labels size themselves.
        if (l.Alignment() == taLeftJustify && !l.WordWrap()) gtk_widget_set_size_request(widget_, -1, -1);
        else ControlPeer::ApplySize();
    }

private:
    void ApplyText() {
        auto& l = static_cast<TLabel&>(control_);
        gtk_label_set_text(GTK_LABEL(widget_), l.Caption().c_str());
        float x = l.Alignment() == taCenter ? 0.5f : l.Alignment() == taRightJustify ? 1.0f : 0.0f;
        gtk_misc_set_alignment(GTK_MISC(widget_), x, 0.0f);
        gtk_label_set_line_wrap(GTK_LABEL(widget_), l.WordWrap());
        ApplySize();
    }
};

// ---------------------------------------------------------------------------
// Buttons

GtkWidget* GlyphImage(const TBitmap& glyph, int numGlyphs) {
    GdkPixbuf* pb = GlyphPixbuf(glyph, numGlyphs);
    if (!pb) return nullptr;
    GtkWidget* img = gtk_image_new_from_pixbuf(pb);
    g_object_unref(pb);
    return img;
}

class ButtonPeer : public ControlPeer {
public:
    explicit ButtonPeer(TButton& b) : ControlPeer(b) {
        GtkWidget* w = gtk_button_new_with_mnemonic(Mnemonic(b.Caption()).c_str());
        g_signal_connect(w, "clicked", G_CALLBACK(OnClicked), this);
        Attach(w);
        ApplyGlyph();
        ApplyDefault();
    }
    void Update(int what) override {
        Block b(*this);
        switch (what) {
        case chText: gtk_button_set_label(GTK_BUTTON(widget_), Mnemonic(control_.Caption()).c_str()); break;
        case chPicture: ApplyGlyph(); break;
        case chDefault: ApplyDefault(); break;
        default: ControlPeer::Update(what); break;
        }
    }

protected:
    GtkWidget* FontWidget() override { return gtk_bin_get_child(GTK_BIN(widget_)); }

private:
    static void OnClicked(GtkButton*, gpointer data) {
        auto* p = static_cast<ButtonPeer*>(data);
        if (p->Blocked()) return;
        TControl* c = &p->control_;
        Deliver([c] { c->Click(); });
    }
    void ApplyGlyph() {
        auto* bb = dynamic_cast<TBitBtn*>(&control_);
        if (!bb) return;
        GtkWidget* img = GlyphImage(bb->Glyph(), bb->NumGlyphs());
        gtk_button_set_image(GTK_BUTTON(widget_), img);
        if (img) gtk_widget_show(img);
    }
    void ApplyDefault() {
        auto& b = static_cast<TButton&>(control_);
        gtk_widget_set_can_default(widget_, b.Default());
        if (b.Default()) gtk_widget_grab_default(widget_);
    }
};

// Speed buttons and tool buttons: toggle buttons whose pressed look is the
// control's Down, never GTK's own toggling.
class FlatButtonPeer : public ControlPeer {
public:
    explicit FlatButtonPeer(TControl& c) : ControlPeer(c) {}

protected:
    void Make(bool flat) {
        GtkWidget* w = gtk_toggle_button_new();
        gtk_button_set_relief(GTK_BUTTON(w), flat ? GTK_RELIEF_NONE : GTK_RELIEF_NORMAL);
        gtk_button_set_focus_on_click(GTK_BUTTON(w), FALSE);
        gtk_widget_set_can_focus(w, FALSE);
        g_signal_connect(w, "clicked", G_CALLBACK(OnClicked), this);
        g_signal_connect(w, "button-press-event", G_CALLBACK(OnPress), this);
        g_signal_connect(w, "button-release-event", G_CALLBACK(OnRelease), this);
        Attach(w);
        ApplyGlyph();
        ApplyDown();
    }
    virtual bool IsDown() const = 0;
    virtual void ApplyGlyph() = 0;
    void SetImage(GtkWidget* img) {
        GtkWidget* old = gtk_bin_get_child(GTK_BIN(widget_));
        if (old) gtk_container_remove(GTK_CONTAINER(widget_), old);
        if (img) {
            gtk_container_add(GTK_CONTAINER(widget_), img);
            gtk_widget_show(img);
        }
    }
    void ApplyDown() {
        Block b(*this);
        gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(widget_), IsDown());
    }
    void Update(int what) override {
        switch (what) {
        case chPicture: ApplyGlyph(); break;
        case chChecked: ApplyDown(); break;
        default: ControlPeer::Update(what); break;
        }
    }

private:
    static void OnClicked(GtkButton*, gpointer data) {
        auto* p = static_cast<FlatButtonPeer*>(data);
        if (p->Blocked()) return;
        p->ApplyDown();  // GTK toggled it; the control decides
        TControl* c = &p->control_;
        Deliver([c] { c->Click(); });
    }
    static gboolean OnPress(GtkWidget*, GdkEventButton* e, gpointer data) {
        auto* p = static_cast<FlatButtonPeer*>(data);
        TMouseButton b;
        if (e->type != GDK_BUTTON_PRESS || !MouseButton(e->button, b) || !p->control_.Enabled()) return FALSE;
        TControl* c = &p->control_;
        TShiftState s = WithButton(ShiftFromState(e->state), b);
        int x = int(e->x), y = int(e->y);
        Deliver([=] { c->MouseDown(b, s, x, y); });
        return FALSE;
    }
    static gboolean OnRelease(GtkWidget*, GdkEventButton* e, gpointer data) {
        auto* p = static_cast<FlatButtonPeer*>(data);
        TMouseButton b;
        if (!MouseButton(e->button, b)) return FALSE;
        TControl* c = &p->control_;
        TShiftState s = ShiftFromState(e->state);
        int x = int(e->x), y = int(e->y);
        Deliver([=] { c->MouseUp(b, s, x, y); });
        return FALSE;
    }
};

class SpeedButtonPeer : public FlatButtonPeer {
public:
    explicit SpeedButtonPeer(TSpeedButton& b) : FlatButtonPeer(b) { Make(b.Flat()); }

protected:
    bool IsDown() const override { return static_cast<const TSpeedButton&>(control_).Down(); }
    void ApplyGlyph() override {
        auto& b = static_cast<TSpeedButton&>(control_);
        GtkWidget* img = GlyphImage(b.Glyph(), b.NumGlyphs());
        if (!img && !b.Caption().empty()) img = gtk_label_new_with_mnemonic(Mnemonic(b.Caption()).c_str());
        SetImage(img);
    }
    void Update(int what) override {
        if (what == chText) ApplyGlyph();
        else FlatButtonPeer::Update(what);
    }
};

class ToolButtonPeer : public FlatButtonPeer {
public:
    explicit ToolButtonPeer(TToolButton& b) : FlatButtonPeer(b) {
        if (b.IsSeparator()) {
            Attach(gtk_event_box_new());
        } else {
            Make(true);
        }
    }
    void Update(int what) override {
        auto& b = static_cast<TToolButton&>(control_);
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
        if (list && b.ImageIndex() >= 0 && b.ImageIndex() < list->Count())
            img = GlyphImage(list->Bitmap(b.ImageIndex()), 1);
        SetImage(img);
    }
};

// ---------------------------------------------------------------------------
// Edits

class EditPeer : public ControlPeer {
public:
    explicit EditPeer(TEdit& e) : ControlPeer(e) {
        GtkWidget* w = gtk_entry_new();
        gtk_entry_set_text(GTK_ENTRY(w), e.Text().c_str());
        gtk_editable_set_editable(GTK_EDITABLE(w), !e.ReadOnly());
        g_signal_connect(w, "changed", G_CALLBACK(OnChanged), this);
        Attach(w);
    }
    void Update(int what) override {
        Block b(*this);
        auto& e = static_cast<TEdit&>(control_);
        switch (what) {
        case chText:
            if (e.Text() != gtk_entry_get_text(GTK_ENTRY(widget_))) gtk_entry_set_text(GTK_ENTRY(widget_), e.Text().c_str());
            break;
        case chReadOnly: gtk_editable_set_editable(GTK_EDITABLE(widget_), !e.ReadOnly()); break;
        default: ControlPeer::Update(what); break;
        }
    }

private:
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
        GtkWidget* w = gtk_spin_button_new_with_range(0, 1, 1);
        gtk_spin_button_set_numeric(GTK_SPIN_BUTTON(w), TRUE);
        gtk_spin_button_set_digits(GTK_SPIN_BUTTON(w), 0);
        g_signal_connect(w, "value-changed", G_CALLBACK(OnValueChanged), this);
        Attach(w);
        Block b(*this);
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
        double lo = s.MaxValue() < s.MinValue() ? double(INT_MIN) : s.MinValue();
        double hi = s.MaxValue() < s.MinValue() ? double(INT_MAX) : s.MaxValue();
        gtk_spin_button_set_range(GTK_SPIN_BUTTON(widget_), lo, hi);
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
        int v = gtk_spin_button_get_value_as_int(w);
        Deliver([s, v] { s->SetValue(v); });
    }
};

class ComboPeer : public ControlPeer {
public:
    explicit ComboPeer(TComboBox& c) : ControlPeer(c) {
        entryStyle_ = c.Style() != csDropDownList;
        GtkWidget* w = entryStyle_ ? gtk_combo_box_entry_new_text() : gtk_combo_box_new_text();
        g_signal_connect(w, "changed", G_CALLBACK(OnComboChanged), this);
        if (entryStyle_)
            g_signal_connect(gtk_bin_get_child(GTK_BIN(w)), "changed", G_CALLBACK(OnEntryChanged), this);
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
    GtkWidget* FontWidget() override { return entryStyle_ ? gtk_bin_get_child(GTK_BIN(widget_)) : widget_; }

private:
    TComboBox& Combo() { return static_cast<TComboBox&>(control_); }
    void FillItems() {
        GtkTreeModel* m = gtk_combo_box_get_model(GTK_COMBO_BOX(widget_));
        gtk_list_store_clear(GTK_LIST_STORE(m));
        for (const std::string& s : Combo().Items()) gtk_combo_box_append_text(GTK_COMBO_BOX(widget_), s.c_str());
    }
    void ApplyIndex() {
        gtk_combo_box_set_active(GTK_COMBO_BOX(widget_), Combo().ItemIndex());
        if (entryStyle_) {
            GtkEntry* e = GTK_ENTRY(gtk_bin_get_child(GTK_BIN(widget_)));
            if (Combo().Text() != gtk_entry_get_text(e)) gtk_entry_set_text(e, Combo().Text().c_str());
        }
    }
    static void OnComboChanged(GtkComboBox* w, gpointer data) {
        auto* p = static_cast<ComboPeer*>(data);
        if (p->Blocked()) return;
        int i = gtk_combo_box_get_active(w);
        TComboBox* c = &p->Combo();
        if (i < 0 || i == c->ItemIndex() || i >= c->Items().Count()) return;
        Block b(*p);
        Deliver([c, i] { c->Select(i); });
    }
    static void OnEntryChanged(GtkEditable* w, gpointer data) {
        auto* p = static_cast<ComboPeer*>(data);
        if (p->Blocked()) return;
        std::string t = gtk_entry_get_text(GTK_ENTRY(w));
        TComboBox* c = &p->Combo();
        Block b(*p);
        Deliver([c, t] { c->TypeText(t); });
    }

    bool entryStyle_ = true;
};

class CheckPeer : public ControlPeer {
public:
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
        case chText: gtk_button_set_label(GTK_BUTTON(widget_), Mnemonic(c.Caption()).c_str()); break;
        case chChecked: gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(widget_), c.Checked()); break;
        default: ControlPeer::Update(what); break;
        }
    }

protected:
    GtkWidget* FontWidget() override { return gtk_bin_get_child(GTK_BIN(widget_)); }

private:
    static void OnToggled(GtkToggleButton* w, gpointer data) {
        auto* p = static_cast<CheckPeer*>(data);
        if (p->Blocked()) return;
        auto* c = static_cast<TCheckBox*>(&p->control_);
        bool v = gtk_toggle_button_get_active(w);
        Deliver([c, v] { c->SetChecked(v); });
    }
};

std::string JoinLines(const TStrings& s) {
    std::string r;
    for (int i = 0; i < s.Count(); ++i) {
        if (i) r += '\n';
        r += s[i];
    }
    return r;
}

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
        if (t != BufferText()) gtk_text_buffer_set_text(gtk_text_view_get_buffer(GTK_TEXT_VIEW(view_)), t.c_str(), -1);
    }
    void ApplyOptions() {
        TScrollStyle s = Memo().ScrollBars();
        auto policy = [](bool on, bool automatic) {
            return on ? GTK_POLICY_ALWAYS : automatic ? GTK_POLICY_AUTOMATIC : GTK_POLICY_NEVER;
        };
        bool h = s == ssHorizontal || s == ssBoth, v = s == ssVertical || s == ssBoth;
        bool ah = s == ssAutoHorizontal || s == ssAutoBoth, av = s == ssAutoVertical || s == ssAutoBoth;
        gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(widget_), policy(h, ah), policy(v, av));
        gtk_text_view_set_editable(GTK_TEXT_VIEW(view_), !Memo().ReadOnly());
        gtk_text_view_set_wrap_mode(GTK_TEXT_VIEW(view_), Memo().WordWrap() ? GTK_WRAP_WORD_CHAR : GTK_WRAP_NONE);
    }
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

// ---------------------------------------------------------------------------
// Page controls

class TabSheetPeer;

class PageControlPeer : public ControlPeer {
public:
    explicit PageControlPeer(TPageControl& pc) : ControlPeer(pc) {
        GtkWidget* w = gtk_notebook_new();
        g_signal_connect(w, "switch-page", G_CALLBACK(OnSwitch), this);
        Attach(w);
    }
    void AddChild(ControlPeer& child) override;
    void PlaceChild(ControlPeer&) override {}
    void Update(int what) override {
        Block b(*this);
        if (what == chActivePage) ApplyActive();
        else if (what == chItems) ApplyActive();
        else ControlPeer::Update(what);
    }
    void ApplyActive() {
        Block b(*this);
        auto& pc = static_cast<TPageControl&>(control_);
        if (pc.ActivePageIndex() >= 0 && pc.ActivePageIndex() < gtk_notebook_get_n_pages(GTK_NOTEBOOK(widget_)))
            gtk_notebook_set_current_page(GTK_NOTEBOOK(widget_), pc.ActivePageIndex());
    }

protected:
    GtkWidget* FontWidget() override { return nullptr; }

private:
    static void OnSwitch(GtkNotebook*, gpointer, guint page, gpointer data) {
        auto* p = static_cast<PageControlPeer*>(data);
        if (p->Blocked()) return;
        auto* pc = static_cast<TPageControl*>(&p->control_);
        int i = int(page);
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
            if (GtkWidget* nb = gtk_widget_get_parent(widget_))
                if (GTK_IS_NOTEBOOK(nb))
                    gtk_notebook_set_tab_label_text(GTK_NOTEBOOK(nb), widget_, control_.Caption().c_str());
            return;
        }
        if (what == chBounds || what == chVisible) return;  // the notebook places and shows pages
        ControlPeer::Update(what);
    }

protected:
    void ApplySize() override {}
    void ApplyFont() override {}
};

void PageControlPeer::AddChild(ControlPeer& child) {
    auto* sheet = dynamic_cast<TTabSheet*>(&child.Control());
    if (!sheet) return;
    Block b(*this);
    GtkWidget* label = gtk_label_new(sheet->Caption().c_str());
    int pos = std::min(sheet->PageIndex(), gtk_notebook_get_n_pages(GTK_NOTEBOOK(widget_)));
    gtk_notebook_insert_page(GTK_NOTEBOOK(widget_), child.Widget(), label, pos);
    gtk_widget_show(child.Widget());
    ApplyActive();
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

// ---------------------------------------------------------------------------
// Images

ImagePeer::ImagePeer(TImage& img) : ControlPeer(img) {
    GtkWidget* w = gtk_drawing_area_new();
    gtk_widget_add_events(w, GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK | GDK_POINTER_MOTION_MASK);
    g_signal_connect(w, "expose-event", CB(+[](GtkWidget* w, GdkEventExpose* e, gpointer data) -> gboolean {
                         auto* p = static_cast<ImagePeer*>(data);
                         const TBitmap& b = p->Image().Picture().Bitmap();
                         cairo_t* cr = gdk_cairo_create(w->window);
                         gdk_cairo_region(cr, e->region);
                         cairo_clip(cr);
                         if (!b.Empty()) {
                             cairo_surface_t* s = b.Surface();
                             cairo_surface_mark_dirty(s);
                             cairo_set_source_surface(cr, s, 0, 0);
                             cairo_rectangle(cr, 0, 0, b.Width(), b.Height());
                             cairo_fill(cr);
                         }
                         cairo_destroy(cr);
                         p->shownCount = b.ChangeCount();
                         p->shownW = b.Width();
                         p->shownH = b.Height();
                         return TRUE;
                     }),
                     this);
    g_signal_connect(w, "button-press-event", CB(+[](GtkWidget*, GdkEventButton* e, gpointer data) -> gboolean {
                         auto* p = static_cast<ImagePeer*>(data);
                         TMouseButton b;
                         if (e->type != GDK_BUTTON_PRESS || !MouseButton(e->button, b)) return FALSE;
                         TImage* img = &p->Image();
                         TShiftState s = WithButton(ShiftFromState(e->state), b);
                         int x = int(e->x), y = int(e->y), rx = int(e->x_root), ry = int(e->y_root);
                         Deliver([=] {
                             img->MouseDown(b, s, x, y);
                             if (b == mbRight)
                                 if (TPopupMenu* m = img->PopupMenu()) {
                                     m->PopupComponent = img;
                                     m->Popup(rx, ry);
                                 }
                         });
                         return TRUE;
                     }),
                     this);
    g_signal_connect(w, "motion-notify-event", CB(+[](GtkWidget*, GdkEventMotion* e, gpointer data) -> gboolean {
                         auto* p = static_cast<ImagePeer*>(data);
                         TImage* img = &p->Image();
                         TShiftState s = ShiftFromState(e->state);
                         int x = int(e->x), y = int(e->y);
                         Deliver([=] { img->MouseMove(s, x, y); });
                         return TRUE;
                     }),
                     this);
    g_signal_connect(w, "button-release-event", CB(+[](GtkWidget*, GdkEventButton* e, gpointer data) -> gboolean {
                         auto* p = static_cast<ImagePeer*>(data);
                         TMouseButton b;
                         if (!MouseButton(e->button, b)) return FALSE;
                         TImage* img = &p->Image();
                         TShiftState s = ShiftFromState(e->state);
                         int x = int(e->x), y = int(e->y);
                         Deliver([=] { img->MouseUp(b, s, x, y); });
                         return TRUE;
                     }),
                     this);
    Attach(w);
    WS().images.push_back(this);
}

ImagePeer::~ImagePeer() { std::erase(WS().images, this); }

void ImagePeer::Update(int what) {
    if (what == chPicture) Refresh(true);
    else ControlPeer::Update(what);
}

void ImagePeer::Refresh(bool force) {
    const TBitmap& b = Image().Picture().Bitmap();
    if (force || b.ChangeCount() != shownCount || b.Width() != shownW || b.Height() != shownH)
        if (gtk_widget_is_drawable(widget_)) gtk_widget_queue_draw(widget_);
}

// ---------------------------------------------------------------------------

std::unique_ptr<TPeer> CreateGtkPeer(TComponent& c) {
    if (auto* x = dynamic_cast<TPopupMenu*>(&c)) return std::make_unique<PopupPeer>(*x);
    if (auto* x = dynamic_cast<TForm*>(&c)) return std::make_unique<FormPeer>(*x);
    if (auto* x = dynamic_cast<TTabSheet*>(&c)) return std::make_unique<TabSheetPeer>(*x);
    if (auto* x = dynamic_cast<TPageControl*>(&c)) return std::make_unique<PageControlPeer>(*x);
    if (auto* x = dynamic_cast<TGroupBox*>(&c)) return std::make_unique<GroupBoxPeer>(*x);
    if (auto* x = dynamic_cast<TToolButton*>(&c)) return std::make_unique<ToolButtonPeer>(*x);
    if (auto* x = dynamic_cast<TButton*>(&c)) return std::make_unique<ButtonPeer>(*x);
    if (auto* x = dynamic_cast<TSpeedButton*>(&c)) return std::make_unique<SpeedButtonPeer>(*x);
    if (auto* x = dynamic_cast<TEdit*>(&c)) return std::make_unique<EditPeer>(*x);
    if (auto* x = dynamic_cast<TSpinEdit*>(&c)) return std::make_unique<SpinEditPeer>(*x);
    if (auto* x = dynamic_cast<TComboBox*>(&c)) return std::make_unique<ComboPeer>(*x);
    if (auto* x = dynamic_cast<TCheckBox*>(&c)) return std::make_unique<CheckPeer>(*x);
    if (auto* x = dynamic_cast<TMemo*>(&c)) return std::make_unique<MemoPeer>(*x);
    if (auto* x = dynamic_cast<TStringGrid*>(&c)) return std::make_unique<GridPeer>(*x);
    if (auto* x = dynamic_cast<TImage*>(&c)) return std::make_unique<ImagePeer>(*x);
    if (auto* x = dynamic_cast<TLabel*>(&c)) return std::make_unique<LabelPeer>(*x);
    if (auto* x = dynamic_cast<TBevel*>(&c)) return std::make_unique<BevelPeer>(*x);
    if (auto* x = dynamic_cast<TWinControl*>(&c)) return std::make_unique<ContainerPeer>(*x);
    return nullptr;
}

}  // namespace ui::gtk
