// What putting a recording on the disk every second costs the acquisition
// loop. The tick's write of one record is timed alone and while the flush
// thread runs beside it (period 1 s, as while recording, and 10 ms, a
// hundred times as often, to make any interference visible), with the
// slowest single write as a counter; and the flush itself (fdatasync after
// a second's worth of records at 10 ms), which the loop would wait for if
// it flushed on its own thread. Then 10 ms ticks as the loop paces them,
// with and without the flush thread: how late each tick's write finishes.
// Last, what an event mark costs its handler when the flush thread puts the
// event file on the disk, and when the handler would do it itself.
//
// The files go to the current folder (the build folder), since a temporary
// folder in memory would make the flush free; VARDELO_BENCH_DIR names
// another.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "workstation/recfiles.h"
#include "workstation/recording.h"

namespace {

std::string BenchFile(const char* name) {
  const char* dir = std::getenv("VARDELO_BENCH_DIR");
  return (std::filesystem::path(dir ? dir : ".") / name).string();
}

void RecordWrites(benchmark::State& state, int flushPeriodMs) {
  const std::string path = BenchFile("vardelo-bench-durability.dat");
  auto s = rec::RecordingStream::Create(path);
  s->WriteDouble(0.5);
  if (flushPeriodMs > 0) s->StartFlushing(flushPeriodMs);
  SampleRecord r;
  int64_t pos = rec::HeaderSize;
  double slowest = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    s->Seek(pos);
    s->WriteRecord(r);
    const double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
    slowest = std::max(slowest, us);
    pos += rec::RecordSize;
    ++r.TimeMs;
  }
  s->StopFlushing();
  state.counters["slowest_write_us"] = slowest;
  s.reset();
  std::filesystem::remove(path);
}

void BM_RecordWrite(benchmark::State& state) { RecordWrites(state, 0); }
void BM_RecordWriteWhileFlushingEverySecond(benchmark::State& state) { RecordWrites(state, 1000); }
void BM_RecordWriteWhileFlushingEvery10ms(benchmark::State& state) { RecordWrites(state, 10); }

// Ticks of 10 ms as the loop paces them, each writing one record: how late
// the write finishes after the tick was due (mean and worst), without and
// with the flush thread. 300 ticks, three flushes.
void TickPacing(benchmark::State& state, bool flushing) {
  const std::string path = BenchFile("vardelo-bench-ticks.dat");
  for (auto _ : state) {
    auto s = rec::RecordingStream::Create(path);
    s->WriteDouble(0.5);
    if (flushing) s->StartFlushing(1000);
    SampleRecord r;
    double total = 0, worst = 0;
    constexpr int kTicks = 300;
    auto due = std::chrono::steady_clock::now();
    for (int i = 0; i < kTicks; ++i) {
      due += std::chrono::milliseconds(10);
      std::this_thread::sleep_until(due);
      s->WriteRecord(r);
      const double late = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - due).count();
      total += late;
      worst = std::max(worst, late);
    }
    s.reset();
    state.counters["mean_late_us"] = total / kTicks;
    state.counters["worst_late_us"] = worst;
  }
  std::filesystem::remove(path);
}

void BM_TicksWithoutFlush(benchmark::State& state) { TickPacing(state, false); }
void BM_TicksWithFlushEverySecond(benchmark::State& state) { TickPacing(state, true); }

void BM_FlushOfOneSecond(benchmark::State& state) {
  const std::string path = BenchFile("vardelo-bench-flush.dat");
  auto s = rec::RecordingStream::Create(path);
  s->WriteDouble(0.5);
  SampleRecord r;
  for (auto _ : state) {
    state.PauseTiming();
    for (int i = 0; i < 100; ++i) s->WriteRecord(r);
    state.ResumeTiming();
    s->Sync();
  }
  s.reset();
  std::filesystem::remove(path);
}

// An event mark as its handler stores it, the ticks waiting meanwhile: the
// event file written, then put on the disk, handed to the flush thread as
// while recording, or done in the handler itself.
void CompanionWrite(benchmark::State& state, bool flushThread) {
  const std::string path = BenchFile("vardelo-bench-companion.dat");
  const std::string evt = BenchFile("vardelo-bench-companion.evt");
  auto s = rec::RecordingStream::Create(path);
  s->WriteDouble(0.5);
  if (flushThread) s->StartFlushing(1000);
  auto table = std::make_unique<TPhysEvent>();
  for (auto _ : state) {
    table->Count = 0;
    table->Add(1.5, "Event1");
    rec::WriteEventFile(evt, *table);
    s->SyncCompanion(evt);
  }
  s.reset();
  std::filesystem::remove(path);
  std::filesystem::remove(evt);
}

void BM_MarkSyncedByTheFlushThread(benchmark::State& state) { CompanionWrite(state, true); }
void BM_MarkSyncedInTheHandler(benchmark::State& state) { CompanionWrite(state, false); }

}  // namespace

BENCHMARK(BM_MarkSyncedByTheFlushThread)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MarkSyncedInTheHandler)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RecordWrite)->MinTime(2.0);
BENCHMARK(BM_RecordWriteWhileFlushingEverySecond)->MinTime(3.0);
BENCHMARK(BM_RecordWriteWhileFlushingEvery10ms)->MinTime(2.0);
BENCHMARK(BM_TicksWithoutFlush)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TicksWithFlushEverySecond)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FlushOfOneSecond)->Unit(benchmark::kMicrosecond)->Iterations(50);
BENCHMARK_MAIN();
