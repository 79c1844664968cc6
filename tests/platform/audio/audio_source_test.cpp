// Audio sources on the silent back end: playing time from clip length and pitch, stop,
// restart, loop, activation, copies with their own voice, and what a real back end is told.
#include "platform/audio/audio_source.h"

#include <gtest/gtest.h>

#include "platform/audio/silent_audio_backend.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

using namespace engine;

namespace {

class AudioSourceTest : public ::testing::Test {
  protected:
    void SetUp() override { AudioSystem::SetBackend(&silent); }
    void TearDown() override { AudioSystem::SetBackend(nullptr); }
    AudioSource* Source(float clipSeconds) {
        auto* s = engine.scene().CreateObject("Speaker")->AddComponent<AudioSource>();
        s->SetClip(std::make_shared<AudioClip>(clipSeconds));
        return s;
    }
    SilentAudioBackend silent;
    Engine engine;
};

struct Call {
    std::string what;
    VoiceSettings settings;
};

// Records what a source asks of its back end.
class RecordingBackend : public SilentAudioBackend {
  public:
    std::vector<Call> calls;
    void Play(VoiceId v, const std::shared_ptr<AudioClip>& c, const VoiceSettings& s) override {
        calls.push_back({"Play", s});
        SilentAudioBackend::Play(v, c, s);
    }
    void Apply(VoiceId v, const VoiceSettings& s) override {
        calls.push_back({"Apply", s});
        SilentAudioBackend::Apply(v, s);
    }
    void Stop(VoiceId v) override {
        calls.push_back({"Stop", {}});
        SilentAudioBackend::Stop(v);
    }
};

}  // namespace

TEST_F(AudioSourceTest, PlaysForTheClipLengthDividedByThePitch) {
    struct Case {
        float length, pitch, playsFor;
    };
    // Frames are 1/60 s: check one frame before the end and at the end.
    for (Case c : {Case{1.f, 1.f, 1.f}, Case{1.f, 2.f, 0.5f}, Case{0.5f, 0.5f, 1.f}, Case{1.f, -2.f, 0.5f}}) {
        SCOPED_TRACE(testing::Message() << "length " << c.length << " pitch " << c.pitch);
        AudioSource* s = Source(c.length);
        s->SetPitch(c.pitch);
        s->Play();
        EXPECT_TRUE(s->isPlaying());
        const int frames = int(std::lround(c.playsFor * 60));
        engine.RunFrames(frames - 1);
        EXPECT_TRUE(s->isPlaying());
        EXPECT_NEAR(s->time(), (frames - 1) / 60.f * std::abs(c.pitch), 1e-3f);
        engine.RunFrames(1);
        EXPECT_FALSE(s->isPlaying());
        EXPECT_EQ(s->time(), 0.f);
    }
}

TEST_F(AudioSourceTest, StopEndsItAndPlayStartsAgainFromTheBeginning) {
    AudioSource* s = Source(1.f);
    s->Play();
    engine.RunFor(0.5);
    s->Stop();
    EXPECT_FALSE(s->isPlaying());
    engine.RunFrames(1);
    EXPECT_FALSE(s->isPlaying());

    s->Play();
    engine.RunFor(0.5);
    s->Play();  // cuts itself and restarts
    EXPECT_NEAR(s->time(), 0.f, 1e-6f);
    engine.RunFor(0.9);
    EXPECT_TRUE(s->isPlaying());
}

TEST_F(AudioSourceTest, APitchChangeWhilePlayingCountsFromThatMoment) {
    AudioSource* s = Source(1.f);
    s->Play();
    engine.RunFrames(30);  // half the clip at pitch 1
    s->SetPitch(0.5f);     // the other half now takes a second
    engine.RunFrames(59);
    EXPECT_TRUE(s->isPlaying());
    engine.RunFrames(1);
    EXPECT_FALSE(s->isPlaying());

    s->SetPitch(0.f);  // held still: plays until stopped
    s->Play();
    engine.RunFor(5);
    EXPECT_TRUE(s->isPlaying());
}

TEST_F(AudioSourceTest, ALoopingSourcePlaysOnWithItsTimeWrapping) {
    AudioSource* s = Source(0.5f);
    s->SetLoop(true);
    s->Play();
    engine.RunFrames(45);  // 0.75 s
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 0.25f, 1e-3f);
}

TEST_F(AudioSourceTest, DeactivationStopsAndPlayOnAwakePlaysWhenEnabled) {
    AudioSource* s = Source(10.f);
    s->Play();
    s->gameObject().SetActive(false);
    EXPECT_FALSE(s->isPlaying());
    LogCapture cap;
    s->Play();
    EXPECT_TRUE(cap.Contains("AudioSource on 'Speaker': cannot play while inactive"));
    EXPECT_FALSE(s->isPlaying());

    s->playOnAwake = true;
    s->gameObject().SetActive(true);
    EXPECT_TRUE(s->isPlaying());

    s->SetClip(nullptr);
    s->Stop();
    s->Play();  // no clip: nothing plays
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, AnInstantiatedCopyHasItsOwnVoice) {
    AudioSource* original = Source(1.f);
    original->SetVolume(0.3f);
    original->Play();
    auto* copy = engine.scene().Instantiate(original->gameObject())->GetComponent<AudioSource>();
    ASSERT_NE(copy, nullptr);
    EXPECT_FALSE(copy->isPlaying());
    EXPECT_FLOAT_EQ(copy->volume(), 0.3f);
    copy->Play();
    copy->Stop();
    EXPECT_TRUE(original->isPlaying());

    const size_t voices = silent.voiceCount();
    engine.scene().DestroyImmediate(&copy->gameObject());
    EXPECT_EQ(silent.voiceCount(), voices - 1);  // destroying a source frees its voice
}

TEST_F(AudioSourceTest, TheBackEndGetsTheSettingsInRangeAndMutedSourcesStillPlay) {
    RecordingBackend backend;
    AudioSystem::SetBackend(&backend);
    AudioSource* s = Source(1.f);
    s->SetVolume(2.f);
    s->SetPitch(9.f);
    s->SetMute(true);
    s->Play();
    ASSERT_EQ(backend.calls.size(), 1u);  // no voice before the first play: nothing to apply
    EXPECT_EQ(backend.calls[0].what, "Play");
    EXPECT_EQ(backend.calls[0].settings.volume, 1.f);
    EXPECT_EQ(backend.calls[0].settings.pitch, 3.f);
    EXPECT_TRUE(backend.calls[0].settings.mute);
    EXPECT_TRUE(s->isPlaying());

    s->SetVolume(0.25f);
    ASSERT_EQ(backend.calls.size(), 2u);
    EXPECT_EQ(backend.calls[1].what, "Apply");
    EXPECT_EQ(backend.calls[1].settings.volume, 0.25f);

    // Swapping the back end drops the old voice: the source plays on a new one.
    AudioSystem::SetBackend(&silent);
    EXPECT_FALSE(s->isPlaying());
    s->Play();
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(backend.calls.size(), 2u);
}

TEST_F(AudioSourceTest, OneShotsOverlapTheClipAndCountAsPlaying) {
    AudioSource* s = Source(0.2f);
    s->PlayOneShot(std::make_shared<AudioClip>(1.f), 0.5f);
    EXPECT_TRUE(s->isPlaying());
    s->Play();  // the clip cuts earlier one-shots, like any Play
    engine.RunFor(0.5);
    EXPECT_FALSE(s->isPlaying());
    s->PlayOneShot(std::make_shared<AudioClip>(1.f));
    engine.RunFor(0.5);
    EXPECT_TRUE(s->isPlaying());
    s->Stop();
    EXPECT_FALSE(s->isPlaying());
}
