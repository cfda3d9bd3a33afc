/*
 * Keeps a copy of the last picture assigned and forwards it to the widget set when one exists;
 * Clear empties only the local copy.
 */
#include "ui/clipbrd.h"

#include "ui/extctrls.h"
#include "ui/peer.h"

namespace ui {

TClipboard Clipboard;

void TClipboard::Assign(const TBitmap& picture) {
    picture_ = picture;
    has_ = true;
    if (TWidgetSet* ws = WidgetSet()) ws->ClipboardSetPicture(picture_);
}

void TClipboard::Assign(const TPicture& picture) { Assign(picture.Bitmap()); }

void TClipboard::Clear() {
    picture_ = TBitmap();
    has_ = false;
}

}  // namespace ui
