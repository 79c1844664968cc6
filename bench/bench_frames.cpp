// The frames a player sits through, in Scenes/Main as the program runs it (headless, fixed step,
// store and analytics on files, committed every frame): painting, coin bursts of 25 and 100
// icons, a purchase's feedback, the house turning to its next facade, and the stored street of
// 0, 100, 1,000 and 10,000 houses (every house type in the game's order, see
// support/street_store.h) in every view: the paint view, the city view between and at vault
// ticks, a drag along it, the overview zooming out and back in, COLLECT ALL and a reset of every
// lot. For each state: CPU per frame
// (the main thread's own CPU clock, so neighbours on a shared machine count less) and heap
// allocations per frame (new and the C allocator, SQLite's included).
//
// Painting and the 25-icon burst are also set against their bare arithmetic: the same frame's
// numbers (the rotators' turns, the spot labels' projections, the pointer ray against every
// collider, the animators' clocks and, in a burst, every icon's easing, position and scale on the
// burst's own timeline) computed in a plain loop over plain arrays, timed in the same run, turn
// about with the engine's frames. The ratio is the engine's own overhead.
//
// Budgets (checked after the benchmarks; exit 1 when one is missed):
//  - no heap allocation in any steady frame of these states (the frame that commits a purchase
//    and the purchase call itself are reported, not budgeted);
//  - a painting frame and a 25-icon burst frame cost at most 20 times their bare arithmetic;
//  - a street frame with 10,000 houses (every view, vault ticks and between; median) costs at
//    most 2 ms, brought down to about twice to three times what each measures (a vault tick frame
//    1 ms; between ticks 3 us in the paint view, 6 us in the city view and dragging, 4 us in the
//    overview), and its paint view between ticks at most 1.2 times that of an empty street;
//  - with 10,000 houses, no frame after COLLECT ALL's and no frame of a reset's spread work costs
//    over 8 ms (the call's own frame, which commits every lot's record or key in one transaction,
//    is reported).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "casual_kit/consumables/consumable_animator.h"
#include "casual_kit/consumables/consumables_manager.h"
#include "game/ambient/rotator.h"
#include "game/city/city_drag_controller.h"
#include "game/city/city_manager.h"
#include "game/city/city_overview.h"
#include "game/city/world_anchored_ui.h"
#include "game/makeover/house.h"
#include "game/makeover/level_manager.h"
#include "platform/anim/animator.h"
#include "platform/core/log.h"
#include "platform/core/math.h"
#include "platform/core/time.h"
#include "platform/input/input_feed.h"
#include "platform/input/screen.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/collider.h"
#include "platform/render/camera.h"
#include "support/budget_main.h"
#include "support/counting_allocator.h"
#include "support/figures.h"
#include "support/main_scene.h"

using bench::AllocationCount;
using bench::Figures;
using bench::MainScene;
using engine::Vec2;
using engine::Vec3;
using engine::Vec4;

namespace {
constexpr float kStep = 1.f / 60.f;

// ---- measuring engine frames ----

struct Frames {
    std::vector<double> cpuMs;  // one per frame
    long long allocations = 0;  // over all of them
    double medianMs() const { return bench::Median(cpuMs); }
    double largestMs() const { return bench::Largest(cpuMs); }
};

// Runs frames one at a time until `count` have run or `more` says stop, each timed.
Frames RunTimed(engine::Engine& eng, int count, const std::function<bool()>& more = {}) {
    Frames f;
    f.cpuMs.reserve(count);  // the count below sees the frames' allocations only
    AllocationCount allocations;
    for (int i = 0; i < count && (!more || more()); ++i) {
        const double t0 = bench::ThreadCpuMs();
        eng.RunFrame();
        f.cpuMs.push_back(bench::ThreadCpuMs() - t0);
    }
    f.allocations = allocations.made();
    return f;
}

// ---- the bare arithmetic of a painting frame ----

// What the painting frame computes, copied out of the scene into plain arrays once.
struct BareFrame {
    struct Turn {
        engine::Quat rotation;
        Vec3 eulerPerSecond, position, scale;
        engine::Mat4 world;
    };
    struct Box {
        Vec3 centre, half;
    };
    std::vector<Turn> turns;
    std::vector<Vec3> anchors;  // world points the spot labels follow
    std::vector<Vec2> labels;   // their screen positions
    std::vector<Box> boxes;     // every collider, as a world box
    std::vector<float> clocks;  // one per animator
    engine::Mat4 view{1}, projection{1};
    Vec2 screen{1080, 1920}, pointer{540, 960};
    float hits = 0;

    explicit BareFrame(engine::Scene& scene) {
        for (Rotator* r : scene.FindObjectsOfType<Rotator>())
            if (r->enabled())
                turns.push_back({r->transform().localRotation, r->EulerAngles, r->transform().localPosition,
                                 r->transform().localScale, engine::Mat4(1)});
        for (WorldAnchoredUI* w : scene.FindObjectsOfType<WorldAnchoredUI>())
            if (w->enabled() && w->target) anchors.push_back(w->target->position());
        labels.resize(anchors.size());
        for (engine::Collider* c : scene.FindObjectsOfType<engine::Collider>())
            boxes.push_back({c->transform().position(), c->transform().localScale * 0.5f});
        clocks.resize(scene.FindObjectsOfType<engine::Animator>().size());
        if (engine::Camera* cam = engine::Camera::main()) {
            view = cam->worldToCameraMatrix();
            projection = cam->projectionMatrix();
        }
        screen =
            Vec2(static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height()));
        pointer = screen * 0.5f;
    }

    void Step(float dt) {
        for (Turn& t : turns) {
            t.rotation = glm::normalize(t.rotation * engine::Euler(t.eulerPerSecond * dt));
            t.world = glm::translate(engine::Mat4(1), t.position) * glm::mat4_cast(t.rotation) *
                      glm::scale(engine::Mat4(1), t.scale);
        }
        const engine::Mat4 vp = projection * view;
        const Vec2 centre = screen * 0.5f;
        for (size_t i = 0; i < anchors.size(); ++i) {
            const Vec4 clip = vp * Vec4(anchors[i], 1);
            if (!(clip.w > 0)) continue;
            const Vec2 ndc = Vec2(clip) / clip.w;
            labels[i] = (ndc * 0.5f + 0.5f) * screen - centre;
        }
        // The pointer's ray, unprojected, against every box (slab test).
        const engine::Mat4 inv = glm::inverse(vp);
        const Vec2 ndc = pointer / screen * 2.f - 1.f;
        Vec4 nearP = inv * Vec4(ndc, -1, 1), farP = inv * Vec4(ndc, 1, 1);
        const Vec3 origin = Vec3(nearP) / nearP.w;
        const Vec3 dir = glm::normalize(Vec3(farP) / farP.w - origin);
        const Vec3 invDir = 1.f / dir;
        for (const Box& b : boxes) {
            const Vec3 t0 = (b.centre - b.half - origin) * invDir, t1 = (b.centre + b.half - origin) * invDir;
            const Vec3 lo = glm::min(t0, t1), hi = glm::max(t0, t1);
            const float enter = std::max(std::max(lo.x, lo.y), lo.z),
                        leave = std::min(std::min(hi.x, hi.y), hi.z);
            if (enter <= leave && leave > 0) hits += 1;
        }
        for (float& c : clocks) c += dt;
        benchmark::DoNotOptimize(turns.data());
        benchmark::DoNotOptimize(labels.data());
        benchmark::DoNotOptimize(hits);
    }
};

// ---- the bare arithmetic of a burst ----

// Every icon's show, wait, flight and hide on the burst's timeline, and the bar's count-up.
struct BareBurst {
    ZCasualGameKit::ConsumableIncreaseAnimationData data;
    int icons;
    std::vector<Vec3> start, position, scale;
    std::vector<engine::Mat4> world;
    Vec3 bar{300, 800, 0};
    char label[32] = {};

    BareBurst(const ZCasualGameKit::ConsumableIncreaseAnimationData& d, int n)
        : data(d), icons(n), start(n), position(n), scale(n), world(n) {
        for (int i = 0; i < n; ++i)
            start[i] = Vec3(static_cast<float>(i % 7) * 40.f, static_cast<float>(i / 7) * 40.f, 0);
    }

    void Step(float since) {  // seconds since the gain
        using ZCasualGameKit::HideStartBehaviour;
        const float showFor = data.ShowingSignleUnitDuration, moveFor = data.HidingUnitsMovementDuration,
                    hideFor = data.HidingSignleUnitDuration;
        for (int i = 0; i < icons; ++i) {
            float t =
                since - data.ShowingAnimationStartDelay - data.ShowingUnitsInterval * static_cast<float>(i);
            if (t < 0) continue;
            float wait = data.HidingUnitsDelay;
            if (data.UnitsHideStartBehaviour == HideStartBehaviour::AfterAllShow)
                wait += data.ShowingUnitsInterval * static_cast<float>(icons - 1 - i) +
                        data.HidingUnitsInterval * static_cast<float>(i);
            if (t < showFor) {
                scale[i] = data.ShowingUnitsScale * data.ShowEasingType.Ease(t / showFor);
                position[i] = start[i];
            } else if ((t -= showFor + wait) < 0) {
                scale[i] = Vec3(1);
            } else if (t < moveFor) {
                const float e = data.MoveEasingType.Ease(t / moveFor);
                position[i] = start[i] + (bar - start[i]) * e;
                scale[i] = data.ShowingUnitsScale + (data.ReachBarUnitsScale - data.ShowingUnitsScale) * e;
            } else if ((t -= moveFor) < hideFor) {
                scale[i] = Vec3(1) * (1 - data.HideEasingType.Ease(t / hideFor));
            } else {
                scale[i] = Vec3(0);
                continue;
            }
            world[i] = glm::translate(engine::Mat4(1), position[i]) * glm::scale(engine::Mat4(1), scale[i]);
        }
        const float shown = 500.f + 1000.f * std::min(1.f, since / 2.f);
        std::to_chars(label, label + sizeof label - 1, static_cast<int>(shown));
        benchmark::DoNotOptimize(world.data());
        benchmark::DoNotOptimize(label);
    }
};

// ---- the states ----

ZCasualGameKit::Consumable* Coins() {
    auto* m = ZCasualGameKit::ConsumablesManager::Instance.get();
    return m && !m->consumables.empty() ? &m->consumables.front() : nullptr;
}

// The scene's burst settings with exactly `icons` icons for the gain `GainFor(icons)`.
ZCasualGameKit::ConsumableIncreaseAnimationData BurstOf(int icons) {
    ZCasualGameKit::ConsumableIncreaseAnimationData d = Coins()->DefaultIncreaseAnimationData;
    d.VisualsPer100Units = 1;
    d.MinimumVisualUnits = icons;
    d.MaximumVisualUnits = icons;
    return d;
}

bool BurstSettled() {
    auto& a = Coins()->Animator->increaseAnimation();
    return !a.IsUnitAnimationPlaying() && !a.IsBarCountAnimationPlaying() && !a.IsBarPulseAnimationPlaying();
}

struct Burst {
    Frames frames;
    long long gainCall = 0;
};

Burst RunBurst(MainScene& game, const ZCasualGameKit::ConsumableIncreaseAnimationData& d, int icons) {
    Burst b;
    {
        AllocationCount count;
        ZCasualGameKit::ConsumablesManager::Instance->AddUnits("coins", static_cast<float>(icons) * 100.f,
                                                               &d);
        b.gainCall = count.made();
    }
    int n = 0;
    b.frames = RunTimed(game.engine(), 60 * 30, [&] { return n++ < 2 || !BurstSettled(); });
    return b;
}

struct Ratio {
    double engineMs = 0, bareMs = 0, ratio = 0;
};

// Turn about: `rounds` times the engine's frames, then as many bare frames; medians of the means.
template <class EngineRound, class BareRound>
Ratio SideBySide(int rounds, EngineRound engineRound, BareRound bareRound) {
    std::vector<double> e, b, r;
    for (int i = 0; i < rounds; ++i) {
        int frames = 0;
        double t0 = bench::ThreadCpuMs();
        engineRound(frames);
        const double em = (bench::ThreadCpuMs() - t0) / std::max(1, frames);
        t0 = bench::ThreadCpuMs();
        bareRound(frames);
        const double bm = (bench::ThreadCpuMs() - t0) / std::max(1, frames);
        e.push_back(em);
        b.push_back(bm);
        r.push_back(em / std::max(bm, 1e-9));
    }
    return {bench::Median(e), bench::Median(b), bench::Median(r)};
}

void Painting(Figures& figures) {
    MainScene game;
    figures.Require("Scenes/Main reaches painting", game.RunUntilPainting());
    if (!LevelManager::Instance) return;
    const Frames f = RunTimed(game.engine(), 600);
    figures.Reported("painting frame, CPU (median of 600)", f.medianMs() * 1e3, "us");
    figures.None("painting: heap allocations in 600 frames", f.allocations, "allocations");

    BareFrame bare(game.engine().scene());
    std::printf("  bare painting frame: %zu rotators, %zu anchored labels, %zu colliders, %zu animators\n",
                bare.turns.size(), bare.anchors.size(), bare.boxes.size(), bare.clocks.size());
    const Ratio r = SideBySide(
        20,
        [&](int& frames) {
            game.engine().RunFrames(60);
            frames = 60;
        },
        [&](int frames) {
            for (int i = 0; i < frames; ++i) bare.Step(kStep);
        });
    figures.Reported("  painting frame beside its bare arithmetic: engine", r.engineMs * 1e3, "us");
    figures.Reported("  painting frame's bare arithmetic", r.bareMs * 1e3, "us");
    figures.AtMost("painting frame / its bare arithmetic (median of 20 rounds)", r.ratio, "x", 20);

    // Bursts over the painting view: the first of each size grows the pool, later ones reuse it.
    for (int icons : {25, 100}) {
        const std::string name = std::to_string(icons) + "-icon coin burst";
        Coins()->AnimationUnitsPool.sizeLimit = 0;
        const auto data = BurstOf(icons);
        RunBurst(game, data, icons);
        const Burst b = RunBurst(game, data, icons);
        figures.Reported(name + " frame, CPU (median over the burst)", b.frames.medianMs() * 1e3, "us");
        figures.Reported(name + ": heap allocations of the gain call", static_cast<double>(b.gainCall),
                         "allocations");
        figures.None(name + ": heap allocations in its " + std::to_string(b.frames.cpuMs.size()) + " frames",
                     b.frames.allocations, "allocations");
        if (icons != 25) continue;
        BareBurst bareBurst(data, icons);
        const Ratio br = SideBySide(
            10,
            [&](int& frames) { frames = static_cast<int>(RunBurst(game, data, icons).frames.cpuMs.size()); },
            [&](int frames) {
                for (int i = 0; i < frames; ++i) {
                    bare.Step(kStep);
                    bareBurst.Step(static_cast<float>(i) * kStep);
                }
            });
        figures.Reported("  " + name + " frame beside its bare arithmetic: engine", br.engineMs * 1e3, "us");
        figures.Reported("  " + name + " frame's bare arithmetic", br.bareMs * 1e3, "us");
        figures.AtMost(name + " frame / its bare arithmetic (median of 10 bursts)", br.ratio, "x", 20);
    }
}

bool SameRotation(const engine::Quat& a, const engine::Quat& b) {
    return std::abs(glm::dot(a, b)) > 0.999999f;
}

void PurchaseAndTurn(Figures& figures) {
    MainScene game;
    figures.Require("Scenes/Main reaches painting", game.RunUntilPainting());
    LevelManager* level = LevelManager::Instance.get();
    House* house = level ? level->GetCurrentHouse() : nullptr;
    if (!house) return;
    // Preview the first two choices once, so the purchase measured uses loaded assets.
    level->SelectCustomization(1);
    game.engine().RunFor(2.0);
    level->SelectCustomization(0);
    game.engine().RunFor(2.0);

    long long call = 0;
    {
        AllocationCount count;
        level->PurchaseCustomization();
        call = count.made();
    }
    const Frames commit = RunTimed(game.engine(), 1);
    const Frames feedback = RunTimed(game.engine(), 90);  // the next object framed in 1.5 s
    figures.Reported("purchase: heap allocations of the purchase call", static_cast<double>(call),
                     "allocations");
    figures.Reported("purchase: heap allocations of the frame that commits it",
                     static_cast<double>(commit.allocations), "allocations");
    figures.Reported("purchase feedback frame, CPU (median of 90)", feedback.medianMs() * 1e3, "us");
    figures.None("purchase feedback: heap allocations in the 90 frames after the commit",
                 feedback.allocations, "allocations");

    // Buy the rest of the first facade; the house then turns to the next one.
    Frames turn;
    for (int guard = 0; guard < 20 && house->GetCurrFacadeIndex() == 0; ++guard) {
        level->SelectCustomization(0);
        game.engine().RunFor(1.0);
        level->PurchaseCustomization();
        game.engine().RunFrame();  // the commit
        engine::Quat before = house->transform().rotation();
        for (int i = 0; i < 60 * 6; ++i) {
            long long made = 0;
            double ms = 0;
            {
                // The frame only: the figures' own list grows outside the count.
                AllocationCount count;
                const double t0 = bench::ThreadCpuMs();
                game.engine().RunFrame();
                ms = bench::ThreadCpuMs() - t0;
                made = count.made();
            }
            const engine::Quat now = house->transform().rotation();
            if (!SameRotation(before, now)) {
                turn.cpuMs.push_back(ms);
                turn.allocations += made;
            }
            before = now;
        }
    }
    figures.Require("the house turned to its next facade", !turn.cpuMs.empty());
    figures.Reported("house turning frame, CPU (median of " + std::to_string(turn.cpuMs.size()) + ")",
                     turn.medianMs() * 1e3, "us");
    figures.None("house turning: heap allocations in its frames", turn.allocations, "allocations");
}

// The frames of one view, split into those with a vault tick and those between ticks.
struct ViewFrames {
    Frames ticks, between;
};

// Runs `count` frames, each timed, telling a tick frame by the city's count of ticks.
ViewFrames RunView(engine::Engine& eng, int count, const std::function<void(int)>& before = {}) {
    ViewFrames v;
    CityManager* city = CityManager::Instance.get();
    for (int i = 0; i < count; ++i) {
        if (before) before(i);
        const int ticks = city ? city->VaultTicks() : 0;
        const Frames f = RunTimed(eng, 1);
        Frames& into = city && city->VaultTicks() != ticks ? v.ticks : v.between;
        into.cpuMs.push_back(f.cpuMs.front());
        into.allocations += f.allocations;
    }
    return v;
}

// Paint-view frames between ticks with an empty street, for the street's sizes to be set against.
double emptyStreetPaintMs = 0;

void Street(Figures& figures, int houses) {
    const std::string name = "street of " + std::to_string(houses) + " houses";
    MainScene game(houses);
    const bool built = game.RunUntilBuilt();
    const bool painting = built && game.RunUntilPainting();
    CityManager* city = CityManager::Instance.get();
    figures.Require(name + ": rebuilt and painting", painting && city && city->OccupiedSpots() == houses);
    if (!city || city->OccupiedSpots() != houses) return;
    engine::Engine& eng = game.engine();
    const bool large = houses >= 10000;
    // `budgetMs` with 10,000 houses: the ceiling of 2 ms, brought down to a few times
    // what the frame measures, so that a regression shows long before the ceiling.
    auto cost = [&](const std::string& what, const Frames& f, double budgetMs) {
        const std::string label =
            name + ", " + what + ", CPU (median of " + std::to_string(f.cpuMs.size()) + ")";
        if (large)
            figures.AtMost(label, f.medianMs(), "ms", budgetMs);
        else
            figures.Reported(label, f.medianMs(), "ms");
        figures.Reported("  the slowest of them", f.largestMs(), "ms");
        figures.None(name + ", " + what + ": heap allocations", f.allocations, "allocations");
    };

    // The paint view, where the street stands out of sight: only its vault ticks may cost.
    // The ticks rewrite a batch of records each, in turn: once round the street first, so that
    // each record has met its key and grown its text once.
    eng.RunFor(1.0 + static_cast<double>(houses / CityManager::kRecordsPerTick + 1));
    const ViewFrames paint = RunView(eng, 600);
    if (houses > 0)
        figures.Require(name + ": vault ticks seen in the paint view", paint.ticks.cpuMs.size() >= 5);
    cost("paint view, frame between ticks", paint.between, 0.003);
    if (houses > 0) cost("paint view, vault tick frame (store commit included)", paint.ticks, 1.0);
    if (houses == 0) emptyStreetPaintMs = paint.between.medianMs();
    if (large && emptyStreetPaintMs > 0)
        figures.AtMost(name + ", paint view frame between ticks over an empty street's",
                       paint.between.medianMs() / emptyStreetPaintMs, "x", 1.2);
    if (houses == 0) return;

    figures.Require(name + ": the city view shows", game.ShowCity());
    const ViewFrames still = RunView(eng, 600);
    figures.Require(name + ": vault ticks seen in the city view", still.ticks.cpuMs.size() >= 5);
    cost("city view, vault tick frame (store commit included)", still.ticks, 1.0);
    cost("city view, frame between ticks", still.between, 0.006);

    // A drag across the street: press, 240 frames of moving, release.
    const Vec2 centre(engine::Screen::width() * 0.5f, engine::Screen::height() * 0.5f);
    engine::Transform* holder =
        city->cityDragController ? city->cityDragController->cityHolder.get() : nullptr;
    const float x0 = holder ? holder->localPosition.x : 0;
    engine::InputFeed::SetPointer(centre);
    engine::InputFeed::PressPrimary();
    eng.RunFrame();
    const ViewFrames drag = RunView(eng, 240, [&](int step) {
        engine::InputFeed::SetPointer(centre - Vec2(static_cast<float>(step + 1) * 4.f, 0));
    });
    engine::InputFeed::ReleasePrimary();
    eng.RunFrame();
    figures.Require(name + ": the drag moved the street", holder && holder->localPosition.x != x0);
    Frames dragging = drag.between;
    dragging.cpuMs.insert(dragging.cpuMs.end(), drag.ticks.cpuMs.begin(), drag.ticks.cpuMs.end());
    dragging.allocations += drag.ticks.allocations;
    cost("dragging frame (ticks included)", dragging, 0.006);

    // Zooming out to the overview and resting there, then back in.
    CityOverview* overview = CityOverview::Instance.get();
    figures.Require(name + ": the street has an overview", overview != nullptr);
    if (!overview) return;
    // Once out and in first: the first crossing grows the list of canvases it hides.
    overview->SetZoom(1.f, /*instant=*/true);
    eng.RunFrame();
    overview->SetZoom(0.f, /*instant=*/true);
    eng.RunFrame();
    overview->SetZoom(1.f, /*instant=*/false);
    ViewFrames out = RunView(eng, 240);
    overview->SetZoom(0.f, /*instant=*/false);
    const ViewFrames in = RunView(eng, 120);
    figures.Require(name + ": the overview zoomed out and back", overview->Zoom() == 0.f);
    for (const ViewFrames* v : {&in})
        for (const Frames* f : {&v->ticks, &v->between}) {
            out.between.cpuMs.insert(out.between.cpuMs.end(), f->cpuMs.begin(), f->cpuMs.end());
            out.between.allocations += f->allocations;
        }
    out.between.cpuMs.insert(out.between.cpuMs.end(), out.ticks.cpuMs.begin(), out.ticks.cpuMs.end());
    out.between.allocations += out.ticks.allocations;
    cost("overview frame, out and back in (ticks included)", out.between, 0.004);

    // COLLECT ALL: every vault paid and its record written in the call, the frame after commits
    // them in the store's one transaction; then a reset of every lot: its keys deleted in the call
    // (the frame after commits that), its objects a batch a frame after that. The call's frame is
    // reported; the frames after it are the spread work, budgeted with 10,000 houses.
    auto callAndFrame = [&](const std::function<void()>& call) {
        const double t0 = bench::ThreadCpuMs();
        call();
        eng.RunFrame();
        return bench::ThreadCpuMs() - t0;
    };
    const int collectable = city->CollectableCoins();
    const double collect = callAndFrame([&] { city->CollectAll(); });
    figures.Require(name + ": COLLECT ALL paid every vault",
                    collectable > 0 && city->CollectableCoins() == 0);
    figures.Reported(name + ", COLLECT ALL: the call and its frame (the records' commit), CPU", collect,
                     "ms");
    const Frames afterCollect = RunTimed(eng, 120);
    const std::string collectLabel = name + ", COLLECT ALL: the slowest of the 120 frames after, CPU";
    if (large)
        figures.AtMost(collectLabel, afterCollect.largestMs(), "ms", 8.0);
    else
        figures.Reported(collectLabel, afterCollect.largestMs(), "ms");
    const double resetCall = callAndFrame([&] { city->ResetGameCycle(); });
    const Frames afterReset = RunTimed(eng, 60 * 60, [&] { return city->Resetting(); });
    figures.Require(name + ": the reset emptied every lot", !city->Resetting() && city->OccupiedSpots() == 0);
    figures.Reported(name + ", reset of every lot: the call and its frame (the keys' commit), CPU", resetCall,
                     "ms");
    const std::string resetLabel = name + ", reset of every lot: the slowest of the " +
                                   std::to_string(afterReset.cpuMs.size()) +
                                   " frames that empty the lots, CPU";
    if (large)
        figures.AtMost(resetLabel, afterReset.largestMs(), "ms", 8.0);
    else
        figures.Reported(resetLabel, afterReset.largestMs(), "ms");
}

void BM_PaintingFrame(benchmark::State& state) {
    MainScene game;
    if (!game.RunUntilPainting()) {
        state.SkipWithError("Scenes/Main did not reach painting");
        return;
    }
    for (auto _ : state) game.engine().RunFrame();
}
BENCHMARK(BM_PaintingFrame)->Unit(benchmark::kMicrosecond);

bool CheckBudgets() {
    Figures figures;
    Painting(figures);
    PurchaseAndTurn(figures);
    for (int houses : {0, 100, 1000, 10000}) Street(figures, houses);
    return figures.ok();
}
}  // namespace

int main(int argc, char** argv) {
    return bench::RunBenchmarksThenBudgets(argc, argv, CheckBudgets);
}
