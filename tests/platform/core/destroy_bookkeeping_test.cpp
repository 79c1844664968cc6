// The scene's bookkeeping while hooks change the scene: destroy hooks that add to the dying
// object, objects destroyed at once from another object's frame hook, and siblings destroyed at
// once from a destroy hook.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/engine.h"

using namespace engine;

namespace {
// Destroys objects whose own hooks add components, create siblings or destroy other objects
// meanwhile, then checks that each hook count balances. Leaf reports into the Tally behind a
// shared pointer, which the fixture sets for the length of one test. The growing components make
// Leafs during teardown, Counter destroys an object from inside a frame hook, and SiblingKiller
// destroys a sibling from inside OnDestroy. The destroy tests use both DestroyImmediate and the
// deferred Destroy, which needs one more frame to take effect.
struct Tally {
    int awakes = 0;
    int enables = 0;
    int disables = 0;
    int destroys = 0;
};
// Null except while a DestroyHooks test runs, and Leaf dereferences it unchecked, so Leaf can only
// be used under that fixture.
Tally* tally = nullptr;

class Leaf : public Component {
  public:
    void Awake() override { ++tally->awakes; }
    void OnEnable() override { ++tally->enables; }
    void OnDisable() override { ++tally->disables; }
    void OnDestroy() override { ++tally->destroys; }
};

// Grows its own object while it is destroyed: enough to move any list being walked.
class GrowsOnDestroy : public Component {
  public:
    int leaves = 16;
    // Each AddComponent runs while this object's components are being torn down. A Leaf added here
    // still gets its Awake and must then get its own OnDestroy, or the tally ends up uneven.
    void OnDestroy() override {
        for (int i = 0; i < leaves; ++i) gameObject().AddComponent<Leaf>();
    }
};

// Adds siblings to its object while it is destroyed.
class AddsSiblingsOnDestroy : public Component {
  public:
    // The new objects go under the parent that is itself being destroyed, so a walk over its
    // children gains 16 entries midway. Any that were missed would survive as stray objects with
    // live components.
    void OnDestroy() override {
        Transform* parent = transform().parent();
        for (int i = 0; i < 16; ++i) gameObject().scene()->CreateObject("late", parent)->AddComponent<Leaf>();
    }
};

// The tests declare their Engine as a local, so it is gone before TearDown clears the pointer and
// no Leaf hook can run on null.
class DestroyHooks : public ::testing::Test {
  protected:
    void SetUp() override { tally = &counts; }
    void TearDown() override { tally = nullptr; }
    Tally counts;
};
}  // namespace

TEST_F(DestroyHooks, WhatADestroyHookAddsToTheDyingObjectHearsItsOwnEndAndGoesWithIt) {
    for (bool immediate : {false, true}) {
        SCOPED_TRACE(immediate ? "DestroyImmediate" : "Destroy");
        // Both rounds share one fixture object, so the counts of the first must be cleared before
        // the second.
        counts = {};
        Engine e;
        GameObject* house = e.scene().CreateObject("house");
        house->AddComponent<GrowsOnDestroy>();
        GameObject* first = e.scene().CreateObject("first", &house->transform());
        first->AddComponent<AddsSiblingsOnDestroy>();
        e.scene().CreateObject("second", &house->transform())->AddComponent<GrowsOnDestroy>();
        e.RunFrame();
        Ref<GameObject> gone(house);

        if (immediate) {
            e.scene().DestroyImmediate(house);
        } else {
            // Destroy only marks the object; the frame that follows carries it out.
            Scene::Destroy(house);
            e.RunFrame();
        }
        EXPECT_FALSE(gone);
        // 16 Leafs on house, 16 on second, and 16 late siblings with one Leaf each: 48.
        EXPECT_EQ(counts.awakes, 16 + 16 + 16);
        EXPECT_EQ(counts.destroys, counts.awakes);
        // Compared with each other, not with a number: what matters is that whatever was enabled
        // was also disabled.
        EXPECT_EQ(counts.disables, counts.enables);
        EXPECT_TRUE(e.scene().Roots().empty());
        EXPECT_EQ(e.scene().ComponentCount(), 0u);
    }
}

TEST_F(DestroyHooks, WhatADestroyHookCreatesDuringSceneTeardownIsTornDownToo) {
    {
        // The inner scope ends the engine before the counts are read, so the hooks run from the
        // scene's own teardown.
        Engine e;
        // More than the scene's reserved room for components.
        e.scene().CreateObject("big")->AddComponent<GrowsOnDestroy>()->leaves = 1500;
    }
    EXPECT_EQ(counts.awakes, 1500);
    EXPECT_EQ(counts.destroys, 1500);
    EXPECT_EQ(counts.disables, counts.enables);
}

namespace {
// The values double as indices into Counter::calls, so they must stay 0 to 2.
enum class Hook { Start, Update, LateUpdate };

class Counter : public Component {
  public:
    Hook killIn = Hook::Update;
    GameObject* victim = nullptr;
    int calls[3] = {0, 0, 0};
    void Start() override { Ran(Hook::Start); }
    void Update() override { Ran(Hook::Update); }
    void LateUpdate() override { Ran(Hook::LateUpdate); }

  private:
    // Counts the call before it kills. The victim is cleared before DestroyImmediate, so when the
    // same hook runs in the next frame it does not use a pointer to an object already gone.
    void Ran(Hook h) {
        ++calls[int(h)];
        if (h == killIn && victim) {
            GameObject* v = victim;
            victim = nullptr;
            gameObject().scene()->DestroyImmediate(v);
        }
    }
};
}  // namespace

TEST(DestroyImmediateInAFrameHook, EveryOtherComponentRunsThatHookOnce) {
    for (Hook hook : {Hook::Start, Hook::Update, Hook::LateUpdate}) {
        SCOPED_TRACE(::testing::Message() << "hook " << int(hook));
        // The victim sits before its killer. If the walk went by index and the entry were simply
        // erased, killer 1 would shift c2 into slot 1, the walk would go on at slot 2 with c3, and
        // c2 would miss its hook.
        for (int killer : {1, 2}) {  // a later component kills the first one
            SCOPED_TRACE(::testing::Message() << "killer " << killer);
            Engine e;
            Counter* c[4];
            for (int i = 0; i < 4; ++i)
                c[i] = e.scene().CreateObject("c" + std::to_string(i))->AddComponent<Counter>();
            c[killer]->killIn = hook;
            c[killer]->victim = &c[0]->gameObject();
            Ref<Counter> survivors[3] = {c[1], c[2], c[3]};

            e.RunFrame();
            for (auto& s : survivors) {
                ASSERT_TRUE(s);
                EXPECT_EQ(s->calls[int(hook)], 1) << s->gameObject().name();
            }
            e.RunFrame();
            // Two frames give two Updates whichever hook did the killing, so the removal left no
            // survivor skipped or doubled in the next frame either.
            for (auto& s : survivors) EXPECT_EQ(s->calls[int(Hook::Update)], 2) << s->gameObject().name();
        }
    }
}

namespace {
// Records its own hooks by name; on its own OnDestroy it may destroy a sibling at once.
class SiblingKiller : public Component {
  public:
    std::vector<std::string>* heard = nullptr;
    GameObject* victim = nullptr;
    void OnDisable() override { heard->push_back(gameObject().name() + ".OnDisable"); }
    void OnDestroy() override {
        heard->push_back(gameObject().name() + ".OnDestroy");
        // Emptying victim first means a second entry into this hook could not destroy the same
        // object again.
        if (GameObject* v = std::exchange(victim, nullptr)) gameObject().scene()->DestroyImmediate(v);
    }
};
}  // namespace

TEST(DestroyWalk, EachHookRunsOnceWhenAChildDestroysASiblingAtOnce) {
    // A parent with children k0, k1, k2; one child's OnDestroy destroys another child at once.
    struct Case {
        int killer, victim;
        bool immediate;  // the parent goes by DestroyImmediate, else at the end of the frame
    };
    // The victim comes before or after its killer among the children, so it may or may not have
    // been visited already when it is destroyed.
    for (Case c :
         {Case{1, 0, true}, Case{1, 0, false}, Case{1, 2, true}, Case{0, 2, false}, Case{2, 0, true}}) {
        SCOPED_TRACE(::testing::Message() << "k" << c.killer << " destroys k" << c.victim
                                          << (c.immediate ? " at once" : " at the end of the frame"));
        // Declared before the engine so that it outlives it: the hooks write here through a raw
        // pointer.
        std::vector<std::string> heard;
        Engine e;
        GameObject* parent = e.scene().CreateObject("parent");
        SiblingKiller* kids[3];
        for (int i = 0; i < 3; ++i) {
            kids[i] = e.scene()
                          .CreateObject("k" + std::to_string(i), &parent->transform())
                          ->AddComponent<SiblingKiller>();
            kids[i]->heard = &heard;
        }
        kids[c.killer]->victim = &kids[c.victim]->gameObject();
        e.RunFrame();
        Ref<GameObject> gone(parent);
        if (c.immediate) {
            e.scene().DestroyImmediate(parent);
        } else {
            Scene::Destroy(parent);
            e.RunFrame();
        }
        EXPECT_FALSE(gone);
        for (int i = 0; i < 3; ++i)
            for (const char* hook : {".OnDisable", ".OnDestroy"}) {
                const std::string name = "k" + std::to_string(i) + hook;
                // Zero would mean the victim was dropped without its hooks, two that both the
                // parent's walk and the sibling's call ran them.
                EXPECT_EQ(std::count(heard.begin(), heard.end(), name), 1) << name;
            }
        EXPECT_EQ(heard.size(), 6u);
        EXPECT_EQ(e.scene().ComponentCount(), 0u);
    }
}
