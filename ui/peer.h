#pragma once
// The screen side of the controls. A control keeps all of its state; when a
// widget set is installed (the program's main installs the GTK one) each
// control also gets a peer that shows that state and reports what the person
// does back to the control. Without a widget set (unit tests) there are no
// peers and the controls work on their state alone.

#include <memory>

#include "ui/types.h"

namespace ui {

class TComponent;
class TBitmap;

// What changed, for TPeer::Update. The peer reads the new value from its
// control.
enum TChange : int {
    chBounds,      // Left, Top, Width, Height
    chVisible,
    chEnabled,
    chText,        // Caption or Text
    chFont,
    chColor,
    chHint,
    chItems,       // list items, menu structure, tool bar buttons
    chItemIndex,
    chChecked,     // check box, menu item check mark, tool button Down
    chLines,       // memo lines
    chCells,       // string grid cells
    chGridSize,    // string grid columns, rows, fixed columns, options
    chPicture,     // image picture, glyphs
    chActivePage,
    chMenu,        // a form's main menu
    chBorder,      // border style and icons, form style
    chReadOnly,
    chLimits,      // spin edit limits
    chDefault,     // button Default/Cancel
    chParent,
    chModal,       // a form enters or leaves its modal state
    chSelection,   // grid current cell
};

class TPeer {
public:
    virtual ~TPeer() = default;
    virtual void Update(int what) = 0;
};

class TWidgetSet {
public:
    virtual ~TWidgetSet() = default;
    // The peer of a component, or nullptr when it has no screen side (the
    // parent control's peer exists already).
    virtual std::unique_ptr<TPeer> CreatePeer(TComponent& component) = 0;
    // Handles what is pending without waiting.
    virtual void ProcessMessages() = 0;
    // Waits until something arrives, Wake is called or the monotonic clock
    // (rt::MonotonicUs) reaches `deadlineUs`, to the microsecond (a negative
    // deadline waits without limit); handles what came, without asking the
    // display again for more. The pictures due are refreshed before the
    // wait, and while they keep changing the wait ends at their next
    // refresh at the latest, so that what the caller draws meanwhile is
    // shown then.
    virtual void WaitMessage(int64_t deadlineUs) = 0;
    // Makes the wait under way, or else the next one, return at once. The one
    // call that another thread may make.
    virtual void Wake() = 0;
    // Repaints the pictures whose bitmaps changed since they were shown.
    virtual void RefreshPictures() = 0;
    // While set, the caller keeps drawing into the pictures what comes in
    // (a recording's samples): the refresh's beat goes on while a picture
    // is on the screen, also past a refresh that found nothing changed, so
    // that what is drawn by the next beat is painted then.
    virtual void KeepRefreshBeat(bool keep) = 0;
    virtual void ScreenSize(int32_t& width, int32_t& height) = 0;
    virtual void SetCursor(TCursor cursor) = 0;
    // Puts the picture on the system clipboard as an image.
    virtual void ClipboardSetPicture(const TBitmap& picture) = 0;
};

TWidgetSet* WidgetSet();
// Installs the widget set (nullptr removes it); returns the one before.
TWidgetSet* SetWidgetSet(TWidgetSet* ws);

// Cuts every control off from its peer for good: the display is gone, and
// no call may reach it again. The peers are left as they are (freeing them
// would call the toolkit); the controls go on with their own state.
void CutPeersOff();
bool PeersCutOff();

}  // namespace ui
