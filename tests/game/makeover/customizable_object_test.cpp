// Customizable objects on the two-facade template, without the level flow: selection and the
// outline, the skin-change preview and its restart, the spawn pop-in and the B-pieces swap,
// restored choices, and refused indices.
#include <gtest/gtest.h>

#include "game/skinning/group_base_skinner.h"
#include "makeover_world.h"
#include "platform/anim/animator.h"
#include "platform/core/log.h"

namespace makeovertest {
namespace {

const engine::Color kRed{1, 0, 0, 1};
const engine::Color kBlue{0, 0, 1, 1};
const engine::Color kGreen{0, 1, 0, 1};
const engine::Color kPaint{1, 1, 1, 1};

TEST(CustomizableObjectSelection, TapHidesOutlineAndRemembersTheLastChoiceEvenUnbought) {
    World w;
    House* house = w.Create();
    ASSERT_NE(house, nullptr);
    CustomizableObject* door = w.Object("Door");
    ASSERT_NE(door, nullptr);
    EXPECT_FALSE(w.Find("DoorOutline")->activeSelf()) << "the outline starts hidden";
    EXPECT_EQ(door->GetCurrentCustomization(), nullptr);

    door->EnableOutliner();
    EXPECT_TRUE(w.Find("DoorOutline")->activeSelf());
    auto chosen = door->SelectCustomization(1, false);
    EXPECT_FALSE(w.Find("DoorOutline")->activeSelf());
    ASSERT_NE(chosen, nullptr);
    EXPECT_EQ(chosen->Price, 151);
    EXPECT_EQ(door->GetCurrentCustomization(), chosen);
    EXPECT_FALSE(door->IsCustomized());
    EXPECT_EQ(door->GetCustomizations().size(), 3u);
}

TEST(CustomizableObjectSelection, IndexOutsideTheListIsRefusedAndChangesNothing) {
    World w;
    ASSERT_NE(w.Create(), nullptr);
    CustomizableObject* door = w.Object("Door");
    door->SelectCustomization(2, true);
    for (int bad : {-1, 3, 99}) {
        engine::LogCapture cap;
        EXPECT_EQ(door->SelectCustomization(bad, false), nullptr) << bad;
        EXPECT_EQ(cap.ErrorCount(), 1) << bad;
        EXPECT_EQ(door->GetCurrentCustomizationIndex(), 2) << bad;
    }
}

// The door has no B pieces: the back skin shows at once, "Idle" and the face skin follow after
// one frame plus the clip length over the state speed (0.5 s / 2).
TEST(CustomizableObjectPreview, AnimatesThenRestartsOnANewTap) {
    World w;
    ASSERT_NE(w.Create(), nullptr);
    w.Frame();
    CustomizableObject* door = w.Object("Door");
    auto* animator = w.Get<engine::Animator>("Door");
    ASSERT_NE(animator, nullptr);

    // Taps arrive in a frame's input phase, before the animator takes its triggers.
    w.InFrame([&] {
        door->SelectCustomization(0, false);
        EXPECT_EQ(w.ColorOf("DoorPieces"), kRed) << "the back skin is loaded at once";
    });
    EXPECT_EQ(animator->currentStateName(), "Animate");
    w.For(0.1);
    w.InFrame([&] { door->SelectCustomization(1, false); });
    const float retap = engine::Time::time();
    EXPECT_EQ(w.ColorOf("DoorPieces"), kBlue);

    // The first animation would have ended 0.25 s after its first frame; the restarted one ends
    // 0.25 s after the first frame following the second tap.
    ASSERT_TRUE(w.Until([&] { return animator->currentStateName() == "Idle"; }, 2));
    EXPECT_GE(engine::Time::time(), retap + 0.25f);
    EXPECT_LE(engine::Time::time(), retap + 0.25f + 3 * kStep);
    EXPECT_EQ(w.ColorOf("DoorPieces"), kBlue);
}

TEST(CustomizableObjectSpawn, WithoutBPiecesPopsInAfterOneSecondOver035Seconds) {
    World w;
    ASSERT_NE(w.Create(), nullptr);
    CustomizableObject* door = w.Object("Door");
    const float start = engine::Time::time();
    door->SpawnObjectWithAnimation();
    EXPECT_EQ(door->transform().localScale, engine::Vec3(0));

    w.Until([&] { return engine::Time::time() >= start + 0.99f; });
    EXPECT_EQ(door->transform().localScale, engine::Vec3(0));
    w.Until([&] { return engine::Time::time() >= start + 1.175f; });
    float s = door->transform().localScale.x;
    EXPECT_GT(s, 0.4f);
    EXPECT_LT(s, 0.6f);
    w.Until([&] { return engine::Time::time() >= start + 1.35f + kStep; });
    EXPECT_EQ(door->transform().localScale, engine::Vec3(1));
}

TEST(CustomizableObjectSpawn, WithBPiecesShowsThemWithTheChoiceDuringTheClipThenTheNormalPieces) {
    World w;
    ASSERT_NE(w.Create(), nullptr);
    w.Frame();
    CustomizableObject* wall = w.Object("Wall");
    wall->SelectCustomization(2, true);  // recorded: a restored choice
    EXPECT_EQ(w.ColorOf("WallPieces"), kGreen);

    w.InFrame([&] {
        wall->SpawnObjectWithAnimation();
        EXPECT_FALSE(w.Find("WallPieces")->activeSelf());
        EXPECT_TRUE(w.Find("WallPiecesB")->activeSelf());
    });
    const float start = engine::Time::time();
    EXPECT_EQ(w.ColorOf("WallPiecesB"), kGreen);

    ASSERT_TRUE(w.Until([&] { return w.Find("WallPieces")->activeSelf(); }, 2));
    EXPECT_GE(engine::Time::time(), start + 0.25f);
    EXPECT_TRUE(w.Find("WallPiecesB")->activeSelf()) << "B pieces stay one more frame";
    w.Frames(2);
    EXPECT_FALSE(w.Find("WallPiecesB")->activeSelf());
    EXPECT_EQ(w.ColorOf("WallPieces"), kGreen);
    EXPECT_EQ(wall->transform().localScale, engine::Vec3(1)) << "no pop-in with B pieces";
}

// The window's pieces are inactive in the template: a restored choice counts but is not shown,
// and the pop-in activates the pieces without loading it.
TEST(CustomizableObjectSpawn, RestoredChoiceOnInactivePiecesIsRecordedButNotShown) {
    World w;
    w.store->SetInt("9_0_0", 0);
    w.store->SetInt("9_0_1", 0);
    w.store->SetInt("9_0_2", 1);
    House* house = w.Create();
    house->Initialize(9);
    CustomizableObject* window = w.Object("Window");
    EXPECT_TRUE(window->IsCustomized());
    EXPECT_EQ(window->GetCurrentCustomizationIndex(), 1);
    house->SpawnWithAnimation();
    w.For(1.5);
    EXPECT_TRUE(w.Find("WindowPieces")->activeSelf());
    EXPECT_EQ(w.ColorOf("WindowPieces"), kPaint);
    EXPECT_EQ(w.ColorOf("DoorPieces"), kRed);
}

TEST(CustomizationAsset, LoadsEveryFieldFromItsDataFile) {
    World w;
    auto red = w.loader.Load<Customization>("Customizations/Red");
    ASSERT_NE(red, nullptr);
    EXPECT_EQ(red->customizationType, CustomizationType::Color);
    EXPECT_EQ(red->PaintColor, kRed);
    EXPECT_EQ(red->Value, 40);
    EXPECT_EQ(red->Price, 150);
    EXPECT_EQ(red->Icon, nullptr);
    auto brick = w.loader.Load<Customization>("Customizations/Brick");
    ASSERT_NE(brick, nullptr);
    EXPECT_EQ(brick->customizationType, CustomizationType::Material);
    ASSERT_NE(brick->Material, nullptr);
    EXPECT_EQ(brick->Material->name, "Paint");
    ASSERT_NE(brick->Icon, nullptr);
}

}  // namespace
}  // namespace makeovertest
