// Peer of the images: pictures drawn from their bitmaps.

#include "ui/gtk/gtkpeers.h"

#include <algorithm>

#include "ui/gtk/gtkwidgetset_internal.h"

namespace ui::gtk {

// ---------------------------------------------------------------------------
// Images

ImagePeer::ImagePeer(TImage& img) : ControlPeer(img) {
    GtkWidget* w = gtk_drawing_area_new();
    gtk_widget_add_events(w, GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK | GDK_POINTER_MOTION_MASK);
    g_signal_connect(w, "expose-event", G_CALLBACK(OnExpose), this);
    g_signal_connect(w, "button-press-event", CB(+[](GtkWidget*, GdkEventButton* e, gpointer data) -> gboolean {
                         auto* p = static_cast<ImagePeer*>(data);
                         TMouseButton b;
                         if (e->type != GDK_BUTTON_PRESS || !MouseButton(e->button, b)) return FALSE;
                         p->pressed_ |= 1u << e->button;
                         p->lastX_ = int(e->x);
                         p->lastY_ = int(e->y);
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
                         // A button seen going down but no longer held was
                         // released where this image could not see it.
                         for (guint button = 1; button <= 3; ++button)
                             if ((p->pressed_ & (1u << button)) && !(e->state & (GDK_BUTTON1_MASK << (button - 1))))
                                 p->Release(button, ShiftFromState(e->state), p->lastX_, p->lastY_);
                         p->lastX_ = int(e->x);
                         p->lastY_ = int(e->y);
                         TImage* img = &p->Image();
                         TShiftState s = ShiftFromState(e->state);
                         int x = int(e->x), y = int(e->y);
                         Deliver([=] { img->MouseMove(s, x, y); });
                         return TRUE;
                     }),
                     this);
    g_signal_connect(w, "button-release-event", CB(+[](GtkWidget*, GdkEventButton* e, gpointer data) -> gboolean {
                         auto* p = static_cast<ImagePeer*>(data);
                         p->Release(e->button, ShiftFromState(e->state), int(e->x), int(e->y));
                         return TRUE;
                     }),
                     this);
    // A pop-up menu opened by a press (or a modal window) takes the pointer,
    // and with it the release of that press: the image hears of it as GTK's
    // grab passing to another widget.
    g_signal_connect(w, "grab-notify", CB(+[](GtkWidget*, gboolean wasGrabbed, gpointer data) {
                         auto* p = static_cast<ImagePeer*>(data);
                         if (wasGrabbed) return;
                         for (guint button = 1; button <= 3; ++button)
                             if (p->pressed_ & (1u << button)) p->Release(button, TShiftState(), p->lastX_, p->lastY_);
                     }),
                     this);
    stale_ = gdk_region_new();
    gtk_widget_set_double_buffered(w, img.Transparent());
    Attach(w);
    WS().images.push_back(this);
}

void ImagePeer::Release(guint button, TShiftState s, int x, int y) {
    TMouseButton b;
    if (!MouseButton(button, b)) return;
    pressed_ &= ~(1u << button);
    TImage* img = &Image();
    Deliver([=] { img->MouseUp(b, s, x, y); });
}

gboolean ImagePeer::OnExpose(GtkWidget* w, GdkEventExpose* e, gpointer data) {
    auto* p = static_cast<ImagePeer*>(data);
    const TImage& img = p->Image();
    const TBitmap& b = img.Picture().Bitmap();
    p->CollectChanges();
    cairo_t* cr = gdk_cairo_create(w->window);
    gdk_cairo_region(cr, e->region);
    cairo_clip(cr);
    // Drawn straight to the window, not through a buffer: what lies outside
    // the picture, and behind its see-through pixels, is laid first.
    GdkRectangle box;
    gdk_region_get_clipbox(e->region, &box);
    if (img.Transparent() || b.Empty() || box.x + box.width > b.Width() || box.y + box.height > b.Height()) {
        gdk_cairo_set_source_color(cr, &gtk_widget_get_style(w)->bg[gtk_widget_get_state(w)]);
        cairo_paint(cr);
    }
    if (!b.Empty()) {
        if (img.Transparent()) {
            GdkPixbuf* pb = GlyphPixbuf(b);
            gdk_cairo_set_source_pixbuf(cr, pb, 0, 0);
            g_object_unref(pb);
        } else {
            cairo_surface_t* s = b.Surface();
            cairo_surface_mark_dirty(s);
            cairo_set_source_surface(cr, s, 0, 0);
        }
        cairo_rectangle(cr, 0, 0, b.Width(), b.Height());
        cairo_fill(cr);
    }
    cairo_destroy(cr);
    // What was painted is up to date; a part the expose did not reach (the
    // rest of a picture under a closing dialog) stays due for the refresh.
    gdk_region_subtract(p->stale_, e->region);
    return TRUE;
}

ImagePeer::~ImagePeer() {
    std::erase(WS().images, this);
    gdk_region_destroy(stale_);
}

void ImagePeer::Update(int what) {
    if (what == chPicture) Refresh(true);
    else ControlPeer::Update(what);
}

void ImagePeer::CollectChanges() {
    const TBitmap& b = Image().Picture().Bitmap();
    if (b.Width() != takenW_ || b.Height() != takenH_) {
        // A new size: the picture and whatever the old one covered.
        GdkRectangle all{0, 0, std::max({b.Width(), takenW_, widget_->allocation.width}),
                         std::max({b.Height(), takenH_, widget_->allocation.height})};
        gdk_region_union_with_rect(stale_, &all);
        takenW_ = b.Width();
        takenH_ = b.Height();
    } else if (b.ChangeCount() != takenCount_) {
        const TRect r = b.ChangedSince(takenCount_);
        GdkRectangle changed{r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top};
        if (changed.width > 0 && changed.height > 0) gdk_region_union_with_rect(stale_, &changed);
    }
    takenCount_ = b.ChangeCount();
    b.RestartChangedArea();
}

bool ImagePeer::Stale() {
    CollectChanges();
    return !gdk_region_empty(stale_);
}

void ImagePeer::Refresh(bool force) {
    if (force) {
        // Everything the widget shows, whatever the bitmap's size.
        const TBitmap& b = Image().Picture().Bitmap();
        GdkRectangle all{0, 0, std::max(b.Width(), widget_->allocation.width),
                         std::max(b.Height(), widget_->allocation.height)};
        gdk_region_union_with_rect(stale_, &all);
        // A see-through picture is painted over its background, through a
        // buffer so that it does not flicker; an opaque one straight.
        gtk_widget_set_double_buffered(widget_, Image().Transparent());
    }
    if (Stale() && gtk_widget_is_drawable(widget_)) gdk_window_invalidate_region(widget_->window, stale_, FALSE);
}

std::unique_ptr<TPeer> CreateExtCtrlsPeer(TComponent& c) {
    if (auto* x = dynamic_cast<TImage*>(&c)) return std::make_unique<ImagePeer>(*x);
    return nullptr;
}

}  // namespace ui::gtk
