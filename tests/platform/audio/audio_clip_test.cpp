// Sound files: WAV encodings decoded to samples with their length, Ogg length from its pages,
// damaged files refused with a reason, and clips loaded through the resource loader.
#include "platform/audio/audio_clip.h"

#include <gtest/gtest.h>

#include <cstring>

#include "platform/core/log.h"
#include "platform/data/resource_loader.h"
#include "tests/platform/render/scratch_resources.h"

using namespace engine;

namespace {

// Builds small WAV and Ogg files byte by byte in memory and checks what AudioClip makes of them.
// The helpers append little-endian numbers and four-letter tags to a byte vector, and the WAV and
// Ogg builders are made from them. Tests pass the bytes straight to the decoders, or write them to
// a scratch folder and load them by resource path. Several tests spoil a finished file by changing
// or cutting bytes at fixed positions, so a change to a builder's layout must be followed there.
void Put16(std::vector<uint8_t>& b, uint32_t v) {
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}
void Put32(std::vector<uint8_t>& b, uint32_t v) {
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}
// Byte by byte: g++ 12 at -O2 warns falsely about a range insert into an empty vector.
void PutTag(std::vector<uint8_t>& b, const char* t) {
    for (int i = 0; i < 4; ++i) b.push_back(uint8_t(t[i]));
}

std::vector<uint8_t> Wav(uint16_t format, uint16_t channels, uint32_t rate, uint16_t bits,
                         const std::vector<uint8_t>& data, bool extraChunk = false) {
    std::vector<uint8_t> b;
    PutTag(b, "RIFF");
    Put32(b, 0);  // readers must not depend on it
    PutTag(b, "WAVE");
    if (extraChunk) {  // an odd-sized chunk before the format, padded to even
        PutTag(b, "LIST");
        // The size counts the 3 content bytes and not the padding byte; a reader that does not
        // skip the padding lands one byte early on the next chunk.
        Put32(b, 3);
        b.insert(b.end(), {1, 2, 3, 0});
    }
    PutTag(b, "fmt ");
    Put32(b, 16);
    Put16(b, format);
    Put16(b, channels);
    Put32(b, rate);
    Put32(b, rate * channels * bits / 8);
    Put16(b, uint16_t(channels * bits / 8));
    Put16(b, bits);
    PutTag(b, "data");
    Put32(b, uint32_t(data.size()));
    b.insert(b.end(), data.begin(), data.end());
    return b;
}

// One Ogg page holding `body` as its only packet.
void OggPage(std::vector<uint8_t>& b, int64_t granule, uint32_t serial, const std::vector<uint8_t>& body) {
    PutTag(b, "OggS");
    b.push_back(0);
    b.push_back(0);
    Put32(b, uint32_t(granule));
    Put32(b, uint32_t(uint64_t(granule) >> 32));
    Put32(b, serial);
    Put32(b, 0);
    Put32(b, 0);
    b.push_back(1);
    // One length byte describes the whole packet, so a body must stay below 255 bytes: in Ogg, 255
    // means that the packet goes on.
    b.push_back(uint8_t(body.size()));
    b.insert(b.end(), body.begin(), body.end());
}

std::vector<uint8_t> Ogg(uint8_t channels, uint32_t rate, int64_t lastGranule) {
    std::vector<uint8_t> id = {1, 'v', 'o', 'r', 'b', 'i', 's', 0, 0, 0, 0, channels};
    Put32(id, rate);
    id.resize(30, 0);
    std::vector<uint8_t> b;
    OggPage(b, 0, 7, id);
    OggPage(b, lastGranule / 2, 7, {0, 0, 0});
    OggPage(b, 999999, 8, {0});  // another stream's page is not ours
    OggPage(b, lastGranule, 7, {0, 0});
    OggPage(b, -1, 7, {0});  // a page where no packet ends has no position
    return b;
}

}  // namespace

TEST(AudioClip, WavEncodingsDecodeToSamplesAndLength) {
    struct Case {
        const char* what;
        std::vector<uint8_t> file;
        int channels, rate, frames;
        float first, second;
    };
    float half = 0.5f, minusOne = -1.f;
    std::vector<uint8_t> floats(8);
    std::memcpy(floats.data(), &half, 4);
    std::memcpy(floats.data() + 4, &minusOne, 4);
    // Samples are scaled to -1..1: 16-bit 0x4000 is 16384 / 32768 = 0.5, and 8-bit 192 is (192 -
    // 128) / 128 = 0.5, since 8-bit samples are unsigned around 128. In the stereo case the first
    // and second values are the two channels of one frame. The last case has 3 data bytes: one
    // whole sample and half of another, which is dropped.
    const Case cases[] = {
        {"16-bit mono", Wav(1, 1, 8000, 16, {0x00, 0x40, 0x00, 0x80, 0, 0, 0, 0}), 1, 8000, 4, 0.5f, -1.f},
        {"8-bit stereo", Wav(1, 2, 4, 8, {192, 64, 128, 128}), 2, 4, 2, 0.5f, -0.5f},
        {"24-bit", Wav(1, 1, 100, 24, {0, 0, 0x40, 0, 0, 0xC0}), 1, 100, 2, 0.5f, -0.5f},
        {"32-bit float", Wav(3, 1, 2, 32, floats), 1, 2, 2, 0.5f, -1.f},
        {"chunk before the format, odd data tail", Wav(1, 1, 10, 16, {0x00, 0x40, 0x01}, true), 1, 10, 1,
         0.5f, 0.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        auto clip = AudioClip::DecodeWav(c.file, error);
        ASSERT_TRUE(clip) << error;
        EXPECT_EQ(clip->channels(), c.channels);
        EXPECT_EQ(clip->frequency(), c.rate);
        EXPECT_EQ(clip->samplesPerChannel(), c.frames);
        EXPECT_FLOAT_EQ(clip->length(), float(c.frames) / float(c.rate));
        EXPECT_TRUE(clip->hasSamples());  // known before the samples are first turned into floats
        ASSERT_EQ(clip->samples().size(), size_t(c.frames * c.channels));
        EXPECT_NEAR(clip->samples()[0], c.first, 1e-4f);
        if (clip->samples().size() > 1) {
            EXPECT_NEAR(clip->samples()[1], c.second, 1e-4f);
        }
    }
}

TEST(AudioClip, DamagedOrUnsupportedFilesAreRefusedWithAReason) {
    auto good = Wav(1, 1, 8000, 16, {0, 0});
    // 20 bytes end right after the format chunk's tag and size, before its fields.
    auto truncatedHeader = std::vector<uint8_t>(good.begin(), good.begin() + 20);
    // A rate of zero would leave the length, frames divided by rate, undefined.
    auto noRate = Wav(1, 1, 0, 16, {0, 0});
    struct Case {
        std::vector<uint8_t> file;
        const char* error;
    };
    const Case cases[] = {
        {{}, "not a RIFF/WAVE file"},
        {truncatedHeader, "WAV file without a format or data chunk"},
        {noRate, "WAV file without a format or data chunk"},
        {Wav(2, 1, 8000, 4, {0, 0}), "unsupported WAV encoding (format 2, 4 bits)"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(AudioClip::DecodeWav(c.file, error), nullptr);
        EXPECT_EQ(error, c.error);
    }
    // A data chunk claiming more than the file holds is a cut-off file; a streaming writer's
    // unknown length (the largest size) runs to the end of the file.
    auto longClaim = Wav(1, 1, 2, 16, {0, 0, 0, 0});
    // The data size sits in the four bytes before the last four, lowest byte first, so this turns
    // its 4 into 255.
    longClaim[longClaim.size() - 8] = 0xFF;
    std::string error;
    EXPECT_EQ(AudioClip::DecodeWav(longClaim, error), nullptr);
    EXPECT_EQ(error, "truncated WAV file: the data chunk holds 4 of its 255 bytes");
    auto streamed = Wav(1, 1, 2, 16, {0, 0, 0, 0});
    // All four size bytes are set, giving 0xFFFFFFFF; the 4 bytes present are then 2 samples at 2
    // per second, 1 s.
    for (size_t i = streamed.size() - 8; i < streamed.size() - 4; ++i) streamed[i] = 0xFF;
    auto clip = AudioClip::DecodeWav(streamed, error);
    ASSERT_TRUE(clip) << error;
    EXPECT_FLOAT_EQ(clip->length(), 1.f);
}

TEST(AudioClip, OggLengthComesFromTheLastPageOfItsStream) {
    std::string error;
    // The last position of stream 7 is 88200, and 88200 / 44100 = 2 s. Positions count frames, so
    // two channels do not halve it.
    auto clip = AudioClip::DecodeOgg(Ogg(2, 44100, 88200), error);
    ASSERT_TRUE(clip) << error;
    EXPECT_EQ(clip->channels(), 2);
    EXPECT_EQ(clip->frequency(), 44100);
    EXPECT_FLOAT_EQ(clip->length(), 2.f);
    EXPECT_FALSE(clip->hasSamples());
    EXPECT_EQ(clip->encodedFormat(), "ogg");
    EXPECT_FALSE(clip->encoded().empty());

    EXPECT_EQ(AudioClip::DecodeOgg({'R', 'I', 'F', 'F', 0, 0, 0, 0}, error), nullptr);
    auto notVorbis = Ogg(1, 8000, 10);
    // A page header takes 28 bytes and the packet's type byte one more, so index 29 is the v.
    notVorbis[29] = 'X';  // spoil "vorbis"
    EXPECT_EQ(AudioClip::DecodeOgg(notVorbis, error), nullptr);
    EXPECT_EQ(error, "Ogg file without a Vorbis or Opus stream");
    const auto whole = Ogg(1, 8000, 8000);
    // The last page is 29 bytes long, so the cut also takes 11 bytes off the 30-byte page before
    // it. The last whole page of the stream then stands at 4000, and 4000 / 8000 = 0.5 s.
    const std::vector<uint8_t> cut(whole.begin(), whole.end() - 40);  // the last pages are lost
    clip = AudioClip::DecodeOgg(cut, error);
    ASSERT_TRUE(clip);
    EXPECT_FLOAT_EQ(clip->length(), 0.5f);
}

TEST(AudioClip, LoadsWavAndOggThroughTheResourceLoader) {
    tinttown_test::ScratchResources res;
    res.Write("Sounds/Pop.wav", Wav(1, 1, 4, 16, {0, 0, 0, 0}));
    res.Write("Sounds/Music.ogg", Ogg(1, 100, 300));
    res.Write("Sounds/Noise.wav", std::string("garbage"));
    ResourceLoader loader(res.path());
    auto pop = loader.Load<AudioClip>("Sounds/Pop");
    ASSERT_TRUE(pop);
    EXPECT_EQ(pop->name, "Pop");
    EXPECT_FLOAT_EQ(pop->length(), 0.5f);
    auto music = loader.Load<AudioClip>("Sounds/Music");
    ASSERT_TRUE(music);
    EXPECT_FLOAT_EQ(music->length(), 3.f);
    LogCapture cap;
    EXPECT_EQ(loader.Load<AudioClip>("Sounds/Noise"), nullptr);
    EXPECT_TRUE(cap.ContainsSubstring("not a RIFF/WAVE file"));
}

TEST(AudioClip, CodeBuiltClipsKeepSaneValues) {
    // Values that cannot describe a sound are replaced, not refused: the length becomes 0, the
    // channels 1 and the rate 44100.
    AudioClip silent(-3.f, 0, 0);
    EXPECT_EQ(silent.length(), 0.f);
    EXPECT_EQ(silent.channels(), 1);
    EXPECT_EQ(silent.frequency(), 44100);
    // One whole frame at 10 per second lasts 0.1 s.
    AudioClip stereo(std::vector<float>{0.1f, 0.2f, 0.3f}, 2, 10);  // half a frame is dropped
    EXPECT_EQ(stereo.samplesPerChannel(), 1);
    EXPECT_FLOAT_EQ(stereo.length(), 0.1f);
}
