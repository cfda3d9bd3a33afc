// The state the main window owns, in the order the window declares it after
// its components. Every other part of the workstation reaches it through
// Form1.
//
// Arrays that the window indexes from 1 (channels 1..4, charts 1..5) have one
// element more than they hold and element 0 unused, so `Min[5]` is the
// full-recording chart and `aCH[1]` channel 1. Lists indexed from 0 (`aV`,
// `bV`, `NulFilter`, `Chan`) have exactly their length.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "runtime/inifile.h"
#include "ui/canvas.h"
#include "workstation/recording.h"

// An axis title: at most MaxBytes bytes. A longer text keeps its first
// MaxBytes bytes, less the bytes of a character that would be cut in two, so
// five Cyrillic letters fit and a title never ends in half a letter: a cut
// letter would be drawn as a substitute glyph and written back to the
// settings file as a broken byte.
class TAxisTitle {
public:
    static constexpr std::size_t MaxBytes = 10;

    TAxisTitle() = default;
    TAxisTitle(std::string_view s) { assign(s); }
    TAxisTitle& operator=(std::string_view s) {
        assign(s);
        return *this;
    }
    void assign(std::string_view s) { text_ = rec::CutUtf8(s, MaxBytes); }

    const std::string& str() const { return text_; }
    operator const std::string&() const { return text_; }
    bool empty() const { return text_.empty(); }
    std::size_t size() const { return text_.size(); }
    friend bool operator==(const TAxisTitle& a, std::string_view b) { return a.text_ == b; }

private:
    std::string text_;
};

struct TForm1State {
    std::unique_ptr<rt::TIniFile> IniFile;  // set only during the settings read and write passes

    std::array<int32_t, 6> Min{};  // [1..4] channel charts, [5] full-recording chart
    std::array<int32_t, 6> Max{};
    int32_t TimerWorkInterval = 0;  // ms
    bool Diff1Flag = false;         // channel 3 carries the derivative of channel 1
    bool Diff2Flag = false;         // channel 4 carries the derivative of channel 2
    int32_t EventNo = 0;
    int32_t FullCH = 0;  // channel 1..4 drawn in the full-recording chart
    double ar = 0;       // arrhythmia threshold; stored and edited only
    int32_t NPoints = 0;  // samples per sweep, records per page
    std::array<double, 5> RoCH{};  // [1..4]
    std::array<double, 10> aV{};   // perfusion volume table, rows 0..9
    std::array<double, 10> bV{};
    bool Stopped = false;
    bool Paused = false;
    bool GoingSmoothly = false;
    std::array<int32_t, 4> NulFilter{};  // TNulFilterKind of display channel index + 1, as stored
    std::array<bool, 5> Smooth{};        // [1..4]
    bool LabelsFlag = false;
    bool GridFlag = false;
    std::array<TAxisTitle, 6> AxX;  // [1..4] channel charts, [5] full-recording chart
    std::array<TAxisTitle, 6> AxY;
    std::array<uint8_t, 5> ChType{};  // [1..4] TChType, as stored
    bool TouchPanelFlag = false;
    bool ShowInfoFlag = false;
    bool ShowSignalFlag = false;
    bool MarkerDragging = false;
    int32_t MarkerX = 0;

    // Window positions read at start and applied when the main window is first
    // shown. Ch1, Ch2, Ch4, Ch5 are the measurement windows of display
    // channels 1, 2, 3, 4 (named after their chart images).
    int32_t MainWndTop = 0;
    int32_t MainWndLeft = 0;
    int32_t TouchWndTop = 0;
    int32_t TouchWndLeft = 0;
    int32_t XYWinCh1Top = 0;
    int32_t XYWinCh1Left = 0;
    int32_t XYWinCh2Top = 0;
    int32_t XYWinCh2Left = 0;
    int32_t XYWinCh4Top = 0;
    int32_t XYWinCh4Left = 0;
    int32_t XYWinCh5Top = 0;
    int32_t XYWinCh5Left = 0;

    // Per channel (0..3) the last five readings, index 4 newest.
    std::array<std::array<int32_t, 5>, 4> RawHistory{};
    std::array<std::array<int32_t, 5>, 4> FilteredHistory{};

    TData Fragment;
    TPhysEvent EventTable;
    std::string DataFileName;
    std::unique_ptr<rec::RecordingStream> DataStream;

    std::array<double, 5> aCH{};      // [1..4] calibration offset
    std::array<double, 5> bCH{};      // [1..4] calibration slope
    std::array<int32_t, 4> Chan{};    // ChannelMap: device input of display channel index + 1, as stored

    ui::TColor BrushGraphColor = 0;  // chart background
    ui::TColor PenGraphColor = 0;    // traces
    ui::TColor AxisGraphColor = 0;   // frame, ticks, titles, event marks

    ui::TFont TextFont;   // result memos
    ui::TFont GraphFont;  // chart texts
};
