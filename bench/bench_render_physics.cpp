// Per-frame costs of the headless render, physics, audio and animation models at city scale.
// Budgets (checked after the benchmarks; exit 1 when one is missed):
//  - no heap allocation (any path: new, malloc, ...) in ray casts (nearest and buffered), in a
//    steady-state render frame build, in steady-state animator frames, and in audio "is playing"
//    queries: the totals over each run must be 0;
//  - a ray cast against 1,000 colliders takes at most 200 us;
//  - building the frame of 2,000 renderers takes at most 3 ms.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <new>

#include "platform/anim/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/sphere_collider.h"
#include "platform/render/render_list.h"
#include "support/budget_main.h"
#include "support/counting_allocator.h"

using bench::AllocationCount;

using namespace engine;

namespace {

// A street of houses: n objects in a grid, each with a collider and a renderer using one of
// eight shared materials, some turned and scaled.
struct Street {
    // Owns the scene that the raw camera pointer leads into, so that pointer is good only as long
    // as the Street. Being the first member, it is also destroyed last.
    Engine engine;
    std::vector<std::shared_ptr<Material>> materials;
    Camera* camera = nullptr;
    explicit Street(int n) {
        for (int m = 0; m < 8; ++m)
            materials.push_back(std::make_shared<Material>("M" + std::to_string(m), kWhite));
        // One object in eight uses this half-transparent material, so a frame build meets opaque
        // and translucent objects together.
        materials[7]->color.a = 0.5f;
        camera = engine.scene().CreateObject("Cam")->AddComponent<Camera>();
        camera->transform().localPosition = {0, 20, -40};
        camera->transform().localRotation = Euler(20, 0, 0);
        for (int i = 0; i < n; ++i) {
            GameObject* g = engine.scene().CreateObject("House");
            // Rows of 40, three units apart, with x from -60 to 57. For n = 1000 that makes 25
            // rows, with z from 0 to 72.
            g->transform().localPosition = {float(i % 40) * 3 - 60, 0, float(i / 40) * 3};
            g->transform().localRotation = Euler(0, float(i * 17 % 360), 0);
            g->transform().localScale = {1, 1 + (i % 3), 1};
            // A quarter are spheres and the rest boxes: 250 and 750 for n = 1000.
            if (i % 4 == 0)
                g->AddComponent<SphereCollider>();
            else
                g->AddComponent<BoxCollider>();
            auto* r = g->AddComponent<MeshRenderer>();
            r->SetMeshName(i % 2 ? "cube" : "roof");
            r->SetMaterials({materials[size_t(i % 8)]});
        }
        // Work that belongs to an object's first frames is done here, before a caller starts to
        // measure.
        engine.RunFrames(2);
    }
};

// Starts 50 units in front of the first row and runs almost straight along z, drifting 0.01 in x
// per unit. It is at x = 0.7 at the first row and about 1.42 at z = 72, so it follows the column
// centred on x = 0 through the whole depth of the street.
const Ray kRay({0.2f, 0.5f, -50}, {0.01f, 0, 1});

void BM_RaycastNearest(benchmark::State& state) {
    Street s(int(state.range(0)));
    RaycastHit hit;
    for (auto _ : state) benchmark::DoNotOptimize(Physics::Raycast(kRay, hit));
}
BENCHMARK(BM_RaycastNearest)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_RaycastBuffered(benchmark::State& state) {
    Street s(1000);
    // The caller supplies the storage, and the 8 passed to the query must not exceed this size.
    RaycastHit hits[8];
    for (auto _ : state) benchmark::DoNotOptimize(Physics::RaycastNonAlloc(kRay, hits, 8));
}
BENCHMARK(BM_RaycastBuffered)->Unit(benchmark::kMicrosecond);

void BM_BuildRenderFrame(benchmark::State& state) {
    Street s(int(state.range(0)));
    // Kept outside the loop so that its storage is reused; a new one in each iteration would
    // measure its growth as well.
    RenderFrame frame;
    for (auto _ : state) {
        BuildRenderFrame(s.engine.scene(), s.camera, frame);
        benchmark::DoNotOptimize(frame.draws.data());
    }
}
BENCHMARK(BM_BuildRenderFrame)->Arg(200)->Arg(2000)->Unit(benchmark::kMicrosecond);

// Builds one controller for all the animators, its two states sharing a single clip. The state
// names are also the trigger names CheckBudgets sets, so the two places have to change together.
std::shared_ptr<AnimatorController> Bouncing() {
    auto clip = std::make_shared<AnimationClip>();
    clip->length = 0.5f;
    clip->loop = true;
    // The first key list rises to y = 1 at 0.25 and is back at 0 at 0.5, the clip's length, so it
    // loops without a jump. The last one ends at y = 2 and does jump back to 1.
    clip->curves.push_back({"",
                            {{0, {0, 0, 0}}, {0.25f, {0, 1, 0}}, {0.5f, {0, 0, 0}}},
                            {},
                            {{0, {1, 1, 1}}, {0.5f, {1, 2, 1}}}});
    auto c = std::make_shared<AnimatorController>();
    c->states = {{"Idle", clip, 1, ""}, {"Animate", clip, 2, ""}};
    c->transitions = {{"", "Animate", "Animate"}, {"", "Idle", "Idle"}};
    return c;
}

// Returns the fastest of the runs, since interference from the machine can only add time. The
// start value is larger than any real time, so the first run replaces it; with no runs it would be
// returned as it is.
double BestNs(int reps, const std::function<void()>& run) {
    double best = 1e30;
    for (int r = 0; r < reps; ++r) {
        auto t0 = std::chrono::steady_clock::now();
        run();
        best = std::min(
            best, std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count());
    }
    return best;
}

// The count arrives as a value, taken before anything is printed, so whatever printf allocates is
// not part of it.
bool Zero(const char* what, long long count) {
    std::printf("allocations %s: %lld\n", what, count);
    if (count != 0) std::printf("BUDGET MISSED: %s allocates\n", what);
    return count == 0;
}

bool CheckBudgets() {
    // Each measurement below has its own block, so its engine is gone before the next one is
    // created. Failures are gathered in ok without returning early, so one run reports every
    // missed budget.
    bool ok = true;
    {
        Street s(1000);
        RaycastHit hit, hits[8];
        // No cast is made beforehand, so the very first one has to be free of allocations too. The
        // loop makes 100 casts of each kind, the 200 in the message.
        AllocationCount count;
        for (int i = 0; i < 100; ++i) {
            Physics::Raycast(kRay, hit);
            Physics::RaycastNonAlloc(kRay, hits, 8);
        }
        ok &= Zero("over 200 ray casts", count.made());
        // Timed only after the allocation total has been read, as wrapping the lambda in a
        // std::function might allocate.
        double ns = BestNs(9, [&] { benchmark::DoNotOptimize(Physics::Raycast(kRay, hit)); });
        std::printf("ray cast against 1000 colliders: %.1f us\n", ns / 1000);
        if (ns > 200'000) {
            std::printf("BUDGET MISSED: a ray cast against 1000 colliders takes over 200 us\n");
            ok = false;
        }
    }
    {
        Street s(2000);
        RenderFrame frame;
        BuildRenderFrame(s.engine.scene(), s.camera, frame);  // storage grows once
        // The frame now has room for every draw of this unchanged scene, so the second build
        // should only refill it.
        AllocationCount count;
        BuildRenderFrame(s.engine.scene(), s.camera, frame);
        ok &= Zero("in a steady render frame build (2000 renderers)", count.made());
        double ns = BestNs(9, [&] { BuildRenderFrame(s.engine.scene(), s.camera, frame); });
        std::printf("render frame of 2000 renderers: %.3f ms\n", ns / 1e6);
        if (ns > 3e6) {
            std::printf("BUDGET MISSED: building the frame of 2000 renderers takes over 3 ms\n");
            ok = false;
        }
    }
    {
        Engine e;
        auto controller = Bouncing();
        std::vector<Animator*> animators;
        for (int i = 0; i < 200; ++i) {
            auto* a = e.scene().CreateObject("Door")->AddComponent<Animator>();
            a->SetController(controller);
            animators.push_back(a);
        }
        e.RunFrames(2);
        // Both triggers are used once before counting, with frames in between to act on them, so
        // storage set up on first use is already there. The round ends on Idle.
        for (Animator* a : animators) a->SetTrigger("Animate");  // triggers kept from here on
        e.RunFrames(2);
        for (Animator* a : animators) a->SetTrigger("Idle");
        e.RunFrames(2);
        AllocationCount count;
        for (int f = 0; f < 10; ++f) {
            // Begins with Animate because the warm-up ended on Idle, then alternates, so each
            // frame asks all 200 animators for a change of state. The SetTrigger calls lie inside
            // the count as well.
            for (Animator* a : animators) a->SetTrigger(f % 2 ? "Idle" : "Animate");
            e.RunFrame();
        }
        ok &= Zero("over 10 animator frames with state changes (200 animators)", count.made());
    }
    {
        Engine e;
        auto* source = e.scene().CreateObject("Speaker")->AddComponent<AudioSource>();
        source->SetClip(std::make_shared<AudioClip>(1.f));
        source->Play();
        AllocationCount count;
        bool playing = false;
        // The compound assignment doesn't short-circuit, so isPlaying is called all 1000 times
        // even once the flag is true.
        for (int i = 0; i < 1000; ++i) playing |= source->isPlaying();
        benchmark::DoNotOptimize(playing);
        ok &= Zero("over 1000 audio is-playing queries", count.made());
    }
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    return bench::RunBenchmarksThenBudgets(argc, argv, CheckBudgets);
}
