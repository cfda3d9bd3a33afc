#pragma once
// The GTK widget set object (internal to this folder). Its parts stand in a
// file each: the object, Install and Uninstall in gtkwidgetset.cpp; the waits
// and the pictures' refresh in mainloop.cpp; the modal runs and the keys
// held back in modal.cpp; message boxes and the colour dialog in dialogs.cpp;
// the file dialogs in filechooser.cpp; the lost display in display.cpp.

#include <memory>
#include <vector>

#include "ui/gtk/gtkinc.h"
#include "ui/peer.h"
#include "ui/ui.h"

namespace ui::gtk {

class FormPeer;
class ImagePeer;
class PictureLink;

class GtkWidgetSet : public TWidgetSet, public TInteraction {
public:
    GtkWidgetSet();
    ~GtkWidgetSet() override;

    // TWidgetSet
    std::unique_ptr<TPeer> CreatePeer(TComponent& component) override;
    void ProcessMessages() override;
    void WaitMessage(int64_t deadlineUs) override;
    void Wake() override;
    void RefreshPictures() override;
    void KeepRefreshBeat(bool keep) override { keepBeat_ = keep; }
    void ScreenSize(int32_t& width, int32_t& height) override;
    void SetCursor(TCursor cursor) override;
    void ClipboardSetPicture(const TBitmap& picture) override;

    // TInteraction
    void RunModal(TForm& form) override;
    TModalResult Message(const TMessageRequest& request) override;
    bool ChooseFile(TOpenDialog& dialog, bool save) override;
    bool ChooseColor(TColorDialog& dialog) override;

    // The window a new modal window or dialog stands over: the topmost
    // visible modal form, else the main form.
    GtkWindow* TransientParent(FormPeer* except = nullptr);
    // The screen cursor in force (nullptr for the default one).
    GdkCursor* Cursor() const { return cursor_; }

    std::vector<FormPeer*> forms;
    std::vector<ImagePeer*> images;
    // The connection the pictures' refresh goes through (made at the first
    // use); nullptr where it cannot be had.
    PictureLink* Pictures();

    struct DeadlineSource;

private:
    // Shows a GTK dialog and handles messages until it answers.
    int RunDialog(GtkWidget* dialog);

    // Makes the main loop's deadline source once (deadline_ stays null
    // where no timer can be had), then sets it to wake the loop at
    // `deadlineUs`, to the microsecond.
    void EnsureDeadlineSource();
    void ArmDeadline(int64_t deadlineUs);
    void FreeDeadlineSource();

    std::unique_ptr<PictureLink> pictures_;
    bool picturesTried_ = false;
    // The toolkit's connection's next request number after the last refresh.
    unsigned long settledRequest_ = 0;
    GdkCursor* cursor_ = nullptr;
    int64_t lastRefreshUs_ = 0;  // rt::MonotonicUs() of the latest refresh
    bool keepBeat_ = false;
    DeadlineSource* deadline_ = nullptr;
};

GtkWidgetSet& WS();

// Installs what ends the process when the display goes away (see Install).
void CatchDisplayLoss();

// The key snooper that keeps a key down when a message box, dialog or modal
// window appears from reaching any window until it is let go; installed with
// the widget set and removed with it.
void StartHoldingBackKeys();
void StopHoldingBackKeys();

}  // namespace ui::gtk
