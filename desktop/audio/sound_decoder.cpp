/*
 * Reduces a clip to 16-bit PCM by trying, in order, its float samples, its encoded bytes and plain
 * silence. Which decoder handles encoded bytes is settled at compile time by the headers present;
 * libsndfile wins over stb_vorbis, and with neither the call fails with a reason. The libsndfile
 * path reads through callbacks over a MemoryFile and hands floats to FromFloats, while the
 * stb_vorbis path mixes its shorts directly. No state survives a call.
 */
#include "desktop/audio/sound_decoder.h"

// The browser build has no libsndfile: there Ogg Vorbis clips (the music) are decoded with
// stb_vorbis, compiled into the page.
#if __has_include(<sndfile.h>)
#include <sndfile.h>
#define TINTTOWN_HAS_SNDFILE 1
#elif __has_include(<stb_vorbis.h>)
#include <stb_vorbis.h>
#define TINTTOWN_HAS_STB_VORBIS 1
#endif

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "platform/audio/audio_clip.h"

namespace desktop {
namespace {

// Silence for code-built clips is kept at a low rate: it only has to last as long.
constexpr int kSilenceRate = 8000;
// Bounds the memory a clip's claimed length can cost: 600 s at 8000 Hz is 4.8 million samples,
// about 9.6 MB.
constexpr double kLongestSilence = 600.0;

#ifdef TINTTOWN_HAS_SNDFILE
// Borrows the bytes, which must outlive the decoding. Seek and Read keep `at` between 0 and the
// size.
struct MemoryFile {
    const std::vector<uint8_t>* bytes;
    sf_count_t at = 0;
};

sf_count_t Length(void* user) {
    return sf_count_t(static_cast<MemoryFile*>(user)->bytes->size());
}

// Targets outside the data are clamped: with 100 bytes, 80 past position 40 lands on 100, not 120.
sf_count_t Seek(sf_count_t offset, int whence, void* user) {
    auto* f = static_cast<MemoryFile*>(user);
    sf_count_t size = sf_count_t(f->bytes->size());
    sf_count_t to = whence == SEEK_SET ? offset : whence == SEEK_CUR ? f->at + offset : size + offset;
    f->at = std::clamp<sf_count_t>(to, 0, size);
    return f->at;
}

// Near the end fewer bytes are given than asked, and 0 at the end: 64 asked at 90 of 100 gives 10.
sf_count_t Read(void* out, sf_count_t count, void* user) {
    auto* f = static_cast<MemoryFile*>(user);
    sf_count_t left = sf_count_t(f->bytes->size()) - f->at;
    sf_count_t n = std::max<sf_count_t>(0, std::min(count, left));
    if (n > 0) std::memcpy(out, f->bytes->data() + f->at, size_t(n));
    f->at += n;
    return n;
}

sf_count_t Write(const void*, sf_count_t, void*) {
    return 0;
}
sf_count_t Tell(void* user) {
    return static_cast<MemoryFile*>(user)->at;
}
#endif

int16_t ToShort(float v) {
    if (!(v == v)) return 0;  // NaN
    // Clamping first keeps the result within int16_t, and -1 maps to -32767, not -32768; 0.5
    // becomes 16384.
    return int16_t(std::lround(std::clamp(v, -1.f, 1.f) * 32767.f));
}

// Interleaved floats of any channel count to mono or stereo shorts.
void FromFloats(const float* samples, size_t frames, int channels, Pcm16& out) {
    out.channels = channels == 2 ? 2 : 1;
    out.samples.resize(frames * size_t(out.channels));
    for (size_t f = 0; f < frames; ++f) {
        const float* in = samples + f * size_t(channels);
        if (channels <= 2) {
            for (int c = 0; c < channels; ++c) out.samples[f * size_t(channels) + size_t(c)] = ToShort(in[c]);
        } else {
            // Averaging instead of adding keeps the mix in range: 1, 0.5, 0 and 0 give 0.375.
            float sum = 0;
            for (int c = 0; c < channels; ++c) sum += in[c];
            out.samples[f] = ToShort(sum / float(channels));
        }
    }
}

}  // namespace

bool DecodeWithSndfile(const std::vector<uint8_t>& bytes, Pcm16& out, std::string* why) {
    if (bytes.empty()) {
        if (why) *why = "empty sound file";
        return false;
    }
#if defined(TINTTOWN_HAS_STB_VORBIS)
    int channels = 0, rate = 0;
    short* decoded = nullptr;
    const int frames = stb_vorbis_decode_memory(bytes.data(), int(bytes.size()), &channels, &rate, &decoded);
    if (frames < 0 || channels < 1 || rate < 1 || !decoded) {
        free(decoded);
        if (why) *why = "cannot decode sound: not an Ogg Vorbis file this build reads";
        return false;
    }
    out.rate = rate;
    out.channels = channels == 2 ? 2 : 1;
    out.samples.resize(size_t(frames) * size_t(out.channels));
    for (size_t f = 0; f < size_t(frames); ++f) {
        const short* in = decoded + f * size_t(channels);
        if (channels <= 2) {
            for (int c = 0; c < channels; ++c) out.samples[f * size_t(channels) + size_t(c)] = in[c];
        } else {
            // An int holds what shorts cannot: three channels at 30000 add up to 90000 before the
            // division.
            int sum = 0;
            for (int c = 0; c < channels; ++c) sum += in[c];
            out.samples[f] = int16_t(sum / channels);
        }
    }
    free(decoded);
    return true;
#elif !defined(TINTTOWN_HAS_SNDFILE)
    out = {};
    if (why) *why = "this build decodes WAV sounds only";
    return false;
#else
    // The order is fixed by SF_VIRTUAL_IO's fields: length, seek, read, write, tell.
    SF_VIRTUAL_IO io{Length, Seek, Read, Write, Tell};
    MemoryFile file{&bytes};
    SF_INFO info{};
    SNDFILE* snd = sf_open_virtual(&io, SFM_READ, &info, &file);
    if (!snd) {
        if (why) *why = std::string("cannot decode sound: ") + sf_strerror(nullptr);
        return false;
    }
    if (info.channels < 1 || info.samplerate < 1 || info.frames < 0) {
        sf_close(snd);
        if (why) *why = "sound file has no usable format";
        return false;
    }
    std::vector<float> samples;
    std::vector<float> chunk(size_t(4096) * size_t(info.channels));
    // Reads until nothing more comes instead of relying on info.frames: 10000 frames arrive as
    // 4096, 4096 and 1808, then 0 ends the loop.
    for (;;) {
        sf_count_t got = sf_readf_float(snd, chunk.data(), 4096);
        if (got <= 0) break;
        samples.insert(samples.end(), chunk.begin(), chunk.begin() + got * info.channels);
    }
    sf_close(snd);
    out.rate = info.samplerate;
    FromFloats(samples.data(), samples.size() / size_t(info.channels), info.channels, out);
    return true;
#endif
}

bool DecodeClip(const engine::AudioClip& clip, Pcm16& out, std::string* why) {
    if (clip.hasSamples()) {
        // The fallback to 1 avoids dividing by zero below. An incomplete last frame is dropped: 7
        // stereo samples make 3 frames.
        int channels = clip.channels() > 0 ? clip.channels() : 1;
        out.rate = clip.frequency() > 0 ? clip.frequency() : 44100;
        FromFloats(clip.samples().data(), clip.samples().size() / size_t(channels), channels, out);
        return true;
    }
    if (!clip.encoded().empty()) return DecodeWithSndfile(clip.encoded(), out, why);
    // Nothing to hear, but it lasts as long as it says.
    double seconds = std::clamp(double(clip.length()), 0.0, kLongestSilence);
    out.channels = 1;
    out.rate = kSilenceRate;
    out.samples.assign(size_t(std::ceil(seconds * kSilenceRate)), 0);
    // A clip of zero length still gets one sample, so the result is never empty here.
    if (out.samples.empty()) out.samples.push_back(0);
    return true;
}

}  // namespace desktop
