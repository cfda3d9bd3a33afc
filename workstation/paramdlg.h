// TParamDlg: the settings dialog. It holds no settings of its own: every
// control mirrors a field of the main window's state, filled by Fill before
// the dialog is shown and copied back by CopyTo after OK.
//
// Its page "Калибровка" exchanges the eight calibration texts with a
// coefficient file (".klb"): INI text with the section "Coef" and the keys
// "a1".."a4" (default "0") and "b1".."b4" (default "1"), the values being the
// edits' texts exactly as they stand.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "forms/paramdlg.h"
#include "ui/forms.h"
#include "workstation/form1state.h"

inline constexpr const char* COEF_SECTION = "Coef";

// The texts of EditCH1A..EditCH4A (A) and EditCH1B..EditCH4B (B).
struct TCoefTexts {
    std::array<std::string, 4> A;
    std::array<std::string, 4> B;
};

// No coefficient file comes near this size; a larger file is refused unread.
inline constexpr int64_t COEF_FILE_MAX_BYTES = 1 << 20;
inline constexpr const char* MSG_COEF_OVER_RECORDING = "Unable to save the coefficients over a recording!";

// Reads the coefficient file: a missing file, section or key gives "0" for
// an a and "1" for a b. A file that exists but cannot be read, anything but
// a regular file, and a file larger than COEF_FILE_MAX_BYTES raise
// rt::EFOpenError naming it.
TCoefTexts ReadCoefFile(const std::string& fileName);
// Whether saving coefficients to fileName would write into a recording: a
// file of one (rec::RecordingOf: the open recording, openRecording, empty
// when none, and its companions, a companion beside a ".dat", anything of a
// recording another program writes), an existing file named as a recording
// or event file (".dat", ".evt", any case), or an existing file holding
// binary bytes (a NUL), which no text file holds.
bool IsRecordingFile(const std::string& fileName, const std::string& openRecording);
// Writes "a1".."a4" then "b1".."b4" into the section "Coef", keeping the
// file's other sections and keys; an empty text removes its key instead.
// Raises rt::EFCreateError when the file cannot be written (it is then left
// as it was), std::invalid_argument for a text holding a line break.
void WriteCoefFile(const std::string& fileName, const TCoefTexts& texts);

class TParamDlg : public ui::TForm, public forms::TParamDlgComponents {
public:
    explicit TParamDlg(ui::TComponent* owner);
    ~TParamDlg() override;

    // Lays the grid's fixed column with its levels and default cells and
    // fills both font-name lists with the installed fonts.
    void FormCreate(ui::TObject* Sender);
    // "DAQ Setup": the device setup dialog.
    void Button1Click(ui::TObject* Sender);
    // "Открыть": a coefficient file into the eight coefficient edits.
    void BitBtn3Click(ui::TObject* Sender);
    // "Сохранить": the eight coefficient edits into a coefficient file.
    void BitBtn4Click(ui::TObject* Sender);

    // Fills every control from the fields of `s`. A choice whose stored index
    // names no item, or a colour the box does not list, is shown with no item
    // chosen; a spin edit shows an out-of-range value as its nearest limit.
    void Fill(const TForm1State& s);
    // Copies the controls back into `s`, each field as soon as its control
    // has been read. At the first text that is not a number (or not a whole
    // number where one is wanted) it stops and returns false: the fields
    // before it keep their new values, it and all later ones their old.
    // A choice list with no item chosen and a colour box with no colour
    // listed leave their field as it was. The result memos' font is not
    // the dialog's business: the caller applies TextFont after a full copy.
    bool CopyTo(TForm1State& s) const;

private:
    ui::THandlers Handlers();
};

// Created at start-up; lives until the program ends.
extern TParamDlg* ParamDlg;
