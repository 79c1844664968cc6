// Clips become 16-bit PCM for OpenAL: WAV samples from the engine, Ogg through libsndfile,
// silence for code-built clips, and more than two channels mixed down.
#include "desktop/audio/sound_decoder.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

#include "platform/audio/audio_clip.h"

namespace {

using desktop::Pcm16;

// Binary mode keeps the bytes as stored on every platform. A file that can't be opened gives an
// empty vector rather than an error, so a missing file has to be caught by the caller's own
// assertions.
std::vector<uint8_t> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// An Ogg Vorbis file written by libsndfile into memory.
struct MemoryOut {
    std::vector<uint8_t> bytes;
    // One position serves reads, writes and seeks, as in a real file, so each callback has to
    // leave it where libsndfile expects to go on.
    sf_count_t at = 0;
};
// libsndfile does its file work through these callbacks, each of which gets the address of `out`
// back as `u`. `out` must therefore stay alive until sf_close. An empty result means the encoder
// could not be opened.
std::vector<uint8_t> EncodeOgg(int channels, int rate, double seconds) {
    SF_VIRTUAL_IO io{};
    io.get_filelen = [](void* u) { return sf_count_t(static_cast<MemoryOut*>(u)->bytes.size()); };
    io.seek = [](sf_count_t off, int whence, void* u) {
        auto* m = static_cast<MemoryOut*>(u);
        m->at = whence == SEEK_SET   ? off
                : whence == SEEK_CUR ? m->at + off
                                     : sf_count_t(m->bytes.size()) + off;
        return m->at;
    };
    io.read = [](void* p, sf_count_t n, void* u) {
        auto* m = static_cast<MemoryOut*>(u);
        // A read near the end is cut to what is left: with 10 bytes stored and the position at 8,
        // a request for 4 returns 2, and at the end it returns 0.
        sf_count_t k = std::max<sf_count_t>(0, std::min(n, sf_count_t(m->bytes.size()) - m->at));
        std::memcpy(p, m->bytes.data() + m->at, size_t(k));
        m->at += k;
        return k;
    };
    io.write = [](const void* p, sf_count_t n, void* u) {
        auto* m = static_cast<MemoryOut*>(u);
        // The buffer grows only when a write passes its end: 20 bytes written at 90 of 100 make it
        // 110. After a seek back, a write replaces bytes in place and the size stays.
        if (size_t(m->at + n) > m->bytes.size()) m->bytes.resize(size_t(m->at + n));
        std::memcpy(m->bytes.data() + m->at, p, size_t(n));
        m->at += n;
        return n;
    };
    io.tell = [](void* u) { return static_cast<MemoryOut*>(u)->at; };
    MemoryOut out;
    SF_INFO info{};
    info.channels = channels;
    info.samplerate = rate;
    info.format = SF_FORMAT_OGG | SF_FORMAT_VORBIS;
    SNDFILE* f = sf_open_virtual(&io, SFM_WRITE, &info, &out);
    if (!f) return {};
    const int frames = int(seconds * rate);
    std::vector<float> s(size_t(frames) * size_t(channels));
    // Each channel gets its own pitch, the second twice the first, at half of full scale.
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            s[size_t(i * channels + c)] = 0.5f * std::sin(i * 0.05f * float(c + 1));
    sf_writef_float(f, s.data(), frames);
    // Closing flushes what the encoder still holds through the write callback, so the bytes are
    // complete only after this call.
    sf_close(f);
    return out.bytes;
}

TEST(SoundDecoder, WavClipsUseTheEnginesSamples) {
    std::string error;
    auto clip = engine::AudioClip::DecodeWav(
        ReadFile(std::string(TINTTOWN_SOURCE_DIR) + "/resources/Showcase/Pop.wav"), error);
    ASSERT_TRUE(clip) << error;
    Pcm16 pcm;
    std::string why;
    ASSERT_TRUE(desktop::DecodeClip(*clip, pcm, &why)) << why;
    EXPECT_EQ(pcm.channels, 1);
    EXPECT_EQ(pcm.rate, 22050);
    EXPECT_EQ(pcm.frames(), clip->samplesPerChannel());
    for (size_t i = 0; i < 64; ++i) EXPECT_NEAR(pcm.samples[i] / 32767.f, clip->samples()[i], 1.f / 32767.f);
}

TEST(SoundDecoder, OggClipsAreDecodedFromTheirBytes) {
    std::vector<uint8_t> ogg = EncodeOgg(2, 44100, 0.5);
    ASSERT_FALSE(ogg.empty()) << "libsndfile cannot write Ogg Vorbis here";
    std::string error;
    auto clip = engine::AudioClip::DecodeOgg(ogg, error);
    ASSERT_TRUE(clip) << error;
    // With no samples in the clip, the PCM checked below has to come from the Ogg bytes.
    ASSERT_FALSE(clip->hasSamples());
    Pcm16 pcm;
    std::string why;
    ASSERT_TRUE(desktop::DecodeClip(*clip, pcm, &why)) << why;
    EXPECT_EQ(pcm.channels, 2);
    EXPECT_EQ(pcm.rate, 44100);
    EXPECT_NEAR(pcm.frames(), 22050, 64);
    // Root mean square over both channels: a 0.5 sine gives about 0.5 / sqrt(2) * 32767 = 11585,
    // so 5000 leaves wide room for lossy coding.
    double energy = 0;
    for (int16_t v : pcm.samples) energy += double(v) * v;
    EXPECT_GT(std::sqrt(energy / pcm.samples.size()), 5000.0);  // a 0.5 sine is loud, not silence
}

TEST(SoundDecoder, GarbageIsRefusedWithAReason) {
    Pcm16 pcm;
    std::string why;
    EXPECT_FALSE(desktop::DecodeWithSndfile({1, 2, 3, 4, 5, 6, 7, 8}, pcm, &why));
    // rfind from position 0 matches only a prefix, so the detail after it may vary.
    EXPECT_EQ(why.rfind("cannot decode sound: ", 0), 0u) << why;
    EXPECT_FALSE(desktop::DecodeWithSndfile({}, pcm, &why));
    EXPECT_EQ(why, "empty sound file");
}

TEST(SoundDecoder, CodeBuiltClipsAreSilenceOfTheirLength) {
    engine::AudioClip clip(2.f);
    Pcm16 pcm;
    ASSERT_TRUE(desktop::DecodeClip(clip, pcm, nullptr));
    // Frames over rate gives seconds, which holds for whatever rate the decoder picks.
    EXPECT_NEAR(double(pcm.frames()) / pcm.rate, 2.0, 1e-3);
    EXPECT_TRUE(std::all_of(pcm.samples.begin(), pcm.samples.end(), [](int16_t v) { return v == 0; }));
}

TEST(SoundDecoder, ManyChannelsAreMixedToMonoAndLevelsClamped) {
    // Two frames of four channels.
    engine::AudioClip clip({0.2f, 0.4f, 0.6f, 0.8f, 3.f, 3.f, 3.f, 3.f}, 4, 48000);
    Pcm16 pcm;
    ASSERT_TRUE(desktop::DecodeClip(clip, pcm, nullptr));
    EXPECT_EQ(pcm.channels, 1);
    ASSERT_EQ(pcm.samples.size(), 2u);
    // The first frame averages to (0.2 + 0.4 + 0.6 + 0.8) / 4 = 0.5. The second averages to 3,
    // beyond full scale, and must stop at 32767 instead of wrapping.
    EXPECT_NEAR(pcm.samples[0], 0.5f * 32767.f, 1.f);
    EXPECT_EQ(pcm.samples[1], 32767);
}

}  // namespace
