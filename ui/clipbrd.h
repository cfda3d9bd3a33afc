#pragma once
// The clipboard: pictures are put on it as images.

#include "ui/canvas.h"

namespace ui {

class TPicture;

// Keeps a copy of the last picture put on it (tests read it back); with a
// display the picture also goes to the system clipboard as an image.
class TClipboard {
public:
    void Assign(const TBitmap& picture);
    void Assign(const TPicture& picture);
    bool HasPicture() const { return has_; }
    // The last picture put on the clipboard (empty when none).
    const TBitmap& Picture() const { return picture_; }
    void Clear();

private:
    TBitmap picture_;
    bool has_ = false;
};

extern TClipboard Clipboard;

}  // namespace ui
