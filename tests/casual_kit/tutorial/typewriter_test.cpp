// The typewriter: one character per step with a click, its timing, restarts, characters outside
// the basic plane, and the choice of label.
#include "casual_kit/tutorial/typewriter.h"

#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/core/registry.h"
#include "platform/core/time.h"
#include "platform/render/text_mesh.h"
#include "platform/ui/text_label.h"
#include "platform/ui/ui_sound_player.h"

using namespace engine;
using ZCasualGameKit::Typewriter;

namespace {

struct Typing {
    double t;
    std::string text;
    int clicks;
};

struct TypewriterWorld {
    Engine engine;
    GameObject* go = nullptr;
    Text* label = nullptr;
    Typewriter* writer = nullptr;
    std::shared_ptr<AudioClip> click = std::make_shared<AudioClip>(0.05f);
    std::vector<Typing> changes;  // every frame where the label's text changed

    explicit TypewriterWorld(std::string text, bool withLabel = true) {
        go = engine.scene().CreateObject("Hint");
        go->SetActive(false);
        if (withLabel) {
            label = go->AddComponent<Text>();
            label->text = "old";
        }
        writer = go->AddComponent<Typewriter>();
        writer->textToType = std::move(text);
        writer->clickSFX = click;
    }
    void Go() { go->SetActive(true); }
    void RunFor(double seconds, double step = 1.0 / 60) {
        double until = Time::timeAsDouble() + seconds;
        while (Time::timeAsDouble() < until) {
            engine.RunFrame(step);
            std::string now = label ? label->text : "";
            if (changes.empty() || changes.back().text != now)
                changes.push_back({Time::timeAsDouble(), now, UiSoundPlayer::Instance()->playCount()});
        }
    }
};

}  // namespace

TEST(Typewriter, TypesOneCharacterPerStepWithAClickEach) {
    const std::string text = "Tap a color to preview it, then buy it!!";  // 40 characters
    ASSERT_EQ(text.size(), 40u);
    TypewriterWorld w(text);
    w.writer->startAfter = 0.5f;
    w.Go();
    w.RunFor(0.49);
    EXPECT_EQ(w.label->text, "old");  // kept until the first character is typed
    w.RunFor(2);

    ASSERT_EQ(w.changes.size(), 41u);  // "old" then 40 steps
    double first = w.changes[1].t;
    EXPECT_GE(first, 1.0 / 60 + 0.5 - 1e-6);  // Start ran in frame 1; the wait began there
    EXPECT_LE(first, 1.0 / 60 + 0.5 + 1.0 / 60 + 1e-6);
    for (size_t i = 1; i < w.changes.size(); ++i) {
        EXPECT_EQ(w.changes[i].text, text.substr(0, i));
        EXPECT_EQ(w.changes[i].clicks, static_cast<int>(i));
        if (i > 1) {
            double gap = w.changes[i].t - w.changes[i - 1].t;
            EXPECT_GE(gap, 0.025 - 1e-6);
            EXPECT_LE(gap, 0.025 + 1.0 / 60 + 1e-6);  // the next frame after the wait is over
        }
    }
    EXPECT_EQ(UiSoundPlayer::Instance()->playCount(), 40);
    EXPECT_EQ(UiSoundPlayer::Instance()->lastClip(), w.click);
    EXPECT_FLOAT_EQ(UiSoundPlayer::Instance()->lastVolume(), 1.f);

    // On a fine step the worked timeline shows: the last character 39 x 0.025 after the first.
    TypewriterWorld fine(text);
    fine.Go();
    fine.RunFor(1.2, 1e-4);
    ASSERT_EQ(fine.changes.size(), 41u);
    EXPECT_NEAR(fine.changes.back().t - fine.changes[1].t, 0.975, 39 * 2e-4);
}

TEST(Typewriter, ARestartTypesTheNewTextFromItsFirstCharacter) {
    TypewriterWorld w("abcdefghij");
    w.Go();
    w.RunFor(0.15);
    ASSERT_GE(w.label->text.size(), 3u);
    w.writer->textToType = "XYZ";
    w.writer->StartTyping();
    w.RunFor(1);
    bool restarted = false;
    for (size_t i = 1; i < w.changes.size(); ++i) {
        const std::string& s = w.changes[i].text;
        if (s.rfind("X", 0) == 0) restarted = true;
        const std::string& source = restarted ? std::string("XYZ") : std::string("abcdefghij");
        EXPECT_EQ(source.rfind(s, 0), 0u) << s;  // always a beginning of one text, never a mix
    }
    EXPECT_TRUE(restarted);
    EXPECT_EQ(w.label->text, "XYZ");
}

TEST(Typewriter, ACharacterOutsideTheBasicPlaneTakesTwoStepsAndShowsWhole) {
    TypewriterWorld w(
        "a\xF0\x9F\x98\x80"
        "b");  // a, U+1F600, b: four 16-bit units
    w.Go();
    w.RunFor(1);
    EXPECT_EQ(UiSoundPlayer::Instance()->playCount(), 4);
    std::vector<std::string> texts;
    for (size_t i = 1; i < w.changes.size(); ++i) texts.push_back(w.changes[i].text);
    EXPECT_EQ(texts, (std::vector<std::string>{"a", "a\xF0\x9F\x98\x80",
                                               "a\xF0\x9F\x98\x80"
                                               "b"}));
    EXPECT_EQ(w.changes[2].clicks, 3);  // the first half of the pair clicked without changing the text
}

TEST(Typewriter, PrefersTheWorldLabelAndTypesNothingWithoutAnyLabel) {
    TypewriterWorld both("hi");
    auto* world = both.go->AddComponent<TextMesh>();
    both.Go();
    both.RunFor(0.5);
    EXPECT_EQ(world->text, "hi");
    EXPECT_EQ(both.label->text, "old");

    TypewriterWorld none("hi", false);
    none.Go();
    none.RunFor(0.5);
    EXPECT_EQ(UiSoundPlayer::Instance()->playCount(), 0);
    EXPECT_FALSE(none.writer->IsTyping());
}

TEST(Typewriter, WaitsForTheCallWhenNotPlayingOnStart) {
    TypewriterWorld w("go");
    w.writer->playOnStart = false;
    w.Go();
    w.RunFor(0.5);
    EXPECT_EQ(w.label->text, "old");
    EXPECT_TRUE(InvokeOperation(*w.writer, "StartTyping", {}));
    w.RunFor(0.5);
    EXPECT_EQ(w.label->text, "go");
}
