// Easing curves: cost per evaluation of every curve through GetEaseFloat and directly, and the
// heap allocations they make. Budgets (checked after the benchmarks; exit 1 when one is missed):
//  - zero heap allocations over about 1,000,000 evaluations of every curve, custom curve included,
//    through GetEaseFloat and through the single functions;
//  - at most 100 ns per GetEaseFloat evaluation on average over all fourteen curves (a frame of
//    1,000 running motions then spends at most 0.1 ms easing).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <new>

#include "platform/core/log.h"
#include "support/budget_main.h"
#include "support/counting_allocator.h"
#include "utilities/motion/easing_type.h"
#include "utilities/motion/motion_equations.h"

using bench::AllocationCount;

using namespace ZUtilities;

namespace {
constexpr int kTypes = 14;

// Parameters as a designer might set them, with a five-key custom curve.
EasingEquationsParameters Params() {
    KeyframeCurve curve({Keyframe(0, 0, 0, 2), Keyframe(0.25f, 0.5f, 1, 1), Keyframe(0.5f, 0.4f, 0, 0),
                         Keyframe(0.75f, 0.9f, 1, 1), Keyframe(1, 1, 0, 0)});
    return EasingEquationsParameters(CustomParameters(curve), EaseInOutParameters(3),
                                     EaseInOutBackParameters(1.7f), EaseInOutElasticParameters(0.4f));
}

void BM_GetEaseFloat(benchmark::State& state) {
    const EasingEquationsParameters p = Params();
    const auto type = static_cast<MotionType>(state.range(0));
    float t = 0, sum = 0;
    for (auto _ : state) {
        sum += MotionEquations::GetEaseFloat(t, type, p);
        t += 0.001f;
        if (t > 1.f) t = 0;
    }
    benchmark::DoNotOptimize(sum);
    state.SetLabel(EnumNames(type)[state.range(0)]);
}
BENCHMARK(BM_GetEaseFloat)->DenseRange(0, kTypes - 1);

void BM_EasingTypeEase(benchmark::State& state) {
    const EasingType easing(MotionType::EaseInOutElastic, Params());
    float t = 0, sum = 0;
    for (auto _ : state) {
        sum += easing.Ease(t);
        t += 0.001f;
        if (t > 1.f) t = 0;
    }
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_EasingTypeEase);

// Every single function once per t.
float AllDirect(float t, const KeyframeCurve& curve) {
    using M = MotionEquations;
    return M::Custom(t, curve) + M::Linear(t) + M::EaseIn(t, 2) + M::EaseOut(t, 3) + M::EaseInOut(t, 2) +
           M::EaseInBack(t, 1.5f) + M::EaseOutBack(t, 1.5f) + M::EaseInOutBack(t, 1.5f) +
           M::EaseInElastic(t, 0.5f) + M::EaseOutElastic(t, 0.5f) + M::EaseInOutElastic(t, 0.5f) +
           M::EaseInBounce(t) + M::EaseOutBounce(t) + M::EaseInOutBounce(t);
}

bool CheckBudgets() {
    bool ok = true;
    const EasingEquationsParameters p = Params();
    constexpr int kSteps = 1000000 / kTypes;

    AllocationCount count;
    float sum = 0;
    for (int i = 0; i < kSteps; ++i) {
        const float t = static_cast<float>(i % 1201) / 1000.f - 0.1f;  // also a little outside 0..1
        for (int type = 0; type < kTypes; ++type)
            sum += MotionEquations::GetEaseFloat(t, MotionType(type), p);
        sum += AllDirect(t, p.Custom.Curve);
    }
    benchmark::DoNotOptimize(sum);
    const long long allocs = count.made();
    std::printf("heap allocations over %d evaluations of every curve (both ways): %lld\n", kSteps * kTypes,
                allocs);
    if (allocs != 0) {
        std::printf("BUDGET MISSED: easing allocated\n");
        ok = false;
    }

    double best = 1e30;
    for (int rep = 0; rep < 7; ++rep) {
        auto t0 = std::chrono::steady_clock::now();
        float s = 0;
        for (int i = 0; i < kSteps; ++i) {
            const float t = static_cast<float>(i % 1001) / 1000.f;
            for (int type = 0; type < kTypes; ++type)
                s += MotionEquations::GetEaseFloat(t, MotionType(type), p);
        }
        benchmark::DoNotOptimize(s);
        auto t1 = std::chrono::steady_clock::now();
        best = std::min(best, std::chrono::duration<double, std::nano>(t1 - t0).count() / (kSteps * kTypes));
    }
    std::printf("ns per GetEaseFloat, average over all curves (best of 7): %.2f (budget 100)\n", best);
    if (best > 100.0) {
        std::printf("BUDGET MISSED: easing is too slow\n");
        ok = false;
    }
    return ok;
}
}  // namespace

int main(int argc, char** argv) {
    return bench::RunBenchmarksThenBudgets(argc, argv, CheckBudgets);
}
