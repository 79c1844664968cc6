// Phase hooks handed out as connections: a hook lives as long as its connection, also when the
// connection goes in the middle of its phase or after the engine; built-in services are held
// by the engine, once each; every engine starts the engine-wide state clean.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/core/engine.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/input/input_feed.h"
#include "platform/input/screen.h"
#include "platform/ui/event_system.h"
#include "platform/ui/ui_sound_player.h"

using namespace engine;

TEST(PhaseHookConnection, AHookRunsWhileItsConnectionLivesAndStopsWhenItGoes) {
    Engine e;
    int calls = 0;
    {
        Connection c = e.AddPhaseHook(FramePhase::Commit, [&calls] { ++calls; });
        EXPECT_TRUE(c.connected());
        e.RunFrames(2);
        EXPECT_EQ(calls, 2);
    }
    e.RunFrames(2);
    EXPECT_EQ(calls, 2);

    Connection c = e.AddPhaseHook(FramePhase::Commit, [&calls] { ++calls; });
    c.Disconnect();
    c.Disconnect();  // a second time does nothing
    EXPECT_FALSE(c.connected());
    e.RunFrame();
    EXPECT_EQ(calls, 2);
    EXPECT_FALSE(e.AddPhaseHook(FramePhase::Commit, nullptr).connected());
}

TEST(PhaseHookConnection, AMovedConnectionKeepsTheHookAndTheMovedFromOneIsEmpty) {
    Engine e;
    std::vector<std::string> calls;
    Connection a = e.AddPhaseHook(FramePhase::Input, [&calls] { calls.push_back("a"); });
    Connection moved(std::move(a));
    EXPECT_FALSE(a.connected());  // NOLINT(bugprone-use-after-move): the moved-from state is the point
    a.Disconnect();               // NOLINT(bugprone-use-after-move)
    e.RunFrame();
    EXPECT_EQ(calls, std::vector<std::string>{"a"});

    Connection b = e.AddPhaseHook(FramePhase::Input, [&calls] { calls.push_back("b"); });
    b = std::move(moved);  // b's own hook goes, a's stays with b
    calls.clear();
    e.RunFrame();
    EXPECT_EQ(calls, std::vector<std::string>{"a"});

    Connections held;
    held.Add(std::move(b));
    Connections copy = held;  // a copy holds nothing
    copy.Clear();
    calls.clear();
    e.RunFrame();
    EXPECT_EQ(calls, std::vector<std::string>{"a"});
    held.Clear();
    calls.clear();
    e.RunFrame();
    EXPECT_TRUE(calls.empty());
}

TEST(PhaseHookConnection, HooksDroppedWhileTheirPhaseRunsAreNotCalledAgain) {
    Engine e;
    std::vector<std::string> calls;
    Connection self, later;
    self = e.AddPhaseHook(FramePhase::EndOfFrame, [&] {
        calls.push_back("self");
        self.Disconnect();   // drops itself while it runs
        later.Disconnect();  // and a hook further on in the same phase
    });
    later = e.AddPhaseHook(FramePhase::EndOfFrame, [&] { calls.push_back("later"); });
    Connection after = e.AddPhaseHook(FramePhase::EndOfFrame, [&] { calls.push_back("after"); });
    e.RunFrame();
    EXPECT_EQ(calls, (std::vector<std::string>{"self", "after"}));
    calls.clear();
    e.RunFrame();
    EXPECT_EQ(calls, std::vector<std::string>{"after"});
}

TEST(PhaseHookConnection, AConnectionThatOutlivesItsEngineDoesNothingWhenItGoes) {
    auto e = std::make_unique<Engine>();
    int calls = 0;
    Connection c = e->AddPhaseHook(FramePhase::Commit, [&calls] { ++calls; });
    e->RunFrame();
    e.reset();
    EXPECT_FALSE(c.connected());
    c.Disconnect();
    Engine next;  // a new engine (perhaps at the same address) has no hook of the old one
    next.RunFrame();
    EXPECT_EQ(calls, 1);
}

TEST(EngineServices, AServiceIsInstalledOncePerEngineAndCanBeTakenOut) {
    int calls = 0;
    {
        Engine e;
        EXPECT_TRUE(e.InstallService("Counter", FramePhase::Input, [&calls] { ++calls; }));
        EXPECT_FALSE(e.InstallService("Counter", FramePhase::Input, [&calls] { calls += 100; }));
        EXPECT_TRUE(e.HasService("Counter"));
        e.RunFrame();
        EXPECT_EQ(calls, 1);
        e.RemoveService("Counter");
        EXPECT_FALSE(e.HasService("Counter"));
        e.RunFrame();
        EXPECT_EQ(calls, 1);
    }
    Engine second;  // a second engine installs its own
    EXPECT_FALSE(second.HasService("Counter"));
    EXPECT_TRUE(second.InstallService("Counter", FramePhase::Input, [&calls] { ++calls; }));
    second.RunFrame();
    EXPECT_EQ(calls, 2);
}

TEST(EngineServices, InputAndTheEventSystemHookInOncePerEngine) {
    for (int round = 0; round < 2; ++round) {  // the second engine gets its own hooks
        Engine e;
        EXPECT_FALSE(e.HasService(Input::kServiceName));
        EventSystem::EnsureInstalled();
        EventSystem::EnsureInstalled();
        Input::EnsureInstalled();
        EXPECT_TRUE(e.HasService(Input::kServiceName));
        EXPECT_TRUE(e.HasService(EventSystem::kServiceName));
        InputFeed::PressPrimary();
        e.RunFrame();
        EXPECT_TRUE(Input::GetMouseButtonDown(0));
        e.RunFrame();
        EXPECT_FALSE(Input::GetMouseButtonDown(0)) << "latched once per frame";
        EXPECT_TRUE(Input::GetMouseButton(0));
    }
}

TEST(EngineServices, ANewEngineStartsTimeInputTheScreenAndTheUiSoundRecordClean) {
    {
        Engine first;
        UiSoundPlayer::Instance()->PlayOneShot(std::make_shared<AudioClip>(0.1f), 0.5f);
        ASSERT_EQ(UiSoundPlayer::Instance()->playCount(), 1);
        UiSoundPlayer::Instance()->SetMuted(true);  // for this session only
        InputFeed::SetScreen(720, 1280, 320);
        InputFeed::PressKey(KeyCode::Space);
        InputFeed::PressPrimary();
        first.RunFrames(3);
        ASSERT_TRUE(Input::GetKey(KeyCode::Space));
        InputFeed::ReleasePrimary();  // queued, never latched by this engine
    }
    Engine second;
    EXPECT_EQ(Time::frameCount(), 0u);
    EXPECT_EQ(Screen::width(), 1080);
    EXPECT_EQ(Screen::height(), 1920);
    EXPECT_FALSE(Input::GetKey(KeyCode::Space));
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_EQ(UiSoundPlayer::Instance()->playCount(), 0);
    EXPECT_EQ(UiSoundPlayer::Instance()->lastClip(), nullptr);
    EXPECT_FALSE(UiSoundPlayer::Instance()->IsMuted());
    second.RunFrame();
    EXPECT_FALSE(Input::GetMouseButtonUp(0)) << "no event of the old engine is left in the queue";
}
