/*
 * Builds clips from a length, from samples, or from WAV and Ogg file bytes. DecodeWav walks the
 * RIFF chunks, checks the encoding and keeps the raw sample bytes; samples() later converts them
 * through Sample, once. DecodeOgg decodes no audio: it takes the format from the first page's
 * header and the length from the granule positions, then keeps the file bytes. Sample handles just
 * the encodings DecodeWav lets through, so a new encoding has to be added to both.
 */
#include "platform/audio/audio_clip.h"

#include <cmath>
#include <cstring>

namespace engine {

namespace {

uint16_t U16(const uint8_t* p) {
    return uint16_t(p[0] | (p[1] << 8));
}
uint32_t U32(const uint8_t* p) {
    // Each byte is widened before shifting, because a byte of 128 or more shifted left by 24 would
    // not fit a signed int.
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}
uint64_t U64(const uint8_t* p) {
    return uint64_t(U32(p)) | (uint64_t(U32(p + 4)) << 32);
}
bool Tag(const uint8_t* p, const char* tag) {
    return std::memcmp(p, tag, 4) == 0;
}

constexpr uint16_t kPcm = 1;
constexpr uint16_t kFloat = 3;
constexpr uint16_t kExtensible = 0xFFFE;

// Integers are divided by the magnitude of their lowest value, so 16-bit -32768 gives exactly -1
// and 32767 gives just under 1. Any float width other than 32 is read as 64 bits and any unlisted
// integer width as 32, so the caller must have checked the format.
float Sample(const uint8_t* p, uint16_t format, int bits) {
    if (format == kFloat) {
        if (bits == 32) {
            float f;
            std::memcpy(&f, p, 4);
            // NaN and infinity become silence, so they cannot spread through later mixing.
            return std::isfinite(f) ? f : 0.f;
        }
        double d;
        std::memcpy(&d, p, 8);
        return std::isfinite(d) ? float(d) : 0.f;
    }
    switch (bits) {
        case 8:
            return (int(p[0]) - 128) / 128.f;  // 8-bit WAV is unsigned
        case 16:
            return int16_t(U16(p)) / 32768.f;
        case 24:
            // The three bytes go into the top of a 32-bit word so that the sign bit lands in bit
            // 31. For example FF FF FF becomes 0xFFFFFF00, which is -256, and dividing by 2^31
            // gives -1/8388608.
            return int32_t((uint32_t(p[0]) << 8) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 24)) /
                   2147483648.f;
        default:
            return int32_t(U32(p)) / 2147483648.f;
    }
}

}  // namespace

AudioClip::AudioClip(float lengthSeconds, int channels, int sampleRate)
    : seconds(std::isfinite(lengthSeconds) && lengthSeconds > 0 ? lengthSeconds : 0.f),
      channelCount(channels > 0 ? channels : 1),
      rate(sampleRate > 0 ? sampleRate : 44100) {
    frames = int(std::lround(double(seconds) * rate));
}

AudioClip::AudioClip(std::vector<float> samples, int channels, int sampleRate)
    : channelCount(channels > 0 ? channels : 1),
      rate(sampleRate > 0 ? sampleRate : 44100),
      pcm(std::move(samples)) {
    // Seven samples on two channels are cut to six, which makes three frames.
    pcm.resize(pcm.size() - pcm.size() % size_t(channelCount));  // whole frames only
    frames = int(pcm.size() / size_t(channelCount));
    seconds = float(double(frames) / rate);
}

std::shared_ptr<AudioClip> AudioClip::DecodeWav(const std::vector<uint8_t>& bytes, std::string& error) {
    const uint8_t* b = bytes.data();
    const size_t n = bytes.size();
    if (n < 12 || !Tag(b, "RIFF") || !Tag(b + 8, "WAVE")) {
        error = "not a RIFF/WAVE file";
        return nullptr;
    }
    uint16_t format = 0, channels = 0, bits = 0;
    uint32_t sampleRate = 0;
    const uint8_t* data = nullptr;
    size_t dataSize = 0;
    // The loop condition keeps body at or below n, so n - body below cannot wrap around.
    for (size_t at = 12; at + 8 <= n;) {
        const uint8_t* chunk = b + at;
        size_t size = U32(chunk + 4);
        size_t body = at + 8;
        if (size > n - body) {
            // A cut-off sound would play as a click; the file is broken, not short. Streaming
            // writers that cannot know the length write the largest size: that runs to the end.
            if (Tag(chunk, "data") && size != 0xFFFFFFFFu) {
                error = "truncated WAV file: the data chunk holds " + std::to_string(n - body) + " of its " +
                        std::to_string(size) + " bytes";
                return nullptr;
            }
            size = n - body;  // a cut-off chunk after the sound loses nothing audible
        }
        if (Tag(chunk, "fmt ") && size >= 16) {
            format = U16(chunk + 8);
            channels = U16(chunk + 10);
            sampleRate = U32(chunk + 12);
            bits = U16(chunk + 22);
            // The extensible format code only says that the real encoding is in the extension, so
            // it is replaced before the encoding check.
            if (format == kExtensible && size >= 26)
                format = U16(chunk + 32);  // sub-format GUID's first field
        } else if (Tag(chunk, "data")) {
            data = chunk + 8;
            dataSize = size;
        }
        // A 5-byte chunk is followed by one pad byte, so the next header starts 6 bytes after
        // body. Without this step every later chunk would be misread.
        at = body + size + (size & 1);  // chunks are padded to even sizes
    }
    if (!data || channels == 0 || sampleRate == 0) {
        error = "WAV file without a format or data chunk";
        return nullptr;
    }
    // Passing this check also means bits is at least 8, so the divisions by sample and frame size
    // below cannot be by zero.
    const bool intOk = format == kPcm && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
    const bool floatOk = format == kFloat && (bits == 32 || bits == 64);
    if (!intOk && !floatOk) {
        error = "unsupported WAV encoding (format " + std::to_string(format) + ", " + std::to_string(bits) +
                " bits)";
        return nullptr;
    }
    const size_t bytesPerSample = bits / 8;
    const size_t frameBytes = bytesPerSample * channels;
    // Rounds down to whole frames: 10 data bytes of 16-bit stereo, at 4 bytes a frame, give 2
    // frames, and 8 bytes are kept.
    const size_t frameCount = dataSize / frameBytes;
    auto clip = std::make_shared<AudioClip>();
    clip->channelCount = int(channels);
    clip->rate = int(sampleRate);
    clip->frames = int(frameCount);
    clip->seconds = float(double(frameCount) / double(sampleRate));
    clip->wavFormat = format;
    clip->wavBits = bits;
    clip->wavData.assign(data, data + frameCount * frameBytes);
    return clip;
}

const std::vector<float>& AudioClip::samples() const {
    // wavBits stays set after the conversion, so later calls still pass through call_once. That
    // makes a thread arriving during the conversion wait for it to finish before it sees pcm.
    if (wavBits == 0) return pcm;  // not from a WAV file: nothing to convert
    std::call_once(convertOnce, [this] {
        const size_t bytesPerSample = wavBits / 8;
        pcm.resize(wavData.size() / bytesPerSample);
        for (size_t i = 0; i < pcm.size(); ++i)
            pcm[i] = Sample(wavData.data() + i * bytesPerSample, wavFormat, wavBits);
        wavData.clear();
        wavData.shrink_to_fit();
    });
    return pcm;
}

std::shared_ptr<AudioClip> AudioClip::DecodeOgg(const std::vector<uint8_t>& bytes, std::string& error) {
    const uint8_t* b = bytes.data();
    const size_t n = bytes.size();
    int channels = 0;
    uint32_t sampleRate = 0;
    uint32_t preSkip = 0;
    uint32_t serial = 0;
    int64_t lastGranule = -1;
    bool first = true;
    for (size_t at = 0; at + 27 <= n;) {
        const uint8_t* page = b + at;
        if (!Tag(page, "OggS")) {
            error = "not an Ogg file";
            return nullptr;
        }
        const size_t segments = page[26];
        if (at + 27 + segments > n) break;
        size_t body = 0;
        // The body size is the sum of the segment table: entries of 255, 255 and 10 give 520
        // bytes.
        for (size_t s = 0; s < segments; ++s) body += page[27 + s];
        const uint8_t* packet = page + 27 + segments;
        // A page may claim more bytes than the file has left, so the header checks below go by
        // what is really there.
        const size_t available = std::min(body, n - (at + 27 + segments));
        if (first) {
            serial = U32(page + 14);
            if (available >= 16 && packet[0] == 1 && std::memcmp(packet + 1, "vorbis", 6) == 0) {
                channels = packet[11];
                sampleRate = U32(packet + 12);
            } else if (available >= 19 && std::memcmp(packet, "OpusHead", 8) == 0) {
                channels = packet[9];
                preSkip = U16(packet + 10);
                sampleRate = 48000;  // Opus granules always count 48 kHz samples
            } else {
                error = "Ogg file without a Vorbis or Opus stream";
                return nullptr;
            }
            first = false;
        }
        const int64_t granule = int64_t(U64(page + 6));
        // Pages of other streams in the same file are skipped. A granule of -1 marks a page on
        // which no packet ends, so the last real position is kept.
        if (U32(page + 14) == serial && granule >= 0) lastGranule = granule;
        at += 27 + segments + body;
    }
    if (channels <= 0 || sampleRate == 0) {
        error = "Ogg file without a readable stream header";
        return nullptr;
    }
    // Opus counts its discarded lead-in samples in the granule: 48312 with a pre-skip of 312 gives
    // 48000 samples, which is 1 second. For Vorbis preSkip stays 0.
    const int64_t total = lastGranule > int64_t(preSkip) ? lastGranule - preSkip : 0;
    auto clip = std::make_shared<AudioClip>(float(double(total) / sampleRate), channels, int(sampleRate));
    // Overwrites the count the constructor derived from the float length, which can be off by
    // rounding on long files.
    clip->frames = int(total);
    clip->encodedBytes = bytes;
    clip->format = "ogg";
    return clip;
}

}  // namespace engine
