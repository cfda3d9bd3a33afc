#pragma once
// Pictures to the images' windows over an X connection of their own
// (internal to this folder). The image peer (extctrls.cpp) puts them through
// Xlib where this connection cannot serve.

#include <cstdint>
#include <memory>
#include <vector>

#include "ui/gtk/gtkinc.h"
#include "ui/ui.h"

struct xcb_connection_t;  // <xcb/xcb.h>

namespace ui::gtk {

// Whether the raster can go to the window as it is: a 24-bit true-colour
// visual laid out as the raster's words (0x00RRGGBB).
bool TakesRaster(GtkWidget* w);
// The region's rectangles within the raster, none empty.
std::vector<GdkRectangle> RasterRectangles(const GdkRegion* region, const TBitmap& b);

// A connection of its own to the X server, that only puts pictures on the
// images' windows. Nothing arrives on it (no events are asked for, and no
// request has a reply), so sending a picture costs one write and no read;
// through the toolkit's connection every flush also reads it for events,
// which in a recording finds none ten times out of ten.
class PictureLink {
public:
    // Opens it on the display the toolkit uses; nullptr where the server's
    // image format is not the raster's (24-bit true colour, 32 bits a pixel,
    // this machine's byte order) or no connection can be had.
    static std::unique_ptr<PictureLink> Open();
    ~PictureLink();
    PictureLink(const PictureLink&) = delete;
    PictureLink& operator=(const PictureLink&) = delete;
    // Puts the region's part of the raster on the widget's window; false,
    // with nothing put, where the window cannot take the raster as it is.
    bool Put(GtkWidget* w, const GdkRegion* region, const TBitmap& b);
    // Sends what was put, in one write.
    void Send();

private:
    PictureLink() = default;
    ::xcb_connection_t* c_ = nullptr;
    uint32_t gc_ = 0;
    uint32_t maxBytes_ = 0;  // the longest request the server takes
    std::vector<uint8_t> rows_;
    bool pending_ = false;
};

}  // namespace ui::gtk
