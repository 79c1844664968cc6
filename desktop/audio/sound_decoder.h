// Sound decoding for the OpenAL back end: a clip becomes 16-bit PCM, mono or stereo. Clips
// the engine decoded (WAV) give their float samples; clips kept encoded (Ogg Vorbis, or any
// other format libsndfile reads) are decoded from their bytes in memory with libsndfile;
// clips with neither (code-built silent clips) become silence of their length. More than two
// channels are mixed down to mono. Pure: no device needed.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class AudioClip;
}

namespace desktop {

struct Pcm16 {
    std::vector<int16_t> samples;  // interleaved
    int channels = 1;              // 1 or 2
    int rate = 44100;
    int frames() const { return channels > 0 ? int(samples.size()) / channels : 0; }
};

// False with the reason in `why`.
bool DecodeClip(const engine::AudioClip& clip, Pcm16& out, std::string* why);
// Any file format libsndfile reads (WAV, Ogg Vorbis, FLAC...), from memory.
bool DecodeWithSndfile(const std::vector<uint8_t>& bytes, Pcm16& out, std::string* why);

}  // namespace desktop
