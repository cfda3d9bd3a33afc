/*
 * Image and timer components: TImage creates its bitmap lazily, and each timer change is reported
 * to Application, which keeps the timers.
 */
#include "ui/extctrls.h"

#include "ui/forms.h"
#include "ui/peer.h"

namespace ui {

TImage::TImage(TComponent* owner) : TControl(owner) { SetBounds(0, 0, 105, 105); }

TCanvas& TImage::Canvas() {
    // An empty bitmap takes the control's size on first use, e.g. 105x105 by default.
    if (picture_.Bitmap().Empty()) picture_.Bitmap().SetSize(Width(), Height());
    return picture_.Bitmap().Canvas();
}

void TImage::SetTransparent(bool v) {
    if (v == transparent_) return;
    transparent_ = v;
    Changed(chPicture);
}

TTimer::TTimer(TComponent* owner) : TComponent(owner) { Application.TimerChanged(this); }

TTimer::~TTimer() {
    BeginDestroy();
    // The timer unregisters, so Application keeps no pointer to it once freed.
    Application.RemoveTimer(this);
}

void TTimer::SetEnabled(bool v) {
    if (v == enabled_) return;
    enabled_ = v;
    Application.TimerChanged(this);
}

void TTimer::SetInterval(uint32_t ms) {
    if (ms == interval_) return;
    interval_ = ms;
    Application.TimerChanged(this);
}

}  // namespace ui
