/*
 * File, colour and message dialogs over the interaction seam. A module-level folder string, empty
 * until set, is the base for relative InitialDir and file names. A successful file choice moves it
 * to the chosen file's folder unless ofNoChangeDir is set. Each Execute keeps the value it returns
 * and puts it back when the person cancels, so the interaction may write into the dialog freely.
 */
#include "ui/dialogs.h"

#include <filesystem>

#include "runtime/files.h"
#include "ui/forms.h"

namespace ui {

namespace {
std::string g_dialogFolder;

std::filesystem::path BaseFolder() {
    std::error_code ec;
    // The error_code overload makes a failure to read the current folder give an empty path
    // instead of throwing.
    return g_dialogFolder.empty() ? std::filesystem::current_path(ec) : std::filesystem::path(g_dialogFolder);
}
}  // namespace

std::string DialogFolder() { return g_dialogFolder; }
void SetDialogFolder(const std::string& folder) { g_dialogFolder = folder; }

std::vector<TFilterEntry> ParseFilter(const std::string& filter) {
    std::vector<std::string> parts;
    size_t start = 0;
    // The <= lets an empty last piece count: "a|" gives {"a", ""} and "" gives {""}.
    while (start <= filter.size()) {
        size_t bar = filter.find('|', start);
        if (bar == std::string::npos) bar = filter.size();
        parts.push_back(filter.substr(start, bar - start));
        start = bar + 1;
    }
    std::vector<TFilterEntry> r;
    // Pieces are taken in pairs, so an odd trailing name is dropped: "A|*.a|B" gives one entry.
    for (size_t i = 0; i + 1 < parts.size(); i += 2) {
        TFilterEntry e;
        e.Name = parts[i];
        size_t s = 0;
        const std::string& p = parts[i + 1];
        while (s <= p.size()) {
            size_t semi = p.find(';', s);
            if (semi == std::string::npos) semi = p.size();
            std::string pat = p.substr(s, semi - s);
            // Empty patterns are skipped: "*.a;;*.b;" gives {"*.a", "*.b"}.
            if (!pat.empty()) e.Patterns.push_back(pat);
            s = semi + 1;
        }
        // A pair with both parts empty, as from "||", yields no entry.
        if (e.Name.empty() && e.Patterns.empty()) continue;
        r.push_back(std::move(e));
    }
    return r;
}

TOpenDialog::TOpenDialog(TComponent* owner) : TComponent(owner) {}

static std::string WithExt(const std::string& name, const std::string& defaultExt) {
    if (defaultExt.empty() || defaultExt == ".") return name;
    if (name.empty() || name.back() == '/') return name;
    if (!rt::ExtractFileExt(name).empty()) return name;
    // "report" with "txt" or ".txt" gives "report.txt"; names ending in '/' or already having an
    // extension are left alone.
    return name + (defaultExt[0] == '.' ? defaultExt : "." + defaultExt);
}

std::string TOpenDialog::AddDefaultExt(const std::string& name) const {
    if (rt::FileExists(name)) return name;
    return WithExt(name, DefaultExt);
}

std::string TOpenDialog::StartFolder() const {
    namespace fs = std::filesystem;
    // An absolute InitialDir replaces the base under operator/ and a relative one is joined to it;
    // an empty one leaves the base with a trailing separator, which the next line strips. The root
    // "/" has no file name either and is kept.
    fs::path start = (BaseFolder() / InitialDir).lexically_normal();
    // "/a/b/" names the folder "/a/b".
    if (!start.has_filename() && start != start.root_path()) start = start.parent_path();
    return start.string();
}

bool TOpenDialog::Execute() {
    TInteraction& ix = RequireInteraction(save_ ? "a save dialog" : "an open dialog");
    std::string before = FileName;
    if (!ix.ChooseFile(*this, save_)) {
        FileName = before;
        return false;
    }
    FileName = AddDefaultExt(FileName);
    if (!Options.Contains(ofNoChangeDir)) {
        // A relative FileName is taken within the dialog folder; "/a/b/x.txt" moves the folder to
        // "/a/b".
        const std::filesystem::path chosen = (BaseFolder() / FileName).lexically_normal();
        if (chosen.has_parent_path()) g_dialogFolder = chosen.parent_path().string();
    }
    return true;
}

// Like the class library's, a save dialog asks before replacing a file only
// when ofOverwritePrompt is set.
TSaveDialog::TSaveDialog(TComponent* owner) : TOpenDialog(owner) { save_ = true; }

// A save dialog always adds the extension, whether or not a file of the bare name exists.
std::string TSaveDialog::AddDefaultExt(const std::string& name) const { return WithExt(name, DefaultExt); }

TColorDialog::TColorDialog(TComponent* owner) : TComponent(owner) {}

bool TColorDialog::Execute() {
    TInteraction& ix = RequireInteraction("a colour dialog");
    TColor before = Color;
    if (!ix.ChooseColor(*this)) {
        Color = before;
        return false;
    }
    return true;
}

void ShowMessage(const std::string& text) {
    TMessageRequest r;
    r.Text = text;
    r.Caption = Application.Title();
    r.Type = mtCustom;
    r.Buttons = {mbOK};
    RequireInteraction("the message \"" + text + "\"").Message(r);
}

TModalResult MessageDlg(const std::string& caption, const std::string& text, TMsgDlgType type,
                        TMsgDlgButtons buttons, int /*helpContext*/) {
    TMessageRequest r;
    r.Text = text;
    r.Caption = caption;
    r.Type = type;
    // An empty button set becomes a single OK button.
    r.Buttons = buttons.Empty() ? TMsgDlgButtons{mbOK} : buttons;
    return RequireInteraction("the message \"" + text + "\"").Message(r);
}

TModalResult MessageDlg(const std::string& text, TMsgDlgType type, TMsgDlgButtons buttons, int helpContext) {
    static const char* const captions[] = {"Warning", "Error", "Information", "Confirmation", ""};
    // Other types take their caption from the table by the type's value.
    std::string caption = type == mtCustom ? Application.Title() : captions[type];
    return MessageDlg(caption, text, type, buttons, helpContext);
}

}  // namespace ui
