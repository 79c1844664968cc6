// AudioClip: a sound as the game sees it: its length in seconds, channels, sample rate and,
// when decoded here, its samples (interleaved floats in -1..1). WAV files (PCM 8/16/24/32-bit
// integer and 32-bit float) are read in the engine layer (their samples turned into floats the
// first time they are asked for: a headless run never plays them); Ogg Vorbis files keep their encoded
// bytes for the audio back end to decode, and take channels, rate and length from the Ogg
// headers and the last page's granule position. Shared and read-only once loaded.
#pragma once
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/core/asset.h"

namespace engine {

class AudioClip : public Asset {
  public:
    AudioClip() = default;
    // A silent clip of a given length (tests, code-built clips); no samples kept.
    AudioClip(float lengthSeconds, int channels = 1, int sampleRate = 44100);
    // A clip from interleaved samples.
    AudioClip(std::vector<float> samples, int channels, int sampleRate);

    float length() const { return seconds; }
    int channels() const { return channelCount; }
    int frequency() const { return rate; }
    int samplesPerChannel() const { return frames; }
    // Interleaved samples; empty when the back end decodes the clip itself.
    const std::vector<float>& samples() const;
    bool hasSamples() const { return frames > 0 && (wavBits != 0 || !pcm.empty()); }
    // Undecoded file bytes and their format ("ogg") for the back end; empty for WAV.
    const std::vector<uint8_t>& encoded() const { return encodedBytes; }
    const std::string& encodedFormat() const { return format; }

    // Parses a RIFF/WAVE file; none with `error` set when the file is not a WAV we read.
    static std::shared_ptr<AudioClip> DecodeWav(const std::vector<uint8_t>& bytes, std::string& error);
    // Reads an Ogg Vorbis file's format and length, keeping its bytes; none with `error` set
    // when it is not one.
    static std::shared_ptr<AudioClip> DecodeOgg(const std::vector<uint8_t>& bytes, std::string& error);

  private:
    float seconds = 0;
    int channelCount = 1;
    int rate = 44100;
    int frames = 0;
    // A WAV file's sample bytes, whole frames only, until the first samples() turns them into
    // `pcm`; the once flag lets any thread be first.
    mutable std::vector<float> pcm;
    mutable std::vector<uint8_t> wavData;
    mutable std::once_flag convertOnce;
    uint16_t wavFormat = 0;
    uint16_t wavBits = 0;
    std::vector<uint8_t> encodedBytes;
    std::string format;
};

}  // namespace engine
