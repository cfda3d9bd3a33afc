// Recording files through everything that reads them: Open (which refuses
// what cannot be a recording and completes an interrupted one), the pages,
// the full-recording chart and the per-channel results. Whatever the bytes,
// Open refuses them untouched or keeps every whole record, the pages
// together hold each record once and in order, and the chart leaves the
// file position where it was.

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/fuzz/fuzz.h"
#include "ui/canvas.h"
#include "workstation/browse.h"
#include "workstation/fullchart.h"
#include "workstation/recording.h"
#include "workstation/results.h"

namespace {

TForm1State& State() {
    static TForm1State* s = [] {
        auto* st = new TForm1State();
        for (int i = 1; i <= 5; ++i) {
            st->Min[i] = 0;
            st->Max[i] = 1024;
            st->AxX[i] = "t, mm:ss";
            st->AxY[i] = "AD, mm";
        }
        for (int i = 1; i <= 4; ++i) {
            st->bCH[i] = 1;
            st->RoCH[i] = 1e-6;
        }
        for (int i = 0; i < 10; ++i) st->bV[i] = 1;
        st->GraphFont.Name = "DejaVu Sans";
        st->GraphFont.Size = 8;
        st->FullCH = 1;
        st->LabelsFlag = true;
        st->Stopped = true;
        return st;
    }();
    return *s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    // The first byte picks the page length and a channel setting; the rest
    // is the file.
    TForm1State& s = State();
    s.NPoints = 10 + data[0] % 40;
    s.Smooth[1] = data[0] & 0x80;
    for (int ch = 1; ch <= 4; ++ch) s.ChType[ch] = uint8_t((data[0] >> 3) % 8);
    const uint8_t* file = data + 1;
    const size_t fileSize = size - 1;
    const std::string path = fuzz::Scratch("run.dat");
    fuzz::WriteFile(path, file, fileSize);

    // What Open must make of the bytes: no recording without a start time
    // of day and times of the first records that never step back; a stop
    // time that is no time of day is the start of a cut record.
    const double start = fileSize >= 8 ? rec::DecodeDouble(file) : 0;
    int64_t interrupted = rec::InterruptedRecordCount(int64_t(fileSize));
    if (interrupted < 0 && fileSize >= 16 && !rec::IsTimeOfDay(rec::DecodeDouble(file + fileSize - 8)))
        interrupted = rec::RecordCount(int64_t(fileSize));
    const int64_t whole = interrupted >= 0 ? interrupted : rec::RecordCount(int64_t(fileSize));
    bool recording = fileSize >= 8 && rec::IsTimeOfDay(start);
    for (int64_t k = 1; recording && k < std::min<int64_t>(whole, rec::RecordingStream::PlausibleRecords); ++k) {
        uint32_t before, after;
        std::memcpy(&before, file + 8 + 20 * (k - 1), 4);
        std::memcpy(&after, file + 8 + 20 * k, 4);
        recording = after - before < 0x80000000u;
    }

    rec::TInterruption found;
    std::unique_ptr<rec::RecordingStream> stream;
    try {
        stream = rec::RecordingStream::OpenRecording(path, found);
    } catch (const rec::EFileError& e) {
        // Refused, naming the file, and never written to.
        FUZZ_CHECK(!recording);
        FUZZ_CHECK(std::string(e.what()).find(path) != std::string::npos);
        const std::vector<uint8_t> after = fuzz::ReadFile(path);
        FUZZ_CHECK(after.size() == fileSize && std::equal(after.begin(), after.end(), file));
        return 0;
    }
    FUZZ_CHECK(recording);
    FUZZ_CHECK(found.Interrupted == (interrupted >= 0));
    const int64_t n = stream->RecordCount();
    FUZZ_CHECK(n == whole);
    const std::vector<uint8_t> after = fuzz::ReadFile(path);
    if (found.Interrupted) {
        // Completed: every whole record kept, the stop time after them.
        FUZZ_CHECK(found.Completed);
        FUZZ_CHECK(int64_t(after.size()) == 16 + 20 * n);
        FUZZ_CHECK(std::equal(after.begin(), after.end() - 8, file));
        FUZZ_CHECK(rec::IsTimeOfDay(rec::DecodeDouble(after.data() + after.size() - 8)));
    } else {
        // Anything else is never written to.
        FUZZ_CHECK(after.size() == fileSize && std::equal(after.begin(), after.end(), file));
    }

    // Every page in turn, as Forward moves: each record once, in file order.
    TData& f = s.Fragment;
    int64_t seen = 0;
    std::optional<browse::TPage> page = browse::FirstPage(stream->Size(), s.NPoints);
    while (page) {
        FUZZ_CHECK(page->Start == 8 + 20 * seen);
        stream->Seek(page->Start);
        f.PointCount = page->Count;
        FUZZ_CHECK(rec::Load(*stream, &s.aCH[1], &s.bCH[1], f) == page->Count);
        for (int32_t i = 0; i < f.PointCount; ++i) {
            uint32_t t;
            std::memcpy(&t, file + 8 + 20 * (seen + i), 4);
            FUZZ_CHECK(f.SampleTime[i] == t / 1000.0);
        }
        seen += page->Count;
        page = browse::ForwardPage(stream->Size(), stream->Position(), s.NPoints);
    }
    // The last whole page ends the walk; what follows it is less than one.
    FUZZ_CHECK(seen <= n && (n - seen < s.NPoints));

    // The results of the last page loaded, and the full chart from the file.
    for (int ch = 1; ch <= 4; ++ch) CalcCHLines(s, ch);
    ui::TBitmap picture(300, 120);
    s.DataStream = std::move(stream);
    const int64_t before = s.DataStream->Position();
    chart::ShowFullGraphic(s, chart::TChartImage(picture, 300, 120));
    FUZZ_CHECK(s.DataStream->Position() == before);
    s.DataStream.reset();
    return 0;
}
