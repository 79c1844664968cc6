// ActionSounds: the sounds of the game's moves that have none of their own in the level flow or
// the city: the house turning to its next facade (as the turn starts), the switch between the
// paint view and the street (as the new view shows) and a finished house rising on its lot. Each
// clip is optional and plays once through the shared UI sound player at its scene-set volume.
// Listens to the level flow, the camera controller and the city from Start; holds nothing else.
#pragma once
#include <memory>

#include "platform/core/component.h"
#include "platform/core/connection.h"
#include "platform/core/registry.h"
#include "platform/core/routine.h"

namespace engine {
class AudioClip;
}

class ActionSounds : public engine::Component {
  public:
    // Scene-set.
    std::shared_ptr<engine::AudioClip> facadeTurnSFX;
    std::shared_ptr<engine::AudioClip> viewSwitchSFX;
    std::shared_ptr<engine::AudioClip> houseRiseSFX;
    float facadeTurnVolume = 0.5f;
    float viewSwitchVolume = 0.5f;
    float houseRiseVolume = 0.6f;

    void Start() override;
    static void Reflect(engine::TypeBuilder<ActionSounds>& t);

  private:
    static void Play(const std::shared_ptr<engine::AudioClip>& clip, float volume);
    engine::FrameRoutine PlayingTurn();

    engine::Connections listeners;
};
