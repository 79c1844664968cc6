// The unit pool: handing out and taking back units, growth by copying a sample, the size limit,
// activation and parenting, first-in first-out reuse, and the pool's scene data.
#include "casual_kit/consumables/dynamic_pool.h"

#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/registry.h"
#include "platform/ui/rect_transform.h"
#include "tests/support/scene_fields.h"

using namespace engine;
using ZCasualGameKit::DynamicPool;

namespace {

// Exercises DynamicPool through requests and releases, and checks which units come out, in what
// order, and in which active state and parent. PoolWorld builds a scene with a holder and numbered
// coins, fills in the pool's settings and initializes it, after which the units are inactive and a
// hidden sample exists for making copies. A request moves units from the free list to the taken
// list and a release puts them at the end of the free list, so free plus taken equals the number
// owned. The last tests cover destroyed units, copying a pool and reading one from scene data.
struct PoolWorld {
    // Must stay the first member: the holder's initializer uses it, and members are destroyed in
    // reverse order, so the pool goes away while the scene still exists.
    Engine engine;
    Transform* holder = &engine.scene().CreateObject("Holder")->transform();
    std::vector<RectTransform*> units;
    DynamicPool<RectTransform> pool;

    explicit PoolWorld(int count, bool flexible = true, int limit = 0) {
        for (int i = 0; i < count; ++i) {
            // The number in the name follows the order in the pool, which the reuse test relies on
            // to tell units apart.
            GameObject* go = engine.scene().CreateObject("Coin" + std::to_string(i), holder);
            units.push_back(go->AddComponent<RectTransform>());
            pool.pool.push_back(units.back());
        }
        pool.poolHolder = holder;
        pool.flexibleSize = flexible;
        pool.sizeLimit = limit;
        // Called last because it works on what was set above: it deactivates the listed units and
        // copies the first one as the sample.
        pool.Initialize();
    }
};

std::vector<std::string> Names(const std::vector<Ref<RectTransform>>& list) {
    std::vector<std::string> out;
    // A lost unit becomes a placeholder text, so a comparison fails readably instead of
    // dereferencing null.
    for (auto& u : list) out.push_back(u ? u->gameObject().name() : "<none>");
    return out;
}

}  // namespace

TEST(DynamicPool, InitializeDeactivatesTheUnitsAndMakesAHiddenSampleUnderTheHolder) {
    PoolWorld w(3);
    EXPECT_TRUE(w.pool.IsInitialized());
    EXPECT_EQ(w.pool.CurPoolMaxSize(), 3);
    for (auto* u : w.units) EXPECT_FALSE(u->gameObject().activeSelf());
    GameObject* sample = w.pool.SampleUnit();
    ASSERT_NE(sample, nullptr);
    EXPECT_EQ(sample->transform().parent(), w.holder);
    EXPECT_FALSE(sample->activeSelf());
    EXPECT_EQ(sample->name(), "Coin0(Clone)");

    LogCapture cap;
    // A second call must only report. If it ran again, it could count units twice or make another
    // sample.
    w.pool.Initialize();
    EXPECT_TRUE(cap.Contains("The pool is alreayd initialized, no need to do it again."));
    EXPECT_EQ(w.pool.CurPoolMaxSize(), 3);
    EXPECT_EQ(w.pool.FreeCount(), 3);

    // The sample is a template only: requesting every unit of a grown pool never yields it.
    auto all = w.pool.RequestUnits(6, nullptr, true);
    for (auto& u : all) EXPECT_NE(&u->gameObject(), sample);
}

// The request table: units owned and free before the request, the pool's settings, and what the
// request yields.
struct RequestCase {
    const char* name;
    // The free units before the request are owned minus takenBefore.
    int owned;
    int takenBefore;
    bool flexible;
    // Zero means no limit, as in the first row, where a pool of 3 grows to 5.
    int limit;
    int request;
    int expectReturned;
    int expectOwnedAfter;
};
void PrintTo(const RequestCase& c, std::ostream* os) {
    *os << c.name;
}

class DynamicPoolRequests : public ::testing::TestWithParam<RequestCase> {};

TEST_P(DynamicPoolRequests, YieldWhatTheLimitAllows) {
    const RequestCase& c = GetParam();
    PoolWorld w(c.owned, c.flexible, c.limit);
    // takenBefore does not exceed owned in any row, so this first request is served from free
    // units and does not grow the pool before the measured one.
    auto before = w.pool.RequestUnits(c.takenBefore, nullptr, true);
    ASSERT_EQ(static_cast<int>(before.size()), c.takenBefore);
    int freeBefore = w.pool.FreeCount();

    auto got = w.pool.RequestUnits(c.request, nullptr, true);
    EXPECT_EQ(static_cast<int>(got.size()), c.expectReturned);
    EXPECT_EQ(w.pool.CurPoolMaxSize(), c.expectOwnedAfter);
    EXPECT_EQ(static_cast<int>(w.pool.TakenUnits().size()), c.takenBefore + c.expectReturned);
    // No unit may be lost or listed twice: whatever is not free is taken.
    EXPECT_EQ(w.pool.FreeCount() + static_cast<int>(w.pool.TakenUnits().size()), w.pool.CurPoolMaxSize());
    if (c.expectReturned == 0) {
        // A refusal is whole. Units that were free must not be left in the taken list, because the
        // caller received nothing to release.
        EXPECT_EQ(w.pool.FreeCount(), freeBefore);  // nothing handed out at all
    }
    for (auto& u : got) {
        ASSERT_TRUE(u);
        EXPECT_TRUE(u->gameObject().activeSelf());
    }
}

// Growth covers only the shortfall and stops at the limit. With 8 owned, 5 taken and a limit of
// 10, a request for 6 finds 3 free and lacks 3, but there is room for 2, so 5 are handed out and
// 10 are owned. Once the limit is already reached, a request for 4 with 3 free yields none, while
// a request for 3 is served.
INSTANTIATE_TEST_SUITE_P(
    Table, DynamicPoolRequests,
    ::testing::Values(RequestCase{"GrowsByTheShortfall", 3, 0, true, 0, 5, 5, 5},
                      RequestCase{"GrowsToTheLimitAndHandsOutWhatIsFree", 8, 5, true, 10, 6, 5, 10},
                      RequestCase{"AtTheLimitRefusesEvenFreeUnits", 10, 7, true, 10, 4, 0, 10},
                      RequestCase{"AtTheLimitServesFromFreeUnits", 10, 7, true, 10, 3, 3, 10},
                      RequestCase{"FixedSizeRefusesAShortfallWhole", 3, 0, false, 0, 4, 0, 3},
                      RequestCase{"FixedSizeServesFromFreeUnits", 3, 0, false, 0, 3, 3, 3},
                      RequestCase{"RoomEnoughGrowsByTheShortfallOnly", 4, 2, true, 10, 5, 5, 7},
                      RequestCase{"NothingAskedNothingGiven", 3, 0, true, 0, 0, 0, 3}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DynamicPool, SingleRequestsGrowOneAtATimeUntilTheLimit) {
    PoolWorld w(1, true, 2);
    EXPECT_TRUE(w.pool.RequestUnit(nullptr, true));
    EXPECT_TRUE(w.pool.RequestUnit(nullptr, true));  // grown by one
    EXPECT_EQ(w.pool.CurPoolMaxSize(), 2);
    EXPECT_FALSE(w.pool.RequestUnit(nullptr, true));  // at the limit

    PoolWorld fixed(0, false);
    // Empty and fixed in size, so there is nothing free and growth is not allowed. The result is
    // an empty reference.
    EXPECT_FALSE(fixed.pool.RequestUnit(nullptr, true));

    // Started empty: no sample, so even a flexible pool has nothing to copy.
    PoolWorld empty(0, true);
    EXPECT_EQ(empty.pool.SampleUnit(), nullptr);
    EXPECT_FALSE(empty.pool.RequestUnit(nullptr, true));
    EXPECT_TRUE(empty.pool.RequestUnits(3, nullptr, true).empty());
    EXPECT_EQ(empty.pool.CurPoolMaxSize(), 0);
}

TEST(DynamicPool, UnitsComeBackFirstInFirstOut) {
    PoolWorld w(4);
    auto taken = w.pool.RequestUnits(2, nullptr, true);  // Coin0, Coin1; Coin2, Coin3 stay free
    ASSERT_EQ(Names(taken), (std::vector<std::string>{"Coin0", "Coin1"}));
    w.pool.ReleaseUnit(taken[1], false);  // B released first, then A
    w.pool.ReleaseUnit(taken[0], false);
    // The free list was Coin2, Coin3. The releases appended Coin1 and then Coin0, so the order of
    // release decides and not the original position.
    auto again = w.pool.RequestUnits(4, nullptr, true);
    EXPECT_EQ(Names(again), (std::vector<std::string>{"Coin2", "Coin3", "Coin1", "Coin0"}));
}

TEST(DynamicPool, ActivationFollowsTheRequestAndTheDeactivateSetting) {
    PoolWorld w(2);
    // Initialize left the unit inactive, and a request without activation hands it out in that
    // state.
    auto kept = w.pool.RequestUnits(1, nullptr, false);
    EXPECT_FALSE(kept[0]->gameObject().activeSelf());  // not asked to activate
    auto shown = w.pool.RequestUnits(1, nullptr, true);
    EXPECT_TRUE(shown[0]->gameObject().activeSelf());
    w.pool.ReleaseUnits(shown, true);
    EXPECT_FALSE(shown[0]->gameObject().activeSelf());

    Engine e;
    DynamicPool<RectTransform> live;
    // Has to be set before Initialize, which would otherwise deactivate the unit.
    live.deactivateUnitsInPool = false;
    auto* go = e.scene().CreateObject("Live");
    live.pool.push_back(go->AddComponent<RectTransform>());
    live.Initialize();
    EXPECT_TRUE(go->activeSelf());
    auto u = live.RequestUnits(1, nullptr, true);
    live.ReleaseUnits(u, false);
    EXPECT_TRUE(go->activeSelf());
}

TEST(DynamicPool, ParentsChangeOnlyWhenAskedAndKeepLocalValues) {
    PoolWorld w(2);
    Transform* canvas = &w.engine.scene().CreateObject("Canvas")->transform();
    canvas->localPosition = Vec3(100, 200, 0);
    w.units[0]->transform().localPosition = Vec3(5, 6, 0);

    auto stay = w.pool.RequestUnits(1, nullptr, true);
    EXPECT_EQ(stay[0]->transform().parent(), w.holder);  // no new parent: where it was

    auto moved = w.pool.RequestUnits(1, canvas, true);
    EXPECT_EQ(moved[0]->transform().parent(), canvas);

    w.units[0]->transform().SetParent(canvas, true);
    w.units[0]->transform().localPosition = Vec3(7, 8, 0);
    // The second argument asks for a return to the holder. On the canvas at (100, 200) the local
    // (7, 8) stood at world (107, 208); under the holder the same local value gives another world
    // position.
    w.pool.ReleaseUnit(stay[0], true);
    EXPECT_EQ(w.units[0]->transform().parent(), w.holder);
    EXPECT_EQ(w.units[0]->transform().localPosition, Vec3(7, 8, 0));  // local kept, world not

    // Without that request the unit is free again but stays under the canvas.
    w.pool.ReleaseUnit(moved[0], false);
    EXPECT_EQ(moved[0]->transform().parent(), canvas);
}

TEST(DynamicPool, IgnoresUnitsItDidNotHandOut) {
    PoolWorld w(2);
    PoolWorld other(1);
    auto foreign = other.pool.RequestUnits(1, nullptr, true);
    w.pool.ReleaseUnit(foreign[0], true);
    auto own = w.pool.RequestUnits(1, nullptr, true);
    w.pool.ReleaseUnit(own[0], true);
    // If this were accepted, the unit would be in the free list twice and could later be handed to
    // two users at once.
    w.pool.ReleaseUnit(own[0], true);  // a second release of the same unit
    EXPECT_EQ(w.pool.FreeCount(), 2);
    EXPECT_EQ(w.pool.CurPoolMaxSize(), 2);
    EXPECT_TRUE(foreign[0]->gameObject().activeSelf());
}

TEST(DynamicPool, HoldsSceneObjectsAsWellAsComponents) {
    Engine e;
    DynamicPool<GameObject> pool;
    GameObject* a = e.scene().CreateObject("A");
    pool.pool.push_back(a);
    pool.Initialize();
    auto got = pool.RequestUnits(2, nullptr, true);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].get(), a);
    EXPECT_EQ(got[1]->name(), "A(Clone)(Clone)");  // a copy of the sample, itself a copy of A
    EXPECT_TRUE(got[1]->activeSelf());
}

TEST(DynamicPool, RefusesUnitsThatAreNeitherObjectsNorComponents) {
    DynamicPool<Object> pool;
    LogCapture cap;
    pool.Initialize();
    // The template compiles for any Object type, so an unsuitable one is refused only here, at run
    // time, and the pool stays uninitialized.
    EXPECT_FALSE(pool.IsInitialized());
    EXPECT_EQ(cap.ErrorCount(), 1);
    EXPECT_TRUE(cap.ContainsSubstring("only scene objects or components of scene objects"));
}

TEST(DynamicPool, DropsUnitsDestroyedBehindItsBack) {
    PoolWorld w(3, true, 3);
    Scene::Destroy(&w.units[0]->gameObject());
    w.engine.RunFrame();
    // The destroyed unit must stop counting as owned first. Otherwise the pool would be at its
    // limit of 3 with only 2 usable units and would refuse the request. The copy comes from the
    // hidden sample, which outlives Coin0.
    auto got = w.pool.RequestUnits(3, nullptr, true);
    ASSERT_EQ(got.size(), 3u);  // the lost unit is replaced by a copy within the limit
    for (auto& u : got) EXPECT_TRUE(u);
    EXPECT_EQ(w.pool.CurPoolMaxSize(), 3);

    Scene::Destroy(&got[1]->gameObject());
    w.engine.RunFrame();
    // One of the three references is dead by now. It is dropped on release, leaving 2 free and 2
    // owned.
    w.pool.ReleaseUnits(got, true);
    EXPECT_EQ(w.pool.FreeCount(), 2);
    EXPECT_EQ(w.pool.CurPoolMaxSize(), 2);
}

TEST(DynamicPool, ACopiedPoolKeepsItsSettingsAndStartsUninitialized) {
    PoolWorld w(2, false, 5);
    DynamicPool<RectTransform> copy = w.pool;
    // The copy takes over the unit list, settings and holder but not the initialized state, so it
    // needs its own call to Initialize.
    EXPECT_FALSE(copy.IsInitialized());
    EXPECT_EQ(copy.FreeCount(), 2);
    EXPECT_FALSE(copy.flexibleSize);
    EXPECT_EQ(copy.sizeLimit, 5);
    EXPECT_EQ(copy.Holder(), w.holder);
}

TEST(DynamicPool, ReadsItsSettingsFromSceneData) {
    Engine e;
    testsupport::SceneFields fields;
    GameObject* holder = e.scene().CreateObject("Holder");
    GameObject* coin = e.scene().CreateObject("Coin", &holder->transform());
    coin->AddComponent<RectTransform>();
    fields.refs["holder"] = holder;
    // Both names refer to scene objects, while the pool wants a RectTransform and a Transform, so
    // reading has to find the matching component on each object.
    fields.refs["coin"] = coin;
    DynamicPool<RectTransform> pool;
    ASSERT_TRUE(fields.Read(pool, Json::parse(R"({"pool": [{"ref": "coin"}], "poolHolder": {"ref": "holder"},
        "flexibleSize": false, "sizeLimit": 4, "deactivateUnitsInPool": false})")))
        << (fields.errors.empty() ? "" : fields.errors[0]);
    // The listed unit counts as free even though Initialize has not been called.
    EXPECT_EQ(pool.FreeCount(), 1);
    EXPECT_EQ(pool.Holder(), &holder->transform());
    EXPECT_FALSE(pool.flexibleSize);
    EXPECT_EQ(pool.sizeLimit, 4);
    EXPECT_FALSE(pool.deactivateUnitsInPool);
}
