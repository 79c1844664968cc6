/*
 * Drives OpenAL sources and buffers on behalf of numbered voices. Play and PlayOneShot both get a
 * buffer from BufferFor, attach it to a source from TakeSource and shape it through ApplyTo, while
 * a deferred Play just parks the clip for Update to pass to Start. Sources move between voices and
 * the spare list, and buffers are found by clip address. Nothing sounds before Open succeeds, and
 * Update has to keep running so that finished one-shots give up their sources and buffers of
 * expired clips go.
 */
#include "desktop/audio/openal_backend.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <cmath>

#include "desktop/audio/sound_decoder.h"
#include "platform/core/log.h"

namespace desktop {
namespace {

constexpr float kHeldPitch = 0.001f;  // below this a voice holds still

ALCdevice* Dev(void* d) {
    return static_cast<ALCdevice*>(d);
}
ALCcontext* Ctx(void* c) {
    return static_cast<ALCcontext*>(c);
}

}  // namespace

OpenAlBackend::~OpenAlBackend() {
    Close();
}

bool OpenAlBackend::Open(std::string* why) {
    if (context) return true;
    ALCdevice* d = alcOpenDevice(nullptr);
    if (!d) {
        if (why) *why = "no audio output device";
        return false;
    }
    ALCcontext* c = alcCreateContext(d, nullptr);
    if (!c || alcMakeContextCurrent(c) != ALC_TRUE) {
        if (c) alcDestroyContext(c);
        alcCloseDevice(d);
        if (why) *why = "the audio device gives no OpenAL context";
        return false;
    }
    device = d;
    context = c;
    const ALCchar* name = alcGetString(d, ALC_DEVICE_SPECIFIER);
    device_name = name ? name : "audio device";
    // Sounds are not placed in space: the listener sits at the origin with every source.
    alListener3f(AL_POSITION, 0, 0, 0);
    alListenerf(AL_GAIN, 1.f);
    return true;
}

// Sources go before buffers because OpenAL refuses to delete a buffer still attached to one, and
// the context is made non-current before it is destroyed and its device closed. Voice ids from
// before are unknown afterwards.
void OpenAlBackend::Close() {
    if (!context) return;
    for (auto& [id, v] : voices) {
        if (v.source) alDeleteSources(1, &v.source);
        for (auto& o : v.oneShots) alDeleteSources(1, &o.source);
    }
    voices.clear();
    for (unsigned s : spare) alDeleteSources(1, &s);
    spare.clear();
    for (auto& [k, b] : buffers) alDeleteBuffers(1, &b.id);
    buffers.clear();
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(Ctx(context));
    alcCloseDevice(Dev(device));
    context = device = nullptr;
}

unsigned OpenAlBackend::BufferFor(const std::shared_ptr<engine::AudioClip>& clip) {
    if (!clip || !context) return 0;
    auto it = buffers.find(clip.get());
    // The address alone does not identify a clip: a new one may be allocated where a dead one
    // stood. The weak pointer settles it, since a dead clip locks to null and so differs from the
    // one asked for.
    if (it != buffers.end() && it->second.clip.lock() == clip) return it->second.id;
    Pcm16 pcm;
    std::string why;
    if (!DecodeClip(*clip, pcm, &why)) {
        engine::Log::Error("Cannot play the sound " + (clip->path.empty() ? clip->name : clip->path) + ": " +
                           why);
        return 0;
    }
    ALuint id = 0;
    if (it != buffers.end()) {
        id = it->second.id;  // an address reused by a new clip: the old one is gone, reuse its name
    } else {
        alGenBuffers(1, &id);
    }
    // The size is in bytes: one second of 44100 Hz stereo is 88200 samples, so 176400. OpenAL
    // copies the data, so pcm may go out of scope.
    alBufferData(id, pcm.channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, pcm.samples.data(),
                 ALsizei(pcm.samples.size() * sizeof(int16_t)), pcm.rate);
    if (alGetError() != AL_NO_ERROR) {
        engine::Log::Error("Cannot play the sound " + clip->name + ": OpenAL refused its data");
        if (it == buffers.end())
            alDeleteBuffers(1, &id);
        else
            buffers.erase(it);
        return 0;
    }
    buffers[clip.get()] = Buffer{id, clip};
    return id;
}

unsigned OpenAlBackend::TakeSource() {
    if (!spare.empty()) {
        unsigned s = spare.back();
        spare.pop_back();
        return s;
    }
    // Clears any earlier error so the check below reports on alGenSources alone.
    alGetError();
    ALuint s = 0;
    alGenSources(1, &s);
    if (alGetError() != AL_NO_ERROR || s == 0) {
        if (!reportedNoSource) engine::Log::Error("OpenAL has no free sound source; some sounds are skipped");
        reportedNoSource = true;
        return 0;
    }
    // Source-relative at zero distance means no panning or attenuation. Set once here, as GiveBack
    // leaves it alone when the source is pooled.
    alSourcei(s, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(s, AL_POSITION, 0, 0, 0);
    return s;
}

// Loop, pitch and gain stay as they were, so whoever takes the source next must set them.
// Detaching the buffer matters because an attached one cannot be deleted.
void OpenAlBackend::GiveBack(unsigned source) {
    if (!source) return;
    alSourceStop(source);
    alSourcei(source, AL_BUFFER, 0);
    spare.push_back(source);
}

bool OpenAlBackend::Sounding(unsigned source) {
    if (!source) return false;
    ALint state = AL_STOPPED;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING || state == AL_PAUSED;  // paused only ever means held at pitch 0
}

// Brings a source in line with its voice's settings without restarting one that has ended: only a
// paused source is played again. Volume 0.5 with a one-shot scale of 0.6 gives gain 0.3, and
// products above 1 are cut to 1.
void OpenAlBackend::ApplyTo(unsigned source, const engine::VoiceSettings& s, float scale, bool isMain) {
    if (!source) return;
    const float gain = s.mute ? 0.f : std::clamp(s.volume * scale, 0.f, 1.f);
    const float pitch = std::abs(s.pitch);
    alSourcef(source, AL_GAIN, gain);
    // One-shots are left out: on a looping voice they would otherwise never finish and never
    // return their source.
    if (isMain) alSourcei(source, AL_LOOPING, s.loop ? AL_TRUE : AL_FALSE);
    ALint state = AL_STOPPED;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    if (pitch < kHeldPitch) {
        if (state == AL_PLAYING) alSourcePause(source);
    } else {
        alSourcef(source, AL_PITCH, pitch);
        if (state == AL_PAUSED) alSourcePlay(source);
    }
}

engine::VoiceId OpenAlBackend::CreateVoice() {
    engine::VoiceId id = next++;
    voices[id] = Voice{};
    return id;
}

void OpenAlBackend::DestroyVoice(engine::VoiceId voice) {
    auto it = voices.find(voice);
    if (it == voices.end()) return;
    GiveBack(it->second.source);
    for (auto& o : it->second.oneShots) GiveBack(o.source);
    voices.erase(it);
}

void OpenAlBackend::Play(engine::VoiceId voice, const std::shared_ptr<engine::AudioClip>& clip,
                         const engine::VoiceSettings& settings) {
    auto it = voices.find(voice);
    if (it == voices.end() || !context) return;
    Voice& v = it->second;
    v.settings = settings;
    v.waiting = false;
    // Needed for both paths: a source must be stopped before Start can swap its buffer, and a
    // deferred clip must not overlap the previous one. One-shots of the voice sound on.
    if (v.source) alSourceStop(v.source);
    if (decodeLater && clip && !Decoded(clip)) {
        v.clip = clip;
        v.waiting = true;
        v.waitingSince = updates;
        return;
    }
    Start(v, clip);
}

bool OpenAlBackend::Decoded(const std::shared_ptr<engine::AudioClip>& clip) const {
    auto it = buffers.find(clip.get());
    return it != buffers.end() && it->second.clip.lock() == clip;
}

void OpenAlBackend::Start(Voice& v, const std::shared_ptr<engine::AudioClip>& clip) {
    unsigned buffer = BufferFor(clip);
    if (!buffer) return;
    if (!v.source) v.source = TakeSource();
    if (!v.source) return;
    alSourcei(v.source, AL_BUFFER, ALint(buffer));
    v.clip = clip;
    // The floor keeps the pitch positive. At pitch 0 the source starts at 0.001 and ApplyTo then
    // pauses it at once, which works only after alSourcePlay because ApplyTo pauses nothing but a
    // playing source.
    alSourcef(v.source, AL_PITCH, std::max(std::abs(v.settings.pitch), kHeldPitch));
    alSourcePlay(v.source);
    ApplyTo(v.source, v.settings, 1.f, /*isMain=*/true);
}

void OpenAlBackend::PlayOneShot(engine::VoiceId voice, const std::shared_ptr<engine::AudioClip>& clip,
                                float volumeScale) {
    auto it = voices.find(voice);
    if (it == voices.end() || !context) return;
    unsigned buffer = BufferFor(clip);
    if (!buffer) return;
    unsigned s = TakeSource();
    if (!s) return;
    alSourcei(s, AL_BUFFER, ALint(buffer));
    // The pooled source may have been a destroyed voice's looping main source, and ApplyTo does
    // not touch the loop flag for one-shots.
    alSourcei(s, AL_LOOPING, AL_FALSE);
    alSourcef(s, AL_PITCH, std::max(std::abs(it->second.settings.pitch), kHeldPitch));
    alSourcePlay(s);
    ApplyTo(s, it->second.settings, volumeScale, /*isMain=*/false);
    it->second.oneShots.push_back({s, clip, volumeScale});
}

void OpenAlBackend::Stop(engine::VoiceId voice) {
    auto it = voices.find(voice);
    if (it == voices.end()) return;
    // Without this a later Update would start the clip after the voice was stopped.
    if (it->second.waiting) {
        it->second.waiting = false;
        it->second.clip.reset();
    }
    if (it->second.source) alSourceStop(it->second.source);
    for (auto& o : it->second.oneShots) GiveBack(o.source);
    it->second.oneShots.clear();
}

void OpenAlBackend::Apply(engine::VoiceId voice, const engine::VoiceSettings& settings) {
    auto it = voices.find(voice);
    if (it == voices.end()) return;
    it->second.settings = settings;
    ApplyTo(it->second.source, settings, 1.f, /*isMain=*/true);
    for (auto& o : it->second.oneShots) ApplyTo(o.source, settings, o.scale, /*isMain=*/false);
}

bool OpenAlBackend::IsPlaying(engine::VoiceId voice) const {
    auto it = voices.find(voice);
    if (it == voices.end()) return false;
    if (it->second.waiting || Sounding(it->second.source)) return true;
    return std::any_of(it->second.oneShots.begin(), it->second.oneShots.end(),
                       [](const OneShot& o) { return Sounding(o.source); });
}

// Covers the voice's own source only, so it is 0 while a clip waits or only one-shots sound. With
// looping the offset falls back to the start on each pass.
float OpenAlBackend::PlaybackTime(engine::VoiceId voice) const {
    auto it = voices.find(voice);
    if (it == voices.end() || !Sounding(it->second.source)) return 0.f;
    ALfloat t = 0;
    alGetSourcef(it->second.source, AL_SEC_OFFSET, &t);
    return t;
}

float OpenAlBackend::gain(engine::VoiceId voice) const {
    auto it = voices.find(voice);
    if (it == voices.end() || !it->second.source) return 0.f;
    ALfloat g = 0;
    alGetSourcef(it->second.source, AL_GAIN, &g);
    return g;
}

int OpenAlBackend::sourcesInUse(engine::VoiceId voice) const {
    auto it = voices.find(voice);
    if (it == voices.end()) return 0;
    return (it->second.source ? 1 : 0) + int(it->second.oneShots.size());
}

void OpenAlBackend::Update() {
    if (!context) return;
    ++updates;
    for (auto& [id, v] : voices) {
        // A Play made at count 5 is passed over by Update 6 (6 < 6 fails) and started by Update 7
        // (6 < 7).
        if (v.waiting && v.waitingSince + 1 < updates) {
            v.waiting = false;
            const std::shared_ptr<engine::AudioClip> clip = std::move(v.clip);
            Start(v, clip);
        }
        auto done = std::remove_if(v.oneShots.begin(), v.oneShots.end(), [this](OneShot& o) {
            if (Sounding(o.source)) return false;
            GiveBack(o.source);
            return true;
        });
        v.oneShots.erase(done, v.oneShots.end());
        // A finished main clip no longer needs its buffer held.
        if (v.clip && !v.waiting && !Sounding(v.source)) {
            alSourcei(v.source, AL_BUFFER, 0);
            v.clip.reset();
        }
    }
    // Runs after the voices let go of finished clips, so a clip whose last owner was a voice loses
    // its buffer in this same Update. A clip still sounding is held by its voice or one-shot and
    // cannot have expired.
    for (auto it = buffers.begin(); it != buffers.end();) {
        if (it->second.clip.expired()) {
            alDeleteBuffers(1, &it->second.id);
            it = buffers.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace desktop
