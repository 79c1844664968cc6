// The sound player: source rotation, IDs, stale references, random picks, mute, the single instance.
#include "utilities/audio/sfx_player.h"

#include <gtest/gtest.h>

#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "tests/support/scene_fields.h"
#include "utilities/audio/sfx_audio_clip.h"

using namespace engine;
using ZUtilities::FloatRange;
using ZUtilities::SFXAudioClip;
using ZUtilities::SFXPlayer;
using ZUtilities::SFXSource;

namespace {
// Each call makes a separate clip object, so comparing pointers tells which clip was played. The
// default of 2 seconds outlasts the tests that run a frame or none.
std::shared_ptr<AudioClip> MakeClip(float seconds = 2.f) {
    return std::make_shared<AudioClip>(seconds);
}

// Members are destroyed in reverse order, so the listener connections go first, while the counter
// they write to and the engine still exist.
struct PlayerTest : ::testing::Test {
    Engine e;
    std::vector<SFXSource*> sources;
    SFXPlayer* player = nullptr;
    int muteEvents = 0;
    engine::Connections listening;

    // A player object with `count` source children, configured from scene data as a scene would.
    SFXPlayer* MakePlayer(int count, const char* name = "sfx") {
        GameObject* root = e.scene().CreateObject(name);
        // The object stays inactive until its sources are filled in, so the player does not start
        // with an empty list.
        root->SetActive(false);
        testsupport::SceneFields data;
        Json refs = Json::array();
        for (int i = 0; i < count; ++i) {
            GameObject* s = e.scene().CreateObject("source" + std::to_string(i), &root->transform());
            s->AddComponent<AudioSource>();
            // The list is shared by all calls: SetUp fills entries 0 and 1, and a second player's
            // sources follow from 2.
            sources.push_back(s->AddComponent<SFXSource>());
            // The same name, such as "s0", goes into the table and into the JSON; Apply finds the
            // object again through ResolveRef.
            data.refs["s" + std::to_string(i)] = s;
            refs.push_back({{"ref", "s" + std::to_string(i)}});
        }
        auto* p = root->AddComponent<SFXPlayer>();
        EXPECT_TRUE(data.Apply(*p, Json{{"sources", refs}}));
        root->SetActive(true);
        return p;
    }
    void SetUp() override {
        player = MakePlayer(2);
        listening.Add(player->OnMuteStateChanged.AddListener([this] { ++muteEvents; }));
    }
};
}  // namespace

// With two sources, plays 0, 1 and 2 land on sources 0, 1 and 0, so the third play is the first to
// cut another.
TEST_F(PlayerTest, SourcesTakeTurnsAndTheOldestEffectIsCut) {
    auto a = player->PlayClip(MakeClip(), 1.f, 1.f);
    auto b = player->PlayClip(MakeClip(), 1.f, 1.f);
    auto c = player->PlayClip(MakeClip(), 1.f, 1.f);
    ASSERT_TRUE(a && b && c);
    EXPECT_EQ(a->Source, sources[0]);
    EXPECT_EQ(b->Source, sources[1]);
    EXPECT_EQ(c->Source, sources[0]);  // C starts on A's source and cuts A
    EXPECT_EQ(a->SFXID, 0);
    EXPECT_EQ(b->SFXID, 1);
    EXPECT_EQ(c->SFXID, 2);

    EXPECT_FALSE(a->IsPlaying());
    EXPECT_FALSE(a->Stop());  // a stale reference cannot stop the newer effect
    EXPECT_TRUE(c->IsPlaying());
    EXPECT_TRUE(b->IsPlaying());
    EXPECT_TRUE(c->Stop());
    EXPECT_FALSE(c->IsPlaying());
    EXPECT_FALSE(c->Stop());  // already stopped
}

TEST_F(PlayerTest, EffectsEndWithTheirClipAndPlaysWithoutAClipTakeNoID) {
    // Both overloads are tried, the one with fixed values and the one with ranges; each must
    // return an empty result.
    EXPECT_FALSE(player->PlayClip(nullptr, 1.f, 1.f));
    EXPECT_FALSE(player->PlayClip(nullptr, FloatRange(0, 1), FloatRange(1, 2)));
    auto a = player->PlayClip(MakeClip(0.5f), 1.f, 1.f);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->SFXID, 0);
    EXPECT_EQ(a->Source, sources[0]);  // the clipless plays used no source either
    // 0.6 s is just past the end of the 0.5 s clip at pitch 1, so the effect ends by itself and
    // there is nothing left to stop.
    e.RunFor(0.6);
    EXPECT_FALSE(a->IsPlaying());
    EXPECT_FALSE(a->Stop());
}

TEST_F(PlayerTest, RangesSetVolumeAndPitchOfTheSource) {
    // A fixed seed makes the draws the same on each run.
    Random::Seed(11);
    for (int i = 0; i < 20; ++i) {
        auto r = player->PlayClip(MakeClip(), FloatRange(0.2f, 0.4f), FloatRange(1.5f, 2.f));
        ASSERT_TRUE(r);
        auto* as = r->Source->gameObject().GetComponent<AudioSource>();
        EXPECT_GE(as->volume(), 0.2f);
        EXPECT_LE(as->volume(), 0.4f);
        EXPECT_GE(as->pitch(), 1.5f);
        EXPECT_LE(as->pitch(), 2.f);
    }
    // 0.7 and 0.9 lie outside the ranges used above, so values left over from an earlier play
    // would show.
    auto fixed = player->PlayClip(MakeClip(), 0.7f, 0.9f);
    auto* as = fixed->Source->gameObject().GetComponent<AudioSource>();
    EXPECT_FLOAT_EQ(as->volume(), 0.7f);
    EXPECT_FLOAT_EQ(as->pitch(), 0.9f);

    // A range whose ends are equal leaves nothing to chance, so the pitch can be compared exactly.
    SFXAudioClip sfx(MakeClip(), FloatRange(0.5f, 0.5f),
                     FloatRange(1.25f, 1.25f));  // as the coin animation plays
    auto r = player->PlayClip(sfx.Clip, sfx.VolumeRange, sfx.PitchRange);
    EXPECT_EQ(r->Source->gameObject().GetComponent<AudioSource>()->pitch(), 1.25f);
}

TEST_F(PlayerTest, RandomClipPicksEveryEntryAndEmptyListsGiveNone) {
    EXPECT_FALSE(player->PlayRandomClip({}, 1.f, 1.f));
    EXPECT_FALSE(player->PlayRandomClip({}, FloatRange(1, 1), FloatRange(1, 1)));
    // A list whose only entry is null picks that entry and then acts like a play without a clip;
    // LastID stays -1, so no ID was spent.
    EXPECT_FALSE(player->PlayRandomClip({nullptr}, 1.f, 1.f));
    EXPECT_EQ(player->LastID(), -1);

    std::vector<std::shared_ptr<AudioClip>> clips{MakeClip(), MakeClip(), MakeClip()};
    std::vector<int> seen(3, 0);
    Random::Seed(5);
    for (int i = 0; i < 300; ++i) {
        // Odd rounds use fixed values and even rounds use ranges, so each overload makes 150 of
        // the picks.
        auto r = i % 2 ? player->PlayRandomClip(clips, 1.f, 1.f)
                       : player->PlayRandomClip(clips, FloatRange(1, 1), FloatRange(1, 1));
        ASSERT_TRUE(r);
        for (int k = 0; k < 3; ++k) seen[k] += r->Clip == clips[k];
    }
    // An even choice gives about 100 picks for each clip, with a spread of about 8, so 60 fails
    // only when the choice is clearly skewed.
    for (int k = 0; k < 3; ++k) EXPECT_GT(seen[k], 60) << k;
}

TEST_F(PlayerTest, SimplePlaysAdvanceTheTurnAndMakeOlderReferencesStale) {
    // The unusual volume and pitch stay on source 0 until the second simple play must set both
    // back to 1.
    auto a = player->PlayClip(MakeClip(), 0.3f, 2.f);
    player->PlayClipSimple(MakeClip());  // on source 1
    player->PlayClipSimple(MakeClip());  // on source 0, cutting a
    EXPECT_FALSE(a->IsPlaying());
    auto* as = sources[0]->gameObject().GetComponent<AudioSource>();
    EXPECT_TRUE(as->isPlaying());
    EXPECT_EQ(as->volume(), 1.f);
    EXPECT_EQ(as->pitch(), 1.f);
    auto b = player->PlayClip(MakeClip(), 1.f, 1.f);
    EXPECT_EQ(b->SFXID, 1);  // simple plays take no ID
    EXPECT_EQ(b->Source, sources[1]);
    player->PlayClipSimple(nullptr);
    // Four plays with a clip came before, so this one falls on source 0; had the null play taken a
    // turn, it would fall on source 1.
    EXPECT_EQ(player->PlayClip(MakeClip(), 1.f, 1.f)->Source, sources[0]);
}

TEST_F(PlayerTest, MuteReachesEverySourceAndRaisesTheEventOnce) {
    player->Mute(true);
    EXPECT_TRUE(player->IsMuted());
    EXPECT_EQ(muteEvents, 1);
    for (auto* s : sources) {
        EXPECT_TRUE(s->IsMuted());
        EXPECT_TRUE(s->gameObject().GetComponent<AudioSource>()->mute());
    }
    auto r = player->PlayClip(MakeClip(), 1.f, 1.f);
    EXPECT_TRUE(r->IsPlaying());  // a muted source still plays, silently
    // Calls Mute by its registered name, and must have the same effect as the direct call,
    // including the event.
    EXPECT_TRUE(InvokeOperation(*player, "Mute", {Value(false)}));
    EXPECT_FALSE(player->IsMuted());
    EXPECT_EQ(muteEvents, 2);
    EXPECT_FALSE(sources[1]->IsMuted());
}

TEST_F(PlayerTest, ASecondPlayerDestroysItselfAndTheFirstStaysTheInstance) {
    EXPECT_EQ(SFXPlayer::Instance, player);
    SFXPlayer* second = MakePlayer(1, "sfx2");
    GameObject* secondObject = &second->gameObject();
    // The Ref turns false once the object is gone, which the raw pointer cannot show, so it has to
    // be taken before the frame runs.
    Ref<GameObject> secondRef(secondObject);
    e.RunFrame();  // destroyed at the end of the frame
    EXPECT_FALSE(secondRef);
    EXPECT_EQ(SFXPlayer::Instance, player);
}

TEST_F(PlayerTest, DestroyedSourcesGiveStaleReferencesAndAreReported) {
    auto a = player->PlayClip(MakeClip(), 1.f, 1.f);
    Scene::Destroy(&sources[1]->gameObject());
    // Destruction takes effect at the end of the frame. From here on sources[1] points at a
    // destroyed component and must not be used.
    e.RunFrame();
    auto b = player->PlayClip(MakeClip(), 1.f, 1.f);  // lands on a gone source
    EXPECT_FALSE(b);
    LogCapture cap;
    // A missing source keeps its place in the rotation: this play goes to source 0, cutting `a`,
    // and the next one meets source 1 again. The capture began after the first miss, so the report
    // must come on a later miss too.
    player->PlayClip(MakeClip(), 1.f, 1.f);
    auto c = player->PlayClip(MakeClip(), 1.f, 1.f);
    EXPECT_FALSE(c);
    EXPECT_TRUE(cap.Contains("SFXPlayer on 'sfx': source 1 is missing"));
    Scene::Destroy(&sources[0]->gameObject());
    e.RunFrame();
    // The source is gone as well now, so the reference has to answer without reaching for it.
    EXPECT_FALSE(a->IsPlaying());
    EXPECT_FALSE(a->Stop());
}

// Does without the fixture, whose SetUp would already have made a player with two sources.
TEST(SFXPlayerEmpty, NoSourcesIsReportedAndPlaysNothing) {
    Engine e;
    LogCapture cap;
    auto* p = e.scene().CreateObject("sfx")->AddComponent<SFXPlayer>();
    EXPECT_FALSE(p->PlayClip(std::make_shared<AudioClip>(1.f), 1.f, 1.f));
    p->PlayClipSimple(std::make_shared<AudioClip>(1.f));
    // One report for each of the two plays, the normal and the simple one.
    EXPECT_EQ(cap.Count("SFXPlayer on 'sfx': has no sources to play on"), 2);
    EXPECT_EQ(p->LastID(), -1);
}

TEST(SFXAudioClipRecord, ReadsFromSceneData) {
    testsupport::SceneFields data;
    SFXAudioClip clip;
    // A null "Clip" is valid data: the read succeeds and leaves the clip empty.
    ASSERT_TRUE(data.Read(clip, Json::parse(R"({"Clip": null, "VolumeRange": {"Min": 0.5, "Max": 0.8},
        "PitchRange": {"Min": 0.9, "Max": 1.1}})")));
    EXPECT_EQ(clip.VolumeRange.Max, 0.8f);
    EXPECT_EQ(clip.PitchRange.Min, 0.9f);
    EXPECT_FALSE(clip.Clip);
}
