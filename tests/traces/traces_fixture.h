// Shared set-up of the chart tests of the main window: a window state with
// the default chart settings, pictures of the main window's sizes, pixel
// readers, and recording files in a fresh folder.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/fresh_folder.h"
#include "tests/support/pictures.h"
#include "ui/canvas.h"
#include "workstation/form1state.h"
#include "workstation/recording.h"

namespace tracestest {

constexpr ui::TColor kBack = ui::clBlack;
constexpr ui::TColor kAxis = ui::clYellow;
constexpr ui::TColor kPen = ui::clLime;

// Sizes of the pictures in the main window.
constexpr int kChannelW = 600;
constexpr int kFullW = 800;
constexpr int kH = 150;

// Limits 0..1024 on every chart, the default titles, black background,
// yellow axes, lime traces, no grid (so that only frame and trace are drawn
// inside the plot), NPoints 1000, FullCH 1 and the identity calibration.
inline std::unique_ptr<TForm1State> MakeState() {
    auto s = std::make_unique<TForm1State>();
    for (int i = 1; i <= 5; ++i) {
        s->Min[i] = 0;
        s->Max[i] = 1024;
        s->AxX[i] = "t, mm:ss";
        s->AxY[i] = "AD, mm";
    }
    for (int i = 1; i <= 4; ++i) {
        s->aCH[i] = 0;
        s->bCH[i] = 1;
    }
    s->BrushGraphColor = kBack;
    s->AxisGraphColor = kAxis;
    s->PenGraphColor = kPen;
    s->GraphFont.Name = "Arial";
    s->GraphFont.Size = 8;
    s->GridFlag = false;
    s->NPoints = 1000;
    s->FullCH = 1;
    s->Stopped = true;
    return s;
}

inline void SavePicture(const ui::TBitmap& b, const std::string& name) {
    picturetest::SavePicture(b, "traces", name);
}

using picturetest::CountColour;
using picturetest::Px;
using picturetest::SamePixels;

// Rows (ascending) of column x, between y0 and y1, that hold colour c.
inline std::vector<int> RowsOf(const ui::TBitmap& b, ui::TColor c, int x, int y0, int y1) {
    std::vector<int> rows;
    for (int y = y0; y <= y1; ++y)
        if (Px(b, x, y) == c) rows.push_back(y);
    return rows;
}

// The texts written while a recorder lived, at a given place.
inline std::vector<std::string> TextsAt(const ui::TTextLog& log, int x, int y) {
    std::vector<std::string> texts;
    for (const ui::TTextCall& c : log)
        if (c.X == x && c.Y == y) texts.push_back(c.Text);
    return texts;
}

// A test with its own folder for recording files, removed afterwards.
class RecordingDirTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = testsupport::FreshFolder("vardelo-traces");
        ASSERT_FALSE(dir_.empty());
    }
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    std::string Path(const std::string& name) const { return (dir_ / name).string(); }

    // A recording of n records, record k (0-based) made by `make`, opened for
    // reading as the window's stream.
    void OpenRecording(TForm1State& s, int64_t n, const std::function<SampleRecord(int64_t)>& make,
                       const std::string& name = "rec.dat") {
        std::vector<SampleRecord> records(static_cast<std::size_t>(n));
        for (int64_t k = 0; k < n; ++k) records[static_cast<std::size_t>(k)] = make(k);
        rec::WriteRecordingFile(Path(name), 0.25, records.data(), n, 0.5);
        s.DataStream = rec::RecordingStream::Open(Path(name));
    }

    // A file of n zero bytes.
    void WriteZeros(const std::string& path, std::size_t n) {
        std::ofstream f(path, std::ios::binary | std::ios::trunc);
        const std::string zeros(n, '\0');
        f.write(zeros.data(), static_cast<std::streamsize>(n));
    }

    std::filesystem::path dir_;
};

inline SampleRecord Record(uint32_t timeMs, int32_t v1, int32_t v2 = 0, int32_t v3 = 0, int32_t v4 = 0) {
    SampleRecord r;
    r.TimeMs = timeMs;
    r.Value[0] = v1;
    r.Value[1] = v2;
    r.Value[2] = v3;
    r.Value[3] = v4;
    return r;
}

}  // namespace tracestest
