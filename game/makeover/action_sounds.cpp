/*
 * Plays one-shot sounds for a facade turn, a switch of view and a rising house. Start subscribes
 * to the managers that exist at that moment; one that is missing then is skipped and not looked
 * for again. The listeners reach Play directly, except for the turn, which goes through a routine
 * that waits first.
 */
#include "game/makeover/action_sounds.h"

#include "game/camera/main_camera_controller.h"
#include "game/city/city_manager.h"
#include "game/makeover/house.h"
#include "game/makeover/level_manager.h"
#include "platform/audio/audio_clip.h"
#include "platform/ui/ui_sound_player.h"
#include "utilities/helpers/yielders.h"

TINTTOWN_COMPONENT(ActionSounds);

void ActionSounds::Play(const std::shared_ptr<engine::AudioClip>& clip, float volume) {
    // An unset clip leaves that one action silent. Without a player the sound is dropped, not kept
    // for later.
    if (!clip) return;
    if (engine::UiSoundPlayer* player = engine::UiSoundPlayer::Instance()) player->PlayOneShot(clip, volume);
}

engine::FrameRoutine ActionSounds::PlayingTurn() {
    // The wait is the house's own constant, so changing the pause before a turn moves this sound
    // with it.
    co_await ZUtilities::Yielders::GetWaitForSeconds(House::kWaitBeforeTurning);
    Play(facadeTurnSFX, facadeTurnVolume);
}

void ActionSounds::Start() {
    // Each listener copies this handle and tests it when called, so an event after the component
    // is gone plays nothing.
    engine::Ref<ActionSounds> self(this);
    if (LevelManager* level = LevelManager::Instance.get()) {
        listeners.Add(level->FacadeCompleted.AddListener([self](int facadeIndex) {
            ActionSounds* s = self.get();
            // The level and its house are looked up when the event fires, because the current
            // house may have changed since Start.
            LevelManager* flow = LevelManager::Instance.get();
            House* house = flow ? flow->GetCurrentHouse() : nullptr;
            // The last facade completes the house: no turn follows.
            if (s && house && !house->IsLastFacade(facadeIndex)) s->StartRoutine(s->PlayingTurn());
        }));
    }
    if (MainCameraController* cam = MainCameraController::Instance.get()) {
        // One listener serves both directions, so entering the city and entering the paint view
        // sound the same. The clip and volume are read at each switch, so later changes to the
        // fields are heard.
        auto switched = [self] {
            if (ActionSounds* s = self.get()) Play(s->viewSwitchSFX, s->viewSwitchVolume);
        };
        listeners.Add(cam->OnCityShow.AddListener(switched));
        listeners.Add(cam->OnPaintViewShow.AddListener(switched));
    }
    if (CityManager* city = CityManager::Instance.get()) {
        listeners.Add(city->OnHouseRising.AddListener([self] {
            if (ActionSounds* s = self.get()) Play(s->houseRiseSFX, s->houseRiseVolume);
        }));
    }
}

void ActionSounds::Reflect(engine::TypeBuilder<ActionSounds>& t) {
    t.Field("facadeTurnSFX", &ActionSounds::facadeTurnSFX)
        .Field("viewSwitchSFX", &ActionSounds::viewSwitchSFX)
        .Field("houseRiseSFX", &ActionSounds::houseRiseSFX)
        .Field("facadeTurnVolume", &ActionSounds::facadeTurnVolume)
        .Field("viewSwitchVolume", &ActionSounds::viewSwitchVolume)
        .Field("houseRiseVolume", &ActionSounds::houseRiseVolume);
}
