#include "workstation/settings.h"

#include <algorithm>
#include <exception>
#include <memory>

#include "runtime/files.h"
#include "runtime/textconv.h"
#include "workstation/fontstyles.h"

namespace {

std::string Numbered(const char* prefix, int i) { return prefix + rt::IntToStr(i); }

// The rows of the settings file in their one order. The read pass and the
// write pass both walk this list, so their orders cannot drift apart; each
// visitor reads into or writes from the references it is handed.
template <class Visitor>
void VisitRows(Visitor& v, TForm1State& s, TWindowPositions& pos, const ui::TFont& windowFont) {
    v.Integer(OPTPATH, "TimerWorkInterval", s.TimerWorkInterval, 10);
    v.Boolean(OPTPATH, "Diff1Flag", s.Diff1Flag, false);
    v.Boolean(OPTPATH, "Diff2Flag", s.Diff2Flag, false);
    v.Integer(OPTPATH, "FullCH", s.FullCH, 1);
    v.Real(OPTPATH, "ar", s.ar, "20");
    v.Integer(OPTPATH, "NPoints", s.NPoints, 1000);
    v.Boolean(OPTPATH, "LabelsFlag", s.LabelsFlag, true);
    v.Boolean(OPTPATH, "GridFlag", s.GridFlag, true);
    for (int i = 0; i <= 9; ++i) {
        v.Real(OPTPATH, Numbered("aV", i), s.aV[i], "0");
        v.Real(OPTPATH, Numbered("bV", i), s.bV[i], "1");
    }
    for (int i = 1; i <= 4; ++i) {
        v.Integer(OPTPATH, Numbered("Min", i), s.Min[i], 0);
        v.Integer(OPTPATH, Numbered("Max", i), s.Max[i], 1024);
        v.Integer(OPTPATH, Numbered("Chan", i), s.Chan[i - 1], i - 1);
        v.Real(OPTPATH, Numbered("aCH", i), s.aCH[i], "0");
        v.Real(OPTPATH, Numbered("bCH", i), s.bCH[i], "1");
        v.Real(OPTPATH, Numbered("RoCH", i), s.RoCH[i], "0.000001");
        v.Integer(OPTPATH, Numbered("NulFilter", i), s.NulFilter[i - 1], 0);
        v.Boolean(OPTPATH, Numbered("Smooth", i), s.Smooth[i], false);
        v.Title(OPTPATH, Numbered("AxXCH", i), s.AxX[i], "t, mm:ss");
        v.Title(OPTPATH, Numbered("AxYCH", i), s.AxY[i], "AD, mm");
        v.Byte(OPTPATH, Numbered("ChType", i), s.ChType[i], 1);  // ByAD
    }
    v.Integer(OPTPATH, "Min5", s.Min[5], 0);
    v.Integer(OPTPATH, "Max5", s.Max[5], 1024);
    v.Title(OPTPATH, "AxFullX", s.AxX[5], "t, mm:ss");
    v.Title(OPTPATH, "AxFullY", s.AxY[5], "AD, mm");

    v.Integer(DESPATH, "MainWndTop", pos.MainWndTop, 0);
    v.Integer(DESPATH, "MainWndLeft", pos.MainWndLeft, 204);
    v.Integer(DESPATH, "TouchWndTop", pos.TouchWndTop, 0);
    v.Integer(DESPATH, "TouchWndLeft", pos.TouchWndLeft, 0);
    v.Integer(DESPATH, "XYWinCh1Top", pos.XYWinCh1Top, 100);
    v.Integer(DESPATH, "XYWinCh1Left", pos.XYWinCh1Left, 830);
    v.Integer(DESPATH, "XYWinCh2Top", pos.XYWinCh2Top, 280);
    v.Integer(DESPATH, "XYWinCh2Left", pos.XYWinCh2Left, 830);
    v.Integer(DESPATH, "XYWinCh4Top", pos.XYWinCh4Top, 100);
    v.Integer(DESPATH, "XYWinCh4Left", pos.XYWinCh4Left, 830);
    v.Integer(DESPATH, "XYWinCh5Top", pos.XYWinCh5Top, 280);
    v.Integer(DESPATH, "XYWinCh5Left", pos.XYWinCh5Left, 830);

    v.Boolean(OPTPATH, "TouchPanelFlag", s.TouchPanelFlag, false);
    v.Boolean(OPTPATH, "ShowInfoFlag", s.ShowInfoFlag, false);
    v.Boolean(OPTPATH, "ShowSignalFlag", s.ShowSignalFlag, false);
    v.Colour(OPTPATH, "BrushGraphColor", s.BrushGraphColor, ui::clBlack);
    v.Colour(OPTPATH, "PenGraphColor", s.PenGraphColor, ui::clLime);
    v.Colour(OPTPATH, "AxisGraphColor", s.AxisGraphColor, ui::clYellow);

    for (ui::TFont* font : {&s.TextFont, &s.GraphFont}) {
        const std::string prefix = font == &s.TextFont ? "TextFont" : "GraphFont";
        v.Text(OPTPATH, prefix + "Name", font->Name, windowFont.Name);
        v.Colour(OPTPATH, prefix + "Color", font->Color, windowFont.Color);
        v.Integer(OPTPATH, prefix + "Size", font->Size, windowFont.Size);
        v.FontStyle(OPTPATH, prefix + "Style", font->Style);
    }
}

class Reader {
public:
    explicit Reader(const rt::TIniFile& ini) : ini_(ini) {}

    void Integer(const char* sec, const std::string& key, int32_t& field, int32_t def) {
        field = ini_.ReadInteger(sec, key, def);
    }
    // Kept in 8 bits: the low byte of the stored integer.
    void Byte(const char* sec, const std::string& key, uint8_t& field, int32_t def) {
        field = uint8_t(uint32_t(ini_.ReadInteger(sec, key, def)) & 0xFFu);
    }
    void Boolean(const char* sec, const std::string& key, bool& field, bool def) {
        field = ini_.ReadBool(sec, key, def);
    }
    // The default applies only to a missing key; a present value that is not
    // a finite number (empty, "nan" and "inf" included: the settings dialog
    // could show them but never take them back) is reported and replaced by
    // the default, and reading goes on so that the later keys and the fonts
    // still get theirs.
    void Real(const char* sec, const std::string& key, double& field, const char* defText) {
        const double def = rt::StrToFloat(defText);
        try {
            field = ini_.ValueExists(sec, key) ? rt::StrToFiniteFloat(ini_.ReadString(sec, key, "")) : def;
        } catch (const rt::EConvertError& e) {
            field = def;
            errors_.push_back(e.what());
        }
    }
    void Title(const char* sec, const std::string& key, TAxisTitle& field, const char* def) {
        field = ini_.ReadString(sec, key, def);
    }
    void Text(const char* sec, const std::string& key, std::string& field, const std::string& def) {
        field = ini_.ReadString(sec, key, def);
    }
    void Colour(const char* sec, const std::string& key, ui::TColor& field, ui::TColor def) {
        field = ui::TColor(ini_.ReadInteger(sec, key, int32_t(def)));
    }
    // Only the low byte of the stored value carries the style.
    void FontStyle(const char* sec, const std::string& key, ui::TFontStyles& field) {
        const uint32_t stored = uint32_t(ini_.ReadInteger(sec, key, 0));
        field = FONTSTYLESTOBYTES::BYTETOFONTSTYLES(uint8_t(stored & 0xFFu));
    }

    std::vector<std::string> TakeErrors() { return std::move(errors_); }

private:
    const rt::TIniFile& ini_;
    std::vector<std::string> errors_;
};

// A value is one line of the file: a line break pasted into a name or title
// is stored as a blank rather than failing the whole pass.
std::string OneLine(std::string text) {
    std::replace_if(text.begin(), text.end(), [](char c) { return c == '\n' || c == '\r'; }, ' ');
    return text;
}

class Writer {
public:
    explicit Writer(rt::TIniFile& ini) : ini_(ini) {}

    void Integer(const char* sec, const std::string& key, int32_t& field, int32_t) {
        ini_.WriteInteger(sec, key, field);
    }
    void Byte(const char* sec, const std::string& key, uint8_t& field, int32_t) {
        ini_.WriteInteger(sec, key, field);
    }
    void Boolean(const char* sec, const std::string& key, bool& field, bool) {
        ini_.WriteBool(sec, key, field);
    }
    void Real(const char* sec, const std::string& key, double& field, const char*) {
        ini_.WriteFloat(sec, key, field);
    }
    // An empty text removes its key, so it reads as its default next time.
    void Title(const char* sec, const std::string& key, TAxisTitle& field, const char*) {
        ini_.WriteString(sec, key, OneLine(field.str()));
    }
    void Text(const char* sec, const std::string& key, std::string& field, const std::string&) {
        ini_.WriteString(sec, key, OneLine(field));
    }
    void Colour(const char* sec, const std::string& key, ui::TColor& field, ui::TColor) {
        ini_.WriteInteger(sec, key, int32_t(field));
    }
    void FontStyle(const char* sec, const std::string& key, ui::TFontStyles& field) {
        ini_.WriteInteger(sec, key, FONTSTYLESTOBYTES::FONTSTYLESTOBYTE(field));
    }

private:
    rt::TIniFile& ini_;
};

// Keeps IniFile set for the length of one pass only, whatever way it ends.
class OpenForPass {
public:
    OpenForPass(TForm1State& s, const std::string& fileName) : s_(s) {
        s_.IniFile = std::make_unique<rt::TIniFile>(fileName);
    }
    ~OpenForPass() { s_.IniFile.reset(); }
    OpenForPass(const OpenForPass&) = delete;
    OpenForPass& operator=(const OpenForPass&) = delete;
    rt::TIniFile& Ini() { return *s_.IniFile; }

private:
    TForm1State& s_;
};

}  // namespace

std::string SettingsFileName(const std::string& exeName) {
    return rt::ExtractFilePath(exeName) + SETTINGS_FILE_NAME;
}

TWindowPositions SavedWindowPositions(const TForm1State& s) {
    TWindowPositions p;
    p.MainWndTop = s.MainWndTop;
    p.MainWndLeft = s.MainWndLeft;
    p.TouchWndTop = s.TouchWndTop;
    p.TouchWndLeft = s.TouchWndLeft;
    p.XYWinCh1Top = s.XYWinCh1Top;
    p.XYWinCh1Left = s.XYWinCh1Left;
    p.XYWinCh2Top = s.XYWinCh2Top;
    p.XYWinCh2Left = s.XYWinCh2Left;
    p.XYWinCh4Top = s.XYWinCh4Top;
    p.XYWinCh4Left = s.XYWinCh4Left;
    p.XYWinCh5Top = s.XYWinCh5Top;
    p.XYWinCh5Left = s.XYWinCh5Left;
    return p;
}

std::vector<std::string> ReadSettings(TForm1State& s, const std::string& fileName,
                                      const ui::TFont& windowFont) {
    OpenForPass file(s, fileName);
    Reader reader(file.Ini());
    TWindowPositions pos;
    VisitRows(reader, s, pos, windowFont);
    std::vector<std::string> errors;
    // Told at once, not first at close, where the file is refused again.
    if (!file.Ini().LoadError().empty())
        errors.push_back("Unable to read the settings file \"" + fileName + "\": " + file.Ini().LoadError() +
                         ". The defaults are used and the file is left as it is.");

    s.MainWndTop = pos.MainWndTop;
    s.MainWndLeft = pos.MainWndLeft;
    s.TouchWndTop = pos.TouchWndTop;
    s.TouchWndLeft = pos.TouchWndLeft;
    s.XYWinCh1Top = pos.XYWinCh1Top;
    s.XYWinCh1Left = pos.XYWinCh1Left;
    s.XYWinCh2Top = pos.XYWinCh2Top;
    s.XYWinCh2Left = pos.XYWinCh2Left;
    s.XYWinCh4Top = pos.XYWinCh4Top;
    s.XYWinCh4Left = pos.XYWinCh4Left;
    s.XYWinCh5Top = pos.XYWinCh5Top;
    s.XYWinCh5Left = pos.XYWinCh5Left;

    // A page larger than a TData overruns the fragment, a zero tick period
    // divides by zero in the derivative, and FullCH indexes the channels.
    // NulFilter, ChType and Chan stay as stored: their users handle any value.
    s.NPoints = std::clamp(s.NPoints, NPOINTS_MIN, NPOINTS_MAX);
    s.TimerWorkInterval = std::clamp(s.TimerWorkInterval, TIMER_INTERVAL_MIN, TIMER_INTERVAL_MAX);
    s.FullCH = std::clamp(s.FullCH, FULLCH_MIN, FULLCH_MAX);

    for (std::string& e : reader.TakeErrors()) errors.push_back(std::move(e));
    return errors;
}

std::string WriteSettings(TForm1State& s, const std::string& fileName, const TWindowPositions& positions) {
    try {
        OpenForPass file(s, fileName);
        Writer writer(file.Ini());
        TWindowPositions pos = positions;
        VisitRows(writer, s, pos, s.TextFont);
        file.Ini().UpdateFile();
        return {};
    } catch (const std::exception& e) {
        return e.what();
    }
}
