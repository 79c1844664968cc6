/*
 * Holds the current back end pointer and its generation counter, with a silent back end built on
 * first need.
 */
#include "platform/audio/audio_backend.h"

#include "platform/audio/silent_audio_backend.h"

namespace engine {

namespace {
IAudioBackend* current = nullptr;
uint32_t gen = 1;
SilentAudioBackend& Silent() {
    static SilentAudioBackend silent;
    return silent;
}
}  // namespace

IAudioBackend& AudioSystem::backend() {
    return current ? *current : Silent();
}

void AudioSystem::SetBackend(IAudioBackend* backend) {
    // Setting the same back end again keeps the generation, so existing voices stay valid.
    if (backend == current) return;
    current = backend;
    ++gen;
}

uint32_t AudioSystem::generation() {
    return gen;
}

}  // namespace engine
