// The coin burst of a gain of 1,000 coins: 100 icons pop up, fly to the bar and vanish while the
// bar pulses and counts up, frame by frame at 60 fps until everything has settled.
// Budgets (checked after the benchmarks; exit 1 when one is missed):
//  - once the pool has grown to 100 icons (a first burst), a later burst of the same size
//    allocates nothing in any of its frames, with the UI pointer hit test off and on (the canvas
//    installs it as an input hook; "off" measures the burst's own work). The allocations made by
//    the gain call itself (the burst's icon list, its shared settings) are reported, not budgeted;
//  - a frame in the thick of a burst with the hit test on costs at most twice the frame without.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>

#include "casual_kit/consumables/consumable_animator.h"
#include "casual_kit/consumables/consumables_manager.h"
#include "platform/audio/audio_backend.h"
#include "platform/audio/silent_audio_backend.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/input/input_feed.h"
#include "platform/input/screen.h"
#include "platform/services/pref_store.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text_label.h"
#include "support/budget_main.h"
#include "support/counting_allocator.h"
#include "utilities/audio/sfx_player.h"
#include "utilities/audio/sfx_source.h"

using bench::AllocationCount;

using namespace engine;
using namespace ZCasualGameKit;

namespace {
constexpr double kStep = 1.0 / 60.0;
constexpr float kGain = 1000;
// 100 icons: the last lands at 0.07 x 99 + 1.25 = 8.18 s, the count-up ends at 8.43 s and the
// pulse half a second after the last arrival.
constexpr double kBurstSeconds = 9.0;

RectTransform* UiChild(Scene& scene, const char* name, Transform* parent, Vec2 at = {0, 0}) {
    auto* rt = scene.CreateObject(name, parent)->AddComponent<RectTransform>();
    rt->SetAnchoredPosition(at);
    return rt;
}

// The game's coin set-up: a canvas, the coin bar, one coin icon for the pool to copy, a sound
// player with a few sources and a clip on every burst sound.
struct CoinScene {
    std::unique_ptr<PrefStore> store = PrefStore::InMemory();
    SilentAudioBackend audio;
    struct Backend {
        explicit Backend(IAudioBackend* b) { AudioSystem::SetBackend(b); }
        ~Backend() { AudioSystem::SetBackend(nullptr); }
    } backend{&audio};
    Engine engine;
    ConsumablesManager* manager = nullptr;
    Text* label = nullptr;

    explicit CoinScene(bool withUiEvents = false) {
        PrefStore::SetCurrent(store.get());
        Scene& scene = engine.scene();
        GameObject* canvas = scene.CreateObject("Canvas");
        canvas->AddComponent<Canvas>();
        RectTransform* barRT = UiChild(scene, "CoinBar", &canvas->transform(), {300, 800});
        auto* bar = barRT->gameObject().AddComponent<ConsumableBar>();
        RectTransform* icon = UiChild(scene, "Icon", &barRT->transform(), {-60, 0});
        icon->gameObject().AddComponent<Image>();
        label = UiChild(scene, "Amount", &barRT->transform(), {60, 0})->gameObject().AddComponent<Text>();
        bar->iconRT = icon;
        bar->amountTXT = label;
        Transform* holder = &UiChild(scene, "Pool", &canvas->transform())->transform();
        RectTransform* coin = UiChild(scene, "Coin", holder);
        // As in the game's scene: a flying coin is not something a tap can hit.
        coin->gameObject().AddComponent<Image>()->raycastTarget = false;

        GameObject* sfxGO = scene.CreateObject("SFX");
        auto* sfx = sfxGO->AddComponent<ZUtilities::SFXPlayer>();
        auto clip = std::make_shared<AudioClip>(0.2f);
        std::vector<Ref<ZUtilities::SFXSource>> sources;
        for (int i = 0; i < 8; ++i)
            sources.push_back(
                scene.CreateObject("Source", &sfxGO->transform())->AddComponent<ZUtilities::SFXSource>());
        SetSources(*sfx, sources);

        GameObject* go = scene.CreateObject("Consumables");
        go->SetActive(false);
        manager = go->AddComponent<ConsumablesManager>();
        Consumable c;
        c.Data = std::make_shared<ConsumableData>();
        c.Data->ID = "coins";
        c.Bar = bar;
        c.AnimationUnitsPool.poolHolder = holder;
        c.AnimationUnitsPool.pool.push_back(coin);
        auto& d = c.DefaultIncreaseAnimationData;
        for (auto* s : {&d.SingleUnitShowAC, &d.SingleUnitMoveAC, &d.SingleUnitHideAC, &d.GroupShowAC,
                        &d.GroupMoveAC, &d.GroupHideAC})
            s->Clip = clip;
        manager->consumables.push_back(std::move(c));
        go->SetActive(true);
        if (!withUiEvents) {  // the pointer hit test and input latching
            engine.RemoveService(EventSystem::kServiceName);
            engine.RemoveService(Input::kServiceName);
        }
        engine.RunFrame(kStep);
    }

    // The player's sources are scene data; set them the way the loader does.
    static void SetSources(ZUtilities::SFXPlayer& player,
                           const std::vector<Ref<ZUtilities::SFXSource>>& sources);

    ConsumableIncreaseAnimation& Burst() {
        return manager->consumables.front().Animator->increaseAnimation();
    }
    bool Settled() {
        return !Burst().IsUnitAnimationPlaying() && !Burst().IsBarCountAnimationPlaying() &&
               !Burst().IsBarPulseAnimationPlaying();
    }
};

class SourceContext : public LoadContext {
  public:
    std::vector<Object*> objects;
    Object* ResolveRef(std::string_view ref) override { return objects.at(std::stoul(std::string(ref))); }
    std::shared_ptr<Asset> LoadAsset(std::string_view, std::type_index) override { return nullptr; }
    void Error(std::string_view problem) override {
        std::fprintf(stderr, "scene data: %.*s\n", int(problem.size()), problem.data());
    }
};

void CoinScene::SetSources(ZUtilities::SFXPlayer& player,
                           const std::vector<Ref<ZUtilities::SFXSource>>& sources) {
    SourceContext ctx;
    Json refs = Json::array();
    for (auto& s : sources) {
        refs.push_back({{"ref", std::to_string(ctx.objects.size())}});
        ctx.objects.push_back(s.get());
    }
    Registry::TypeOf(player)->FindField("sources")->read(player, refs, ctx);
}

struct BurstFigures {
    long long gainCall = 0;    // allocations inside AddUnits
    long long frames = 0;      // frames until settled
    long long inFrames = 0;    // allocations over all those frames
    long long worstFrame = 0;  // most allocations in one frame
};

BurstFigures RunBurst(CoinScene& s) {
    BurstFigures f;
    AllocationCount count;
    s.manager->AddUnits("coins", kGain);
    f.gainCall = count.made();
    double end = Time::timeAsDouble() + kBurstSeconds;
    while (Time::timeAsDouble() < end || !s.Settled()) {
        long long a = count.made();
        s.engine.RunFrame(kStep);
        long long used = count.made() - a;
        f.inFrames += used;
        f.worstFrame = std::max(f.worstFrame, used);
        ++f.frames;
        if (f.frames > 100000) break;
    }
    return f;
}

void BM_CoinBurstOf1000(benchmark::State& state) {
    CoinScene s(state.range(0) != 0);
    RunBurst(s);  // the pool grows to 100 icons once
    for (auto _ : state) {
        BurstFigures f = RunBurst(s);
        benchmark::DoNotOptimize(f.frames);
    }
}
BENCHMARK(BM_CoinBurstOf1000)->ArgName("uiEvents")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Frames in the thick of a burst (100 icon routines, the pulse and the count-up); items are frames.
void BM_BurstFrame(benchmark::State& state) {
    CoinScene s(state.range(0) != 0);
    RunBurst(s);
    for (auto _ : state) {
        state.PauseTiming();
        s.manager->AddUnits("coins", kGain);
        for (int i = 0; i < 60; ++i) s.engine.RunFrame(kStep);  // all 100 icons showing
        state.ResumeTiming();
        for (int i = 0; i < 300; ++i) s.engine.RunFrame(kStep);  // 1 s to 6 s: shows, flights, pulse
        state.PauseTiming();
        while (!s.Settled()) s.engine.RunFrame(kStep);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * 300);
}
BENCHMARK(BM_BurstFrame)->ArgName("uiEvents")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Wall time per frame over seconds 1 to 6 of a later burst: every icon up, the flights, the pulse.
double ThickOfBurstNsPerFrame(CoinScene& s) {
    s.manager->AddUnits("coins", kGain);
    for (int i = 0; i < 60; ++i) s.engine.RunFrame(kStep);
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < 300; ++i) s.engine.RunFrame(kStep);
    const double ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count();
    while (!s.Settled()) s.engine.RunFrame(kStep);
    return ns / 300;
}

// The burst frame with the UI pointer hit test on costs at most kHitTestRatio times the frame
// without it. The pointer rests where the icons pop up, so the test meets icons under it and,
// once they have flown, searches the whole canvas in vain. Rounds alternate the two scenes and
// each figure is its best round, so a busy moment of a shared machine weighs on neither alone.
// Since the scene stopped visiting components without frame hooks, the burst frame itself is
// down to a microsecond or two, where input latching and the event system's fixed cost alone
// come near it: the frame may also cost up to kHitTestAllowanceNs more, whichever is larger.
constexpr double kHitTestRatio = 2.0;
constexpr double kHitTestAllowanceNs = 5000;

bool HitTestWithinBudget() {
    double without = 1e30, with = 1e30;
    for (int round = 0; round < 5; ++round) {
        {
            CoinScene s;
            RunBurst(s);
            for (int i = 0; i < 2; ++i) without = std::min(without, ThickOfBurstNsPerFrame(s));
        }
        {
            CoinScene s(true);
            InputFeed::SetPointer(Vec2(Screen::width() * 0.5f, Screen::height() * 0.5f));
            RunBurst(s);
            for (int i = 0; i < 2; ++i) with = std::min(with, ThickOfBurstNsPerFrame(s));
        }
    }
    const double ratio = with / without;
    std::printf(
        "burst frame: %.1f us without the UI hit test, %.1f us with it (ratio %.2f, budget %.1fx or "
        "+%.0f us)\n",
        without / 1000, with / 1000, ratio, kHitTestRatio, kHitTestAllowanceNs / 1000);
    if (ratio > kHitTestRatio && with - without > kHitTestAllowanceNs) {
        std::printf(
            "BUDGET MISSED: the UI pointer hit test makes a burst frame more than %.0fx and %.0f us dearer\n",
            kHitTestRatio, kHitTestAllowanceNs / 1000);
        return false;
    }
    return true;
}

bool CheckBudgets() {
    CoinScene s;
    BurstFigures first = RunBurst(s);
    BurstFigures later = RunBurst(s);
    std::printf(
        "first burst of 1000 coins: %lld frames, %lld allocations in frames (worst frame %lld), %lld in the "
        "gain call\n",
        first.frames, first.inFrames, first.worstFrame, first.gainCall);
    std::printf(
        "later burst of 1000 coins: %lld frames, %lld allocations in frames (worst frame %lld), %lld in the "
        "gain call\n",
        later.frames, later.inFrames, later.worstFrame, later.gainCall);
    CoinScene withUi(true);
    RunBurst(withUi);
    BurstFigures ui = RunBurst(withUi);
    std::printf(
        "later burst with the UI pointer hit test on: %lld allocations in frames (worst frame %lld)\n",
        ui.inFrames, ui.worstFrame);
    bool ok = true;
    if (s.label->text != "2000") {
        std::printf("BUDGET MISSED: the bar shows %s instead of 2000\n", s.label->text.c_str());
        ok = false;
    }
    if (s.manager->consumables.front().AnimationUnitsPool.CurPoolMaxSize() != 100) {
        std::printf("BUDGET MISSED: the pool holds %d icons instead of 100\n",
                    s.manager->consumables.front().AnimationUnitsPool.CurPoolMaxSize());
        ok = false;
    }
    if (!HitTestWithinBudget()) ok = false;
    if (later.inFrames != 0 || ui.inFrames != 0) {
        std::printf(
            "BUDGET MISSED: a later burst allocates in its frames (%lld, %lld with the UI hit test)\n",
            later.inFrames, ui.inFrames);
        ok = false;
    }
    return ok;
}
}  // namespace

int main(int argc, char** argv) {
    return bench::RunBenchmarksThenBudgets(argc, argv, CheckBudgets);
}
