#pragma once
// The one seam for everything that waits for a person: a form shown
// modally, a message box or question, a file or colour dialog. With a
// display the GTK widget set answers through real windows; in tests a
// scripted responder (ui/testing.h) answers in order; with neither, every
// such request is a hard error (ENoDisplay), never a hang.

#include <stdexcept>
#include <string>

#include "ui/types.h"

namespace ui {

class TForm;
class TOpenDialog;
class TColorDialog;

enum TMsgDlgType : uint8_t { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };
enum TMsgDlgBtn : uint8_t { mbYes, mbNo, mbOK, mbCancel, mbAbort, mbRetry, mbIgnore, mbAll, mbNoToAll, mbYesToAll, mbHelp, mbClose };
using TMsgDlgButtons = TSet<TMsgDlgBtn>;

// The modal result that answers each button.
TModalResult ButtonResult(TMsgDlgBtn b);

enum class TMessageKind : uint8_t {
    Message,  // ShowMessage, MessageDlg, Application.MessageBox
    Error,    // the application's error box for an error that escaped a handler
};

struct TMessageRequest {
    TMessageKind Kind = TMessageKind::Message;
    std::string Text;
    std::string Caption;
    TMsgDlgType Type = mtCustom;
    TMsgDlgButtons Buttons{mbOK};
};

// A failure of the seam itself (no display, a script that does not expect
// the request). It is never shown in the error box: it leaves every handler
// and message loop until the program or the test sees it.
struct ESeamFailure : std::logic_error {
    using std::logic_error::logic_error;
};

struct ENoDisplay : ESeamFailure {
    using ESeamFailure::ESeamFailure;
};

class TInteraction {
public:
    virtual ~TInteraction() = default;
    // The person works with `form`, shown modally, until its ModalResult is
    // not mrNone; returns then.
    virtual void RunModal(TForm& form) = 0;
    // Shows the message and returns the button's modal result.
    virtual TModalResult Message(const TMessageRequest& request) = 0;
    // Lets the person choose a file; true and dialog.FileName set when one
    // was chosen, false when cancelled. `save` tells a save dialog.
    virtual bool ChooseFile(TOpenDialog& dialog, bool save) = 0;
    // true and dialog.Color set when a colour was chosen.
    virtual bool ChooseColor(TColorDialog& dialog) = 0;
};

// The interaction in force, or nullptr.
TInteraction* Interaction();
// Installs an interaction (nullptr removes it); returns the one before.
TInteraction* SetInteraction(TInteraction* ix);
// The interaction in force; throws ENoDisplay naming `what` when none is.
TInteraction& RequireInteraction(const std::string& what);

}  // namespace ui
