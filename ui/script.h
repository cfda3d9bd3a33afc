#pragma once
// The scripted person: answers the requests of the interaction seam in the
// order they were written down, for tests. Anything it was not told to
// expect is a failure: it is reported and thrown as ScriptError, which no
// handler's error box swallows. Expectations left over at the end are
// reported too. ui/testing.h turns the reports into GoogleTest failures.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ui/colors.h"
#include "ui/interaction.h"

namespace ui {
class TForm;
}

namespace ui::testing {

struct ScriptError : ESeamFailure {
    using ESeamFailure::ESeamFailure;
};

class TScript : public TInteraction {
public:
    using Reporter = std::function<void(const std::string&)>;

    // Installs itself as the interaction in force; the destructor puts the
    // one before back.
    TScript();
    ~TScript() override;
    TScript(const TScript&) = delete;
    TScript& operator=(const TScript&) = delete;

    // The form named `formName` is shown modally: `act` runs on it (as the
    // person filling it in; it may press buttons, pump messages, cause
    // nested requests). If the form is still open afterwards, `answer` closes
    // it the way a person would: the enabled button with that modal result
    // is clicked, or for mrCancel with no such button the close box is
    // used, or else the result is set. mrNone demands that `act` closed it.
    TScript& ExpectModal(const std::string& formName, std::function<void(TForm&)> act = {},
                         TModalResult answer = mrOk);
    // A message box (ShowMessage, MessageDlg, MessageBox) with exactly this
    // text, answered with the button of `answer`.
    TScript& ExpectMessage(const std::string& text, TModalResult answer = mrOk);
    // The application's error box with exactly this text.
    TScript& ExpectError(const std::string& text);
    // An open or save dialog: nullopt cancels it; otherwise the person
    // chooses `path` (the dialog then applies its default extension).
    // `check` may look at the dialog as it was opened.
    TScript& ExpectOpenDialog(std::optional<std::string> path,
                              std::function<void(TOpenDialog&)> check = {});
    TScript& ExpectSaveDialog(std::optional<std::string> path,
                              std::function<void(TOpenDialog&)> check = {});
    TScript& ExpectColorDialog(std::optional<TColor> color);

    // Expectations not yet met.
    int Remaining() const { return int(steps_.size()); }
    // One line per request seen, in order: "modal DlgHistParam",
    // "message Invalid parameter!", "error ...", "open", "save", "color".
    const std::vector<std::string>& Seen() const { return seen_; }
    // Every failure so far.
    const std::vector<std::string>& Failures() const { return failures_; }
    // Reports the expectations left over (once, and only when nothing failed
    // before) and returns whether the script ran clean.
    bool Verify();
    void SetReporter(Reporter r) { reporter_ = std::move(r); }

    void RunModal(TForm& form) override;
    TModalResult Message(const TMessageRequest& request) override;
    bool ChooseFile(TOpenDialog& dialog, bool save) override;
    bool ChooseColor(TColorDialog& dialog) override;

private:
    enum class Kind { Modal, Message, Error, Open, Save, Color };
    struct Step {
        Kind kind = Kind::Modal;
        std::string name;  // form name or message text
        std::function<void(TForm&)> act;
        TModalResult answer = mrOk;
        std::optional<std::string> path;
        std::function<void(TOpenDialog&)> check;
        std::optional<TColor> color;
    };
    static std::string Describe(const Step& s);
    Step Take(Kind kind, const std::string& request);
    void Report(const std::string& msg);
    [[noreturn]] void Fail(const std::string& msg);

    std::vector<Step> steps_;
    std::vector<std::string> seen_;
    std::vector<std::string> failures_;
    Reporter reporter_;
    TInteraction* previous_ = nullptr;
    bool verified_ = false;
};

}  // namespace ui::testing
