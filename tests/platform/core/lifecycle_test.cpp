// Hook order, activation, destruction and copies of objects.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/registry.h"

using namespace engine;

namespace {
// Null except between SetUp and TearDown, when it points at the running fixture's log. Recorder
// hooks reach the log only through this pointer, because the engine calls them with no link to the
// test.
std::vector<std::string>* journal = nullptr;

// The null check matters at teardown: the fixture's engine is destroyed after TearDown has cleared
// the pointer, so any hook that runs then notes nothing.
void Note(const std::string& s) {
    if (journal) journal->push_back(s);
}

class Recorder : public Component {
  public:
    // Make sets this only after AddComponent returns, so a hook that runs inside AddComponent is
    // noted under the default "r".
    std::string tag = "r";
    Ref<GameObject> partner;
    void Awake() override { Note(tag + ".Awake"); }
    void OnEnable() override { Note(tag + ".OnEnable"); }
    void OnDisable() override { Note(tag + ".OnDisable"); }
    void Start() override { Note(tag + ".Start"); }
    void Update() override { Note(tag + ".Update"); }
    void LateUpdate() override { Note(tag + ".LateUpdate"); }
    void OnDestroy() override { Note(tag + ".OnDestroy"); }
    static void Reflect(TypeBuilder<Recorder>& t) {
        t.Field("tag", &Recorder::tag).Field("partner", &Recorder::partner);
    }
};
TINTTOWN_COMPONENT(Recorder);

class LifecycleTest : public ::testing::Test {
  protected:
    void SetUp() override { journal = &log; }
    void TearDown() override { journal = nullptr; }
    Recorder* Make(GameObject* g, const std::string& tag) {
        auto* r = g->AddComponent<Recorder>();
        r->tag = tag;
        return r;
    }
    // Gives the first match, or SIZE_MAX when there is none. SIZE_MAX is above every real index,
    // so EXPECT_LT fails if its left entry is missing but passes if its right one is.
    size_t IndexOf(const std::string& s) const {
        for (size_t i = 0; i < log.size(); ++i)
            if (log[i] == s) return i;
        return SIZE_MAX;
    }
    // Declared before the engine, so it is destroyed after it.
    std::vector<std::string> log;
    Engine engine;
};
}  // namespace

TEST_F(LifecycleTest, EveryCreationHookRunsBeforeAnyStart) {
    // Build a tree outside the scene the way the loader does, then adopt and wake it.
    auto root = std::make_unique<GameObject>("root");
    auto a = Registry::Create(*Registry::Of<Recorder>());
    // The registry returns a base pointer, hence the cast. Tags are set before any hook can run,
    // so each note carries the right name.
    static_cast<Recorder*>(a.get())->tag = "a";
    root->Attach(std::move(a));
    auto child = std::make_unique<GameObject>("child");
    auto b = std::make_unique<Recorder>();
    b->tag = "b";
    child->Attach(std::move(b));
    root->AddChild(std::move(child));
    auto* rootRaw = engine.scene().Adopt(std::move(root));
    EXPECT_TRUE(log.empty());  // adopting runs no hooks
    engine.scene().RunCreationHooks(*rootRaw);
    EXPECT_EQ(IndexOf("a.Start"), SIZE_MAX);
    engine.RunFrame();
    // Must come before the comparisons with a.Start below, which a missing entry would satisfy.
    ASSERT_NE(IndexOf("a.Start"), SIZE_MAX);
    EXPECT_LT(IndexOf("a.OnEnable"), IndexOf("b.Start"));
    EXPECT_LT(IndexOf("b.Awake"), IndexOf("a.Start"));
    EXPECT_LT(IndexOf("b.OnEnable"), IndexOf("a.Start"));
    EXPECT_LT(IndexOf("a.Awake"), IndexOf("a.OnEnable"));
}

TEST_F(LifecycleTest, FramePhasesRunInTheirOrder) {
    GameObject* g = engine.scene().CreateObject("g");
    Recorder* r = Make(g, "r");
    // Holds the connections for the whole test; a phase hook is removed as soon as its connection
    // goes.
    Connections hooks;
    hooks.Add(engine.AddPhaseHook(FramePhase::Input, [] { Note("input"); }));
    hooks.Add(engine.AddPhaseHook(FramePhase::Render, [] { Note("render"); }));
    hooks.Add(engine.AddPhaseHook(FramePhase::Commit, [] { Note("commit"); }));
    struct Helper {
        static FrameRoutine Steps() {
            for (;;) {
                // The wait comes before the note, so each "routine" entry marks a resumption, not
                // the start of the coroutine.
                co_await NextFrame{};
                Note("routine");
            }
        }
        static FrameRoutine AtEnd() {
            for (;;) {
                co_await EndOfFrame{};
                Note("endOfFrame");
            }
        }
    };
    r->StartRoutine(Helper::Steps());
    r->StartRoutine(Helper::AtEnd());
    r->InvokeRepeating([] { Note("timer"); }, 0.f, 1.f);
    engine.RunFrame();
    // Drops the one-time creation notes and the timer's first call, leaving a plain repeating
    // frame to compare.
    log.clear();
    engine.RunFrame();  // second frame: no Start, timer not due
    // The whole list is compared, so an extra or repeated entry fails as well as a misplaced one.
    std::vector<std::string> want = {"input",  "r.Update",   "routine", "r.LateUpdate",
                                     "render", "endOfFrame", "commit"};
    EXPECT_EQ(log, want);
}

TEST_F(LifecycleTest, DeactivationRunsDisableAndActivationRunsAwakeOnce) {
    GameObject* parent = engine.scene().CreateObject("p");
    GameObject* child = engine.scene().CreateObject("c", &parent->transform());
    // Has to precede Make, or the component would be added to an active object.
    child->SetActive(false);
    Make(child, "c");  // created inactive: no hooks yet
    EXPECT_TRUE(log.empty());
    child->SetActive(true);
    EXPECT_EQ(log, (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
    log.clear();
    parent->SetActive(false);
    EXPECT_EQ(log, (std::vector<std::string>{"c.OnDisable"}));
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_TRUE(child->activeSelf());
    log.clear();
    parent->SetActive(true);
    // No second c.Awake: waking happens once per component, enabling each time.
    EXPECT_EQ(log, (std::vector<std::string>{"c.OnEnable"}));
}

TEST_F(LifecycleTest, DestroyedObjectReadsAsNoneAfterTheFrame) {
    GameObject* g = engine.scene().CreateObject("g");
    Recorder* r = Make(g, "r");
    Ref<GameObject> ref(g);
    Ref<Recorder> cref(r);
    engine.RunFrame();
    Scene::Destroy(g);
    EXPECT_TRUE(ref);  // removal waits for the end of the frame
    engine.RunFrame();
    EXPECT_FALSE(ref);
    EXPECT_FALSE(cref);
    EXPECT_TRUE(ref == nullptr);
    EXPECT_NE(IndexOf("r.OnDestroy"), SIZE_MAX);
    // The slot is reused by a new object; the old handle must still read none.
    GameObject* again = engine.scene().CreateObject("again");
    EXPECT_FALSE(ref);
    // A fresh handle resolves, so the old one reads none because it is stale, not because the slot
    // is vacant.
    EXPECT_NE(Ref<GameObject>(again).get(), nullptr);
}

TEST_F(LifecycleTest, InstantiateCopiesTreeWithCloneSuffixAndRemapsInnerReferences) {
    GameObject* templ = engine.scene().CreateObject("House_0");
    GameObject* door = engine.scene().CreateObject("Door", &templ->transform());
    GameObject* outside = engine.scene().CreateObject("Outside");
    Recorder* top = Make(templ, "top");
    // One reference points inside the copied tree and the other, below, outside it, to tell
    // remapping from plain copying.
    top->partner = door;
    Recorder* inner = Make(door, "inner");
    inner->partner = outside;
    templ->transform().localPosition = Vec3(1, 2, 3);

    GameObject* copy = engine.scene().Instantiate(*templ);
    EXPECT_EQ(copy->name(), "House_0(Clone)");
    // "(Clone)" is 7 characters, so 7 + 7 gives 14 with nothing between or after.
    EXPECT_EQ(copy->name().size(), std::string("House_0").size() + 7);
    EXPECT_EQ(copy->transform().localPosition, Vec3(1, 2, 3));
    GameObject* copiedDoor = copy->FindChild("Door");
    ASSERT_NE(copiedDoor, nullptr);
    EXPECT_EQ(copiedDoor->name(), "Door");
    auto* copiedTop = copy->GetComponent<Recorder>();
    ASSERT_NE(copiedTop, nullptr);
    EXPECT_EQ(copiedTop->partner.get(), copiedDoor);                          // into the copy
    EXPECT_EQ(copiedDoor->GetComponent<Recorder>()->partner.get(), outside);  // outside stays
    EXPECT_NE(copiedTop, top);
}

TEST_F(LifecycleTest, ReparentingKeepsWorldPose) {
    GameObject* a = engine.scene().CreateObject("a");
    GameObject* b = engine.scene().CreateObject("b");
    a->transform().localPosition = Vec3(10, 0, 0);
    a->transform().localRotation = Euler(0, 90, 0);
    b->transform().localPosition = Vec3(10, 0, 5);
    // True keeps the world pose: b sits (0, 0, 5) from a, which a's 90 degree turn makes local
    // (-5, 0, 0). Keeping the local values instead would put b at (15, 0, -10).
    b->transform().SetParent(&a->transform(), true);
    EXPECT_NEAR(glm::length(b->transform().position() - Vec3(10, 0, 5)), 0.f, 1e-5f);
    EXPECT_EQ(b->Parent(), a);
    // Both objects began as roots; b must leave that list when it gains a parent.
    EXPECT_EQ(engine.scene().Roots().size(), 1u);
    // A cycle is refused.
    a->transform().SetParent(&b->transform());
    EXPECT_EQ(a->Parent(), nullptr);
}
