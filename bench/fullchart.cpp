// The two redraws a browsing operator waits for:
// - the full-recording chart drawn from the recording file, on a recording of
//   25,000 records and on one of 50 million (1 GB, about 139 hours at 10 ms);
//   goal under 100 ms, and the peak memory the same for both;
// - the same 1 GB recording opened with its pages not in the cache (dropped
//   with posix_fadvise before each opening), as a recording is opened the
//   first time after it was made: the file opened as Open does (told apart
//   from what is no recording), the full chart drawn, the first page loaded
//   and the four channel charts drawn; goal under 100 ms;
// - a page move: Load of 10,000 records plus the redraw of the four channel
//   charts; goal under 10 ms.
// The 1 GB file is sparse: only the records the chart reads and the first page
// are written (the chart reads every 5,000th record of it), so it is made in
// a moment and takes a few megabytes of disk. It lives in a temporary folder
// under /tmp that is removed when the program ends.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/support.h"
#include "ui/canvas.h"
#include "workstation/form1state.h"
#include "workstation/fullchart.h"
#include "workstation/recording.h"
#include "workstation/traces.h"

namespace {

struct TempFolder {
    std::filesystem::path dir;
    TempFolder() {
        std::string tmpl = (std::filesystem::path("/tmp") / "vardelo-bench-fullchart-XXXXXX").string();
        if (!mkdtemp(tmpl.data())) std::abort();
        dir = tmpl;
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

TempFolder& Folder() {
    static TempFolder folder;
    return folder;
}

// A sparse recording of n records in the program's temporary folder.
std::string MakeSparseRecording(int64_t n) {
    const std::string path = (Folder().dir / ("r" + std::to_string(n) + ".dat")).string();
    if (std::filesystem::exists(path)) return path;
    return benchsupport::MakeRecordingFile(path, n, true);
}

long PeakRssKb() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

std::unique_ptr<TForm1State> MakeState(const std::string& path) {
    auto s = std::make_unique<TForm1State>();
    for (int i = 1; i <= 5; ++i) {
        s->Min[i] = 0;
        s->Max[i] = 1024;
        s->AxX[i] = "t, mm:ss";
        s->AxY[i] = "AD, mm";
    }
    for (int i = 1; i <= 4; ++i) s->bCH[i] = 1;
    s->BrushGraphColor = ui::clBlack;
    s->AxisGraphColor = ui::clYellow;
    s->PenGraphColor = ui::clLime;
    s->GraphFont.Name = "Arial";
    s->GraphFont.Size = 8;
    s->GridFlag = true;
    s->LabelsFlag = true;
    s->NPoints = TData::Capacity;
    s->FullCH = 1;
    for (int k = 0; k < 20; ++k) s->EventTable.Add(1000.0 * k, "Event" + std::to_string(k + 1));
    s->DataStream = rec::RecordingStream::Open(path);
    return s;
}

void BM_ShowFullGraphic(benchmark::State& state) {
    const int64_t n = state.range(0);
    auto s = MakeState(MakeSparseRecording(n));
    ui::TBitmap image3(800, 150);
    chart::ShowFullGraphic(*s, image3);  // warm the page cache and the fonts
    for (auto _ : state) {
        chart::ShowFullGraphic(*s, image3);
        benchmark::ClobberMemory();
    }
    state.counters["file_MB"] = static_cast<double>(s->DataStream->Size()) / 1e6;
    state.counters["peak_rss_kb"] = static_cast<double>(PeakRssKb());
}
BENCHMARK(BM_ShowFullGraphic)->Arg(25'000)->Arg(50'000'000)->Unit(benchmark::kMillisecond);

void BM_OpenCold(benchmark::State& state) {
    const std::string path = MakeSparseRecording(50'000'000);
    auto s = MakeState(path);
    ui::TBitmap image3(800, 150), c1(600, 150), c2(600, 150), c3(600, 150), c4(600, 150);
    chart::ShowFullGraphic(*s, image3);  // the fonts
    for (auto _ : state) {
        state.PauseTiming();
        s->DataStream.reset();
        benchsupport::DropCachedPages(path);
        state.ResumeTiming();
        rec::TInterruption found;
        s->DataStream = rec::RecordingStream::OpenRecording(path, found);
        chart::ShowFullGraphic(*s, image3);
        s->DataStream->Seek(rec::HeaderSize);
        s->Fragment.PointCount = s->NPoints;
        rec::Load(*s->DataStream, &s->aCH[1], &s->bCH[1], s->Fragment);
        chart::ShowAll(*s, c1, c2, c3, c4);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_OpenCold)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PageLoadAndRedraw(benchmark::State& state) {
    auto s = MakeState(MakeSparseRecording(50'000'000));
    ui::TBitmap c1(600, 150), c2(600, 150), c3(600, 150), c4(600, 150);
    for (auto _ : state) {
        s->DataStream->Seek(rec::HeaderSize);
        s->Fragment.PointCount = s->NPoints;
        rec::Load(*s->DataStream, &s->aCH[1], &s->bCH[1], s->Fragment);
        chart::ShowAll(*s, c1, c2, c3, c4);
        benchmark::ClobberMemory();
    }
    state.counters["records"] = s->Fragment.PointCount;
}
BENCHMARK(BM_PageLoadAndRedraw)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
