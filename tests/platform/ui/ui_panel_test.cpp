// Animated panels: the visible flag flips at once, the animation runs on game time, hidden
// panels end deactivated (their buttons dead from the start of the hide), groups move their
// elements together, and the UI sound player's record, sink and mute.
#include <gtest/gtest.h>

#include "platform/audio/audio_clip.h"
#include "platform/core/log.h"
#include "platform/core/transform.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/ui_element.h"
#include "platform/ui/ui_element_group.h"
#include "platform/ui/ui_sound_player.h"
#include "tests/platform/ui/ui_test_support.h"

using namespace engine;

namespace {

// Each element is a button with the panel component on the same object, so one object shows both
// the animation and whether taps still get through. All elements of a test add to the same click
// count.
class Panels : public ui_test::UiFixture {
  protected:
    UIElement* Element(const std::string& name, Vec2 center, bool active, GameObject* parent = nullptr) {
        Button* b = ButtonAt(name, center, 100, parent);
        listening.Add(b->onClick.AddListener([this] { ++clicks; }));
        // The scale is set before the panel component is added and the active state comes last. An
        // element created inactive starts as not visible, an active one as visible.
        b->transform().localScale = Vec3(2, 2, 2);  // a rest scale the animation must come back to
        auto* e = b->gameObject().AddComponent<UIElement>();
        b->gameObject().SetActive(active);
        return e;
    }
    static float Alpha(UiPanel* p) { return CanvasGroup::AlphaOf(p->gameObject()); }
    int clicks = 0;
    Connections listening;
};

}  // namespace

TEST_F(Panels, ShowingFlipsTheFlagAtOnceAndEasesIn) {
    UIElement* hint = Element("Hint", {300, 300}, false);
    EXPECT_FALSE(hint->isVisible());
    engine.RunFrames(2);

    // A hidden panel's object is inactive, so showing has to activate it first. The start of the
    // animation, alpha 0 and the small scale, is applied within the call, before any frame could
    // draw the panel at full size.
    hint->ChangeVisibility(true);
    EXPECT_TRUE(hint->isVisible());
    EXPECT_TRUE(hint->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(Alpha(hint), 0.f);
    EXPECT_FLOAT_EQ(hint->transform().localScale.x, 2 * hint->showScale);

    // showScale multiplies the rest scale, so the animation runs from 2 * showScale up to 2, not
    // up to 1.
    engine.RunFrames(7);  // about half way: between the ends, growing
    EXPECT_GT(Alpha(hint), 0.3f);
    EXPECT_LT(Alpha(hint), 1.f);
    EXPECT_GT(hint->transform().localScale.x, 2 * hint->showScale);
    EXPECT_LT(hint->transform().localScale.x, 2.f);
    EXPECT_TRUE(hint->isAnimating());

    engine.RunFor(0.2);
    EXPECT_FALSE(hint->isAnimating());
    EXPECT_FLOAT_EQ(Alpha(hint), 1.f);
    EXPECT_FLOAT_EQ(hint->transform().localScale.x, 2.f);
}

TEST_F(Panels, HidingEndsDeactivatedAndItsButtonIsDeadFromTheStart) {
    UIElement* buy = Element("Buy", {300, 300}, true);
    EXPECT_TRUE(buy->isVisible());
    // From here until the fade ends, the flag and the object disagree: isVisible is already false
    // while the object stays active to be drawn.
    buy->ChangeVisibility(false);
    EXPECT_FALSE(buy->isVisible());
    EXPECT_TRUE(buy->gameObject().activeSelf()) << "still fading out";

    // The button is still on screen and active, so a count of 0 means the hide itself shut off its
    // input.
    TapAndRun({300, 300});
    EXPECT_EQ(clicks, 0);
    engine.RunFrames(5);
    EXPECT_TRUE(buy->gameObject().activeSelf());
    EXPECT_LT(Alpha(buy), 1.f);

    engine.RunFor(0.25);
    EXPECT_FALSE(buy->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(buy->transform().localScale.x, 2.f);  // rest values kept for the next show
    // The pointer still rests where the tap was, and with the object inactive nothing is left
    // under it.
    EXPECT_FALSE(EventSystem::IsPointerOverGameObject());

    buy->ChangeVisibility(true, true);  // trivial: the end state at once
    EXPECT_TRUE(buy->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(Alpha(buy), 1.f);
    // The click count going up also shows that the input shut off by the earlier hide is back.
    TapAndRun({300, 300});
    EXPECT_EQ(clicks, 1);
    buy->ChangeVisibility(false, true);
    EXPECT_FALSE(buy->gameObject().activeSelf());
}

TEST_F(Panels, AReversalHalfWayComesBackWithoutDeactivating) {
    UIElement* panel = Element("Panel", {300, 300}, true);
    panel->ChangeVisibility(false);
    engine.RunFrames(6);
    float mid = Alpha(panel);
    EXPECT_LT(mid, 1.f);
    // Reverses a hide that is still running. A show from the hidden state starts at alpha 0, but
    // this one must continue from the current alpha, or the panel would blink.
    panel->ChangeVisibility(true);
    engine.RunFrames(1);
    EXPECT_GE(Alpha(panel), mid) << "turns around from where it stood";
    // Long enough for the abandoned hide to have run out, so its deactivation would show here if
    // it were still pending.
    engine.RunFor(0.3);
    EXPECT_TRUE(panel->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(Alpha(panel), 1.f);
    TapAndRun({300, 300});
    EXPECT_EQ(clicks, 1);
}

TEST_F(Panels, GroupsShowAndHideTheirElementsTogether) {
    GameObject* selection = &MakeRect("Selection", nullptr, {})->gameObject();
    auto* group = selection->AddComponent<UIElementGroup>();
    UIElement* slot = Element("Slot", {100, 100}, true, selection);
    UIElement* name = Element("Name", {200, 100}, true, selection);
    UIElement* buy = Element("Buy", {300, 100}, false, selection);  // not listed: keeps its own state
    // Only listed elements follow the group. Buy is a child of the same object but is left out, so
    // the group's own calls must not show it.
    group->elements = {slot, name};

    group->ChangeVisibility(false);
    EXPECT_FALSE(group->isVisible());
    EXPECT_FALSE(slot->isVisible());
    engine.RunFor(0.3);
    EXPECT_FALSE(selection->activeSelf());
    EXPECT_FALSE(slot->gameObject().activeSelf());
    EXPECT_FALSE(name->gameObject().activeSelf());

    // Activating the parent alone would not be enough, since the hide left the listed elements
    // inactive themselves. The group has to show each of them again.
    group->ChangeVisibility(true);
    EXPECT_TRUE(selection->activeSelf());
    EXPECT_TRUE(slot->gameObject().activeSelf());
    EXPECT_TRUE(name->isVisible());
    EXPECT_FALSE(buy->gameObject().activeSelf());
    engine.RunFor(0.3);

    // The buy button hiding while the whole panel hides ends hidden with it.
    buy->ChangeVisibility(true);
    engine.RunFor(0.3);
    group->ChangeVisibility(false);
    // The group's object goes inactive before this hide is over. If that merely froze the
    // animation, buy would keep its active flag and turn up again with the next show of the group.
    buy->ChangeVisibility(false);  // its hide would end a moment after the group's
    engine.RunFor(0.3);
    group->ChangeVisibility(true);
    EXPECT_FALSE(buy->gameObject().activeSelf());
    engine.RunFor(0.3);
    EXPECT_FALSE(buy->gameObject().activeSelf());
    EXPECT_FALSE(buy->isVisible());
    EXPECT_TRUE(slot->gameObject().activeSelf());
}

TEST_F(Panels, AHideCutShortByAnInactiveAncestorStillEndsHidden) {
    // The holder is a plain object with no panel on it, so switching it off is an ordinary
    // deactivation that no panel animates.
    GameObject* holder = engine.scene().CreateObject("Holder", &canvasObject->transform());
    holder->AddComponent<RectTransform>();
    UIElement* tip = Element("Tip", {300, 300}, true, holder);
    // The tip's place depends on the holder's default rectangle, so the point is read from the
    // layout. The hit before the hide proves that the later miss comes from the hide and not from
    // a wrong point.
    Vec2 at = tip->gameObject().GetComponent<RectTransform>()->GetWorldRect().center();
    ASSERT_NE(EventSystem::RaycastTopmost(at), nullptr);
    tip->ChangeVisibility(false);
    engine.RunFrames(3);
    // Off and on again with no frame between. The tip's own active flag is still set, so it
    // returns with the holder and must already look and act hidden; its deactivation follows in
    // the next frame.
    holder->SetActive(false);
    holder->SetActive(true);
    EXPECT_TRUE(tip->gameObject().activeInHierarchy());
    EXPECT_EQ(EventSystem::RaycastTopmost(at), nullptr) << "invisible and out of the pointer's way";
    EXPECT_FLOAT_EQ(Alpha(tip), 0.f);
    engine.RunFrame();
    EXPECT_FALSE(tip->gameObject().activeSelf());
    EXPECT_FALSE(tip->isVisible());
}

TEST(UiSoundPlayerTest, RecordsEachPlayAndForwardsItToTheSink) {
    // One player is shared by the whole program, so its record, sink and mute outlive a test. Each
    // test clears the record before it starts and leaves the player without a sink and unmuted.
    UiSoundPlayer* player = UiSoundPlayer::Instance();
    ASSERT_EQ(player, UiSoundPlayer::Instance());
    player->ResetRecord();
    std::vector<std::pair<std::shared_ptr<AudioClip>, float>> heard;
    player->SetSink([&](const std::shared_ptr<AudioClip>& c, float v) { heard.emplace_back(c, v); });

    auto tap = std::make_shared<AudioClip>(0.2f);
    player->PlayOneShot(tap, 0.2f);
    player->PlayOneShot(tap, 3.f);  // clamped
    EXPECT_EQ(player->playCount(), 2);
    EXPECT_EQ(player->lastClip(), tap);
    EXPECT_FLOAT_EQ(player->lastVolume(), 1.f);
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_FLOAT_EQ(heard[0].second, 0.2f);

    LogCapture cap;
    // A missing clip is only logged: neither the record nor the sink sees it, so both counts stay
    // at 2.
    player->PlayOneShot(nullptr, 0.5f);
    EXPECT_TRUE(cap.Contains("UiSoundPlayer: no clip to play"));
    EXPECT_EQ(player->playCount(), 2);
    EXPECT_EQ(heard.size(), 2u);
    // The sink holds a reference to the local list, so it must be removed before this test
    // returns.
    player->SetSink(nullptr);
    player->ResetRecord();
}

TEST(UiSoundPlayerTest, MutedItPlaysAndRecordsNothingUntilUnmuted) {
    UiSoundPlayer* player = UiSoundPlayer::Instance();
    player->ResetRecord();
    int heard = 0;
    player->SetSink([&](const std::shared_ptr<AudioClip>&, float) { ++heard; });
    auto tap = std::make_shared<AudioClip>(0.2f);

    player->SetMuted(true);
    EXPECT_TRUE(player->IsMuted());
    player->PlayOneShot(tap, 0.5f);
    EXPECT_EQ(player->playCount(), 0);
    EXPECT_EQ(player->lastClip(), nullptr);
    EXPECT_EQ(heard, 0);

    player->SetMuted(false);
    // The count is 1 and not 2 because a sound asked for while muted is dropped, not held back for
    // later.
    player->PlayOneShot(tap, 0.5f);
    EXPECT_EQ(player->playCount(), 1);
    EXPECT_EQ(player->lastClip(), tap);
    EXPECT_EQ(heard, 1);
    player->SetSink(nullptr);
    player->ResetRecord();
}

// A panel that ends hidden first ends the animations of every panel below it, however deep: the
// hiding ones end hidden and inactive, the showing one ends fully shown.
TEST_F(Panels, HidingAPanelEndsTheAnimationsOfAllPanelsBelowIt) {
    // Inner sits two levels below outer, which tells ending the direct children apart from ending
    // the whole subtree. Rising starts hidden so that one animation runs the other way.
    UIElement* outer = Element("Outer", {300, 300}, true);
    UIElement* middle = Element("Middle", {300, 300}, true, &outer->gameObject());
    UIElement* inner = Element("Inner", {300, 300}, true, &middle->gameObject());
    UIElement* rising = Element("Rising", {600, 300}, false, &outer->gameObject());
    outer->ChangeVisibility(false);
    // The head start makes outer's hide finish while the three animations started after it are
    // still under way.
    engine.RunFor(0.15);
    middle->ChangeVisibility(false);
    inner->ChangeVisibility(false);
    rising->ChangeVisibility(true);
    engine.RunFrames(2);
    ASSERT_TRUE(inner->gameObject().activeSelf()) << "still fading out";
    ASSERT_LT(Alpha(rising), 1.f);
    engine.RunFor(0.15);  // the outer panel's hide is over, the others' not yet
    EXPECT_FALSE(outer->gameObject().activeSelf());
    for (UIElement* hidden : {middle, inner}) {
        EXPECT_FALSE(hidden->gameObject().activeSelf()) << hidden->gameObject().name();
        EXPECT_FALSE(hidden->isVisible()) << hidden->gameObject().name();
    }
    // Its own active flag is what counts here, as the object is not active in the hierarchy under
    // the hidden outer panel. It is left ready to appear complete when outer is shown again.
    EXPECT_TRUE(rising->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(Alpha(rising), 1.f);
    EXPECT_TRUE(rising->isVisible());
}
