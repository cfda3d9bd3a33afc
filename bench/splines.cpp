// Time of the smoothing spline as the final smoothing uses it: one fit over
// N samples, then one evaluation at every sample's own time. Both should grow
// about linearly with N (the fit is a band solver; each evaluation a bisection).
#include "signal/splines.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

struct Samples {
    std::vector<double> x, y;
    explicit Samples(int n) : x(n), y(n) {
        for (int i = 0; i < n; ++i) {
            x[i] = 0.01 * i;
            y[i] = 100 * std::sin(7.0 * x[i]) + 10 * std::sin(173.0 * x[i]) + (i % 7) - 3;
        }
    }
};

void BM_SmoothFitAndEvaluate(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const Samples s(n);
    std::vector<double> a(n), b(n), c(n), d(n), out(n);
    for (auto _ : state) {
        SPLINES::SPLINESMOOTH(n, s.x.data(), s.y.data(), 1e-4, a.data(), b.data(), c.data(),
                              d.data());
        for (int i = 0; i < n; ++i) {
            out[i] = SPLINES::SEVALSMOOTH(n, s.x.data(), s.x[i], s.y.data(), a.data(), b.data(),
                                          c.data(), d.data());
        }
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_SmoothFitAndEvaluate)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

void BM_SmoothFit(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const Samples s(n);
    std::vector<double> a(n), b(n), c(n), d(n);
    for (auto _ : state) {
        SPLINES::SPLINESMOOTH(n, s.x.data(), s.y.data(), 1e-4, a.data(), b.data(), c.data(),
                              d.data());
        benchmark::DoNotOptimize(a.data());
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_SmoothFit)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// The other builds with 500 evaluations, as a chart draws a curve.
void BM_InterpolatingCurves(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const Samples s(n);
    std::vector<double> p(n), q(n), r(n);
    const double lo = s.x.front(), span = s.x.back() - s.x.front();
    for (auto _ : state) {
        double sum = 0;
        SPLINES::SPLINESTRAIN(n, s.x.data(), s.y.data(), 1.0, p.data());
        SPLINES::SPLINE2P(n, s.x.data(), s.y.data(), q.data());
        for (int col = 0; col < 500; ++col) {
            const double u = lo + span * col / 499;
            sum += SPLINES::SEVALSTRAIN(n, u, s.x.data(), s.y.data(), 1.0, p.data());
            sum += SPLINES::SEVAL2P(n, u, s.x.data(), s.y.data(), q.data());
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_InterpolatingCurves)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
