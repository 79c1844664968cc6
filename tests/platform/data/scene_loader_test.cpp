// Scenes from files: objects, hierarchy, transforms, fields and references between objects,
// components and assets; creation hooks of the whole file before any Start.
#include "platform/data/scene_loader.h"

#include <gtest/gtest.h>

#include "data_test_types.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/data/resource_loader.h"

using namespace engine;
using namespace data_test;

TEST(SceneLoad, BuildsObjectsFieldsAndReferences) {
    Engine e;
    ResourceLoader loader(FixtureRoot());
    SceneLoadResult r = SceneLoader::Load("Scenes/Main", e.scene(), loader);
    ASSERT_TRUE(r.loaded);
    EXPECT_TRUE(r.errors.empty()) << r.errors.front();
    ASSERT_EQ(r.roots.size(), 2u);  // Gate and Lamp; Knob and Spare are Gate's children
    GameObject* gate = r.roots[0].get();
    GameObject* lamp = r.roots[1].get();
    ASSERT_TRUE(gate && lamp);
    EXPECT_EQ(gate->name(), "Gate");
    EXPECT_EQ(lamp->name(), "Lamp");
    EXPECT_EQ(gate->layer(), 3);
    ASSERT_EQ(gate->Children().size(), 2u);
    GameObject* knob = gate->Children()[0].get();
    GameObject* spare = gate->Children()[1].get();
    EXPECT_EQ(knob->name(), "Knob");
    EXPECT_EQ(spare->name(), "Spare");
    EXPECT_FALSE(spare->activeSelf());
    EXPECT_TRUE(knob->activeSelf());

    // Transform: local values, so the child's world position goes through the parent's pose.
    EXPECT_EQ(gate->transform().localPosition, Vec3(1, 2, 3));
    EXPECT_TRUE(SameRotation(gate->transform().localRotation, Euler(0, 90, 0)));
    EXPECT_EQ(gate->transform().localScale, Vec3(2, 2, 2));
    Vec3 knobWorld = knob->transform().position();
    EXPECT_NEAR(knobWorld.x, 3, 1e-5);  // (0,0,1) scaled by 2, turned 90 degrees about y, moved
    EXPECT_NEAR(knobWorld.y, 2, 1e-5);
    EXPECT_NEAR(knobWorld.z, 3, 1e-5);

    auto* door = gate->GetComponent<TestDoor>();
    auto* knobPart = knob->GetComponent<TestKnob>();
    auto* sparePart = spare->GetComponent<TestKnob>();
    auto* lampPart = lamp->GetComponent<TestKnob>();
    ASSERT_TRUE(door && knobPart && sparePart && lampPart);
    EXPECT_FLOAT_EQ(door->speed, 2.5f);
    EXPECT_EQ(door->count, 4);
    EXPECT_EQ(door->label, "Front");
    EXPECT_EQ(door->offset, Vec3(0, 1, 0));
    // Forward references (to objects later in the file), object and component references.
    EXPECT_EQ(door->target.get(), knob);
    EXPECT_EQ(door->knob.get(), knobPart);
    ASSERT_EQ(door->knobs.size(), 2u);
    EXPECT_EQ(door->knobs[0].get(), sparePart);
    EXPECT_EQ(door->knobs[1].get(), knobPart);
    EXPECT_EQ(knobPart->door.get(), door);
    EXPECT_EQ(lampPart->door.get(), door);  // an object reference where a component is wanted
    EXPECT_FLOAT_EQ(knobPart->tint.a, 128.f / 255.f);
    EXPECT_EQ(sparePart->tint, Vec4(1, 1, 1, 1));  // no fields: defaults kept

    // The asset reference loaded the data asset, and its own asset reference in turn.
    ASSERT_TRUE(door->material);
    EXPECT_EQ(door->material->path, "Materials/Brick");
    EXPECT_EQ(door->material->name, "Brick");
    EXPECT_EQ(door->material->Tint, Vec4(0.5f, 0.25f, 0, 1));
    EXPECT_FLOAT_EQ(door->material->Gloss, 0.75f);
    ASSERT_TRUE(door->material->Fallback);
    EXPECT_FLOAT_EQ(door->material->Fallback->Gloss, 0.125f);
    EXPECT_EQ(door->material, loader.Load<TestMaterial>("Materials/Brick"));  // one shared instance

    // The objects are the scene's: found by name and destroyed with it.
    EXPECT_EQ(e.scene().Find("Knob"), knob);
}

TEST(SceneLoad, EveryCreationHookRunsBeforeAnyStart) {
    Engine e;
    ResourceLoader loader(FixtureRoot());
    HookLog::Events.clear();
    HookLog::RootsAtAwake.clear();
    SceneLoadResult r = SceneLoader::Load("Scenes/Hooks", e.scene(), loader);
    ASSERT_TRUE(r.ok());
    // The whole file is in the scene before the first Awake, so Awake may find any object.
    EXPECT_EQ(HookLog::RootsAtAwake, (std::vector<size_t>{2, 2, 2}));
    // Root by root in file order, each subtree depth first; the inactive object stays asleep.
    std::vector<std::string> created = {"Awake A",     "OnEnable A", "Awake A1",
                                        "OnEnable A1", "Awake B",    "OnEnable B"};
    EXPECT_EQ(HookLog::Events, created);
    e.RunFrame();
    std::vector<std::string> afterFrame = created;
    for (const char* s : {"Start A", "Start A1", "Start B"}) afterFrame.push_back(s);
    EXPECT_EQ(HookLog::Events, afterFrame);
    HookLog::Events.clear();
}

TEST(SceneLoad, MissingOrRefusedSceneLoadsNothing) {
    Engine e;
    ResourceLoader loader(FixtureRoot());
    LogCapture cap;
    for (const char* path : {"Scenes/Nope", "../Scenes/Main"}) {
        SceneLoadResult r = SceneLoader::Load(path, e.scene(), loader);
        EXPECT_FALSE(r.loaded) << path;
        EXPECT_EQ(r.errors.size(), 1u) << path;
        EXPECT_TRUE(r.roots.empty());
    }
    EXPECT_TRUE(e.scene().Roots().empty());
    EXPECT_TRUE(cap.Contains("No JSON file found at \"Scenes/Nope\" (tried .json)"));
    EXPECT_TRUE(cap.Contains("Refused resource path \"../Scenes/Main\": it contains \"..\""));
}
