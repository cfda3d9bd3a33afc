#pragma once
// Pictures shown on a form (TImage) and timers.

#include "ui/canvas.h"
#include "ui/controls.h"

namespace ui {

// What an image shows: one bitmap.
class TPicture {
public:
    TBitmap& Bitmap() { return bitmap_; }
    const TBitmap& Bitmap() const { return bitmap_; }
    void Assign(const TBitmap& b) { bitmap_ = b; }
    int32_t Width() const { return bitmap_.Width(); }
    int32_t Height() const { return bitmap_.Height(); }

private:
    TBitmap bitmap_;
};

// Shows its picture's bitmap from the top-left corner, unscaled; the
// screen follows every change of the bitmap's pixels. Mouse events carry
// the image's own pixel coordinates; a right click opens the pop-up menu.
class TImage : public TControl {
public:
    explicit TImage(TComponent* owner);
    TPicture& Picture() { return picture_; }
    const TPicture& Picture() const { return picture_; }
    // The picture's canvas; an empty picture first becomes a white bitmap
    // of the image's size.
    TCanvas& Canvas();
    // A transparent image shows what lies beneath it wherever its bitmap has
    // the colour of its bottom-left pixel.
    bool Transparent() const { return transparent_; }
    void SetTransparent(bool v);

private:
    TPicture picture_;
    bool transparent_ = false;
};

// Runs OnTimer every Interval milliseconds while Enabled (and Interval is
// above 0 and a handler is set). Without a display the timers fire from
// Application.ProcessMessages when they are due; a tick that comes late
// fires once, and the next is due Interval after it.
class TTimer : public TComponent {
public:
    explicit TTimer(TComponent* owner);
    ~TTimer() override;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool v);
    uint32_t Interval() const { return interval_; }
    void SetInterval(uint32_t ms);
    // Enabling the timer or changing its interval starts the count again.
    TNotifyEvent OnTimer;

    bool Active() const { return enabled_ && interval_ > 0; }
    // Library side.
    int64_t DueMs = 0;
    bool Firing = false;

private:
    bool enabled_ = true;
    uint32_t interval_ = 1000;
};

}  // namespace ui
