// Peer of the images: pictures drawn from their bitmaps.

#include "ui/gtk/gtkpeers.h"

#include <X11/Xlib.h>
#include <gdk/gdkx.h>

#include <algorithm>

#include "ui/gtk/gtkwidgetset_internal.h"
#include "ui/gtk/picturelink.h"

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

namespace {

// Puts the exposed part of an opaque picture on the window as it is: the
// raster is already in the layout of a 24-bit true-colour screen, so the
// pixels go as they are, with no copy into a shared-memory image and no
// completion event for the loop to take back. False, with nothing drawn,
// where the window's visual is another.
bool PutRaster(GtkWidget* w, GdkGC* gc, const GdkRegion* region, const TBitmap& b) {
    if (!TakesRaster(w)) return false;
    Display* dpy = GDK_WINDOW_XDISPLAY(w->window);
    XImage* image = XCreateImage(dpy, GDK_VISUAL_XVISUAL(gdk_drawable_get_visual(w->window)), 24, ZPixmap, 0,
                                 reinterpret_cast<char*>(const_cast<uint32_t*>(b.Data())), unsigned(b.Width()),
                                 unsigned(b.Height()), 32, b.Stride());
    if (!image) return false;
    bool ok = image->bits_per_pixel == 32;
    if (ok) {
        // The raster's words are in this machine's order; Xlib turns them
        // round for a server of the other.
        image->byte_order = __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__ ? LSBFirst : MSBFirst;
        for (const GdkRectangle& r : RasterRectangles(region, b))
            XPutImage(dpy, GDK_WINDOW_XID(w->window), GDK_GC_XGC(gc), image, r.x, r.y, r.x, r.y, unsigned(r.width),
                      unsigned(r.height));
    }
    image->data = nullptr;  // the raster stays the bitmap's
    XDestroyImage(image);
    return ok;
}

}  // namespace

gboolean ImagePeer::OnExpose(GtkWidget* w, GdkEventExpose* e, gpointer data) {
    auto* p = static_cast<ImagePeer*>(data);
    const TImage& img = p->Image();
    const TBitmap& b = img.Picture().Bitmap();
    p->CollectChanges();
    GdkRectangle box;
    gdk_region_get_clipbox(e->region, &box);
    const bool inside = box.x + box.width <= b.Width() && box.y + box.height <= b.Height();
    if (!b.Empty() && !img.Transparent() && inside && !gtk_widget_get_double_buffered(w) &&
        PutRaster(w, p->Gc(), e->region, b)) {
        gdk_region_subtract(p->stale_, e->region);
        return TRUE;
    }
    cairo_t* cr = gdk_cairo_create(w->window);
    gdk_cairo_region(cr, e->region);
    cairo_clip(cr);
    // Drawn straight to the window, not through a buffer: what lies outside
    // the picture, and behind its see-through pixels, is laid first.
    if (img.Transparent() || b.Empty() || !inside) {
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

GdkGC* ImagePeer::Gc() {
    // Its own: the style's are shared, and others leave clips on them.
    if (!gc_) gc_ = gdk_gc_new(widget_->window);
    return gc_;
}

ImagePeer::~ImagePeer() {
    std::erase(WS().images, this);
    if (gc_) g_object_unref(gc_);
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

bool ImagePeer::PaintStale(PictureLink* link) {
    GtkWidget* w = widget_;
    // Nothing to show now; a picture not on the screen keeps what is stale
    // for when it comes back.
    if (!Due()) return true;
    const TBitmap& b = Image().Picture().Bitmap();
    if (!link || gtk_widget_get_double_buffered(w) || Image().Transparent() || b.Empty() ||
        !gdk_window_is_viewable(w->window))
        return false;
    // What lies beside the picture has its background to be laid first.
    GdkRectangle box;
    gdk_region_get_clipbox(stale_, &box);
    if (box.x < 0 || box.y < 0 || box.x + box.width > b.Width() || box.y + box.height > b.Height()) return false;
    if (!link->Put(w, stale_, b)) return false;
    gdk_region_subtract(stale_, stale_);
    return true;
}

// A window the window manager has minimised stays mapped and viewable for
// GTK, though not for the X server: its pictures are painted by the expose
// that comes when it is shown again.
bool ImagePeer::OnScreen() {
    if (!gtk_widget_is_drawable(widget_)) return false;
    const GdkWindowState state = gdk_window_get_state(gdk_window_get_toplevel(widget_->window));
    return !(state & (GDK_WINDOW_STATE_ICONIFIED | GDK_WINDOW_STATE_WITHDRAWN));
}

bool ImagePeer::Due() { return OnScreen() && Stale(); }

bool ImagePeer::Refresh(bool force) {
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
    if (!Due()) return false;
    gdk_window_invalidate_region(widget_->window, stale_, FALSE);
    return true;
}

std::unique_ptr<TPeer> CreateExtCtrlsPeer(TComponent& c) {
    if (auto* x = dynamic_cast<TImage*>(&c)) return std::make_unique<ImagePeer>(*x);
    return nullptr;
}

}  // namespace ui::gtk
