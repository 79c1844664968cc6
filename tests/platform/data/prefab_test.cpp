// Templates: built outside any scene, copied by Instantiate into independent trees whose inner
// references point into their own copy; a template is never handed out as another kind.
#include "platform/data/prefab.h"

#include <gtest/gtest.h>

#include "data_test_types.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/data/resource_loader.h"

using namespace engine;
using namespace data_test;

TEST(Prefab, CopiesAreIndependentAndReferToThemselves) {
    Engine e;
    ResourceLoader loader(FixtureRoot());
    // The list is static and shared by all tests in the program, so entries left by an earlier one
    // would break the comparisons below.
    HookLog::Events.clear();
    auto prefab = loader.Load<Prefab>("Houses/House_1");
    ASSERT_TRUE(prefab && prefab->root);
    EXPECT_TRUE(loader.Errors().empty());
    EXPECT_EQ(prefab->root->name(), "House_1");  // no name in the file: named after it
    EXPECT_EQ(prefab->root->scene(), nullptr);
    EXPECT_TRUE(HookLog::Events.empty());  // a template never wakes

    GameObject* a = e.scene().Instantiate(*prefab->root);
    GameObject* b = e.scene().Instantiate(*prefab->root);
    EXPECT_EQ(a->name(), "House_1(Clone)");
    // Each copy is awake and enabled before Instantiate returns, so the two pairs do not
    // interleave. No Start appears because no frame has run yet.
    EXPECT_EQ(HookLog::Events,
              (std::vector<std::string>{"Awake Door", "OnEnable Door", "Awake Door", "OnEnable Door"}));
    struct Parts {
        TestDoor* door;
        GameObject* doorObject;
        TestKnob* knob;
    };
    // A missing Door child gives a null knob rather than a crash, and the assertion below reports
    // it.
    auto parts = [](const GameObject& root) {
        GameObject* d = root.FindChild("Door");
        return Parts{root.GetComponent<TestDoor>(), d, d ? d->GetComponent<TestKnob>() : nullptr};
    };
    Parts pa = parts(*a), pb = parts(*b), pt = parts(*prefab->root);
    ASSERT_TRUE(pa.door && pa.knob && pb.door && pb.knob && pt.door && pt.knob);
    // The references are compared with parts found by walking the same tree, so a copy still
    // pointing into the template or its sibling fails here.
    for (const Parts& p : {pa, pb, pt}) {
        EXPECT_EQ(p.door->knob.get(), p.knob);
        EXPECT_EQ(p.door->target.get(), p.doorObject);
        EXPECT_EQ(p.knob->door.get(), p.door);
    }
    EXPECT_NE(pa.knob, pb.knob);

    pa.door->speed = 9;
    EXPECT_FLOAT_EQ(pb.door->speed, 1.f);
    EXPECT_FLOAT_EQ(pt.door->speed, 1.f);

    // The frame lets the destruction run its course before the other trees are examined for
    // references that went with it.
    Scene::Destroy(a);
    e.RunFrame();
    EXPECT_EQ(pb.door->knob.get(), pb.knob);
    EXPECT_EQ(pt.door->knob.get(), pt.knob);
    GameObject* c = e.scene().Instantiate(*prefab->root);  // the template is still whole
    EXPECT_EQ(parts(*c).door->knob.get(), parts(*c).knob);
    HookLog::Events.clear();
}

TEST(Prefab, AskedForAsAnotherKindYieldsNothing) {
    Engine e;
    ResourceLoader loader(FixtureRoot());
    loader.AttachTo(e);
    LogCapture cap;
    ASSERT_TRUE(loader.Load<Prefab>("Houses/House_1"));  // cached as a template: no help for other kinds
    EXPECT_EQ(loader.Load<TestMaterial>("Houses/House_1"), nullptr);
    EXPECT_TRUE(cap.Contains("Houses/House_1.json: is a template, not a TestMaterial"));
    EXPECT_EQ(loader.Load(std::string("Houses/House_1"), typeid(TestMaterial)), nullptr);
    EXPECT_EQ(loader.Load<Prefab>("Materials/Brick"), nullptr);
    EXPECT_TRUE(cap.Contains("Materials/Brick.json: is a TestMaterial, not a template"));
    // A blob is looked for only under its own extensions, so House_1.json is never considered and
    // the message is "not found", not "wrong kind".
    EXPECT_EQ(loader.Load<TestBlob>("Houses/House_1"), nullptr);
    EXPECT_TRUE(cap.Contains("No TestBlob found at \"Houses/House_1\" (tried .blob, .txt)"));

    // The asynchronous load must produce the same wrong-kind line as the direct one above, so the
    // earlier line has to go first.
    cap.Clear();
    // One request has no file at all and the other finds a template, so both ways to fail are
    // covered.
    auto request = loader.LoadAsync<TestMaterial>("Houses/Other_Kind_Check");
    auto wrong = loader.LoadAsync<TestMaterial>("Houses/House_1");
    // Frames must keep running for the requests to finish, as the loader is attached to this
    // engine. The bound, 5000 rounds of at least 1 ms, turns a request that never finishes into a
    // failure.
    for (int i = 0; i < 5000 && !(request->isDone() && wrong->isDone()); ++i) {
        e.RunFrame();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(wrong->isDone());
    EXPECT_EQ(wrong->asset(), nullptr);
    EXPECT_TRUE(cap.Contains("Houses/House_1.json: is a template, not a TestMaterial"));
    EXPECT_EQ(request->asset(), nullptr);
    EXPECT_TRUE(cap.Contains("No TestMaterial found at \"Houses/Other_Kind_Check\" (tried .json)"));
}
