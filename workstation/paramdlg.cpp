/*
 * Moves settings between the main window's state and the settings dialog's controls, and exchanges
 * the eight calibration texts with an INI coefficient file. Fill and CopyTo reach the controls
 * through small pointer arrays built on each call from the generated component members
 * (ChannelControls, CoefEdits), so loop index i stands for channel or chart i+1. Loading a
 * coefficient file reads every key before any edit changes. Saving first asks IsRecordingFile
 * whether the chosen name belongs to a recording, passing the open recording's name from Form1
 * when there is one. Handlers pairs the form's event names with member functions for the form
 * builder.
 */
#include "workstation/paramdlg.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <filesystem>

#include "device/daqsetup.h"
#include "runtime/files.h"
#include "runtime/inifile.h"
#include "runtime/textconv.h"
#include "ui/dialogs.h"
#include "workstation/recfiles.h"
#include "workstation/unit1.h"

// Cleared by the destructor only while it points at the dialog being destroyed.
TParamDlg* ParamDlg = nullptr;

// ---------------------------------------------------------------------------
// Coefficient files

namespace {

// Builds "a1".."a4" and "b1".."b4": i runs 0..3, so '1' + i gives the digit characters '1' to '4'.
std::string Key(char prefix, int i) { return std::string(1, prefix) + char('1' + i); }

// A file far larger than eight short lines is no coefficient file and is
// not read whole; a named pipe is not waited on.
void RequireSmall(const std::string& fileName) {
    // O_NONBLOCK keeps open from waiting for a writer when the name is a named pipe; O_CLOEXEC
    // keeps the descriptor out of any program started by exec.
    const int fd = ::open(fileName.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return;  // the INI reader says why
    struct stat st {};
    // Only a regular file's size is judged here; a failed fstat or a non-regular file is not
    // refused at this point. Example: a 2,000,000-byte file exceeds COEF_FILE_MAX_BYTES
    // (1,048,576) and is refused.
    const bool large = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > COEF_FILE_MAX_BYTES;
    ::close(fd);
    // The descriptor is already closed, so a refused file leaves no descriptor open.
    if (large)
        throw rt::EFOpenError("Unable to open file \"" + fileName + "\": it is too large for a coefficient file");
}

}  // namespace

// The size check comes first, so an oversized file never reaches the INI reader; every key is then
// read with its default.
TCoefTexts ReadCoefFile(const std::string& fileName) {
    RequireSmall(fileName);
    const rt::TIniFile ini(fileName);
    // The INI reader takes a file it could not read for an empty one;
    // loading the defaults then would silently replace the operator's
    // coefficients.
    if (!ini.LoadError().empty())
        throw rt::EFOpenError("Unable to open file \"" + fileName + "\": " + ini.LoadError());
    TCoefTexts t;
    for (int i = 0; i < 4; ++i) t.A[size_t(i)] = ini.ReadString(COEF_SECTION, Key('a', i), "0");
    for (int i = 0; i < 4; ++i) t.B[size_t(i)] = ini.ReadString(COEF_SECTION, Key('b', i), "1");
    return t;
}

// Checks run from cheapest to costliest: membership by name or lock, then existence, then
// extension, and only then the file's first bytes. A name that does not exist yet is judged by
// RecordingOf alone, so a fresh name beside no recording passes.
bool IsRecordingFile(const std::string& fileName, const std::string& openRecording) {
    if (!rec::RecordingOf(fileName, openRecording).empty()) return true;
    std::error_code ec;
    // Errors such as an unreadable folder are caught in ec, and exists then gives false, so the
    // name counts as absent.
    if (!std::filesystem::exists(fileName, ec)) return false;
    for (const char* ext : {".dat", ".evt"})
        if (rt::SameText(rt::ExtractFileExt(fileName), ext)) return true;
    // Text never holds a NUL byte; samples, times and event slots do.
    const int fd = ::open(fileName.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    // A file that exists but cannot be opened for reading is not judged binary here.
    if (fd < 0) return false;
    struct stat st {};
    bool binary = false;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        // Only the first 65536 bytes are looked at; a single NUL among them is enough.
        char buf[65536];
        const ssize_t n = ::read(fd, buf, sizeof buf);
        // A read of 0 bytes (empty file) or -1 (error) gives false.
        binary = n > 0 && std::memchr(buf, 0, size_t(n)) != nullptr;
    }
    ::close(fd);
    return binary;
}

// The eight keys are all set before the single UpdateFile call that writes the file.
void WriteCoefFile(const std::string& fileName, const TCoefTexts& texts) {
    rt::TIniFile ini(fileName);
    for (int i = 0; i < 4; ++i) ini.WriteString(COEF_SECTION, Key('a', i), texts.A[size_t(i)]);
    for (int i = 0; i < 4; ++i) ini.WriteString(COEF_SECTION, Key('b', i), texts.B[size_t(i)]);
    ini.UpdateFile();
}

// ---------------------------------------------------------------------------
// The dialog

TParamDlg::TParamDlg(ui::TComponent* owner) : ui::TForm(owner) { forms::BuildParamDlg(*this, Handlers(), *this); }

// Compares before clearing, so destroying some other instance leaves the global alone.
TParamDlg::~TParamDlg() {
    if (ParamDlg == this) ParamDlg = nullptr;
}

// Returned by value to BuildParamDlg in the constructor; each string is paired with the member
// function of the same name.
ui::THandlers TParamDlg::Handlers() {
    ui::THandlers h;
    h.Add("FormCreate", this, &TParamDlg::FormCreate)
        .Add("Button1Click", this, &TParamDlg::Button1Click)
        .Add("BitBtn3Click", this, &TParamDlg::BitBtn3Click)
        .Add("BitBtn4Click", this, &TParamDlg::BitBtn4Click);
    return h;
}

void TParamDlg::FormCreate(ui::TObject*) {
    for (int row = 0; row <= 9; ++row) {
        // Row r of the fixed column shows 150 + 10·r: 150 for row 0, 240 for row 9. Columns 1 and
        // 2 start at "0" and "1", the same defaults a coefficient file gives.
        StringGrid->SetCells(0, row, rt::IntToStr(150 + 10 * row));
        StringGrid->SetCells(1, row, "0");
        StringGrid->SetCells(2, row, "1");
    }
    // Both boxes are filled from this one list, read once.
    const ui::TStrings& fonts = ui::Screen.Fonts();
    TextFontBox->Items().Assign(fonts);
    GraphFontBox->Items().Assign(fonts);
}

void TParamDlg::Button1Click(ui::TObject*) { CONECT::DAQSETUP(); }

namespace {

// Element i of A and of B is the edit of channel i+1.
struct TCoefEdits {
    std::array<ui::TEdit*, 4> A;
    std::array<ui::TEdit*, 4> B;
};

// Built on each call from the component members; it holds pointers only and owns nothing.
TCoefEdits CoefEdits(const forms::TParamDlgComponents& c) {
    return {{c.EditCH1A, c.EditCH2A, c.EditCH3A, c.EditCH4A}, {c.EditCH1B, c.EditCH2B, c.EditCH3B, c.EditCH4B}};
}

}  // namespace

// A cancelled dialog changes nothing. An EFOpenError from ReadCoefFile leaves this handler before
// the loops, with every edit unchanged.
void TParamDlg::BitBtn3Click(ui::TObject*) {
    if (!OpenDialog1->Execute()) return;
    // Read whole before any edit changes, so a failed read changes none.
    const TCoefTexts t = ReadCoefFile(OpenDialog1->FileName);
    const TCoefEdits e = CoefEdits(*this);
    for (size_t i = 0; i < 4; ++i) e.A[i]->SetText(t.A[i]);
    for (size_t i = 0; i < 4; ++i) e.B[i]->SetText(t.B[i]);
}

// When Form1 or its DataStream is absent, the open recording's name passed on is empty, and only
// locks, neighbouring files and content decide.
void TParamDlg::BitBtn4Click(ui::TObject*) {
    if (!SaveDialog1->Execute()) return;
    // The INI writer would append its text to the samples and take the
    // stop time for a line of its own.
    if (IsRecordingFile(SaveDialog1->FileName, Form1 && Form1->DataStream ? Form1->DataStream->FileName() : "")) {
        ui::ShowMessage(MSG_COEF_OVER_RECORDING);
        return;
    }
    // The texts go to the file exactly as typed; no check that they are numbers is made here.
    const TCoefEdits e = CoefEdits(*this);
    TCoefTexts t;
    for (size_t i = 0; i < 4; ++i) t.A[i] = e.A[i]->Text();
    for (size_t i = 0; i < 4; ++i) t.B[i] = e.B[i]->Text();
    WriteCoefFile(SaveDialog1->FileName, t);
}

// ---------------------------------------------------------------------------
// Fields to controls and back

namespace {

// The controls of one kind for channels or charts 1..N, element 0 first.
struct TControls {
    // Element 4 of these chart arrays is the fifth chart, whose axis edits are the "Full" ones.
    std::array<ui::TEdit*, 5> Min, Max, AxX, AxY;  // charts 1..5
    std::array<ui::TSpinEdit*, 4> Chan;
    std::array<ui::TEdit*, 4> Ro;
    std::array<ui::TComboBox*, 4> Filter, Kind;
    std::array<ui::TCheckBox*, 4> Smooth;
};

// The brace lists fill TControls in its declaration order (Min, Max, AxX, AxY, Chan, Ro, Filter,
// Kind, Smooth), so a new field must be added at the same place in both.
TControls ChannelControls(const forms::TParamDlgComponents& c) {
    return {
        {c.EditMin1, c.EditMin2, c.EditMin3, c.EditMin4, c.EditMin5},
        {c.EditMax1, c.EditMax2, c.EditMax3, c.EditMax4, c.EditMax5},
        {c.EditAxCH1X, c.EditAxCH2X, c.EditAxCH3X, c.EditAxCH4X, c.EditAxFullX},
        {c.EditAxCH1Y, c.EditAxCH2Y, c.EditAxCH3Y, c.EditAxCH4Y, c.EditAxFullY},
        {c.SpinCh1, c.SpinCh2, c.SpinCh3, c.SpinCh4},
        {c.EditRo1, c.EditRo2, c.EditRo3, c.EditRo4},
        {c.ComboFiltrCh1, c.ComboFiltrCh2, c.ComboFiltrCh3, c.ComboFiltrCh4},
        {c.ComboBox1, c.ComboBox2, c.ComboBox3, c.ComboBox4},
        {c.CheckSmooth1, c.CheckSmooth2, c.CheckSmooth3, c.CheckSmooth4},
    };
}

// A stored index that names no item shows no item.
void ShowChoice(ui::TComboBox* box, int64_t index) {
    // Example: with two items, a stored 3 or a -1 selects -1, i.e. nothing. The int64_t parameter
    // lets Fill pass FullCH − 1 without overflow.
    box->SetItemIndex(index >= 0 && index < box->Items().Count() ? int(index) : -1);
}

// v is written only on success, so a rejected text leaves the state's field as it was, which
// CopyTo relies on.
bool ReadWhole(const ui::TEdit* e, int32_t& v) {
    int32_t r;
    if (!rt::TryStrToInt(e->Text(), r)) return false;
    v = r;
    return true;
}

// No calibration, table entry or threshold is meant by "Inf" or "Nan".
bool ReadReal(const std::string& text, double& v) { return rt::TryStrToFiniteFloat(text, v); }

}  // namespace

// Charts and channels are read at k+1 or i+1 (Min[1]..Min[5], aCH[1]..aCH[4]), while Chan,
// NulFilter, aV and bV are read from 0.
void TParamDlg::Fill(const TForm1State& s) {
    const TControls c = ChannelControls(*this);
    for (size_t k = 0; k < 5; ++k) {
        c.Min[k]->SetText(rt::IntToStr(s.Min[k + 1]));
        c.Max[k]->SetText(rt::IntToStr(s.Max[k + 1]));
    }
    SpinN->SetValue(s.NPoints);
    SpinTimer->SetValue(s.TimerWorkInterval);
    CheckBoxDiff1->SetChecked(s.Diff1Flag);
    CheckBoxDiff2->SetChecked(s.Diff2Flag);
    // FullCH counts from 1 and the box from 0: FullCH 1 selects item 0, and FullCH 0 becomes -1,
    // which selects none.
    ShowChoice(ComboFullCH, int64_t{s.FullCH} - 1);
    Edit11->SetText(rt::FloatToStr(s.ar));
    for (size_t i = 0; i < 4; ++i) c.Chan[i]->SetValue(s.Chan[i]);
    const TCoefEdits coef = CoefEdits(*this);
    for (size_t i = 0; i < 4; ++i) coef.A[i]->SetText(rt::FloatToStr(s.aCH[i + 1]));
    for (size_t i = 0; i < 4; ++i) coef.B[i]->SetText(rt::FloatToStr(s.bCH[i + 1]));
    for (size_t i = 0; i < 4; ++i) c.Ro[i]->SetText(rt::FloatToStr(s.RoCH[i + 1]));
    // NulFilter holds the item index itself, with no offset.
    for (size_t i = 0; i < 4; ++i) ShowChoice(c.Filter[i], s.NulFilter[i]);
    for (size_t i = 0; i < 4; ++i) c.Smooth[i]->SetChecked(s.Smooth[i + 1]);
    CheckBox4->SetChecked(s.LabelsFlag);
    CheckBoxGrid->SetChecked(s.GridFlag);
    for (size_t k = 0; k < 5; ++k) {
        c.AxX[k]->SetText(s.AxX[k + 1]);
        c.AxY[k]->SetText(s.AxY[k + 1]);
    }
    for (size_t i = 0; i < 4; ++i) ShowChoice(c.Kind[i], s.ChType[i + 1]);
    for (int row = 0; row <= 9; ++row) {
        // Only columns 1 and 2 are written; the fixed column keeps the levels FormCreate wrote.
        StringGrid->SetCells(1, row, rt::FloatToStr(s.aV[size_t(row)]));
        StringGrid->SetCells(2, row, rt::FloatToStr(s.bV[size_t(row)]));
    }
    CheckBoxTouchPanel->SetChecked(s.TouchPanelFlag);
    CheckBoxShowInfo->SetChecked(s.ShowInfoFlag);
    CheckBoxShowSignal->SetChecked(s.ShowSignalFlag);
    ColorBoxBrushGraph->SetSelected(s.BrushGraphColor);
    ColorBoxPenGraph->SetSelected(s.PenGraphColor);
    ColorBoxAxisGraph->SetSelected(s.AxisGraphColor);
    TextFontBox->SetText(s.TextFont.Name);
    EditTextSize->SetValue(s.TextFont.Size);
    GraphFontBox->SetText(s.GraphFont.Name);
    EditGraphSize->SetValue(s.GraphFont.Size);
}

bool TParamDlg::CopyTo(TForm1State& s) const {
    const TControls c = ChannelControls(*this);
    for (size_t k = 0; k < 5; ++k) {
        // A Min or Max text that rt::TryStrToInt rejects ends the copy here, before any later
        // field changes.
        if (!ReadWhole(c.Min[k], s.Min[k + 1])) return false;
        if (!ReadWhole(c.Max[k], s.Max[k + 1])) return false;
    }
    s.NPoints = SpinN->Value();
    s.TimerWorkInterval = SpinTimer->Value();
    s.Diff1Flag = CheckBoxDiff1->Checked();
    s.Diff2Flag = CheckBoxDiff2->Checked();
    // ItemIndex + 1 turns the box's 0-based choice back into the 1-based FullCH, the inverse of
    // Fill.
    if (ComboFullCH->ItemIndex() >= 0) s.FullCH = ComboFullCH->ItemIndex() + 1;
    if (!ReadReal(Edit11->Text(), s.ar)) return false;
    for (size_t i = 0; i < 4; ++i) s.Chan[i] = c.Chan[i]->Value();
    const TCoefEdits coef = CoefEdits(*this);
    for (size_t i = 0; i < 4; ++i)
        if (!ReadReal(coef.A[i]->Text(), s.aCH[i + 1])) return false;
    for (size_t i = 0; i < 4; ++i)
        if (!ReadReal(coef.B[i]->Text(), s.bCH[i + 1])) return false;
    for (size_t i = 0; i < 4; ++i)
        if (!ReadReal(c.Ro[i]->Text(), s.RoCH[i + 1])) return false;
    for (size_t i = 0; i < 4; ++i)
        if (c.Filter[i]->ItemIndex() >= 0) s.NulFilter[i] = c.Filter[i]->ItemIndex();
    for (size_t i = 0; i < 4; ++i) s.Smooth[i + 1] = c.Smooth[i]->Checked();
    s.LabelsFlag = CheckBox4->Checked();
    s.GridFlag = CheckBoxGrid->Checked();
    for (size_t k = 0; k < 5; ++k) {
        s.AxX[k + 1] = c.AxX[k]->Text();
        s.AxY[k + 1] = c.AxY[k]->Text();
    }
    for (size_t i = 0; i < 4; ++i)
        if (c.Kind[i]->ItemIndex() >= 0) s.ChType[i + 1] = uint8_t(c.Kind[i]->ItemIndex());
    for (int row = 0; row <= 9; ++row) {
        // Cells are read row by row, a before b, so a bad b in row 3 leaves row 3's a already
        // copied.
        if (!ReadReal(StringGrid->Cells(1, row), s.aV[size_t(row)])) return false;
        if (!ReadReal(StringGrid->Cells(2, row), s.bV[size_t(row)])) return false;
    }
    s.TouchPanelFlag = CheckBoxTouchPanel->Checked();
    s.ShowInfoFlag = CheckBoxShowInfo->Checked();
    s.ShowSignalFlag = CheckBoxShowSignal->Checked();
    s.BrushGraphColor = ColorBoxBrushGraph->Selected();
    s.PenGraphColor = ColorBoxPenGraph->Selected();
    s.AxisGraphColor = ColorBoxAxisGraph->Selected();
    s.TextFont.Name = TextFontBox->Text();
    s.TextFont.Size = EditTextSize->Value();
    s.GraphFont.Name = GraphFontBox->Text();
    s.GraphFont.Size = EditGraphSize->Value();
    return true;
}
