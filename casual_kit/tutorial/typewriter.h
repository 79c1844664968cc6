// Typewriter: reveals `textToType` on its object's label one character at a time, with a click
// sound per character through the shared UI sound player. The label is the object's world text
// (TextMesh) or, without one, its UI Text, found before the first frame. A character is one
// 16-bit unit of the text as the designers' tools count it: a character outside the basic plane
// takes two steps (two waits, two clicks) and shows whole once its second unit is typed, so the
// label never holds half a UTF-8 sequence. Starting again stops the running typing first. An
// object without a label types nothing.
#pragma once
#include <memory>
#include <string>

#include "platform/audio/audio_clip.h"
#include "platform/core/component.h"
#include "platform/core/registry.h"
#include "platform/core/routine.h"

namespace engine {
class Text;
class TextMesh;
}  // namespace engine

namespace ZCasualGameKit {

class Typewriter : public engine::Component {
  public:
    std::string textToType;
    bool playOnStart = true;
    float startAfter = 0;  // seconds before the first character (at least a frame)
    float durationBetweenLetters = 0.025f;
    std::shared_ptr<engine::AudioClip> clickSFX;

    // Stops the running typing, if any, and types the text again from its first character.
    void StartTyping();
    bool IsTyping() const { return typingEnum.IsRunning(); }

    void Start() override;
    static void Reflect(engine::TypeBuilder<Typewriter>& t);

  private:
    engine::FrameRoutine Typing();
    void ShowText(const std::string& text);
    void FindLabel();

    engine::Ref<engine::TextMesh> worldLabel;
    engine::Ref<engine::Text> uiLabel;
    engine::RoutineField typingEnum;
    bool labelSearched = false;
};

}  // namespace ZCasualGameKit
