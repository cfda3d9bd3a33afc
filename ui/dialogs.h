#pragma once
// The standard dialogs: open and save file dialogs, the colour dialog and
// the message boxes. All of them go through the interaction seam
// (ui/interaction.h).

#include <string>
#include <utility>
#include <vector>

#include "ui/classes.h"
#include "ui/colors.h"
#include "ui/interaction.h"

namespace ui {

enum TOpenOption : uint8_t { ofReadOnly, ofOverwritePrompt, ofHideReadOnly, ofNoChangeDir, ofPathMustExist, ofFileMustExist, ofEnableSizing };
using TOpenOptions = TSet<TOpenOption>;

// One entry of a dialog's filter: the name shown and its patterns
// ("Data Files (*.dat)", {"*.dat"}).
struct TFilterEntry {
    std::string Name;
    std::vector<std::string> Patterns;
    friend bool operator==(const TFilterEntry&, const TFilterEntry&) = default;
};
// Splits "name|patterns|name|patterns"; patterns are separated by ";". A
// trailing name without patterns is dropped.
std::vector<TFilterEntry> ParseFilter(const std::string& filter);

// The folder the file dialogs work in. Each dialog that returns a file moves
// it to that file's folder (unless its options say ofNoChangeDir), so the
// next dialog opens where the last one left off, as on a desktop where every
// file dialog moves the process's current folder; the process's own current
// folder is never changed. Empty until the first such choice: the process's
// current folder, where the program was started.
std::string DialogFolder();
void SetDialogFolder(const std::string& folder);

class TOpenDialog : public TComponent {
public:
    explicit TOpenDialog(TComponent* owner);

    std::string Title;
    std::string Filter;
    // 1-based, as the class library counts it.
    int FilterIndex = 1;
    // With or without its dot (".dat" and "dat" alike).
    std::string DefaultExt;
    std::string InitialDir;
    // The name proposed when the dialog opens, and the one chosen after it.
    std::string FileName;
    TOpenOptions Options{ofHideReadOnly, ofEnableSizing};

    // Lets the person choose a file. On a choice FileName holds it, with
    // DefaultExt added when the chosen name has no extension (see
    // AddDefaultExt), and the dialog folder follows it; a cancelled dialog
    // leaves FileName and the folder as they were and returns false.
    virtual bool Execute();
    // The absolute folder the dialog opens in: InitialDir, taken within the
    // dialog folder when it is relative (as the desktop takes it within its
    // current folder), or the dialog folder itself. The folder of a FileName
    // kept from an earlier choice does not count: the last dialog used has
    // the say.
    std::string StartFolder() const;
    // The rule Execute applies to a chosen name. An open dialog leaves a
    // name without extension alone when a file of exactly that name
    // exists, since that is the file the person picked.
    virtual std::string AddDefaultExt(const std::string& name) const;
    bool IsSave() const { return save_; }

protected:
    bool save_ = false;
};

class TSaveDialog : public TOpenDialog {
public:
    explicit TSaveDialog(TComponent* owner);
    std::string AddDefaultExt(const std::string& name) const override;
};

class TColorDialog : public TComponent {
public:
    explicit TColorDialog(TComponent* owner);
    std::string Title;
    TColor Color = clBlack;
    // true and Color set when the person chose a colour.
    bool Execute();
};

// A message box with the application's title and an OK button.
void ShowMessage(const std::string& text);
// A message box of the given kind and buttons; returns the modal result
// of the button pressed (mrYes, mrNo, mrOk...).
TModalResult MessageDlg(const std::string& text, TMsgDlgType type, TMsgDlgButtons buttons, int helpContext = 0);
TModalResult MessageDlg(const std::string& caption, const std::string& text, TMsgDlgType type,
                        TMsgDlgButtons buttons, int helpContext = 0);

}  // namespace ui
