// House and facades on the two-facade template without the level flow: initialization and the
// current facade, a complete house as the city loads it, deleting a house's keys, names,
// decorations, and the turn when the house already faces the facade.
#include <gtest/gtest.h>

#include "makeover_world.h"
#include "platform/core/log.h"

namespace makeovertest {
namespace {

// With nothing stored for house 3, every object's choice reads -1, the marker for not chosen yet,
// and the selection on each facade starts at object 0. The template has two facades, so index 1 is
// the last one.
TEST(HouseInitialize, NewHouseMakesFacade0CurrentAndEveryFacadeStartsAtItsFirstObject) {
    World w;
    House* house = w.Create();
    ASSERT_NE(house, nullptr);
    house->Initialize(3);
    EXPECT_EQ(house->GetCurrFacade(), house->GetFacade(0));
    EXPECT_EQ(house->GetCurrFacadeIndex(), 0);
    for (Facade* f : house->GetFacades()) {
        EXPECT_EQ(f->GetSelectedObjectIndex(), 0);
        EXPECT_EQ(f->GetCustomizedObjects(), std::vector<int>(f->ObjectCount(), -1));
    }
    EXPECT_FALSE(house->IsLastFacade(0));
    EXPECT_TRUE(house->IsLastFacade(1));
    EXPECT_EQ(house->GetFacadeIndex(house->GetFacade(1)), 1);
    EXPECT_EQ(house->GetFacadeIndex(nullptr), -1);

    // Index 2 equals the facade count, the smallest index past the end. The next call uses a valid
    // index but passes true, the loading form, which leaves a current facade that is already set
    // alone.
    house->SetCurrFacade(2, false);
    EXPECT_EQ(house->GetCurrFacadeIndex(), 0) << "beyond the last facade: ignored";
    house->SetCurrFacade(1, true);
    EXPECT_EQ(house->GetCurrFacadeIndex(), 0) << "loading already chose facade 0";
}

TEST(HouseInitialize, CompleteHouseAsTheCityLoadsItHasItsValueAndNoCurrentFacade) {
    World w;
    // Each key is house id, facade index and object index, and the stored number is the index of
    // the choice. Facade 0 has three objects and facade 1 has two, so these five keys complete the
    // house.
    const std::pair<const char*, int> keys[] = {
        {"5_0_0", 0}, {"5_0_1", 1}, {"5_0_2", 2}, {"5_1_0", 0}, {"5_1_1", 1}};
    // The keys must be in the store before Initialize, which restores the choices from them.
    for (auto& [k, v] : keys) w.store->SetInt(k, v);
    House* house = w.Create();
    house->Initialize(5);
    EXPECT_TRUE(house->IsCustomized());
    // Choices 0, 1 and 2 are worth 40, 25 and 10, so facade 0 gives 75 and facade 1 gives 65, 140
    // in all.
    EXPECT_FLOAT_EQ(house->GetHouseValue(), 40 + 25 + 10 + 40 + 25);
    EXPECT_EQ(house->GetCurrFacade(), nullptr);

    engine::LogCapture cap;
    EXPECT_EQ(house->ActivateNextFacade(), nullptr);
    EXPECT_TRUE(cap.Contains("House fully customized"));
    // Completing the house a second time must not add the choices again, which would give 280.
    house->FullyCustomized();
    EXPECT_FLOAT_EQ(house->GetHouseValue(), 140) << "summed once";
}

// The value a template reads from the store without building a copy is the one a copy gets.
TEST(HouseInitialize, TheStoredValueReadOnTheTemplateIsTheValueOfACopy) {
    struct Case {
        const char* what;
        std::vector<std::pair<const char*, int>> keys;
    };
    // The cases cover both facades complete, either one left open, an index past the three choices
    // (9) and an empty store. Only agreement between the two readings is checked, not the amount
    // itself.
    const Case cases[] = {
        {"complete", {{"5_0_0", 0}, {"5_0_1", 1}, {"5_0_2", 2}, {"5_1_0", 0}, {"5_1_1", 1}}},
        {"other choices", {{"5_0_0", 2}, {"5_0_1", 0}, {"5_0_2", 1}, {"5_1_0", 1}, {"5_1_1", 0}}},
        {"last facade open", {{"5_0_0", 0}, {"5_0_1", 1}, {"5_0_2", 2}, {"5_1_0", 0}}},
        {"first facade open, last chosen", {{"5_0_0", 0}, {"5_1_0", 0}, {"5_1_1", 1}}},
        {"a refused choice on the last facade",
         {{"5_0_0", 0}, {"5_0_1", 1}, {"5_0_2", 2}, {"5_1_0", 9}, {"5_1_1", 1}}},
        {"nothing stored", {}},
    };
    for (const Case& c : cases) {
        // A fresh world per case keeps the keys of one case out of the next.
        World w;
        for (auto& [k, v] : c.keys) w.store->SetInt(k, v);
        auto prefab = w.loader.Load<engine::Prefab>("Houses/House_0");
        ASSERT_TRUE(prefab && prefab->root);
        // The template is never initialized, so the house id has to be passed in.
        const float stored = prefab->root->GetComponent<House>()->StoredValue(5);
        engine::LogCapture quiet;
        House* house = w.Create();
        house->Initialize(5);
        EXPECT_FLOAT_EQ(stored, house->GetHouseValue()) << c.what;
    }
}

TEST(HouseInitialize, HouseWithoutCurrentFacadeRefusesToActivate) {
    World w;
    House* house = w.Create();
    // Emptying the list before Initialize leaves no facade to make current. This must end in the
    // null facade error, not in the message for a complete house, which has no current facade
    // either.
    house->facades.clear();
    house->Initialize(1);
    engine::LogCapture cap;
    EXPECT_EQ(house->ActivateNextFacade(), nullptr);
    EXPECT_TRUE(cap.Contains("Facade is null"));
    EXPECT_EQ(cap.ErrorCount(), 1);
}

TEST(HousePrefs, SavesOneKeyPerPurchaseAndDeletesExactlyItsFiveKeys) {
    World w;
    House* house = w.Create();
    house->Initialize(12);
    Facade* front = house->GetFacade(0);
    // Marking changes only the facade's own record; the key appears when SaveCustomization writes
    // that one object.
    front->MarkObjectAsCustomized(1, 3);
    front->SaveCustomization(1);
    EXPECT_EQ(w.StoredInt("12_0_1"), 3);
    EXPECT_FALSE(w.store->HasKey("12_0_0"));
    front->SaveAllCustomizations();
    // Saving all also writes objects without a choice, as -1, so a key that exists does not prove
    // a purchase.
    EXPECT_EQ(w.StoredInt("12_0_0"), -1);

    // Facade 1 has objects 0 and 1 only, so 12_1_2 names no object, and 13_0_0 belongs to another
    // house. Deletion has to go by the house's real objects, not by the "12_" prefix.
    for (const char* k : {"12_0_2", "12_1_0", "12_1_1", "12_1_2", "13_0_0"}) w.store->SetInt(k, 0);
    house->DeleteHousePrefs();
    for (const char* k : {"12_0_0", "12_0_1", "12_0_2", "12_1_0", "12_1_1"})
        EXPECT_FALSE(w.store->HasKey(k)) << k;
    EXPECT_TRUE(w.store->HasKey("12_1_2")) << "not an object of the house";
    EXPECT_TRUE(w.store->HasKey("13_0_0"));
}

TEST(HouseName, DropsTheSevenCharacterCopySuffix) {
    World w;
    House* house = w.Create();
    // "(Clone)" is seven characters long. "Short" has only five, so there is no suffix to cut and
    // it must come back whole.
    for (auto [name, expected] : {std::pair{"House_3_Low(Clone)", "House_3_Low"},
                                  {"House_0(Clone)", "House_0"},
                                  {"Short", "Short"}}) {
        house->gameObject().SetName(name);
        EXPECT_EQ(house->GetName(), expected);
    }
}

TEST(HouseSpawn, DecorationsEndAtFullScaleWhateverTheirTemplateScale) {
    World w;
    House* house = w.Create();
    house->Initialize(1);
    auto& chimney = w.Find("Chimney")->transform();
    EXPECT_EQ(chimney.localScale, engine::Vec3(2));
    house->SpawnWithAnimation();
    EXPECT_TRUE(chimney.gameObject().activeSelf());
    EXPECT_EQ(chimney.localScale, engine::Vec3(0));
    // The first sample falls while the chimney is growing and the second, at about 1.4 s, after it
    // has finished at 1 rather than at its template scale of 2.
    w.For(1.1);
    EXPECT_GT(chimney.localScale.x, 0.f);
    EXPECT_LT(chimney.localScale.x, 1.f);
    w.For(0.3);
    EXPECT_EQ(chimney.localScale, engine::Vec3(1));
}

// Activation goes through the turn routine: facade 0 one frame later with no camera request;
// another facade the house already faces after facadeTransitionDuration without the 1.5 s wait.
TEST(HouseTurn, Facade0WaitsOneFrameAndAFacadeAlreadyFacedStillTakesTheTransition) {
    World w;
    House* house = w.Create();
    house->Initialize(1);
    w.Frame();
    // Dropping the earlier view requests lets the count below cover only what the activation asks
    // for.
    w.views.clear();
    ASSERT_NE(house->ActivateNextFacade(), nullptr);
    EXPECT_FALSE(w.Find("DoorOutline")->activeSelf());
    w.Frame();
    EXPECT_TRUE(w.Find("DoorOutline")->activeSelf());
    ASSERT_EQ(w.views.size(), 1u);
    EXPECT_EQ(w.views[0].view, "DoorView") << "only the object framing, no whole-house request";

    house->SetCurrFacade(1, false);
    // Turning the house by hand to the side facade's angle leaves the routine no rotation to make,
    // so the time measured is the transition alone.
    house->transform().SetRotation(engine::Euler(0, -90, 0));
    const float t0 = engine::Time::time();
    house->ActivateNextFacade();
    // The roof is the side facade's first object, so its outline marks the end of the turn. The 5
    // s limit is well above the expected 1.5 s, so a late outline fails on the upper bound below.
    ASSERT_TRUE(w.Until([&] { return w.Find("RoofOutline")->activeSelf(); }, 5));
    EXPECT_GE(engine::Time::time(), t0 + 1.5f);
    EXPECT_LE(engine::Time::time(), t0 + 1.5f + 3 * kStep);
}

}  // namespace
}  // namespace makeovertest
