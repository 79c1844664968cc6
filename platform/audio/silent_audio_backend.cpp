/*
 * Simulates playback by arithmetic on game time, with no per-frame update. A voice stores a
 * position and the time it was taken, and queries work out the current position from these, so
 * each change of rate must first fold the elapsed time into the position. One-shots are kept apart
 * as a list of end times. Calls with an unknown voice id do nothing or report not playing.
 */
#include "platform/audio/silent_audio_backend.h"

#include <algorithm>
#include <cmath>

#include "platform/core/time.h"

namespace engine {

namespace {
// Frame times are sums of steps; a clip ending on a frame boundary ends on that frame.
constexpr double kEndSlack = 1e-6;
}  // namespace

double SilentAudioBackend::Now() {
    return Time::timeAsDouble();
}

VoiceId SilentAudioBackend::CreateVoice() {
    VoiceId id = next++;
    // Skips 0 when the counter wraps, because 0 means no voice.
    if (next == 0) next = 1;
    voices[id] = Voice{};
    return id;
}

void SilentAudioBackend::DestroyVoice(VoiceId voice) {
    voices.erase(voice);
}

double SilentAudioBackend::Position(const Voice& v) const {
    // With position 2 taken at time 10 and pitch -0.5, the result at time 13 is 2 + 3 x 0.5 = 3.5.
    // It is neither wrapped nor limited to the clip's length; callers do that.
    return v.position + (Now() - v.anchor) * std::abs(double(v.settings.pitch));
}

void SilentAudioBackend::Play(VoiceId voice, const std::shared_ptr<AudioClip>& clip,
                              const VoiceSettings& settings) {
    auto it = voices.find(voice);
    if (it == voices.end() || !clip) return;
    Voice& v = it->second;
    v.clip = clip;
    v.settings = settings;
    v.playing = true;
    v.position = 0;
    v.anchor = Now();
    v.oneShotEnds.clear();
    ++v.playCount;
}

void SilentAudioBackend::PlayOneShot(VoiceId voice, const std::shared_ptr<AudioClip>& clip, float) {
    auto it = voices.find(voice);
    if (it == voices.end() || !clip) return;
    Voice& v = it->second;
    float p = std::abs(v.settings.pitch);
    // Drops finished one-shots here so the list does not grow with every call.
    std::erase_if(v.oneShotEnds, [](double end) { return end <= Now(); });
    // The end is fixed at the pitch of this moment: a 3-second clip at pitch 1.5 started at time
    // 10 ends at 12, and later pitch changes do not move it. At pitch 0 it lasts until Stop or
    // Play clears the list.
    v.oneShotEnds.push_back(p > 0 ? Now() + clip->length() / p - kEndSlack : INFINITY);
}

void SilentAudioBackend::Stop(VoiceId voice) {
    auto it = voices.find(voice);
    if (it == voices.end()) return;
    it->second.playing = false;
    it->second.position = 0;
    it->second.oneShotEnds.clear();
}

void SilentAudioBackend::Apply(VoiceId voice, const VoiceSettings& settings) {
    auto it = voices.find(voice);
    if (it == voices.end()) return;
    Voice& v = it->second;
    if (v.playing && settings.pitch != v.settings.pitch) {
        // Must run before the anchor and settings are replaced, as Position reads both.
        v.position = Position(v);  // the old rate up to now, the new one from here
        v.anchor = Now();
    }
    v.settings = settings;
}

bool SilentAudioBackend::IsPlaying(VoiceId voice) const {
    auto it = voices.find(voice);
    if (it == voices.end()) return false;
    const Voice& v = it->second;
    for (double end : v.oneShotEnds)
        if (end > Now()) return true;
    if (!v.playing || !v.clip) return false;
    // A looping clip of zero length counts as not playing, since it has nothing to repeat.
    return v.settings.loop ? v.clip->length() > 0 : Position(v) < double(v.clip->length()) - kEndSlack;
}

float SilentAudioBackend::PlaybackTime(VoiceId voice) const {
    auto it = voices.find(voice);
    // A voice on which only one-shots sound is playing but has no clip position, so it reports 0.
    if (it == voices.end() || !IsPlaying(voice) || !it->second.playing) return 0;
    const Voice& v = it->second;
    double pos = Position(v), len = v.clip->length();
    // A looping 2.5-second clip at position 6 reports 1, and a non-looping one stops at its
    // length.
    return float(v.settings.loop && len > 0 ? std::fmod(pos, len) : std::min(pos, len));
}

const SilentAudioBackend::Voice* SilentAudioBackend::Find(VoiceId voice) const {
    auto it = voices.find(voice);
    return it == voices.end() ? nullptr : &it->second;
}

}  // namespace engine
