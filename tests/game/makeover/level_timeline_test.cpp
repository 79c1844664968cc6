// The level flow's timelines, frame by frame at the fixed step: a facade change, the end of a
// level through the city and back, resuming a half-made house after a restart, saved choices
// that are not valid choices, and a visit to the city in the middle of a level.
#include <gtest/gtest.h>

#include "casual_kit/consumables/consumable_animator.h"
#include "game/ambient/rotator.h"
#include "game/camera/main_camera_controller.h"
#include "makeover_world.h"
#include "platform/core/log.h"
#include "platform/render/camera.h"
#include "utilities/camera/z_camera.h"

namespace makeovertest {
namespace {

// Seeds a world's in-memory store, loads the main-scene fixture and steps it at kStep, then checks
// when stages of the level flow begin and what the scene shows at that moment. Stored keys read
// level_facade_object and hold the index of the chosen customization, so they decide which object
// waits first and must be in the store before the scene loads. TapSlot and Buy each run one frame,
// and the time limits count from engine time read after such a frame. World::views collects camera
// requests, so a test clears it just before the action whose framing it counts.
const engine::Color kRed{1, 0, 0, 1};

// Frame times from now on at which `probe` first holds; runs at most `limit` seconds.
float FirstTime(World& w, const std::function<bool()>& probe, double limit = 10) {
    // Until runs a frame before it asks, so the earliest answer is one step from now. On a timeout
    // the -1 falls below the lower bounds the callers check, so a stage that never comes fails
    // there.
    return w.Until(probe, limit) ? engine::Time::time() : -1.f;
}

TEST(LevelTimelineFacadeChange, PanelHidesAtOnceTurnStartsAt1_5sNextFacadeAt3sAndOneFrame) {
    World w;
    // Door and Wall are already chosen, which leaves Window, the last object of facade 0, so a
    // single purchase triggers the facade change.
    w.store->SetInt("1_0_0", 0);
    w.store->SetInt("1_0_1", 0);
    ASSERT_TRUE(w.StartPainting());
    ASSERT_EQ(w.selected()->GetDisplayName(), "Window");
    w.SetCoins(1000);
    House* house = w.house();
    const engine::Quat start = house->transform().rotation();
    const engine::Quat target = engine::Euler(0, -90, 0);

    w.TapSlot(0);
    // Cleared after the tap's frame, so the count of one below covers just the purchase frame and
    // the one after it.
    w.views.clear();
    w.Buy();
    const float t0 = engine::Time::time();
    EXPECT_FALSE(w.Visible("Selection"));
    EXPECT_FALSE(w.Find("WindowOutline")->activeSelf());
    // The level moves on to facade 1 in the purchase frame, although the house keeps its old
    // rotation for another 1.5 s.
    EXPECT_EQ(w.level()->GetCurrentFacade(), house->GetFacade(1));
    w.Frame();
    ASSERT_EQ(w.views.size(), 1u) << "the camera frames the whole house";
    EXPECT_EQ(w.views[0].view, "HouseView");
    EXPECT_FLOAT_EQ(w.views[0].duration, 1.f);

    // The two steps of slack are 2/60 s, so the turn has to start between 1.5 s and about 1.533 s
    // after the purchase.
    float turning = FirstTime(w, [&] { return !engine::SameRotation(house->transform().rotation(), start); });
    EXPECT_GE(turning, t0 + 1.5f);
    EXPECT_LE(turning, t0 + 1.5f + 2 * kStep);
    // The turn itself takes the other half of the 3 s: it starts at 1.5 s and ends 1.5 s later at
    // -90 degrees about y.
    float arrived = FirstTime(w, [&] { return engine::SameRotation(house->transform().rotation(), target); });
    EXPECT_GE(arrived, t0 + 3.f - kStep);
    EXPECT_LE(arrived, t0 + 3.f + 2 * kStep);
    EXPECT_FALSE(w.Visible("Selection")) << "activation waits one frame after the turn";

    w.Frame();
    EXPECT_TRUE(w.Painting());
    EXPECT_EQ(w.selected()->GetDisplayName(), "Roof");
    EXPECT_TRUE(w.Find("RoofOutline")->activeSelf());
    // The list still holds the earlier HouseView request, so the framing of the newly selected
    // object is the last entry, not the first.
    ASSERT_FALSE(w.views.empty());
    EXPECT_EQ(w.views.back().view, "RoofView");
    EXPECT_FLOAT_EQ(w.views.back().duration, 1.5f);
    EXPECT_EQ(w.Find("HouseBase")->transform().parent(), &house->transform())
        << "the base turned with the house";
}

// Level 4 resumes at the Gable, the last object; buying it ends the level.
TEST(LevelTimelineLevelEnd, StoresTheNextLevelAtOnceRewardsAfter1sScreenAfter3sThenCityAndNextHouse) {
    World w;
    w.store->SetInt("CURRENT_LEVEL", 4);  // House_0: the scene has one template
    // Four of the five objects are stored with choice 0, so 4_1_1, the Gable, is the only one
    // open.
    for (const char* key : {"4_0_0", "4_0_1", "4_0_2", "4_1_0"}) w.store->SetInt(key, 0);
    ASSERT_TRUE(w.StartPainting());
    ASSERT_EQ(w.selected()->GetDisplayName(), "Gable");
    w.SetCoins(1000);
    House* house = w.house();
    // Starts after level 4 has loaded and stays alive to the end of the test, so it catches both
    // the completion line and the later start of level 5.
    engine::LogCapture cap;

    w.TapSlot(2);
    w.Buy();
    const float t0 = engine::Time::time();
    EXPECT_EQ(w.StoredInt("CURRENT_LEVEL"), 5);
    EXPECT_EQ(w.TextOf("LevelText"), "LEVEL 4");
    EXPECT_TRUE(w.analytics->Events().back().name == "level_complete" &&
                w.analytics->Events().back().level == 4);
    EXPECT_TRUE(cap.Contains("<color=yellow> LogEvent LevelComplete: 4</color>"));
    EXPECT_TRUE(house->IsCustomized());
    // Four objects at choice 0 are worth 40 each and the Gable's slot 2 is worth 10, which makes
    // 170. That slot costs 50, so the balance goes 1000 - 50 + 170 = 1120.
    EXPECT_FLOAT_EQ(house->GetHouseValue(), 4 * 40 + 10);
    EXPECT_FALSE(w.Find("CityButton")->activeSelf());
    // The base hangs under the house during a facade turn. Here it is back under the holder before
    // the city removes the house, so it does not go with it.
    EXPECT_EQ(w.Find("HouseBase")->transform().parent(), &w.Find("HouseHolder")->transform());
    EXPECT_EQ(w.level()->GetCurrentSelectedObject(), nullptr) << "a complete house has no selection";
    EXPECT_FLOAT_EQ(w.Coins(), 950 + 170) << "the reward is stored with the advanced level";
    EXPECT_EQ(w.store->GetFloat("CONSUMABLE_coins_UNITS", -1), 950 + 170);
    w.views.clear();
    w.Frame();
    ASSERT_EQ(w.views.size(), 1u) << "the camera frames the whole house";
    EXPECT_EQ(w.views[0].view, "HouseView");
    EXPECT_FLOAT_EQ(w.views[0].duration, 1.f);

    // Only the coin animation waits a second.
    auto& burst = World::coinsManager()->Find("coins")->Animator->increaseAnimation();
    // The balance is already final at this point, so the probe has to watch the burst animation;
    // waiting for the coins to change would time out.
    float rewarded = FirstTime(w, [&] { return burst.IsUnitAnimationPlaying(); });
    EXPECT_GE(rewarded, t0 + 1.f);
    EXPECT_LE(rewarded, t0 + 1.f + 2 * kStep);
    EXPECT_FLOAT_EQ(w.Coins(), 950 + 170) << "the animation adds nothing more";

    auto* rotator = w.Get<Rotator>("HouseHolder");
    EXPECT_FALSE(rotator->enabled());
    // Measured from the purchase, not from the coin burst: the screen comes about 2 s after the
    // burst starts.
    float screen = FirstTime(w, [&] { return w.Visible("LevelComplete"); });
    EXPECT_GE(screen, t0 + 3.f);
    EXPECT_LE(screen, t0 + 3.f + 3 * kStep);
    EXPECT_TRUE(rotator->enabled());
    EXPECT_EQ(engine::UiSoundPlayer::Instance()->lastClip()->name, "Complete");
    EXPECT_FLOAT_EQ(engine::UiSoundPlayer::Instance()->lastVolume(), 0.3f);

    w.For(0.5);
    w.Press("Continue");
    EXPECT_FALSE(w.Visible("LevelComplete"));
    // The raw pointer cannot tell whether the house still exists. The Ref turns false once it is
    // gone, so it has to be taken while the house is alive.
    engine::Ref<House> old(house);
    ASSERT_TRUE(w.Until([&] { return w.TextOf("LevelText") == "LEVEL 5"; }, 2));
    EXPECT_EQ(w.Find("MainCamera")->transform().position(), w.Find("CityPose")->transform().position());
    EXPECT_FALSE(rotator->enabled());
    // The rotator ran on the holder while the screen was up. Its rotation has to be back at
    // identity, or the next house would start out turned.
    EXPECT_TRUE(engine::SameRotation(w.Find("HouseHolder")->transform().rotation(), engine::Identity()));
    EXPECT_EQ(w.house(), nullptr);
    // GetCurrentHouse is already null here, but the object itself is given one more frame to go
    // away before the Ref is checked.
    w.Frame();
    EXPECT_FALSE(old) << "the city removed the level's house";

    w.views.clear();
    const float back = engine::Time::time();
    w.Get<MainCameraController>("MainCamera")->LoadPaintView();
    w.Frame();
    EXPECT_TRUE(w.Visible("Loading"));
    ASSERT_TRUE(w.Until([&] { return w.house() != nullptr; }, 3));
    // Loading panel 0.5 s, whole-house framing 1 s, then OnPaintViewShow starts the load.
    EXPECT_GE(engine::Time::time(), back + 1.5f);
    ASSERT_EQ(w.views.size(), 1u);
    EXPECT_EQ(w.views[0].view, "HouseView") << "nothing is selected once the house left";
    EXPECT_FLOAT_EQ(w.views[0].duration, 1.f);
    EXPECT_TRUE(cap.Contains("<color=yellow> LogEvent LevelStarted: 5</color>"));
    EXPECT_EQ(w.house()->GetID(), 5);
    EXPECT_EQ(w.house()->GetName(), "House_0");
    EXPECT_FALSE(w.house()->IsCustomized());
}

TEST(LevelTimelineLevelEnd, RewardIsTheSumOfTheChosenValues) {
    World w;
    ASSERT_TRUE(w.StartPainting());
    w.SetCoins(5000);
    // One slot per object in the order Door, Wall, Window, Roof, Gable. Slots 0, 1 and 2 cost 150,
    // 151 and 50, so the house costs 551 and leaves 4449 before the reward of 125.
    const int slots[] = {0, 2, 1, 2, 0};  // values 40 + 10 + 25 + 10 + 40
    for (int slot : slots) {
        // After the third purchase the facade change keeps the next object from being selected for
        // about 3 s, so the wait must be longer than that.
        ASSERT_TRUE(w.Until([&] { return w.Painting(); }, 5));
        w.Choose(slot);
    }
    ASSERT_TRUE(w.house()->IsCustomized());
    const float paid = 5000 - (150 + 50 + 151 + 50 + 150);
    EXPECT_FLOAT_EQ(w.Coins(), paid + 125);
    // Four seconds run past the coin burst at 1 s and the screen at 3 s, so a reward paid a second
    // time by either would show in the balance.
    w.For(4);
    EXPECT_FLOAT_EQ(w.Coins(), paid + 125);
    EXPECT_FLOAT_EQ(w.house()->GetHouseValue(), 125);
}

TEST(LevelTimelineResume, HalfMadeHouseShowsItsChoicesTurnsToFacade1AndSelectsItsSecondObject) {
    World w;
    for (const char* key : {"1_0_0", "1_0_1", "1_0_2", "1_1_0"}) w.store->SetInt(key, 0);
    // StartPainting would play on until the Gable is selected and skip the stages measured here,
    // so the scene is loaded alone and the frames are driven by hand.
    ASSERT_TRUE(w.LoadMain());
    ASSERT_TRUE(w.Until([&] { return w.house() != nullptr; }, 1));
    House* house = w.house();
    const float created = engine::Time::time();
    // The index says facade 1 from the start, while the house itself still has to turn there.
    EXPECT_EQ(house->GetCurrFacadeIndex(), 1);
    EXPECT_EQ(w.ColorOf("DoorPieces"), kRed) << "shown at once";
    EXPECT_EQ(w.ColorOf("RoofPieces"), kRed);
    EXPECT_TRUE(w.Object("Window")->IsCustomized());
    EXPECT_FALSE(w.Object("Gable")->IsCustomized());

    w.views.clear();
    // The first camera request marks the moment the facade is activated, and the later times are
    // counted from it. It comes about 1.35 s after the house is created.
    ASSERT_TRUE(w.Until([&] { return !w.views.empty(); }, 3));
    const float activated = engine::Time::time();
    EXPECT_NEAR(activated - created, 1.35f, 2 * kStep);
    EXPECT_EQ(w.views[0].view, "HouseView");
    EXPECT_FLOAT_EQ(w.views[0].duration, 1.f);

    const engine::Quat start = house->transform().rotation();
    float turning = FirstTime(w, [&] { return !engine::SameRotation(house->transform().rotation(), start); });
    EXPECT_GE(turning, activated + 1.5f - kStep);
    EXPECT_LE(turning, activated + 1.5f + 2 * kStep);
    // Activation plus 1.5 s of waiting and 1.5 s of turning gives 3 s, so the Gable is selected
    // roughly 4.35 s after creation.
    float selected = FirstTime(w, [&] { return w.Painting(); });
    EXPECT_GE(selected, activated + 3.f);
    EXPECT_LE(selected, activated + 3.f + 3 * kStep);
    EXPECT_EQ(w.selected()->GetDisplayName(), "Gable");
    EXPECT_EQ(w.level()->GetSelectedObjectIndex(), 1);
}

// One damaged save and where play should resume. The bad entry must come last in `stored`, because
// the test takes the trace value and the key expected in the log from back().
struct DamagedCase {
    std::vector<std::pair<const char*, int>> stored;
    const char* resumeAt;
    // The index the Door should report after loading; -1 means it has no choice.
    int doorChoice;
};

// Saved data is outside input: an index that is no choice of the object counts as "not
// customized", with an error line, and the house resumes there.
TEST(LevelTimelineResume, StoredIndexOutOfRangeOrNegativeResumesAtThatObject) {
    // The value 3 is the edge case, just past slots 0 to 2. In the last case the Door's 1 is valid
    // and kept, and only the Wall's 42 is dropped, so the house resumes at the Wall.
    for (const DamagedCase& c :
         {DamagedCase{{{"1_0_0", 99}}, "Door", -1}, DamagedCase{{{"1_0_0", -5}}, "Door", -1},
          DamagedCase{{{"1_0_0", 3}}, "Door", -1}, DamagedCase{{{"1_0_0", 1}, {"1_0_1", 42}}, "Wall", 1}}) {
        SCOPED_TRACE(c.stored.back().second);
        World w;
        for (auto& [key, v] : c.stored) w.store->SetInt(key, v);
        // The stored indices are read while the scene loads, so the capture must exist before
        // StartPainting.
        engine::LogCapture cap;
        ASSERT_TRUE(w.StartPainting());
        EXPECT_TRUE(cap.ContainsSubstring(c.stored.back().first)) << "the error names the key";
        EXPECT_EQ(w.house()->GetCurrFacadeIndex(), 0);
        EXPECT_EQ(w.selected()->GetDisplayName(), c.resumeAt);
        EXPECT_EQ(w.Object("Door")->GetCurrentCustomizationIndex(), c.doorChoice);
        EXPECT_FALSE(w.house()->IsCustomized());
    }
}

// The city button works whenever it shows: after the object framing has ended, and while the
// camera still blends to the selected object (1.5 s), which must not carry it back from the city.
TEST(LevelTimelineCityVisit, GoingToTheCityMidLevelAndBackKeepsTheHouseAndFramesTheSelectedObject) {
    // 1.6 s is just past the 1.5 s blend to the Wall; with 0.0 the button is pressed in the very
    // next frame, with nearly the whole blend still to run.
    for (double tapAfter : {1.6, 0.0}) {
        SCOPED_TRACE(tapAfter);
        World w;
        w.store->SetInt("1_0_0", 0);
        ASSERT_TRUE(w.StartPainting());
        House* house = w.house();
        ASSERT_EQ(w.selected()->GetDisplayName(), "Wall");
        w.For(tapAfter);
        w.Press("CityButton");
        engine::Transform& camera = w.Find("MainCamera")->transform();
        const engine::Vec3 city = w.Find("CityPose")->transform().position();
        w.For(0.6);
        EXPECT_EQ(camera.position(), city);
        // Together with the 0.6 s above this is 2.1 s after the press, so even a blend that had
        // only just begun would have finished by now.
        w.For(1.5);
        EXPECT_EQ(camera.position(), city) << "still in the city once the object framing would have ended";

        w.views.clear();
        w.Get<MainCameraController>("MainCamera")->LoadPaintView();
        w.For(2);
        EXPECT_EQ(w.house(), house);
        EXPECT_EQ(w.e.scene().FindObjectsOfType<House>().size(), 1u) << "no second house loaded";
        EXPECT_EQ(w.selected()->GetDisplayName(), "Wall");
        EXPECT_TRUE(w.Find("WallOutline")->activeSelf());
        EXPECT_EQ(w.Object("Door")->GetCurrentCustomizationIndex(), 0);
        ASSERT_FALSE(w.views.empty());
        EXPECT_EQ(w.views.back().view, "WallView");
        // The expected position is computed from the live camera and WallView rather than written
        // as numbers, so the check still holds if the fixture moves the view.
        const auto framed = ZUtilities::ZCamera::TargetPose(*w.Get<engine::Camera>("MainCamera"),
                                                            *w.Get<ZUtilities::ZCameraView>("WallView"),
                                                            ZUtilities::AdaptionType::Pos);
        EXPECT_LT(glm::distance(camera.position(), framed.position), 1e-3f) << "the camera frames the wall";

        // The level goes on where it stood.
        w.SetCoins(1000);
        // The Wall is not the last object of its facade, so the Window is selected in the purchase
        // frame without the 3 s turn.
        w.Choose(2);
        EXPECT_EQ(w.StoredInt("1_0_1"), 2);
        EXPECT_EQ(w.selected()->GetDisplayName(), "Window");
    }
}

}  // namespace
}  // namespace makeovertest
