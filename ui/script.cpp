/*
 * Keeps a queue of expected requests, built by chaining the Expect calls, and uses it up front to
 * back as the interaction seam calls RunModal, Message, ChooseFile and ChooseColor. Each request
 * passes through Take, which logs it in seen_, checks it against the front step and, on a
 * mismatch, records the failure and throws ScriptError. Verify reports the steps left over, once.
 * Construction installs the script as the interaction in force, and destruction puts the earlier
 * one back.
 */
#include "ui/script.h"

#include "ui/dialogs.h"
#include "ui/forms.h"
#include "ui/stdctrls.h"

namespace ui::testing {

TScript::TScript() { previous_ = SetInteraction(this); }

TScript::~TScript() {
    // Restores only while this script is still the one in force, so an interaction installed after
    // it is not replaced.
    if (Interaction() == this) SetInteraction(previous_);
}

TScript& TScript::ExpectModal(const std::string& formName, std::function<void(TForm&)> act, TModalResult answer) {
    Step s;
    s.kind = Kind::Modal;
    s.name = formName;
    s.act = std::move(act);
    s.answer = answer;
    steps_.push_back(std::move(s));
    return *this;
}

TScript& TScript::ExpectMessage(const std::string& text, TModalResult answer) {
    Step s;
    s.kind = Kind::Message;
    s.name = text;
    s.answer = answer;
    steps_.push_back(std::move(s));
    return *this;
}

TScript& TScript::ExpectError(const std::string& text) {
    Step s;
    s.kind = Kind::Error;
    s.name = text;
    steps_.push_back(std::move(s));
    return *this;
}

TScript& TScript::ExpectOpenDialog(std::optional<std::string> path, std::function<void(TOpenDialog&)> check) {
    Step s;
    s.kind = Kind::Open;
    s.name = "";
    s.path = std::move(path);
    s.check = std::move(check);
    steps_.push_back(std::move(s));
    return *this;
}

TScript& TScript::ExpectSaveDialog(std::optional<std::string> path, std::function<void(TOpenDialog&)> check) {
    Step s;
    s.kind = Kind::Save;
    s.name = "";
    s.path = std::move(path);
    s.check = std::move(check);
    steps_.push_back(std::move(s));
    return *this;
}

TScript& TScript::ExpectColorDialog(std::optional<TColor> color) {
    Step s;
    s.kind = Kind::Color;
    s.name = "";
    s.color = color;
    steps_.push_back(std::move(s));
    return *this;
}

// The text equals the request string the callers build, so Take can compare the two directly:
// ExpectMessage("Invalid parameter!") describes as "message Invalid parameter!", the same string
// Message builds for that text.
std::string TScript::Describe(const Step& s) {
    switch (s.kind) {
    case Kind::Modal: return "modal " + s.name;
    case Kind::Message: return "message " + s.name;
    case Kind::Error: return "error " + s.name;
    case Kind::Open: return "open";
    case Kind::Save: return "save";
    case Kind::Color: return "color";
    }
    return "?";
}

// Records and forwards the message without throwing; Fail adds the throw.
void TScript::Report(const std::string& msg) {
    failures_.push_back(msg);
    if (reporter_) reporter_(msg);
}

void TScript::Fail(const std::string& msg) {
    Report(msg);
    throw ScriptError(msg);
}

// The request is logged before any check, so Seen also lists the one that failed. Open, save and
// colour steps match on kind alone. The step leaves the queue before the caller runs its action,
// so nested requests raised by that action meet the steps after it.
TScript::Step TScript::Take(Kind kind, const std::string& request) {
    seen_.push_back(request);
    if (steps_.empty()) Fail("Unexpected request: " + request + " (the script expects nothing more)");
    Step& next = steps_.front();
    bool match = next.kind == kind;
    if (match && (kind == Kind::Modal || kind == Kind::Message || kind == Kind::Error))
        match = request == Describe(next);
    if (!match) Fail("Unexpected request: " + request + " (the script expects " + Describe(next) + ")");
    Step s = std::move(next);
    steps_.erase(steps_.begin());
    return s;
}

// Returns as soon as the scripted action has set a modal result. Otherwise the answer closes the
// form, and mrNone fails.
void TScript::RunModal(TForm& form) {
    Step s = Take(Kind::Modal, "modal " + form.Name());
    if (s.act) s.act(form);
    if (form.ModalResult() != mrNone) return;
    if (s.answer == mrNone) Fail("The form " + form.Name() + " is still open after the scripted action");
    // Close the form as a person would: with the button of that result.
    std::function<TButton*(TWinControl*)> find = [&](TWinControl* w) -> TButton* {
        for (int i = 0; i < w->ControlCount(); ++i) {
            TControl* c = w->Controls(i);
            if (auto* b = dynamic_cast<TButton*>(c))
                if (b->ModalResult() == s.answer && b->Showing() && b->Enabled()) return b;
            if (auto* wc = dynamic_cast<TWinControl*>(c))
                if (TButton* b = find(wc)) return b;
        }
        return nullptr;
    };
    // Clicking hands the button's modal result to its form, which ends the check below.
    if (TButton* b = find(&form)) b->Click();
    if (form.ModalResult() != mrNone) return;
    // With no such button, mrCancel closes the form as the close box would, and any other answer
    // is set directly.
    if (s.answer == mrCancel) form.Close();
    else form.SetModalResult(s.answer);
}

// Error boxes always get mrOk, whatever the step says. For other boxes the answer must come from a
// button the box offers: answering mrOk to a box with only Yes and No fails.
TModalResult TScript::Message(const TMessageRequest& request) {
    bool error = request.Kind == TMessageKind::Error;
    Step s = Take(error ? Kind::Error : Kind::Message, (error ? "error " : "message ") + request.Text);
    if (error) return mrOk;
    for (int b = mbYes; b <= mbClose; ++b)
        if (request.Buttons.Contains(TMsgDlgBtn(b)) && ButtonResult(TMsgDlgBtn(b)) == s.answer) return s.answer;
    Fail("The message \"" + request.Text + "\" has no button that answers " + std::to_string(s.answer));
}

bool TScript::ChooseFile(TOpenDialog& dialog, bool save) {
    Step s = Take(save ? Kind::Save : Kind::Open, save ? "save" : "open");
    // The check runs before FileName is set, so it sees the dialog as it was opened; a cancelled
    // step leaves FileName untouched.
    if (s.check) s.check(dialog);
    if (!s.path) return false;
    dialog.FileName = *s.path;
    return true;
}

bool TScript::ChooseColor(TColorDialog& dialog) {
    Step s = Take(Kind::Color, "color");
    if (!s.color) return false;
    dialog.Color = *s.color;
    return true;
}

bool TScript::Verify() {
    // The report runs only on the first call; the result is worked out again on every call.
    if (!verified_) {
        verified_ = true;
        // After a failure the rest of the script cannot have run; the first
        // failure says what went wrong.
        if (failures_.empty())
            for (const Step& s : steps_) Report("Expected request never came: " + Describe(s));
    }
    return failures_.empty() && steps_.empty();
}

}  // namespace ui::testing
