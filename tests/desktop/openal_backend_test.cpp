// The OpenAL back end plays voices with volume, pitch, mute and one-shots. Runs on OpenAL
// Soft's null output (ALSOFT_DRIVERS=null plays nothing but keeps time); skipped when no
// device opens at all. A process started without any driver shows the silent fallback.
#include "desktop/audio/openal_backend.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <thread>

namespace {

using desktop::OpenAlBackend;

class OpenAlTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string why;
        if (!backend.Open(&why)) GTEST_SKIP() << why << " (set ALSOFT_DRIVERS=null for a silent device)";
    }
    // Waits up to `seconds` of real time for the condition.
    template <class F>
    static bool WaitFor(F done, double seconds) {
        auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return true;
    }
    static std::shared_ptr<engine::AudioClip> Tone(float seconds) {
        std::vector<float> s(size_t(seconds * 8000));
        for (size_t i = 0; i < s.size(); ++i) s[i] = 0.3f * std::sin(float(i) * 0.3f);
        return std::make_shared<engine::AudioClip>(std::move(s), 1, 8000);
    }
    OpenAlBackend backend;
};

TEST_F(OpenAlTest, AVoicePlaysUntilStopped) {
    auto voice = backend.CreateVoice();
    auto clip = Tone(5.f);
    EXPECT_FALSE(backend.IsPlaying(voice));
    backend.Play(voice, clip, {});
    EXPECT_TRUE(backend.IsPlaying(voice));
    EXPECT_EQ(backend.bufferCount(), 1u);
    EXPECT_GE(backend.PlaybackTime(voice), 0.f);
    backend.Stop(voice);
    EXPECT_FALSE(backend.IsPlaying(voice));
    EXPECT_EQ(backend.PlaybackTime(voice), 0.f);
}

// Decoded after the frame: the clip counts as playing at once, is decoded at the end of the
// next frame (the second Update) and plays from there; a stop before that plays nothing.
TEST_F(OpenAlTest, AClipDecodedAfterTheFrameStartsAtTheSecondUpdate) {
    backend.DecodeAfterTheFrame(true);
    auto voice = backend.CreateVoice();
    auto clip = Tone(5.f);
    backend.Play(voice, clip, {});
    EXPECT_TRUE(backend.IsPlaying(voice));
    EXPECT_EQ(backend.bufferCount(), 0u);
    EXPECT_EQ(backend.sourcesInUse(voice), 0);
    backend.Update();  // the end of the frame that asked
    EXPECT_EQ(backend.bufferCount(), 0u);
    EXPECT_TRUE(backend.IsPlaying(voice));
    backend.Update();
    EXPECT_EQ(backend.bufferCount(), 1u);
    EXPECT_EQ(backend.sourcesInUse(voice), 1);
    EXPECT_TRUE(backend.IsPlaying(voice));
    // Decoded once, the clip plays at once from then on.
    backend.Play(voice, clip, {});
    EXPECT_EQ(backend.sourcesInUse(voice), 1);

    auto other = backend.CreateVoice();
    backend.Play(other, Tone(5.f), {});
    backend.Stop(other);
    EXPECT_FALSE(backend.IsPlaying(other));
    backend.Update();
    backend.Update();
    EXPECT_FALSE(backend.IsPlaying(other));
    EXPECT_EQ(backend.bufferCount(), 1u);
}

TEST_F(OpenAlTest, VolumeAndMuteSetTheGain) {
    auto voice = backend.CreateVoice();
    engine::VoiceSettings s;
    s.volume = 0.5f;
    backend.Play(voice, Tone(5.f), s);
    EXPECT_FLOAT_EQ(backend.gain(voice), 0.5f);
    s.mute = true;
    backend.Apply(voice, s);
    EXPECT_FLOAT_EQ(backend.gain(voice), 0.f);
    EXPECT_TRUE(backend.IsPlaying(voice));  // muted, still playing
    s.mute = false;
    backend.Apply(voice, s);
    EXPECT_FLOAT_EQ(backend.gain(voice), 0.5f);
}

TEST_F(OpenAlTest, AShortClipEndsByItselfAndPitchZeroHoldsIt) {
    auto ends = backend.CreateVoice();
    auto held = backend.CreateVoice();
    auto clip = Tone(0.1f);
    backend.Play(ends, clip, {});
    engine::VoiceSettings still;
    still.pitch = 0.f;
    backend.Play(held, clip, still);
    EXPECT_TRUE(WaitFor([&] { return !backend.IsPlaying(ends); }, 5.0));
    EXPECT_TRUE(backend.IsPlaying(held));
    still.pitch = 2.f;  // moving again, it finishes
    backend.Apply(held, still);
    EXPECT_TRUE(WaitFor([&] { return !backend.IsPlaying(held); }, 5.0));
}

TEST_F(OpenAlTest, OneShotsOverlapAndTheirSourcesAreHandedBack) {
    auto voice = backend.CreateVoice();
    auto clip = Tone(0.1f);
    backend.PlayOneShot(voice, clip, 1.f);
    backend.PlayOneShot(voice, clip, 0.5f);
    EXPECT_TRUE(backend.IsPlaying(voice));
    EXPECT_EQ(backend.sourcesInUse(voice), 2);
    EXPECT_EQ(backend.bufferCount(), 1u);  // one buffer per clip, shared
    EXPECT_TRUE(WaitFor([&] { return !backend.IsPlaying(voice); }, 5.0));
    backend.Update();
    EXPECT_EQ(backend.sourcesInUse(voice), 0);
    clip.reset();
    backend.Update();  // the clip is gone: so is its buffer
    EXPECT_EQ(backend.bufferCount(), 0u);
}

TEST_F(OpenAlTest, UnknownVoicesAndEmptyClipsDoNothing) {
    backend.Play(99, Tone(1.f), {});
    EXPECT_FALSE(backend.IsPlaying(99));
    auto voice = backend.CreateVoice();
    backend.Play(voice, nullptr, {});
    EXPECT_FALSE(backend.IsPlaying(voice));
    backend.DestroyVoice(voice);
    EXPECT_EQ(backend.voiceCount(), 0u);
}

TEST(OpenAlDeathTest, WithoutAnyDriverOpeningFailsWithAReason) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");  // a fresh process reads the driver setting anew
    EXPECT_EXIT(
        {
            setenv("ALSOFT_DRIVERS", "no-such-driver", 1);
            OpenAlBackend b;
            std::string why;
            bool opened = b.Open(&why);
            std::_Exit(!opened && why == "no audio output device" ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
