// MotionToSound: only growth counts, pitch and volume follow the rate, the hold and stop delays,
// and the closing clip through the player.
#include "utilities/audio/motion_to_sound.h"

#include <gtest/gtest.h>

#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "tests/support/scene_fields.h"
#include "utilities/audio/sfx_player.h"

using namespace engine;
using ZUtilities::MotionToSound;
using ZUtilities::SFXPlayer;
using ZUtilities::SFXSource;

namespace {
struct MotionSoundTest : ::testing::Test {
    Engine e;
    GameObject* go = e.scene().CreateObject("slider");
    AudioSource* as = go->AddComponent<AudioSource>();
    MotionToSound* m = go->AddComponent<MotionToSound>();
    void SetUp() override {
        as->SetClip(std::make_shared<AudioClip>(10.f));
        e.RunFrame();  // Start finds the audio source
    }
};
}  // namespace

TEST_F(MotionSoundTest, RecordsBeforeActivateChangeNothing) {
    m->RecordMotion(1.f, false);
    EXPECT_FALSE(as->isPlaying());
    m->Activate();
    m->RecordMotion(1.05f, false);  // had the first record counted, this would be a 0.05 rise only
    EXPECT_TRUE(as->isPlaying());
    EXPECT_FLOAT_EQ(as->pitch(), 1.5f);  // 1.05 from 0: the largest rise
}

TEST_F(MotionSoundTest, PitchAndVolumeFollowTheRise) {
    m->Activate();
    struct Case {
        float rise, pitch, volume;
    };
    // With the defaults: 0.05 or more gives the top of both ranges; 0.025 gives the middle.
    for (Case c : {Case{0.025f, 1.25f, 0.65f}, Case{0.05f, 1.5f, 1.f}, Case{0.2f, 1.5f, 1.f}}) {
        m->End(true);
        m->Activate();
        m->RecordMotion(c.rise, false);
        EXPECT_NEAR(as->pitch(), c.pitch, 1e-5f) << c.rise;
        EXPECT_NEAR(as->volume(), c.volume, 1e-5f) << c.rise;
    }
}

TEST_F(MotionSoundTest, DecreasingAndTinyMotionsNeverStartTheSound) {
    m->Activate();
    for (float v : {-0.1f, -0.5f, -0.6f, -0.595f})
        m->RecordMotion(v, false);  // the last rise, 0.005, is below 0.01
    EXPECT_FALSE(as->isPlaying());
}

TEST_F(MotionSoundTest, SlowerMotionHoldsTheLevelThenLowersIt) {
    m->Activate();
    m->RecordMotion(0.05f, false);  // the highest: pitch 1.5
    e.RunFrame();
    m->RecordMotion(0.075f, false);  // slower (0.025) within 0.1 s of the raise: held
    EXPECT_FLOAT_EQ(as->pitch(), 1.5f);
    e.RunFor(0.12);
    m->RecordMotion(0.1f, false);  // slower again, 0.12 s after the raise: follows the rate
    EXPECT_NEAR(as->pitch(), 1.25f, 1e-4f);
    e.RunFrame();
    m->RecordMotion(0.12f, false);  // the highest was reset: 0.02 now counts as a raise
    EXPECT_NEAR(as->pitch(), 1.2f, 1e-4f);
}

TEST_F(MotionSoundTest, StopsAfterTheMotionStopsAndSuddenChangesRestart) {
    m->Activate();
    m->RecordMotion(0.05f, false);
    e.RunFrame();
    m->RecordMotion(0.05f, false);  // no motion, but within 0.1 s: keeps playing
    EXPECT_TRUE(as->isPlaying());
    e.RunFor(0.15);
    m->RecordMotion(0.05f, false);
    EXPECT_FALSE(as->isPlaying());

    m->RecordMotion(0.1f, false);
    e.RunFor(1.0);
    float before = as->time();
    EXPECT_GT(before, 0.9f);
    m->RecordMotion(0.15f, true);  // restarted from the beginning
    EXPECT_LT(as->time(), 0.01f);
    e.RunFor(0.5);
    m->RecordMotion(0.2f, false);  // a plain record keeps it running
    EXPECT_GT(as->time(), 0.4f);
}

TEST_F(MotionSoundTest, EndPlaysTheClosingClipUnlessSilentAndResets) {
    GameObject* p = e.scene().CreateObject("player");
    p->SetActive(false);
    GameObject* s = e.scene().CreateObject("source", &p->transform());
    s->AddComponent<AudioSource>();
    auto* src = s->AddComponent<SFXSource>();
    auto* player = p->AddComponent<SFXPlayer>();
    testsupport::SceneFields data;
    data.refs["s"] = s;
    ASSERT_TRUE(data.Apply(*player, Json::parse(R"({"sources": [{"ref": "s"}]})")));
    p->SetActive(true);

    GameObject* go2 = e.scene().CreateObject("dial");
    go2->SetActive(false);
    go2->AddComponent<AudioSource>()->SetClip(std::make_shared<AudioClip>(10.f));
    auto* m2 = go2->AddComponent<MotionToSound>();
    ASSERT_TRUE(data.Apply(*m2, Json::parse(R"({"endClipPitch": {"Min": 0.5, "Max": 0.5}})")));
    go2->SetActive(true);
    e.RunFrame();

    m2->End(false);  // no closing clip set: nothing played
    EXPECT_EQ(player->LastID(), -1);

    // The closing clip is an asset; set it through the field the scene data would fill.
    struct ClipSetter : LoadContext {
        std::shared_ptr<AudioClip> clip = std::make_shared<AudioClip>(1.f);
        Object* ResolveRef(std::string_view) override { return nullptr; }
        std::shared_ptr<Asset> LoadAsset(std::string_view, std::type_index) override { return clip; }
        void Error(std::string_view) override {}
    } assets;
    ASSERT_TRUE(Registry::TypeOf(*m2)->FindField("endClip")->read(*m2, Json::parse(R"({"asset": "Sfx/End"})"),
                                                                  assets));
    m2->Activate();
    m2->RecordMotion(0.5f, false);
    m2->End(true);
    EXPECT_EQ(player->LastID(), -1);  // silent
    EXPECT_FALSE(go2->GetComponent<AudioSource>()->isPlaying());
    EXPECT_FALSE(m2->IsActive());

    m2->Activate();
    m2->RecordMotion(0.3f, false);  // counted from 0 again after End
    EXPECT_FLOAT_EQ(go2->GetComponent<AudioSource>()->pitch(), 1.5f);
    m2->End(false);
    EXPECT_EQ(player->LastID(), 0);
    EXPECT_TRUE(src->IsSFXPlayingByID(0));
    EXPECT_EQ(s->GetComponent<AudioSource>()->pitch(), 0.5f);
    EXPECT_EQ(s->GetComponent<AudioSource>()->clip(), assets.clip);
}
