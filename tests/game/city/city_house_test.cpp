// One street spot: the vault bar and texts, the upgrade models and button when a house is
// placed or rebuilt, the upgrade growth, the ground animation, collecting and resetting.
#include "game/city/city_house.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "casual_kit/consumables/consumables_manager.h"
#include "game/makeover/house.h"
#include "platform/core/time.h"
#include "platform/render/particle_system.h"
#include "platform/ui/button.h"
#include "platform/ui/slider.h"
#include "platform/ui/text_label.h"
#include "tests/game/city/drag_spot_support.h"

using namespace engine;

namespace {

using Models = std::vector<Ref<GameObject>>;

// The local resting places the spot should use. In both pairs x and z stay the same, so each move
// is purely vertical: the site goes down by 3.17 and the ground comes up by 4.4.
const Vec3 kSiteShown(-2.51f, -1.33f, -2.38f);
const Vec3 kSiteSunk(-2.51f, -4.5f, -2.38f);
const Vec3 kGroundSunk(-0.0131073f, -4.5f, -2.804382f);
const Vec3 kGroundRaised(-0.0131073f, -0.1f, -2.804382f);
// Upgrade models made in code start flat and off-square, so that a shown model proves its height
// was set and its width and depth kept.
const Vec3 kFlatModel(0.8f, 0.2f, 1.25f);

// Gives each test its own bench and a fresh copy of the spot template. A failed ASSERT in SetUp
// makes gtest skip the test body, so the helpers below can dereference `spot` without checking it.
struct CityHouseTest : ::testing::Test {
    dragspot::Bench bench;
    GameObject* spotGO = nullptr;
    CityHouse* spot = nullptr;

    void SetUp() override {
        spotGO = bench.Copy("Spots/CitySpot");
        ASSERT_NE(spotGO, nullptr);
        spot = spotGO->GetComponent<CityHouse>();
        ASSERT_NE(spot, nullptr);
    }

    // `n` hidden upgrade models under a house object of their own.
    Models MadeModels(int n) {
        GameObject* house = bench.e.scene().CreateObject("house");
        Models out;
        for (int i = 0; i < n; ++i) {
            GameObject* m = bench.e.scene().CreateObject("Upgrade" + std::to_string(i), &house->transform());
            // Scale and visibility are set before the spot gets the models. A model that is later
            // active, or has a height of 1, can then only have been changed by the spot.
            m->transform().localScale = kFlatModel;
            m->SetActive(false);
            out.emplace_back(m);
        }
        return out;
    }
    // The two upgrade models of a copy of the low-detail house template.
    Models TemplateModels() {
        GameObject* g = bench.Copy("Houses/House_0_Low");
        // A missing template or component gives an empty list instead of a crash, so callers
        // assert the size before they index into it.
        House* house = g ? g->GetComponent<House>() : nullptr;
        return house ? house->GetUpgrades() : Models{};
    }

    bool UiShown() const { return spot->uiVisualsGO->activeSelf(); }
    bool ButtonShown() const { return spot->upgradeBTN->activeSelf(); }
    std::string Cost() const { return spot->upgradeCost->text; }
    std::string Profit() const { return spot->profitText->text; }
    float Fill() const { return spot->fillerBar->value(); }
    Transform& Site() const { return *spot->constructionGround; }
    Transform& Ground() const { return *spot->buildingGround; }
};

TEST_F(CityHouseTest, ASpotStartsWithItsUIHidden) {
    EXPECT_FALSE(UiShown());
    EXPECT_TRUE(Site().gameObject().activeSelf());
    dragspot::ExpectNear(Site().localPosition, kSiteShown);
}

// `name` becomes the suffix of the generated test name, so it has to be unique and free of spaces.
// `fill` is the expected vault / value, for example 12 / 150 = 0.08.
struct BarCase {
    std::string name;
    float value;
    int vault;
    std::string text;
    float fill;
};
// Lets gtest print the case name in a failure message instead of the raw bytes of the struct.
std::ostream& operator<<(std::ostream& os, const BarCase& c) {
    return os << c.name;
}

struct SpotBarTest : CityHouseTest, ::testing::WithParamInterface<BarCase> {};

TEST_P(SpotBarTest, ShowsTheVaultOverTheValue) {
    const BarCase& c = GetParam();
    // The value has to be set before the vault is drawn, because the bar shows the vault as a
    // share of it. The empty model list and index -1 keep upgrades out of the picture.
    spot->InitializeHouse(0, c.value, {}, -1, 20, true);
    spot->UpdateProgressBar(c.vault);
    EXPECT_EQ(Profit(), c.text);
    EXPECT_NEAR(Fill(), c.fill, 1e-6f);
    // Exact equality works even for the eight-digit vault: 12345678 is below 2^24 = 16777216, so a
    // float holds it without rounding.
    EXPECT_EQ(spot->GetProfit(), static_cast<float>(c.vault));
}

INSTANTIATE_TEST_SUITE_P(
    Vaults, SpotBarTest,
    ::testing::Values(BarCase{"TwelveOfOneFifty", 150, 12, "12/150", 0.08f},
                      BarCase{"Empty", 150, 0, "0/150", 0}, BarCase{"Full", 150, 150, "150/150", 1},
                      BarCase{"FractionalValue", 2.5f, 1, "1/2.5", 0.4f},
                      // The vault is written as the whole number it is, the value as a number.
                      BarCase{"EightDigitVault", 2e7f, 12345678, "12345678/2e+07", 0.6172839f}),
    [](const ::testing::TestParamInfo<BarCase>& info) { return info.param.name; });

TEST_F(CityHouseTest, ANewValueRedrawsTheLastVault) {
    spot->InitializeHouse(0, 150, {}, -1, 20, true);
    spot->UpdateProgressBar(12);
    // No vault is passed here, so the spot must remember the 12 from the last update and divide it
    // anew: 12 / 200 = 0.06.
    spot->SetHouseVaule(200);
    EXPECT_EQ(Profit(), "12/200");
    EXPECT_NEAR(Fill(), 0.06f, 1e-6f);
    EXPECT_EQ(spot->GetValue(), 200.f);
    // A house worth nothing shows an empty bar.
    spot->SetHouseVaule(0);
    EXPECT_EQ(Profit(), "12/0");
    // A float division of 12 by 0 is infinite, so the fill of 0 needs a case of its own. The text
    // still shows the remembered vault.
    EXPECT_EQ(Fill(), 0.f);
}

// `upgradeIndex` is the highest model already bought, with -1 for none. The button is expected to
// be hidden when that index is the last one, such as 3 of four models.
struct LoadCase {
    std::string name;
    int models;  // 0: the two models of the low-detail house template
    int upgradeIndex;
    int nextCost;
    bool buttonShown;
};
std::ostream& operator<<(std::ostream& os, const LoadCase& c) {
    return os << c.name;
}

struct SpotLoadTest : CityHouseTest, ::testing::WithParamInterface<LoadCase> {};

TEST_P(SpotLoadTest, ARebuiltSpotShowsItsFinishedStateAndBoughtUpgradesAtOnce) {
    const LoadCase& c = GetParam();
    Models models = c.models > 0 ? MadeModels(c.models) : TemplateModels();
    // Without this check an empty list would let the loops below pass without comparing anything.
    ASSERT_EQ(models.size(), c.models > 0 ? static_cast<size_t>(c.models) : 2u);
    // The scales are copied first because InitializeHouse changes the models in place, and the
    // later checks need the old width and depth.
    std::vector<Vec3> before;
    for (auto& m : models) before.push_back(m->transform().localScale);

    // The final `true` asks for a rebuilt house. No frame runs between this call and the checks,
    // so the whole finished state must be set inside the call.
    spot->InitializeHouse(4, 170, models, c.upgradeIndex, c.nextCost, true);

    EXPECT_EQ(spot->GetIndex(), 4);
    EXPECT_EQ(spot->GetValue(), 170.f);
    EXPECT_EQ(spot->GetUpgradeIndex(), c.upgradeIndex);
    EXPECT_TRUE(UiShown());
    EXPECT_EQ(ButtonShown(), c.buttonShown);
    // The cost text is written even when the button is hidden: TemplateLastOfTwo expects "40"
    // behind an invisible button.
    EXPECT_EQ(Cost(), std::to_string(c.nextCost));
    EXPECT_TRUE(Ground().gameObject().activeSelf());
    EXPECT_FALSE(Site().gameObject().activeSelf());
    dragspot::ExpectNear(Ground().localPosition, kGroundRaised);
    // The hidden site must still be moved down, so that a rebuilt spot ends in the same state as
    // one whose ground animation has run.
    dragspot::ExpectNear(Site().localPosition, kSiteSunk);
    for (size_t i = 0; i < models.size(); ++i) {
        SCOPED_TRACE("model " + std::to_string(i));
        // The bought index is inclusive: with index 2 of four, models 0, 1 and 2 show and 3 does
        // not. The cast matters for -1, which would turn into a huge number if compared as size_t
        // and count every model as bought.
        const bool bought = static_cast<int>(i) <= c.upgradeIndex;
        EXPECT_EQ(models[i]->activeSelf(), bought);
        const Vec3 s = models[i]->transform().localScale;
        if (bought) {
            // Only the height is replaced: (0.8, 0.2, 1.25) becomes (0.8, 1, 1.25), while an
            // unbought model keeps its 0.2.
            EXPECT_EQ(s, Vec3(before[i].x, 1, before[i].z));
        } else {
            EXPECT_EQ(s, before[i]);
        }
    }
    bench.Frames(5);  // no growth follows
    for (size_t i = 0; i < models.size(); ++i) {
        if (static_cast<int>(i) <= c.upgradeIndex) {
            EXPECT_EQ(models[i]->transform().localScale.y, 1.f);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Records, SpotLoadTest,
                         ::testing::Values(LoadCase{"TemplateLastOfTwo", 0, 1, 40, false},
                                           LoadCase{"TemplateFirstOfTwo", 0, 0, 40, true},
                                           LoadCase{"ThirdOfFour", 4, 2, 70, true},
                                           LoadCase{"LastOfFour", 4, 3, 80, false},
                                           LoadCase{"NoneBought", 4, -1, 20, true}),
                         [](const ::testing::TestParamInfo<LoadCase>& info) { return info.param.name; });

TEST_F(CityHouseTest, ANewHouseShowsItsUIAtOnceAndNoModel) {
    Models models = MadeModels(3);
    // With `false` the house is newly placed. UI and cost are ready straight away, but unlike a
    // rebuild the grounds are left alone until ShowBuildingGround is called.
    spot->InitializeHouse(1, 90, models, -1, 120, false);
    EXPECT_TRUE(UiShown());
    EXPECT_TRUE(ButtonShown());
    EXPECT_EQ(Cost(), "120");
    // Ten frames give a delayed model or ground change time to show itself before the checks.
    bench.Frames(10);
    for (auto& m : models) EXPECT_FALSE(m->activeSelf());
    // The grounds wait for the ground animation.
    EXPECT_TRUE(Site().gameObject().activeSelf());
    dragspot::ExpectNear(Site().localPosition, kSiteShown);
    dragspot::ExpectNear(Ground().localPosition, kGroundSunk);
}

// `cost` is the text expected after upgrading to `index` with a next cost of 35. It stays at the
// initial 20 when the last model was bought, because there is no further upgrade to price.
struct UpgradeCase {
    std::string name;
    int models;
    int index;
    bool buttonShown;
    std::string cost;
};
std::ostream& operator<<(std::ostream& os, const UpgradeCase& c) {
    return os << c.name;
}

struct SpotUpgradeTest : CityHouseTest, ::testing::WithParamInterface<UpgradeCase> {};

TEST_P(SpotUpgradeTest, TheButtonGoesWithTheLastModel) {
    const UpgradeCase& c = GetParam();
    Models models = MadeModels(c.models);
    spot->InitializeHouse(0, 100, models, -1, 20, false);
    // The final `true` skips the growth, so the model has its full height when the call returns.
    // Index 1 is reached straight from -1, which shows that the button depends on the index given
    // and not on the number of calls.
    spot->UpgradeHouse(c.index, 35, true);
    EXPECT_EQ(ButtonShown(), c.buttonShown);
    EXPECT_EQ(Cost(), c.cost);
    // HouseWithoutModels upgrades index 0 of an empty list, so there is no model to look at and
    // indexing would run out of range.
    if (c.index < c.models) {
        EXPECT_TRUE(models[c.index]->activeSelf());
        EXPECT_EQ(models[c.index]->transform().localScale, Vec3(kFlatModel.x, 1, kFlatModel.z));
    }
}

INSTANTIATE_TEST_SUITE_P(Upgrades, SpotUpgradeTest,
                         ::testing::Values(UpgradeCase{"FirstOfTwo", 2, 0, true, "35"},
                                           UpgradeCase{"LastOfTwo", 2, 1, false, "20"},
                                           UpgradeCase{"SecondOfThree", 3, 1, true, "35"},
                                           // Nothing to show: the button stays for the next one.
                                           UpgradeCase{"HouseWithoutModels", 0, 0, true, "35"}),
                         [](const ::testing::TestParamInfo<UpgradeCase>& info) { return info.param.name; });

TEST_F(CityHouseTest, AnUpgradeGrowsPastFullHeightAndSettlesAtItAfterOneAndAHalfSeconds) {
    Models models = TemplateModels();
    ASSERT_EQ(models.size(), 2u);
    spot->InitializeHouse(0, 150, models, -1, 20, false);
    GameObject& model = *models[0];
    // Read before the call because the growth starts inside it, which makes `start` + 1.5 the
    // moment by which it must be done.
    const float start = Time::time();
    spot->UpgradeHouse(0, 30, false);
    EXPECT_TRUE(model.activeSelf());
    EXPECT_EQ(model.transform().localScale, Vec3(1, 0, 1));  // the first step runs in the call
    EXPECT_EQ(Cost(), "30");
    EXPECT_TRUE(ButtonShown());

    float highest = 0;
    int frames = 0;
    while (true) {
        bench.Frame();
        ++frames;
        // Keeps the test from looping forever if the clock stops or the growth never reaches its
        // end.
        ASSERT_LT(frames, 200);
        // Leaves at the first frame at or past 1.5 s, before sampling. That frame must already
        // show the exact final scale, and `highest` holds heights from the growth itself.
        if (Time::time() >= start + 1.5f) break;
        const Vec3 s = model.transform().localScale;
        EXPECT_EQ(s.x, 1.f);
        EXPECT_EQ(s.z, 1.f);
        highest = std::max(highest, s.y);
    }
    // The margin of 0.02 separates a real overshoot from rounding around 1.
    EXPECT_GT(highest, 1.02f);
    EXPECT_EQ(model.transform().localScale, Vec3(1, 1, 1));
    // A growth still running, or settling late, would move the height away from 1 in these frames.
    bench.Frames(5);
    EXPECT_EQ(model.transform().localScale, Vec3(1, 1, 1));
    EXPECT_FALSE(models[1]->activeSelf());
}

TEST_F(CityHouseTest, TheGroundRisesForTwoSecondsThenTheSiteSinksForHalfASecondAndHides) {
    spot->ResetHouse();  // the empty spot: site shown, ground hidden and sunk
    spot->InitializeHouse(0, 150, {}, -1, 20, false);
    const float start = Time::time();
    spot->ShowBuildingGround();
    EXPECT_TRUE(Ground().gameObject().activeSelf());
    EXPECT_TRUE(Site().gameObject().activeSelf());
    // The ground is switched on in the call but has not moved yet, so the rise begins at its
    // lowest point without a jump.
    dragspot::ExpectNear(Ground().localPosition, kGroundSunk);

    // The sinking is timed from the frame that ends the rise. That frame may fall slightly after 2
    // s, so a fixed `start` + 2 would give wrong expected positions.
    std::optional<float> sinkStart;
    int frames = 0;
    while (true) {
        bench.Frame();
        ASSERT_LT(++frames, 400);
        const float now = Time::time();
        SCOPED_TRACE("at " + std::to_string(now - start) + " s");
        if (now < start + 2.f) {
            // The rise is linear. At 0.5 s `t` is 0.25, and the height is -4.5 + 4.4 * 0.25 =
            // -3.4.
            const float t = (now - start) / 2.f;
            dragspot::ExpectNear(Ground().localPosition, kGroundSunk + (kGroundRaised - kGroundSunk) * t,
                                 1e-4f);
            dragspot::ExpectNear(Site().localPosition, kSiteShown);
            EXPECT_TRUE(Site().gameObject().activeSelf());
            continue;
        }
        if (!sinkStart) sinkStart = now;  // the sinking starts in the frame the rise ends
        dragspot::ExpectNear(Ground().localPosition, kGroundRaised);
        if (now < *sinkStart + 0.5f) {
            // Also linear, from 0 in the frame that set `sinkStart`. After 0.25 s `t` is 0.5 and
            // the site stands at -1.33 - 3.17 * 0.5 = -2.915.
            const float t = (now - *sinkStart) / 0.5f;
            dragspot::ExpectNear(Site().localPosition, kSiteShown + (kSiteSunk - kSiteShown) * t, 1e-4f);
            EXPECT_TRUE(Site().gameObject().activeSelf());
            continue;
        }
        break;
    }
    // Both phases end on a frame boundary and may overrun a little, so three frames at sixty a
    // second are allowed on top of 2.5 s.
    EXPECT_LT(Time::time() - start, 2.5f + 3.f / 60.f);
    dragspot::ExpectNear(Site().localPosition, kSiteSunk);
    EXPECT_FALSE(Site().gameObject().activeSelf());
    EXPECT_TRUE(Ground().gameObject().activeSelf());
    bench.Frames(5);
    dragspot::ExpectNear(Ground().localPosition, kGroundRaised);
    EXPECT_FALSE(Site().gameObject().activeSelf());
}

TEST_F(CityHouseTest, AnUpgradeCanGrowWhileTheGroundRises) {
    Models models = MadeModels(2);
    spot->ResetHouse();
    spot->InitializeHouse(0, 150, models, -1, 20, false);
    spot->ShowBuildingGround();
    // The two waits add up to 2.7 s for the ground, which needs about 2.5, and leave 2.2 s for the
    // growth, which needs 1.5. If starting one animation stopped the other, one of the end states
    // below would be missed.
    bench.For(0.5);
    spot->UpgradeHouse(0, 30, false);
    bench.For(2.2);
    EXPECT_EQ(models[0]->transform().localScale, Vec3(1, 1, 1));
    dragspot::ExpectNear(Ground().localPosition, kGroundRaised);
    dragspot::ExpectNear(Site().localPosition, kSiteSunk);
    EXPECT_FALSE(Site().gameObject().activeSelf());
}

TEST_F(CityHouseTest, AResetSpotShowsTheConstructionSiteAndNoUI) {
    Models models = MadeModels(2);
    // Starts from the finished state, with both models bought and the UI shown, so that there is
    // something for the reset to undo.
    spot->InitializeHouse(0, 150, models, 1, 40, true);
    spot->UpdateProgressBar(30);
    spot->ResetHouse();
    EXPECT_FALSE(UiShown());
    EXPECT_TRUE(Site().gameObject().activeSelf());
    EXPECT_FALSE(Ground().gameObject().activeSelf());
    // Compared exactly, unlike the animated positions: the reset must put the grounds straight
    // back to their starting values.
    EXPECT_EQ(Site().localPosition, kSiteShown);
    EXPECT_EQ(Ground().localPosition, kGroundSunk);
    EXPECT_EQ(spot->GetUpgradeIndex(), -1);
    EXPECT_EQ(spot->GetValue(), 0.f);
    // The models belong to the house, which the city removes; the spot leaves them be.
    EXPECT_TRUE(models[0]->activeSelf());
    EXPECT_TRUE(models[1]->activeSelf());
}

TEST_F(CityHouseTest, AResetDuringTheGroundAnimationLeavesTheSpotEmpty) {
    spot->ResetHouse();
    spot->InitializeHouse(0, 150, {}, -1, 20, false);
    spot->ShowBuildingGround();
    bench.For(1.0);  // the ground is half way up
    spot->ResetHouse();
    // Three seconds have now passed since the animation began, against the 2.5 it takes. Had the
    // reset not stopped it, the ground would be up and the site hidden by now.
    bench.For(2.0);  // past both phases
    EXPECT_TRUE(Site().gameObject().activeSelf());
    EXPECT_EQ(Site().localPosition, kSiteShown);
    EXPECT_FALSE(Ground().gameObject().activeSelf());
    EXPECT_EQ(Ground().localPosition, kGroundSunk);
}

TEST_F(CityHouseTest, AResetAfterTheLastUpgradeOffersUpgradesAgainForTheNextHouse) {
    spot->InitializeHouse(0, 150, MadeModels(2), 1, 40, true);
    // Confirms that the button really was hidden. Otherwise the later check would pass even if
    // nothing ever switched it back on.
    ASSERT_FALSE(ButtonShown());
    spot->ResetHouse();
    spot->InitializeHouse(0, 80, MadeModels(2), -1, 25, false);
    EXPECT_TRUE(ButtonShown());
    EXPECT_EQ(Cost(), "25");
}

// In the city scene, tapping collect on a spot whose vault is empty: the effect plays anyway,
// the bar shows 0 and no coin is added.
TEST(CityHouseSceneTest, CollectingAnEmptyVaultStillPlaysTheEffectAndShowsZero) {
    dragspot::Bench bench;
    ASSERT_TRUE(bench.LoadCity());
    bench.Frame();
    auto* spot = bench.Get<CityHouse>("Spot0");
    auto* vfx = bench.Get<ParticleSystem>("CollectVFX");
    auto* coins = ZCasualGameKit::ConsumablesManager::Instance.get();
    ASSERT_TRUE(spot && vfx && coins);
    // The house is given to the spot directly, without the city manager, so the manager has no
    // vault to pay out when the button is pressed.
    spot->InitializeHouse(0, 150, {}, -1, 20, false);
    spot->UpdateProgressBar(7);  // a stale figure; the city holds nothing for this spot
    // The balance is compared with its earlier value, so the test does not depend on how many
    // coins the scene starts with.
    const float before = coins->GetConsumableUnits("coins");
    ASSERT_FALSE(vfx->isPlaying());

    auto* button = bench.Get<Button>("CollectButton");
    ASSERT_NE(button, nullptr);
    button->Press();

    EXPECT_TRUE(vfx->isPlaying());
    // All particles are there right after the press, with no frame in between, so they are emitted
    // in one burst.
    EXPECT_EQ(vfx->particles().size(), static_cast<size_t>(vfx->count));
    EXPECT_EQ(bench.Get<Text>("ProfitText")->text, "0/150");
    EXPECT_EQ(bench.Get<Slider>("VaultBar")->value(), 0.f);
    EXPECT_EQ(coins->GetConsumableUnits("coins"), before);
    // Waits just longer than one particle lifetime, after which the effect must report that it has
    // stopped by itself.
    bench.For(vfx->lifetime + 0.1);
    EXPECT_FALSE(vfx->isPlaying());
}

}  // namespace
