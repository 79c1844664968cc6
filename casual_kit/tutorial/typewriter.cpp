#include "casual_kit/tutorial/typewriter.h"

#include <cstdint>

#include "platform/core/game_object.h"
#include "platform/render/text_mesh.h"
#include "platform/ui/text_label.h"
#include "platform/ui/ui_sound_player.h"
#include "utilities/helpers/yielders.h"

namespace ZCasualGameKit {

namespace {
// Length of the UTF-8 sequence that starts with byte b; 1 for a stray byte, kept as it is.
size_t SequenceLength(unsigned char b) {
    if (b >= 0xF0 && b <= 0xF4) return 4;
    if (b >= 0xE0) return b <= 0xEF ? 3 : 1;
    if (b >= 0xC2) return 2;
    return 1;
}
}  // namespace

void Typewriter::FindLabel() {
    worldLabel = gameObject().GetComponent<engine::TextMesh>();
    uiLabel = worldLabel ? nullptr : gameObject().GetComponent<engine::Text>();
    labelSearched = true;
}

void Typewriter::Start() {
    FindLabel();
    if (playOnStart) StartTyping();
}

void Typewriter::StartTyping() {
    StopRoutine(typingEnum);
    if (!labelSearched && hasOwner()) FindLabel();  // called before the first frame
    if (!worldLabel && !uiLabel) return;            // no label: nothing to type, no clicks
    typingEnum = StartRoutine(Typing());
}

void Typewriter::ShowText(const std::string& text) {
    if (auto* w = worldLabel.get())
        w->text = text;
    else if (auto* u = uiLabel.get())
        u->text = text;
}

engine::FrameRoutine Typewriter::Typing() {
    co_await ZUtilities::Yielders::GetWaitForSeconds(startAfter);
    // Copied: a restart or a scene change of the field must not shift the text under the loop.
    const std::string text = textToType;
    std::string typed;
    typed.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        size_t len = SequenceLength(static_cast<unsigned char>(text[i]));
        if (i + len > text.size()) len = 1;  // a cut-off sequence: its bytes go one by one
        // Four-byte sequences are two 16-bit units: the first step shows the text so far again.
        int units = len == 4 ? 2 : 1;
        for (int u = 0; u < units; ++u) {
            if (u == units - 1) typed.append(text, i, len);
            ShowText(typed);
            if (auto* player = engine::UiSoundPlayer::Instance(); player && clickSFX)
                player->PlayOneShot(clickSFX, 1.f);
            co_await ZUtilities::Yielders::GetWaitForSeconds(durationBetweenLetters);
        }
        i += len;
    }
}

void Typewriter::Reflect(engine::TypeBuilder<Typewriter>& t) {
    t.Field("textToType", &Typewriter::textToType)
        .Field("playOnStart", &Typewriter::playOnStart)
        .Field("startAfter", &Typewriter::startAfter)
        .Field("durationBetweenLetters", &Typewriter::durationBetweenLetters)
        .Field("clickSFX", &Typewriter::clickSFX)
        .Operation("StartTyping", &Typewriter::StartTyping);
}

TINTTOWN_COMPONENT(Typewriter);

}  // namespace ZCasualGameKit
