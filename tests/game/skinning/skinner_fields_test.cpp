// The skinners as scene data sees them: every type under its registered name with its fields,
// events and operations in their order (the single skinners share theirs), and a copied skinner
// whose holder refers into the copied object.
#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <vector>

#include "game/skinning/model_skinner.h"
#include "game/skinning/object_skinner.h"
#include "platform/core/engine.h"
#include "platform/core/registry.h"
#include "platform/data/resource_loader.h"
#include "tests/support/scene_fields.h"

using namespace engine;

namespace {

// Names of a type's fields and operations, those of its bases first.
struct Members {
    std::vector<std::string> fields, events, operations;
};
// Recurses up the base chain before adding the type's own names, so the outermost base comes first
// and a type with a null base ends the recursion. A field declared in a derived type therefore
// lands after all inherited ones.
Members MembersOf(const TypeInfo& type) {
    Members m;
    if (type.base) m = MembersOf(*type.base);
    for (const auto& f : type.fields) m.fields.push_back(f.name);
    for (const auto& e : type.events) m.events.push_back(e.name);
    for (const auto& o : type.operations) m.operations.push_back(o.name);
    return m;
}

using Names = std::vector<std::string>;

// Builds the expected list for one single skinner. Only the seventh name varies: "curSkinGO" for
// ObjectSkinner, "curSkin" for the others.
Names SingleSkinnerFields(const std::string& currentSkin) {
    return {"OnSkinChanged", "controlledByGroup", "objectID",
            "skinsPath",     "defaultSkin",       "skinHolder",
            currentSkin,     "autoLoadSavedSkin", "autoLoadSavedSkinImmediately"};
}

// The lists are compared as vectors, so a reordered, missing, extra or renamed member fails just
// as a wrong one does.
TEST(SkinnerFields, EveryTypeKeepsItsNameFieldsEventsAndOperations) {
    struct Case {
        const char* type;
        Names fields;
        Names operations;
    };
    const Names single = {"LoadSkin", "ClearSkin"};
    const Case cases[] = {
        {"BaseSkinner", SingleSkinnerFields("curSkin"), single},
        {"MaterialSkinner", SingleSkinnerFields("curSkin"), single},
        {"TextureSkinner", SingleSkinnerFields("curSkin"), single},
        {"ModelSkinner", SingleSkinnerFields("curSkin"), single},
        {"ObjectSkinner", SingleSkinnerFields("curSkinGO"), single},
        {"GroupObjectSkinner",
         {"OnSkinChanged", "objectSkinners", "objectID", "skinsPath", "defaultSkin", "autoLoadSavedSkin"},
         {"LoadSkin"}},
        {"GroupBaseSkinner", {"OnSkinChanged", "skinners"}, {}},
        {"GroupGlobalSkinner",
         {"OnSkinChanged", "skinners", "isDoubleSided", "initializeSkinnersArrayOnAwake", "materialsPath",
          "texturesPath"},
         {"SetSkinners"}},
    };
    for (const Case& c : cases) {
        const TypeInfo* type = Registry::Find(c.type);
        // Stops the whole test on an unregistered name, because the next line dereferences the
        // pointer; the cases after it are then not run.
        ASSERT_NE(type, nullptr) << c.type;
        const Members m = MembersOf(*type);
        EXPECT_EQ(m.fields, c.fields) << c.type;
        // The event is expected exactly once here, although its name also opens every field list
        // above. A derived type that declared it again would give two entries and fail.
        EXPECT_EQ(m.events, Names{"OnSkinChanged"}) << c.type;
        EXPECT_EQ(m.operations, c.operations) << c.type;
    }
}

TEST(SkinnerFields, SingleSkinnersReadEverySettingFromSceneData) {
    for (const char* typeName : {"MaterialSkinner", "TextureSkinner", "ModelSkinner", "ObjectSkinner"}) {
        Engine e;
        GameObject* go = e.scene().CreateObject("stand");
        GameObject* placed = e.scene().CreateObject("Placed", &go->transform());
        go->SetActive(false);  // fields first, then the creation hooks
        const TypeInfo* type = Registry::Find(typeName);
        ASSERT_NE(type, nullptr) << typeName;
        Component* s = go->Attach(Registry::Create(*type));
        testsupport::SceneFields data;
        // These keys are what the {"ref", ...} values below name. The objectID value "stand" is
        // plain text that merely matches one of them.
        data.refs["stand"] = go;
        data.refs["placed"] = placed;
        const std::string current = std::string(typeName) == "ObjectSkinner" ? "curSkinGO" : "curSkin";
        EXPECT_TRUE(data.Apply(*s, {{"OnSkinChanged", Json::array()},
                                    {"controlledByGroup", true},
                                    {"objectID", "stand"},
                                    {"skinsPath", "Skins"},
                                    {"defaultSkin", "Red"},
                                    {"skinHolder", {{"ref", "stand"}}},
                                    {current, {{"ref", "placed"}}},
                                    {"autoLoadSavedSkin", true},
                                    {"autoLoadSavedSkinImmediately", true}}))
            << typeName << ": " << (data.errors.empty() ? "" : data.errors[0]);
        // A value of the wrong JSON type has to make Apply return false, checked on the same
        // component that has just accepted the right types.
        EXPECT_FALSE(data.Apply(*s, {{"skinsPath", true}})) << typeName << ": a folder is text";
        EXPECT_FALSE(data.Apply(*s, {{"controlledByGroup", "yes"}})) << typeName << ": a flag is a bool";
    }
}

TEST(SkinnerFields, CopiedSkinnerPutsItsModelUnderTheCopiedHolder) {
    // Generic so that the concrete skinner type can be deduced from the pointer and used to find
    // the same component on the copy. The object must already have a child at index 0, and a
    // failed ASSERT leaves only this lambda, not the test.
    auto check = [](auto* made, const char* what) {
        using Skinner = std::remove_pointer_t<decltype(made)>;
        GameObject& stand = made->gameObject();
        GameObject* head = stand.Children()[0].get();
        testsupport::SceneFields data;
        data.refs["head"] = head;
        ASSERT_TRUE(data.Apply(*made, {{"skinsPath", "Models"}, {"skinHolder", {{"ref", "head"}}}})) << what;
        // The holder is set before copying, so the copy starts from a reference to the original's
        // head. If that reference were carried over unchanged, "Hat" would appear under the
        // original head, and both the child count below and the last check would fail.
        GameObject* copy = stand.scene()->Instantiate(stand);
        auto* copied = copy->GetComponent<Skinner>();
        ASSERT_NE(copied, nullptr) << what;
        copied->LoadSkin("Hat", true);
        GameObject* copiedHead = copy->Children()[0].get();
        // Must hold before Children()[0] is read on the next line.
        ASSERT_EQ(copiedHead->Children().size(), 1u) << what;
        EXPECT_EQ(copiedHead->Children()[0]->name(), "Hat") << what;
        EXPECT_TRUE(head->Children().empty()) << what << ": the original's holder is left alone";
    };
    // Each kind gets its own engine and scene, so nothing loaded for the model skinner (kind 0)
    // can affect the object skinner (kind 1). The loader is declared after the engine and so is
    // destroyed before it.
    for (int kind = 0; kind < 2; ++kind) {
        Engine e;
        ResourceLoader loader{TINTTOWN_FIXTURES_DIR "/game/skinning"};
        loader.AttachTo(e);
        GameObject* stand = e.scene().CreateObject("stand");
        // Becomes the only child of the stand, which is why the check can take Children()[0] as
        // the head in both the original and the copy.
        e.scene().CreateObject("head", &stand->transform());
        if (kind == 0)
            check(stand->AddComponent<ModelSkinner>(), "model skinner");
        else
            check(stand->AddComponent<ObjectSkinner>(), "object skinner");
    }
}

}  // namespace
