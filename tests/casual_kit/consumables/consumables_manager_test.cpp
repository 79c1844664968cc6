// The consumables manager: balances kept only in the preference store, gains with their cap,
// deductions and the out-of-units panel, hidden changes, direct sets, unregistered ids, and the
// manager's set-up from scene data.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "casual_kit/consumables/consumables_demo.h"
#include "platform/core/log.h"
#include "platform/core/number_text.h"
#include "platform/data/data_asset.h"
#include "platform/data/resource_loader.h"
#include "tests/casual_kit/support/coin_world.h"
#include "tests/support/scene_fields.h"

using namespace engine;
using namespace ZCasualGameKit;
using casualtest::CoinWorld;
using casualtest::CoinWorldOptions;

// Drives a ConsumablesManager through gains, deductions and direct sets, and checks that the saved
// balance, the bar's text and the flying icons agree afterwards. The manager tests build a fresh
// CoinWorld, which is either awake on return or held back with Deferred until Awaken, so that the
// store or the consumables list can be prepared first. A change reaches the preference store
// within the call, while an animated gain needs frames, which RunUntil supplies. Later tests cover
// the animation data's defaults, the demo component and loading a consumable from its data file.
TEST(ConsumablesManager, FirstRunReadsTheStartingValueAndTheBarShowsItFromCreation) {
    CoinWorld w({.startingValue = 250});
    EXPECT_EQ(ConsumablesManager::Instance.get(), w.manager);
    // The bar was already filled when the world was built, so the missing key shows that reading a
    // starting value does not save it. It is a fallback until the first change.
    EXPECT_FALSE(w.store->HasKey("CONSUMABLE_coins_UNITS"));
    EXPECT_FLOAT_EQ(w.manager->GetConsumableUnits("coins"), 250.f);
    EXPECT_EQ(w.label->text, "250");
    EXPECT_FLOAT_EQ(w.bar->Amount(), 250.f);
}

TEST(ConsumablesManager, TheBarShowsTheSavedBalanceWhenOneIsStored) {
    CoinWorld w({.startingValue = 250}, CoinWorld::Deferred{});
    // The balance has to be in the store before Awaken, because the bar takes its number when it
    // is created.
    w.store->SetFloat("CONSUMABLE_coins_UNITS", 75.5f);
    w.Awaken();
    EXPECT_EQ(w.label->text, "75.5");
}

TEST(ConsumablesManager, EveryReadGoesToTheStoreAndEveryChangeIsWrittenAtOnce) {
    CoinWorld w({.startingValue = 10});
    // The flag pair true, false skips the icon flight but still updates the bar, so the result can
    // be checked without running a frame.
    w.manager->AddUnits("coins", 5, nullptr, true, false);
    EXPECT_EQ(w.store->Find("CONSUMABLE_coins_UNITS")->kind, PrefStore::Kind::Float);
    EXPECT_FLOAT_EQ(w.Stored(), 15.f);

    // Another writer changes the store: the manager keeps no copy, so it sees the change.
    w.store->SetFloat("CONSUMABLE_coins_UNITS", 40.f);
    EXPECT_FLOAT_EQ(w.manager->GetConsumableUnits("coins"), 40.f);
    // Taking 15 from the 40 written from outside leaves 25. A deduction from a remembered 15 would
    // leave 0 instead.
    EXPECT_TRUE(w.manager->DeductUnits("coins", 15, false, false));
    EXPECT_FLOAT_EQ(w.Stored(), 25.f);
    w.manager->SetConsumableUnits("coins", 2.5f, false);
    EXPECT_FLOAT_EQ(w.Stored(), 2.5f);
    EXPECT_EQ(w.label->text, "2.5");  // fractions are kept and shown
}

TEST(ConsumablesManager, ACappedGainIsCutToWhatFitsAndAnimatesOnlyThat) {
    CoinWorld w({.startingValue = 90, .capped = true, .maximum = 100});
    w.Coins().DefaultIncreaseAnimationData.VisualsPer100Units = 100;  // one icon per unit gained
    w.manager->AddUnits("coins", 25);
    // 90 + 25 = 115 is over the maximum of 100, so 100 is stored. No frame has run yet: the saved
    // balance does not wait for the icons to land.
    EXPECT_FLOAT_EQ(w.Stored(), 100.f);
    // The gain is cut by the 15 that would pass the cap: 10 units, 10 icons.
    EXPECT_EQ(w.Burst().HeldVisualUnits().size(), 10u);

    w.RunUntil(3);
    EXPECT_EQ(w.label->text, "100");

    // Exactly at the cap is not clamped; above the cap (set directly) a gain puts it back to the cap.
    w.manager->SetConsumableUnits("coins", 100, false);
    // A zero gain at exactly 100 has an excess of 0, so nothing is cut and the balance stays where
    // it is.
    w.manager->AddUnits("coins", 0, nullptr, true, false);
    EXPECT_FLOAT_EQ(w.Stored(), 100.f);
    w.manager->SetConsumableUnits("coins", 130, false);
    EXPECT_FLOAT_EQ(w.Stored(), 130.f);  // a direct set knows no cap
    // 130 + 10 = 140 is 40 over the cap, so the gain of 10 turns into a change of -30. A gain on a
    // balance above the cap therefore lowers it.
    w.manager->AddUnits("coins", 10, nullptr, true, false);
    EXPECT_FLOAT_EQ(w.Stored(), 100.f);
    EXPECT_EQ(w.label->text, "100");
}

// One row of the deduction table. There is no separate field for whether the balance was saved:
// expectDeducted covers that too, because the starting value is not written and only a successful
// deduction creates the key.
struct DeductCase {
    const char* name;
    float balance;
    float price;
    bool askForPanel;
    bool withOverride;
    bool expectDeducted;
    float expectBalance;
    bool expectDefaultShown;
    bool expectOverrideShown;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// DeductCase. Without it a failing row would be printed as raw bytes.
void PrintTo(const DeductCase& c, std::ostream* os) {
    *os << c.name;
}

class ConsumablesManagerDeducts : public ::testing::TestWithParam<DeductCase> {};

TEST_P(ConsumablesManagerDeducts, RefuseToGoBelowZero) {
    const DeductCase& c = GetParam();
    CoinWorld w({.startingValue = c.balance});
    // The override is assigned after the manager has awoken, so the row passes only if the panel
    // is chosen at the moment of refusal and not remembered from set-up.
    if (c.withOverride) w.Coins().OutOfUnitsUIEGOverride = w.overridePanel;
    // Copied before the deduction, because a refusal is expected to leave exactly this text on the
    // bar.
    std::string shownBefore = w.label->text;

    EXPECT_EQ(w.manager->DeductUnits("coins", c.price, c.askForPanel, false), c.expectDeducted);
    EXPECT_FLOAT_EQ(w.manager->GetConsumableUnits("coins"), c.expectBalance);
    EXPECT_EQ(w.store->HasKey("CONSUMABLE_coins_UNITS"), c.expectDeducted);  // a refusal writes nothing
    EXPECT_EQ(w.label->text, c.expectDeducted ? ToText(c.expectBalance) : shownBefore);
    EXPECT_EQ(w.defaultPanel->isVisible(), c.expectDefaultShown);
    EXPECT_EQ(w.overridePanel->isVisible(), c.expectOverrideShown);
}

// The decision rests on what would remain: 50 - 50 = 0 is allowed, 50 - 51 = -1 is refused whole,
// and 50 - (-5) = 55 passes as an increase. The last two values of a row are the default panel and
// the override, and no row expects both. The row names become test names, so they must be unique
// and contain only letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Table, ConsumablesManagerDeducts,
    ::testing::Values(DeductCase{"ExactlyTheBalanceLeavesZero", 50, 50, true, false, true, 0, false, false},
                      DeductCase{"OneMoreIsRefusedWithThePanel", 50, 51, true, false, false, 50, true, false},
                      DeductCase{"OneMoreIsRefusedQuietly", 50, 51, false, false, false, 50, false, false},
                      DeductCase{"TheOverrideShowsInsteadOfTheDefault", 50, 51, true, true, false, 50, false,
                                 true},
                      DeductCase{"ANegativePriceAdds", 50, -5, true, false, true, 55, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ConsumablesManager, WithoutAnyPanelARefusalShowsNothing) {
    CoinWorld w({.startingValue = 5, .withOutOfUnitsPanels = false});
    LogCapture cap;
    // The panel is asked for, but neither a default nor an override exists. The caller still
    // learns of the refusal through the return value, and the absent panel is not treated as an
    // error.
    EXPECT_FALSE(w.manager->DeductUnits("coins", 6, true, false));
    EXPECT_EQ(cap.ErrorCount(), 0);
}

TEST(ConsumablesManager, HiddenChangesKeepTheBarsNumber) {
    CoinWorld w({.startingValue = 20});
    // The flag pair false, true hides the gain. The balance goes 20 + 30 = 50, then 45 after the
    // deduction, then 44 by the direct set, while the bar stays at 20.
    w.manager->AddUnits("coins", 30, nullptr, false, true);
    EXPECT_FLOAT_EQ(w.Stored(), 50.f);
    EXPECT_TRUE(w.manager->DeductUnits("coins", 5, false, true));
    w.manager->SetConsumableUnits("coins", 44, true);
    EXPECT_FLOAT_EQ(w.Stored(), 44.f);
    // Time has to pass before the label is checked, since a burst started by mistake would change
    // the number only later.
    w.RunUntil(3);
    EXPECT_EQ(w.label->text, "20");
    EXPECT_TRUE(w.Pool().TakenUnits().empty());
    EXPECT_EQ(w.Burst().AnimationsPlayed(), 0);  // no icons fly for a hidden gain
}

TEST(ConsumablesManager, EveryChangeOfABalanceIsOneLogLineWithTheChangeAndTheNewBalance) {
    CoinWorld w({.startingValue = 90, .capped = true, .maximum = 100});
    LogCapture cap;
    w.manager->AddUnits("coins", 25, nullptr, true, false);  // cut to the 10 that fit
    // This deduction is hidden from the bar but still expected in the log, so logging must not
    // depend on the bar being updated.
    EXPECT_TRUE(w.manager->DeductUnits("coins", 40, false, true));
    EXPECT_FALSE(w.manager->DeductUnits("coins", 61, false, false));  // refused: no change
    w.manager->AddUnits("coins", 0, nullptr, true, false);            // no change either
    w.manager->SetConsumableUnits("coins", 2.5f, false);
    std::vector<std::string> infos;
    for (auto& l : cap.Lines())
        if (l.level == LogLevel::Info) infos.push_back(l.text);
    // Each line carries the change actually applied, not the one requested: 25 is logged as +10
    // because of the cap, and the direct set is logged as the difference 2.5 - 60 = -57.5. The
    // refused 61 and the gain of 0 leave no line.
    EXPECT_EQ(infos, (std::vector<std::string>{"coins +10 -> 100", "coins -40 -> 60", "coins -57.5 -> 2.5"}));
}

TEST(ConsumablesManager, ADisabledAnimationShowsTheNewBalanceAtOnce) {
    CoinWorld w({.startingValue = 20});
    w.manager->AddUnits("coins", 1000, nullptr, true, false);
    EXPECT_EQ(w.label->text, "1020");
    EXPECT_TRUE(w.Pool().TakenUnits().empty());
    EXPECT_EQ(w.Burst().AnimationsPlayed(), 0);
}

TEST(ConsumablesManager, AnUnregisteredIdIsReportedOnceAndChangesNothing) {
    CoinWorld w({.startingValue = 20});
    const std::string line = "There's no consumable with the given id (gems)";
    {
        // This capture lives in its own block so that it ends before the next one starts, which
        // lets the second count begin at zero.
        LogCapture cap;
        // -1 marks an unknown id and so stays distinct from a real balance of zero.
        EXPECT_FLOAT_EQ(w.manager->GetConsumableUnits("gems"), -1.f);
        EXPECT_EQ(cap.Count(line), 1);
        EXPECT_EQ(cap.ErrorCount(), 1);
    }
    LogCapture cap;
    w.manager->AddUnits("gems", 10);
    // The panel is requested here on purpose: an unknown id must not be mistaken for a consumable
    // that has run out.
    EXPECT_FALSE(w.manager->DeductUnits("gems", 10, true, false));
    w.manager->SetConsumableUnits("gems", 10, false);
    EXPECT_EQ(cap.Count(line), 3);
    // The whole store is empty, not just free of gems, because coins has not been changed and its
    // starting value is not saved.
    EXPECT_TRUE(w.store->List().empty());
    EXPECT_FALSE(w.defaultPanel->isVisible());
    EXPECT_EQ(w.label->text, "20");
}

TEST(ConsumablesManager, AmountsThatAreNotNumbersAreRefused) {
    CoinWorld w({.startingValue = 20});
    LogCapture cap;
    // Comparisons with NaN are false, so a check such as price > balance would let it through, and
    // once stored it would turn later sums into NaN. It needs a test of its own before any
    // arithmetic.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    w.manager->AddUnits("coins", nan, nullptr, true, false);
    EXPECT_FALSE(w.manager->DeductUnits("coins", nan, false, false));
    w.manager->SetConsumableUnits("coins", std::numeric_limits<float>::infinity(), false);
    EXPECT_EQ(cap.ErrorCount(), 3);
    EXPECT_FALSE(w.store->HasKey("CONSUMABLE_coins_UNITS"));
    EXPECT_FLOAT_EQ(w.manager->GetConsumableUnits("coins"), 20.f);
}

TEST(ConsumablesManager, ReportsConsumablesItCannotRegister) {
    CoinWorld w({}, CoinWorld::Deferred{});
    Consumable twin;
    twin.Data = std::make_shared<ConsumableData>();
    twin.Data->ID = "coins";
    twin.Data->StartingValue = 999;
    // The list is extended before Awaken, since that is when records are registered. The world's
    // own coins record sits at index 0, the twin at 1 and the empty record at 2, which is the
    // position named in the message.
    w.manager->consumables.push_back(twin);
    w.manager->consumables.push_back(Consumable{});  // no data asset
    LogCapture cap;
    w.Awaken();
    EXPECT_TRUE(cap.Contains("Two consumables share the id (coins); the first one is kept"));
    EXPECT_TRUE(cap.Contains("The consumable at 2 has no data asset and is not registered"));
    // The twin starts at 999, so reading 0 proves that the duplicate did not replace the first
    // record.
    EXPECT_FLOAT_EQ(w.manager->GetConsumableUnits("coins"), 0.f);  // the first one's starting value
}

TEST(ConsumablesManager, HandsTheSoundPlayerToTheAnimatorsAtCreationAndAgainBeforeTheFirstFrame) {
    CoinWorld w({.withSoundPlayer = false});
    EXPECT_EQ(w.Burst().Player(), w.manager);
    // A sound player that comes after the manager in the same load.
    GameObject* go = w.engine.scene().CreateObject("LateSFX");
    // The manager is already awake when this player is added, so the animators can only pick it up
    // at the later hand-over, before the first frame.
    auto* player = go->AddComponent<ZUtilities::SFXPlayer>();
    GameObject* src = w.engine.scene().CreateObject("Source", &go->transform());
    testsupport::SceneFields fields;
    fields.refs["s"] = src->AddComponent<ZUtilities::SFXSource>();
    ASSERT_TRUE(fields.Apply(*player, {{"sources", Json::array({{{"ref", "s"}}})}}));
    w.UseSounds(w.Coins().DefaultIncreaseAnimationData);

    w.engine.RunFrame();  // Start: the animators take the player
    w.manager->AddUnits("coins", 10);
    // No frame runs between the gain and this count, so the group sound has to be played within
    // AddUnits. It counts once for the whole gain, not once per icon.
    EXPECT_EQ(w.audio.Count(w.sounds.groupShow), 1);
}

TEST(ConsumablesManager, IsSetUpFromSceneData) {
    CoinWorld w({}, CoinWorld::Deferred{});
    auto gems = std::make_shared<ConsumableData>();
    testsupport::SceneFields fields;
    // The asset type is looked up by its registered name. Stopping here avoids calling readFields
    // through a null pointer.
    ASSERT_NE(DataAssetTypes::Find("ConsumableData"), nullptr);
    ASSERT_TRUE(DataAssetTypes::Find("ConsumableData")
                    ->readFields(*gems,
                                 Json::parse(R"({"ID": "gems", "DisplayName": "Gems", "StartingValue": 3,
                        "IsRechargeable": true, "ChargingDuration": 30, "ChargeAmount": 1, "IsCapped": true,
                        "MaximumAmount": 5})"),
                                 fields));
    EXPECT_EQ(gems->ID, "gems");
    EXPECT_TRUE(gems->IsCapped);
    EXPECT_FLOAT_EQ(gems->MaximumAmount, 5.f);

    // These keys are the names that the JSON below uses in its asset and ref entries, so they must
    // be filled in before Apply resolves them.
    fields.assets["Consumables/Gems"] = gems;
    fields.refs["bar"] = w.bar;
    fields.refs["holder"] = w.holder;
    fields.refs["coin"] = w.icons[0];
    fields.refs["panel"] = w.overridePanel;
    fields.refs["default"] = w.defaultPanel;
    // Drops the world's own coins record before anything is registered. The later check that Find
    // returns null for coins relies on this.
    w.manager->consumables.clear();
    ASSERT_TRUE(fields.Apply(*w.manager, Json::parse(R"({
        "defaultOutOfUnitsUIEG": {"ref": "default"},
        "consumables": [{
            "Data": {"asset": "Consumables/Gems"}, "Bar": {"ref": "bar"}, "ReusePreviousUnits": true,
            "OutOfUnitsUIEGOverride": {"ref": "panel"},
            "AnimationUnitsPool": {"pool": [{"ref": "coin"}], "poolHolder": {"ref": "holder"}, "sizeLimit": 6},
            "DefaultIncreaseAnimationData": {"VisualsPer100Units": 20, "UnitsHideStartBehaviour": "AfterAllShow",
                "ShowingUnitsCustomPosition": [12, 34], "BarInreasingColor": "#FF0000",
                "MoveEasingType": {"Easing": "EaseOutBounce"}, "SingleUnitSoundSkips": 0,
                "GroupShowAC": {"VolumeRange": {"Min": 0.1, "Max": 0.2}}}
        }]})")))
        << (fields.errors.empty() ? "" : fields.errors[0]);
    w.Awaken();
    Consumable* gemsRecord = w.manager->Find("gems");
    ASSERT_NE(gemsRecord, nullptr);
    EXPECT_EQ(w.manager->Find("coins"), nullptr);
    EXPECT_TRUE(gemsRecord->ReusePreviousUnits);
    EXPECT_EQ(gemsRecord->AnimationUnitsPool.sizeLimit, 6);
    EXPECT_TRUE(gemsRecord->AnimationUnitsPool.IsInitialized());
    const auto& d = gemsRecord->DefaultIncreaseAnimationData;
    EXPECT_EQ(d.VisualsPer100Units, 20);
    EXPECT_EQ(d.UnitsHideStartBehaviour, HideStartBehaviour::AfterAllShow);
    ASSERT_TRUE(d.ShowingUnitsCustomPosition.has_value());
    EXPECT_EQ(*d.ShowingUnitsCustomPosition, Vec2(12, 34));
    EXPECT_EQ(d.BarInreasingColor, Color(1, 0, 0, 1));
    EXPECT_EQ(d.MoveEasingType.Easing, ZUtilities::MotionType::EaseOutBounce);
    EXPECT_FLOAT_EQ(d.GroupShowAC.VolumeRange.Max, 0.2f);
    EXPECT_FLOAT_EQ(d.GroupMoveAC.VolumeRange.Max, 1.0f);  // untouched fields keep their defaults
    EXPECT_EQ(d.SingleUnitSoundSkips, 0);
    EXPECT_EQ(w.label->text, "3");

    // 3 - 4 would go below zero, so the refusal shows the panel that the scene data set as the
    // override.
    EXPECT_FALSE(w.manager->DeductUnits("gems", 4, true, false));
    EXPECT_TRUE(w.overridePanel->isVisible());

    // Bound operations for buttons.
    EXPECT_TRUE(InvokeOperation(*w.manager, "SetConsumableUnits",
                                {Value(std::string("gems")), Value(1.5f), Value(false)}));
    EXPECT_EQ(w.label->text, "1.5");
    // The bound form takes four values and has no place for animation data. The amount is passed
    // as an integer and still adds to a fractional balance: 1.5 + 1 = 2.5, and the deduction of 2
    // below leaves 0.5.
    EXPECT_TRUE(InvokeOperation(*w.manager, "AddUnits",
                                {Value(std::string("gems")), Value(1), Value(true), Value(false)}));
    EXPECT_EQ(w.label->text, "2.5");
    EXPECT_TRUE(InvokeOperation(*w.manager, "DeductUnits",
                                {Value(std::string("gems")), Value(2), Value(false), Value(false)}));
    EXPECT_EQ(w.label->text, "0.5");
}

TEST(ConsumableIncreaseAnimationData, DefaultsAreFreshPerRecord) {
    ConsumableIncreaseAnimationData a, b;
    // Both writes go to nested values of the first record. If the defaults were shared objects,
    // the second record would show them too.
    a.SingleUnitShowAC.VolumeRange.Min = 0;
    a.ShowEasingType.Parameters.EaseInOutElastic.ElasticityPower = 0.9f;
    EXPECT_FLOAT_EQ(b.SingleUnitShowAC.VolumeRange.Min, 0.5f);
    EXPECT_FLOAT_EQ(b.ShowEasingType.Parameters.EaseInOutElastic.ElasticityPower, 0.4f);
    EXPECT_EQ(b.ShowEasingType.Easing, ZUtilities::MotionType::EaseOutElastic);
    EXPECT_EQ(b.MoveEasingType.Easing, ZUtilities::MotionType::EaseInBack);
    EXPECT_FLOAT_EQ(b.MoveEasingType.Parameters.EaseInOutBack.BackPower, 0.9f);
    EXPECT_EQ(b.HideEasingType.Easing, ZUtilities::MotionType::EaseOut);
    EXPECT_EQ(b.HideEasingType.Parameters.EaseInOut.EasingPower, 2);
    EXPECT_FLOAT_EQ(b.GroupHideAC.VolumeRange.Min, 0.8f);
    EXPECT_FLOAT_EQ(b.GroupHideAC.PitchRange.Max, 1.2f);
    EXPECT_FALSE(b.ShowingUnitsCustomPosition.has_value());
}

TEST(ConsumablesDemo, AddsItsCoinsAroundItsStartPoint) {
    CoinWorld w;
    GameObject* go = w.engine.scene().CreateObject("Demo");
    auto* demo = go->AddComponent<ConsumablesDemo>();
    // A zero radius removes the scatter, so each icon can be compared with one exact point.
    demo->coinIncreaseAnim.ShowingUnitsRadiusPercentage = 0;
    GameObject* start = w.engine.scene().CreateObject("CoinStart", &w.canvasRT->transform());
    // The anchored position is measured from the canvas centre here, so subtracting the centre
    // puts the start point at (200, 300) in world space.
    start->AddComponent<RectTransform>()->SetAnchoredPosition(Vec2(200, 300) - Vec2(w.CanvasCentre()));
    demo->coinStartPoint = start->GetComponent<RectTransform>();
    EXPECT_TRUE(InvokeOperation(*demo, "AddCoins", {}));
    EXPECT_FLOAT_EQ(w.Stored(), 100.f);
    ASSERT_TRUE(demo->coinIncreaseAnim.ShowingUnitsCustomPosition.has_value());
    EXPECT_EQ(*demo->coinIncreaseAnim.ShowingUnitsCustomPosition, Vec2(200, 300));
    auto held = w.Burst().HeldVisualUnits();
    ASSERT_EQ(held.size(), 10u);
    for (auto& u : held) EXPECT_EQ(u->transform().position(), Vec3(200, 300, w.CanvasCentre().z));

    Scene::Destroy(w.managerObject);
    // The destruction takes effect with the frame. Without it the demo could still find the
    // manager and add coins.
    w.engine.RunFrame();
    LogCapture cap;
    demo->AddCoins();
    EXPECT_EQ(cap.ErrorCount(), 1);  // no manager: reported, nothing else happens
}

TEST(ConsumableData, LoadsFromItsDataFile) {
    ResourceLoader loader(std::filesystem::path(TINTTOWN_FIXTURES_DIR) / "casual_kit");
    auto gems = loader.Load<ConsumableData>("Consumables/Gems");
    ASSERT_NE(gems, nullptr);
    EXPECT_EQ(gems->ID, "gems");
    EXPECT_EQ(gems->DisplayName, "Gems");
    EXPECT_FLOAT_EQ(gems->StartingValue, 2.5f);
    EXPECT_TRUE(gems->IsCapped);
    EXPECT_FLOAT_EQ(gems->MaximumAmount, 50.f);
    EXPECT_TRUE(gems->IsRechargeable);
    EXPECT_FLOAT_EQ(gems->ChargingDuration, 30.f);

    LogCapture cap;
    // The result is ignored on purpose: what is required is that the log names the field that
    // could not be read.
    loader.Load<ConsumableData>("Consumables/Broken");
    EXPECT_TRUE(cap.ContainsSubstring("StartingValue"));  // the bad field is named
}
