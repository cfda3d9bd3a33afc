// Page read of the recording file: 10,000 records into the samples in memory.
// Run over a file of one page and one of a hundred pages: time and peak memory
// must not depend on the size of the file.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "workstation/recording.h"

namespace {

// The fixture files live in one temporary folder, removed when the program ends.
struct TempFolder {
  std::filesystem::path dir;
  // mkdtemp replaces the trailing XXXXXX of the template in place with a fresh folder name; if no
  // folder can be made the benchmark cannot run, so it aborts.
  TempFolder() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "vardelo-bench-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) std::abort();
    dir = tmpl;
  }
  ~TempFolder() {
    // The error_code overload keeps removal from throwing while the static is destroyed at exit.
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
};

std::string MakeRecording(int64_t records) {
  // The folder is made on first use and shared by every argument, so both fixture files sit
  // together and go together.
  static TempFolder folder;
  const std::filesystem::path& dir = folder.dir;
  const std::string path = (dir / ("r" + std::to_string(records) + ".dat")).string();
  // A file already written for this count is reused rather than written again.
  if (std::filesystem::exists(path)) return path;
  auto s = rec::RecordingStream::Create(path);
  // A leading double, then the records in blocks of at most TData::Capacity, then a trailing
  // double.
  s->WriteDouble(0.5);
  std::vector<SampleRecord> block(TData::Capacity);
  for (int64_t done = 0; done < records;) {
    const int64_t n = std::min<int64_t>(records - done, TData::Capacity);
    for (int64_t i = 0; i < n; ++i) {
      const int64_t k = done + i;
      block[static_cast<std::size_t>(i)].TimeMs = static_cast<uint32_t>(10 * k);
      // Each channel gets its own value, for instance record 2 channel 1 gives (2*37+1)%65536 =
      // 75.
      for (int c = 0; c < 4; ++c) block[static_cast<std::size_t>(i)].Value[c] = static_cast<int32_t>((k * 37 + c) % 65536);
    }
    std::vector<uint8_t> bytes(static_cast<std::size_t>(n) * rec::RecordSize);
    for (int64_t i = 0; i < n; ++i) rec::EncodeRecord(block[static_cast<std::size_t>(i)], bytes.data() + rec::RecordSize * i);
    s->Write(bytes.data(), bytes.size());
    done += n;
  }
  s->WriteDouble(0.6);
  return path;
}

long PeakRssKb() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_maxrss;
}

void BM_LoadPage(benchmark::State& state) {
  const int64_t records = state.range(0);
  const std::string path = MakeRecording(records);
  auto stream = rec::RecordingStream::Open(path);
  auto data = std::make_unique<TData>();
  const double a[4] = {0, 1, 2, 3};
  const double b[4] = {1, 0.5, 0.25, 0.125};
  const int64_t pages = records / TData::Capacity;
  int64_t page = 0;
  for (auto _ : state) {
    // Eight bytes skip the leading double; each pass moves to the next whole page and wraps, so
    // the larger file is read across all its pages.
    stream->Seek(8 + rec::RecordSize * TData::Capacity * page);
    data->PointCount = TData::Capacity;
    benchmark::DoNotOptimize(rec::Load(*stream, a, b, *data));
    benchmark::ClobberMemory();
    page = (page + 1) % pages;
  }
  // Each iteration reads one page of TData::Capacity records, which gives the item and byte rates.
  state.SetItemsProcessed(state.iterations() * TData::Capacity);
  state.SetBytesProcessed(state.iterations() * TData::Capacity * rec::RecordSize);
  state.counters["peak_rss_kb"] = static_cast<double>(PeakRssKb());
}

}  // namespace

BENCHMARK(BM_LoadPage)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
