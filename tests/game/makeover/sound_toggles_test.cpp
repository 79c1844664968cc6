// The two sound buttons of the shipped scene: mute lasts for the session and stores nothing;
// the music setting is stored under its own key and read back at the next start.
#include "game/makeover/sound_toggles.h"

#include <gtest/gtest.h>

#include "game/makeover/player_pref_keys.h"
#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/render/sprite.h"
#include "platform/ui/image.h"
#include "platform/ui/text_label.h"
#include "platform/ui/ui_sound_player.h"
#include "tests/game/makeover/makeover_world.h"
#include "utilities/audio/sfx_player.h"

using makeovertest::World;

namespace {
const std::string kResources = std::string(TINTTOWN_RESOURCES_DIR);

// Values are left out, so comparing two results shows a key that was added or removed, not one
// whose value changed.
std::vector<std::string> Keys(const engine::PrefStore& store) {
    std::vector<std::string> keys;
    for (const auto& e : store.List()) keys.push_back(e.key);
    return keys;
}
}  // namespace

// The inner block ends the first World before the second is built. What crosses over is `saved`, a
// list of entries taken out of the first store, so the second start knows nothing else of the
// session.
TEST(SoundToggles, MuteSilencesTheEffectsForTheSessionOnly) {
    std::vector<engine::PrefStore::Entry> saved;
    {
        World w(kResources);
        ASSERT_TRUE(w.LoadMain());
        w.Frames(2);
        auto* sfx = ZUtilities::SFXPlayer::Instance.get();
        ASSERT_NE(sfx, nullptr);
        ASSERT_FALSE(sfx->IsMuted());
        // Taken after the two frames, so whatever the start itself stores is already counted and a
        // difference later comes from the presses.
        const auto before = Keys(*w.store);

        w.Press("MuteButton");
        EXPECT_TRUE(sfx->IsMuted());
        EXPECT_TRUE(w.Get<SoundToggles>("SoundToggles")->IsMuted());
        // One frame passes before the keys are compared, so a write put off until the next update
        // would show too.
        w.Frame();
        EXPECT_EQ(Keys(*w.store), before);  // nothing stored
        w.Press("MuteButton");
        EXPECT_FALSE(sfx->IsMuted());
        // The third press leaves the session muted when `saved` is taken; from an unmuted session
        // the check after the restart would prove nothing.
        w.Press("MuteButton");
        ASSERT_TRUE(sfx->IsMuted());
        saved = w.store->List();
    }
    World next(kResources);  // the next start, with what was stored: sound again
    // An entry carries its value as text, so it is turned back into a number; entries of other
    // kinds are not carried over.
    for (const auto& e : saved)
        if (e.kind == engine::PrefStore::Kind::Int) next.store->SetInt(e.key, std::stoi(e.value));
    ASSERT_TRUE(next.LoadMain());
    next.Frames(2);
    ASSERT_NE(ZUtilities::SFXPlayer::Instance.get(), nullptr);
    EXPECT_FALSE(ZUtilities::SFXPlayer::Instance->IsMuted());
}

TEST(SoundToggles, MuteAlsoSilencesTheUiSounds) {
    World w(kResources);
    ASSERT_TRUE(w.StartPainting());
    auto* ui = engine::UiSoundPlayer::Instance();
    const auto before = Keys(*w.store);
    // The baseline for both counts below, taken before the first press.
    const int played = ui->playCount();

    w.Press("MuteButton");
    EXPECT_TRUE(ui->IsMuted());
    EXPECT_EQ(Keys(*w.store), before);  // nothing stored
    w.TapSlot(1);
    w.Frame();
    EXPECT_EQ(ui->playCount(), played) << "a tap while muted plays nothing";

    w.Press("MuteButton");
    EXPECT_FALSE(ui->IsMuted());
    w.TapSlot(2);
    // Exactly one more than before muting, so neither the two button presses nor the muted tap was
    // counted, not even late.
    EXPECT_EQ(ui->playCount(), played + 1);
}

TEST(SoundToggles, TheMusicSettingIsStoredAndReadBack) {
    World w(kResources);
    ASSERT_TRUE(w.LoadMain());
    w.Frames(2);
    auto* toggles = w.Get<SoundToggles>("SoundToggles");
    // The toggles component and its music source sit on the same object, so both are looked up by
    // one name.
    auto* music = w.Get<engine::AudioSource>("SoundToggles");
    ASSERT_TRUE(toggles && music);
    EXPECT_TRUE(toggles->IsMusicEnabled());  // missing: on
    EXPECT_FALSE(music->mute());
    ASSERT_NE(music->clip(), nullptr);  // the generated loop, so turning music on is heard
    EXPECT_TRUE(music->isPlaying());

    w.Press("MusicButton");
    EXPECT_FALSE(toggles->IsMusicEnabled());
    EXPECT_TRUE(music->mute());
    EXPECT_FALSE(music->isPlaying());
    EXPECT_EQ(w.StoredInt(std::string(PlayerPrefKeys::MusicEnabled)), 0);
    EXPECT_FALSE(ZUtilities::SFXPlayer::Instance->IsMuted());  // the effects are another switch

    // The first World stays alive here because its store is still read to fill the next one.
    World next(kResources);
    // Of the first session this one key alone is carried over, with the 0 checked above, so the
    // start with music off follows from it.
    next.store->SetInt(PlayerPrefKeys::MusicEnabled, w.StoredInt(std::string(PlayerPrefKeys::MusicEnabled)));
    ASSERT_TRUE(next.LoadMain());
    next.Frames(2);
    auto* nextToggles = next.Get<SoundToggles>("SoundToggles");
    EXPECT_FALSE(nextToggles->IsMusicEnabled());
    EXPECT_TRUE(next.Get<engine::AudioSource>("SoundToggles")->mute());
    // The press starts from the restored off state, so it has to replace the carried 0 with 1.
    next.Press("MusicButton");
    EXPECT_TRUE(nextToggles->IsMusicEnabled());
    EXPECT_EQ(next.StoredInt(std::string(PlayerPrefKeys::MusicEnabled)), 1);
}

// Each button shows the generated speaker or note icon, not a word, and turns to the crossed
// or slashed icon (dimmed) when switched off.
TEST(SoundToggles, TheButtonsShowTheirIconsForOnAndOff) {
    World w(kResources);
    ASSERT_TRUE(w.LoadMain());
    w.Frames(2);
    struct Case {
        const char* button;
        const char* on;
        const char* off;
    };
    for (const Case& c : {Case{"MuteButton", "UI/SoundOn", "UI/SoundOff"},
                          Case{"MusicButton", "UI/MusicOn", "UI/MusicOff"}}) {
        SCOPED_TRACE(c.button);
        engine::GameObject* button = w.Find(c.button);
        ASSERT_NE(button, nullptr);
        EXPECT_TRUE(button->GetComponentsInChildren<engine::Text>(true).empty()) << "a word on the button";
        engine::Image* icon = nullptr;
        // The button object can have an Image of its own, which is passed over; of the Images
        // below it the last one found is kept.
        for (engine::Image* image : button->GetComponentsInChildren<engine::Image>(true))
            if (&image->gameObject() != button) icon = image;
        ASSERT_NE(icon, nullptr);
        ASSERT_NE(icon->sprite, nullptr);
        EXPECT_EQ(icon->sprite->path, c.on);
        // The lit alpha is read from the scene, not fixed here. Off just has to be dimmer, but
        // switching on again must give back exactly this value, so a dimming that drifts with each
        // press fails.
        const float onAlpha = icon->color.a;
        w.Press(c.button);
        ASSERT_NE(icon->sprite, nullptr);
        EXPECT_EQ(icon->sprite->path, c.off);
        EXPECT_LT(icon->color.a, onAlpha);
        w.Press(c.button);
        EXPECT_EQ(icon->sprite->path, c.on);
        EXPECT_EQ(icon->color.a, onAlpha);
    }
}
