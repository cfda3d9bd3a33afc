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
                         // Only a repaint of all that shows of the picture
                         // brings the screen up to date: after a partial one
                         // (a menu or tooltip closing over it) the rest still
                         // shows the picture of before, and the next refresh
                         // must repaint it.
                         GdkRectangle all{0, 0, std::min(b.Width(), w->allocation.width),
                                          std::min(b.Height(), w->allocation.height)};
                         if (all.width <= 0 || all.height <= 0 ||
                             gdk_region_rect_in(e->region, &all) == GDK_OVERLAP_RECTANGLE_IN) {
                             p->shownCount = b.ChangeCount();
                             p->shownW = b.Width();
                             p->shownH = b.Height();
                         }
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

std::unique_ptr<TPeer> CreateExtCtrlsPeer(TComponent& c) {
    if (auto* x = dynamic_cast<TImage*>(&c)) return std::make_unique<ImagePeer>(*x);
    return nullptr;
}

}  // namespace ui::gtk
