/*
 * Turns the control model's captions, bitmaps, fonts, colours and modifier state into their GTK
 * forms, and gives each windowed control a peer that holds one GTK widget. A peer's Attach keeps a
 * reference to its widget and puts it into the parent peer's GtkFixed at the control's Left and
 * Top. It then applies size, font, enabled state, hint and visibility. Update later applies one of
 * these again when the control reports a change. Block raises the peer's blocking count while it
 * applies them, so handlers that check Blocked can ignore the signals this raises. CreateGtkPeer
 * asks each family's maker in turn and falls back to a plain fixed container.
 */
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
    // Example: "A&&B_C" gives "A&B__C"; a lone '&' at the very end still becomes '_'.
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
    // Width of one glyph: a 64-pixel-wide bitmap with 4 glyphs gives 16. A count of 0 or less
    // counts as 1, and only the leftmost glyph is copied.
    int w = bmp.Width() / std::max(numGlyphs, 1), h = bmp.Height();
    if (w <= 0) return nullptr;
    GdkPixbuf* pb = gdk_pixbuf_new(GDK_COLORSPACE_RGB, TRUE, 8, w, h);
    guchar* px = gdk_pixbuf_get_pixels(pb);
    int stride = gdk_pixbuf_get_rowstride(pb);
    const uint32_t* data = bmp.Data();
    // The bottom-left pixel's low 24 bits are the transparent colour; every pixel is compared on
    // those bits only.
    uint32_t transparent = data[size_t(h - 1) * size_t(bmp.Width())] & 0xFFFFFF;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            uint32_t v = data[size_t(y) * size_t(bmp.Width()) + size_t(x)] & 0xFFFFFF;
            // Four bytes per pixel because the pixbuf has alpha; rows step by the pixbuf's
            // rowstride, which may exceed w * 4.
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
    // No alpha here; CopyToRGB writes each row at the pixbuf's own stride.
    GdkPixbuf* pb = gdk_pixbuf_new(GDK_COLORSPACE_RGB, FALSE, 8, bmp.Width(), bmp.Height());
    bmp.CopyToRGB(gdk_pixbuf_get_pixels(pb), gdk_pixbuf_get_rowstride(pb));
    return pb;
}

PangoFontDescription* FontDescription(const TFont& f) {
    bool defaultFace = f.Name.empty() || f.Name == "default";
    // nullptr stands for the theme's font: no face or the face "default", size 0 and no style.
    if (defaultFace && f.Size == 0 && f.Style.Empty()) return nullptr;
    PangoFontDescription* d = pango_font_description_new();
    pango_font_description_set_family(d, FontFace(f.Name).c_str());
    // In pixels, as the raster measures it: the layouts are in pixels, and
    // a desktop set to another resolution must not grow the captions.
    pango_font_description_set_absolute_size(d, FontPixels(f.Size) * PANGO_SCALE);
    if (f.Style.Contains(fsBold)) pango_font_description_set_weight(d, PANGO_WEIGHT_BOLD);
    if (f.Style.Contains(fsItalic)) pango_font_description_set_style(d, PANGO_STYLE_ITALIC);
    return d;
}

GdkColor ToGdkColor(TColor c) {
    TColor rgb = ColorToRGB(c);
    GdkColor g{};
    // Multiplying by 257 maps 0..255 onto 0..65535: 255 gives 65535, 128 gives 32896.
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

GtkWidget* GlyphImage(const TBitmap& glyph, int numGlyphs) {
    GdkPixbuf* pb = GlyphPixbuf(glyph, numGlyphs);
    if (!pb) return nullptr;
    GtkWidget* img = gtk_image_new_from_pixbuf(pb);
    // The image widget holds its own reference to the pixbuf, so ours is dropped here.
    g_object_unref(pb);
    return img;
}

// ---------------------------------------------------------------------------
// ControlPeer

ControlPeer::~ControlPeer() {
    if (widget_) {
        // Destroying takes the widget out of its parent; the unref then drops the reference Attach
        // took.
        gtk_widget_destroy(widget_);
        g_object_unref(widget_);
    }
}

ControlPeer* ControlPeer::ParentPeer() const {
    TWinControl* p = control_.Parent();
    // nullptr when there is no parent or its peer is not a ControlPeer.
    return p ? dynamic_cast<ControlPeer*>(p->Peer()) : nullptr;
}

namespace {

// A window that a modal window or an open menu stands over shows no hints:
// GTK would show them over the window in front (its own tooltips come back
// as the pointer crosses into a window that opens over them).
gboolean OnQueryHint(GtkWidget* w, gint, gint, gboolean, GtkTooltip*, gpointer) {
    GtkWidget* grab = gtk_grab_get_current();
    // With no grab, or with the widget inside the grab widget, the hint is left to GTK.
    if (!grab || grab == w || gtk_widget_is_ancestor(w, grab)) return FALSE;
    g_signal_stop_emission_by_name(w, "query-tooltip");
    return FALSE;
}

}  // namespace

// Makes GTK ask again, so OnQueryHint sees the grab now in force.
void HideHintsBehind() { gtk_tooltip_trigger_tooltip_query(gdk_display_get_default()); }

void ControlPeer::Attach(GtkWidget* w) {
    widget_ = w;
    // Sinks the floating reference, so the widget outlives removal from its parent until the
    // destructor.
    g_object_ref_sink(w);
    g_signal_connect(w, "query-tooltip", G_CALLBACK(OnQueryHint), nullptr);
    Block b(*this);
    // The parent's peer must already be attached; a parent without a Container places nothing.
    if (ControlPeer* parent = ParentPeer()) parent->AddChild(*this);
    ApplySize();
    ApplyFont();
    gtk_widget_set_sensitive(widget_, control_.Enabled());
    if (!control_.Hint().empty()) gtk_widget_set_tooltip_text(widget_, control_.Hint().c_str());
    // Shown last, after size and font are set.
    if (control_.Visible()) gtk_widget_show(widget_);
}

void ControlPeer::AddChild(ControlPeer& child) {
    if (GtkWidget* c = Container())
        gtk_fixed_put(GTK_FIXED(c), child.widget_, child.control_.Left(), child.control_.Top());
}

void ControlPeer::PlaceChild(ControlPeer& child) {
    GtkWidget* c = Container();
    // Moves only a child already put into this container; otherwise it does nothing.
    if (c && gtk_widget_get_parent(child.widget_) == c)
        gtk_fixed_move(GTK_FIXED(c), child.widget_, child.control_.Left(), child.control_.Top());
}

void ControlPeer::ApplySize() { gtk_widget_set_size_request(widget_, control_.Width(), control_.Height()); }

void ModifyFont(GtkWidget* w, const TFont& font) {
    if (!w) return;
    PangoFontDescription* d = FontDescription(font);
    // Colour is applied only when it differs from window text and the default; the font
    // description is applied either way.
    bool coloured = font.Color != clWindowText && font.Color != clDefault;
    GdkColor c = ToGdkColor(font.Color);
    // A widget's font reaches none of the widgets inside it: a button's or
    // a check box's caption is a label of its own.
    struct Apply {
        static void To(GtkWidget* w, gpointer data) {
            auto* a = static_cast<Apply*>(data);
            gtk_widget_modify_font(w, a->desc);
            if (a->coloured) {
                gtk_widget_modify_fg(w, GTK_STATE_NORMAL, a->colour);
                gtk_widget_modify_text(w, GTK_STATE_NORMAL, a->colour);
            }
            // Walks internal children too, since a button's caption label is one of them.
            if (GTK_IS_CONTAINER(w)) gtk_container_forall(GTK_CONTAINER(w), &Apply::To, data);
        }
        PangoFontDescription* desc;
        bool coloured;
        GdkColor* colour;
    } apply{d, coloured, &c};
    Apply::To(w, &apply);
    if (d) pango_font_description_free(d);
}

void ControlPeer::ApplyFont() { ModifyFont(FontWidget(), control_.Font()); }

// `what` is one ch* code; any other code is ignored here.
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
        // A nullptr text clears the tooltip.
        gtk_widget_set_tooltip_text(widget_, control_.Hint().empty() ? nullptr : control_.Hint().c_str());
        break;
    case chFont: ApplyFont(); break;
    default: break;
    }
}

// ---------------------------------------------------------------------------
// Plain containers

namespace {

class ContainerPeer : public ControlPeer {
public:
    // The GtkFixed is both the control's widget and the container for its children.
    explicit ContainerPeer(TWinControl& c) : ControlPeer(c) { Attach(gtk_fixed_new()); }
    GtkWidget* Container() override { return widget_; }

protected:
    // Does nothing: the children apply their own fonts.
    void ApplyFont() override {}
};

}  // namespace

// ---------------------------------------------------------------------------
// The peer of each kind of control, found in the file of its family.

std::unique_ptr<TPeer> CreateGtkPeer(TComponent& c) {
    // Order matters: the first family maker that returns a peer decides.
    if (auto p = CreateMenusPeer(c)) return p;
    if (auto p = CreateFormsPeer(c)) return p;
    if (auto p = CreateComCtrlsPeer(c)) return p;
    if (auto p = CreateStdCtrlsPeer(c)) return p;
    if (auto p = CreateGridsPeer(c)) return p;
    if (auto p = CreateExtCtrlsPeer(c)) return p;
    // Any other windowed control gets a plain container; any other component gets nullptr.
    if (auto* x = dynamic_cast<TWinControl*>(&c)) return std::make_unique<ContainerPeer>(*x);
    return nullptr;
}

}  // namespace ui::gtk
