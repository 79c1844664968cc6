// ShowcaseControls: what the showcase scene's controls do. Buttons call its bound operations:
// NextColor() paints the target renderer's own material instance with the next palette color
// (renderers sharing the material asset keep theirs), Burst() plays the particle burst with its
// pop sound, TogglePanel() shows or hides the controls panel with its animation. The slider's
// value is the spinner's speed (shown in the speed label). A click on the 3D view that hits a
// collider, not the UI, bursts where it hit; the scene may also ask for silent bursts now and
// then (autoBurstEvery). References are scene-set handles; any may be none.
#pragma once
#include <vector>

#include "platform/core/component.h"
#include "platform/core/connection.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/registry.h"
#include "showcase/showcase_spinner.h"

namespace engine {
class AudioSource;
class MeshRenderer;
class ParticleSystem;
class Slider;
class Text;
class UiPanel;
}  // namespace engine

namespace showcase {

class ShowcaseControls : public engine::Component {
  public:
    engine::Ref<ShowcaseSpinner> spinner;
    engine::Ref<engine::Slider> speedSlider;
    engine::Ref<engine::Text> speedTXT;
    engine::Ref<engine::MeshRenderer> paintTarget;
    std::vector<engine::Color> palette;
    engine::Ref<engine::ParticleSystem> burstVFX;
    engine::Ref<engine::AudioSource> popSFX;
    engine::Ref<engine::UiPanel> controlsUIE;
    // A silent burst every autoBurstEvery seconds from autoBurstFirst on, so a still picture of
    // the scene shows one; 0 turns it off.
    float autoBurstFirst = 0.f;
    float autoBurstEvery = 0.f;

    void NextColor();
    void Burst();
    void TogglePanel();
    // The palette entry shown last; -1 before the first NextColor.
    int colorIndex() const { return shownColor; }
    // Plays the burst at a world point.
    void BurstAt(engine::Vec3 world);

    void Start() override;
    void Update() override;

    static void Reflect(engine::TypeBuilder<ShowcaseControls>& t);

  private:
    void ShowSpeed(float speed);

    int shownColor = -1;
    engine::Connections speedListener;
};

}  // namespace showcase
