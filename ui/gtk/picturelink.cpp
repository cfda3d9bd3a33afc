// Pictures to the images' windows over an X connection of their own.

#include "ui/gtk/picturelink.h"

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

// After the class library's headers, whose names Xlib's macros would take.
#include <gdk/gdkx.h>

namespace ui::gtk {

bool TakesRaster(GtkWidget* w) {
    GdkVisual* v = gdk_drawable_get_visual(w->window);
    return v && v->type == GDK_VISUAL_TRUE_COLOR && v->depth == 24 && v->red_mask == 0xFF0000 &&
           v->green_mask == 0xFF00 && v->blue_mask == 0xFF;
}

std::vector<GdkRectangle> RasterRectangles(const GdkRegion* region, const TBitmap& b) {
    GdkRectangle* rects = nullptr;
    gint n = 0;
    gdk_region_get_rectangles(region, &rects, &n);
    std::vector<GdkRectangle> within;
    for (gint i = 0; i < n; ++i) {
        const int x0 = std::max(rects[i].x, 0), y0 = std::max(rects[i].y, 0);
        const int x1 = std::min(rects[i].x + rects[i].width, b.Width());
        const int y1 = std::min(rects[i].y + rects[i].height, b.Height());
        if (x0 < x1 && y0 < y1) within.push_back({x0, y0, x1 - x0, y1 - y0});
    }
    g_free(rects);
    return within;
}

std::unique_ptr<PictureLink> PictureLink::Open() {
    std::unique_ptr<PictureLink> link(new PictureLink);
    link->c_ = xcb_connect(gdk_display_get_name(gdk_display_get_default()), nullptr);
    if (xcb_connection_has_error(link->c_)) return nullptr;
    const xcb_setup_t* setup = xcb_get_setup(link->c_);
    const bool little = __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__;
    if (setup->image_byte_order != (little ? XCB_IMAGE_ORDER_LSB_FIRST : XCB_IMAGE_ORDER_MSB_FIRST)) return nullptr;
    bool fits = false;
    for (xcb_format_iterator_t f = xcb_setup_pixmap_formats_iterator(setup); f.rem; xcb_format_next(&f))
        if (f.data->depth == 24) fits = f.data->bits_per_pixel == 32 && f.data->scanline_pad == 32;
    if (!fits) return nullptr;
    // Given in units of four bytes.
    link->maxBytes_ = uint32_t(std::min<uint64_t>(uint64_t(xcb_get_maximum_request_length(link->c_)) * 4, 1u << 24));
    if (link->maxBytes_ < 4096 || xcb_connection_has_error(link->c_)) return nullptr;
    return link;
}

PictureLink::~PictureLink() {
    if (c_) xcb_disconnect(c_);
}

bool PictureLink::Put(GtkWidget* w, const GdkRegion* region, const TBitmap& b) {
    if (xcb_connection_has_error(c_) || !TakesRaster(w)) return false;
    const xcb_window_t window = xcb_window_t(GDK_WINDOW_XID(w->window));
    // One context serves every window of the screen at that depth.
    if (!gc_) {
        gc_ = xcb_generate_id(c_);
        xcb_create_gc(c_, gc_, window, 0, nullptr);
    }
    for (const GdkRectangle& rect : RasterRectangles(region, b)) {
        const size_t rowBytes = size_t(rect.width) * 4;
        // As many rows a request as the server takes (its header is 28 bytes
        // at most).
        const int band = int(std::max<size_t>(1, (maxBytes_ - 64) / rowBytes));
        for (int y = rect.y; y < rect.y + rect.height; y += band) {
            const int rows = std::min(band, rect.y + rect.height - y);
            rows_.resize(rowBytes * size_t(rows));
            for (int r = 0; r < rows; ++r)
                std::memcpy(rows_.data() + rowBytes * size_t(r), b.Data() + size_t(y + r) * size_t(b.Width()) + rect.x,
                            rowBytes);
            xcb_put_image(c_, XCB_IMAGE_FORMAT_Z_PIXMAP, window, gc_, uint16_t(rect.width), uint16_t(rows),
                          int16_t(rect.x), int16_t(y), 0, 24, uint32_t(rows_.size()), rows_.data());
        }
    }
    pending_ = true;
    return !xcb_connection_has_error(c_);
}

void PictureLink::Send() {
    if (!pending_) return;
    pending_ = false;
    xcb_flush(c_);
    // A window closed meanwhile answers with an error, which nobody waits
    // for: whatever the flush took in is dropped.
    while (xcb_generic_event_t* e = xcb_poll_for_queued_event(c_)) std::free(e);
}

}  // namespace ui::gtk
