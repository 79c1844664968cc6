// The shipped main scene's sounds: every action has one (the generated upgrade, collect and coin
// sounds among them) and each effect, at the volume the game plays it with, is heard over the
// music at its scene volume.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "casual_kit/consumables/consumables_manager.h"
#include "game/city/city_manager.h"
#include "game/makeover/action_sounds.h"
#include "game/makeover/sound_toggles.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "tests/game/makeover/makeover_world.h"

namespace {

using makeovertest::World;

// An effect this much louder than the music over its loudest tenth of a second is heard over it.
constexpr float kOverMusicDb = 3.f;

// The loudest 100 ms of the clip at `volume`, in dB of full scale.
float LoudnessDb(const engine::AudioClip& clip, float volume) {
    const std::vector<float>& s = clip.samples();
    const size_t window = static_cast<size_t>(clip.frequency() / 10);
    double best = 0;
    for (size_t from = 0; from < s.size(); from += window / 4) {
        double sum = 0;
        for (size_t i = from; i < from + window && i < s.size(); ++i) sum += double(s[i]) * s[i];
        best = std::max(best, std::sqrt(sum / double(window)));
    }
    return 20.f * std::log10(static_cast<float>(best) * volume + 1e-9f);
}

struct Played {
    std::string what;
    std::shared_ptr<engine::AudioClip> clip;
    float volume;
};

TEST(SoundLevels, EveryActionHasItsSoundAndEachIsHeardOverTheMusic) {
    World w(std::string(TINTTOWN_RESOURCES_DIR));
    ASSERT_TRUE(w.LoadMain());
    auto* toggles = w.Get<SoundToggles>("SoundToggles");
    ASSERT_TRUE(toggles && toggles->musicSource && toggles->musicSource->clip());
    const float music = LoudnessDb(*toggles->musicSource->clip(), toggles->musicSource->volume());

    LevelManager* level = w.level();
    CityManager* city = CityManager::Instance.get();
    auto* actions = w.Get<ActionSounds>("ActionSounds");
    ASSERT_TRUE(level && city && actions);
    ASSERT_FALSE(level->customizationBuySFX.empty());
    ASSERT_FALSE(city->houseUpgradeSFX.empty());
    ASSERT_FALSE(city->claimHouseVaultSFX.empty());
    const auto& coins = w.coinsManager()->consumables.front().DefaultIncreaseAnimationData;
    const std::vector<Played> effects = {
        {"slot tap", level->customizationSelectionSFX, LevelManager::kTapAndBuyVolume},
        {"purchase", level->customizationBuySFX.front(), LevelManager::kTapAndBuyVolume},
        {"level complete", level->levelCompleteSFX, LevelManager::kLevelCompleteVolume},
        {"upgrade", city->houseUpgradeSFX.front(), CityManager::kUpgradeVolume},
        {"collect", city->claimHouseVaultSFX.front(), CityManager::kCollectVolume},
        {"coin show", coins.SingleUnitShowAC.Clip, coins.SingleUnitShowAC.VolumeRange.Min},
        {"coins fly", coins.GroupMoveAC.Clip, coins.GroupMoveAC.VolumeRange.Min},
        {"coin hit", coins.SingleUnitHideAC.Clip, coins.SingleUnitHideAC.VolumeRange.Min},
        {"facade turn", actions->facadeTurnSFX, actions->facadeTurnVolume},
        {"view switch", actions->viewSwitchSFX, actions->viewSwitchVolume},
        {"house rise", actions->houseRiseSFX, actions->houseRiseVolume},
    };
    for (const Played& p : effects) {
        ASSERT_TRUE(p.clip) << p.what << " is silent";
        EXPECT_GE(LoudnessDb(*p.clip, p.volume), music + kOverMusicDb)
            << p.what << " (" << p.clip->name << " at " << p.volume << ") is lost under the music";
    }
    // The generated sounds meant for these actions are the ones played.
    EXPECT_EQ(city->houseUpgradeSFX.front()->name, "Upgrade");
    EXPECT_EQ(city->claimHouseVaultSFX.front()->name, "Collect");
    EXPECT_EQ(coins.SingleUnitShowAC.Clip->name, "CoinShow");
    EXPECT_EQ(coins.GroupMoveAC.Clip->name, "CoinFly");
    EXPECT_EQ(coins.SingleUnitHideAC.Clip->name, "CoinHit");
}

}  // namespace
