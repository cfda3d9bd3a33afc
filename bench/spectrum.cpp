// Time of the direct spectrum on beat series of the sizes the spectral
// analysis meets: a fragment of 10,000 samples yields at most about 2,500
// beats.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "signal/ffourier.h"

namespace {

std::vector<double> BeatIntervals(int32_t n) {
    std::mt19937 gen(12345);
    std::uniform_real_distribution<double> jitter(-0.010, 0.010);
    std::vector<double> rr(n);
    for (int32_t i = 0; i < n; ++i) rr[i] = 0.160 + 0.004 * std::sin(0.3 * i) + jitter(gen);
    return rr;
}

void BM_FullFourier(benchmark::State& state) {
    const auto n = static_cast<int32_t>(state.range(0));
    const bool half = state.range(1) != 0;
    const std::vector<double> rr = BeatIntervals(n);
    std::vector<double> amp(n), phase(n);
    double dF = 0;
    for (auto _ : state) {
        FFOURIER::FULLFOURIER(n, rr.data(), amp.data(), phase.data(), 0.16, dF, half);
        benchmark::DoNotOptimize(amp.data());
        benchmark::ClobberMemory();
    }
    state.SetComplexityN(n);
}

}  // namespace

BENCHMARK(BM_FullFourier)
    ->ArgNames({"N", "half"})
    ->Args({500, 0})
    ->Args({1000, 0})
    ->Args({2500, 0})
    ->Args({2500, 1})
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
