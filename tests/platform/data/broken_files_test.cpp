// Broken data files: each gives an error line naming the file, the JSON location and the
// problem, the load goes on where it can, and nothing crashes.
#include <gtest/gtest.h>

#include "data_test_types.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/data/prefab.h"
#include "platform/data/resource_loader.h"
#include "platform/data/scene_loader.h"

using namespace engine;
using namespace data_test;

namespace {
// One door object with the given component fields.
std::string DoorTemplate(const std::string& fields) {
    // The argument is spliced in as raw JSON text, not checked or quoted, so a row can also pass
    // something that is not an object, as "[1]" does. The object is named "Bad" after the file it
    // is written to, because a template root with another name adds an error line of its own. Its
    // id "d" lets a row refer back to the door's own object.
    return R"({"objects": [{"id": "d", "name": "Bad", "components": [{"type": "TestDoor", "fields": )" +
           fields + "}]}]}";
}

// Picks both the folder Bad.json is written to and the call that loads it, so a new value needs a
// branch in both places in the test below.
enum class As { Template, Scene, Material };

// The rows fill these members by position, so reordering the members means reordering the rows.
struct BrokenCase {
    const char* what;
    As as;
    // Owned text rather than a literal, since many rows build it with DoorTemplate.
    std::string content;   // written to Houses/Bad.json, Scenes/Bad.json or Materials/Bad.json
    // Matched as a substring, so a row may leave out the start of the line, as the one for
    // "../Materials/Brick" does.
    const char* expected;  // a fragment of one error line
    // False where the file as a whole is unusable: malformed text, a wrong root count, no known
    // type. True where the fault stays within one field, component or object. For a scene it is
    // compared with the result's loaded flag.
    bool yieldsAsset;      // whether the load still yields an asset
};

const std::vector<BrokenCase>& Cases() {
    // In the parent cycle row a is under c and c is under b, so putting b under a would close the
    // ring. The expected line therefore blames b, at /objects/1.
    static const std::vector<BrokenCase> cases = {
        {"malformed JSON", As::Template, "{\n  \"objects\": [\n    {\"id\": \"a\",, }\n  ]\n}",
         "Houses/Bad.json: malformed JSON at line 3, column 16", false},
        {"empty file", As::Material, "", "Materials/Bad.json: malformed JSON at line 1, column 1", false},
        {"not an object file", As::Template, "[1, 2]", "Houses/Bad.json: /: expected {\"objects\": [...]}",
         false},
        {"unknown component type", As::Template,
         R"({"objects": [{"id": "d", "name": "Bad", "components": [{"type": "Nope"}]}]})",
         "Houses/Bad.json: /objects/0/components/0/type: unknown component type \"Nope\"", true},
        {"unknown field", As::Template, DoorTemplate(R"({"sped": 1})"),
         "Houses/Bad.json: /objects/0/components/0/fields/sped: unknown field \"sped\" of TestDoor", true},
        {"wrong value type", As::Template, DoorTemplate(R"({"speed": "fast"})"),
         "Houses/Bad.json: /objects/0/components/0/fields/speed: expected a number, got a text", true},
        {"wrong item type in a list", As::Template, DoorTemplate(R"({"knobs": [null, 3]})"),
         "Houses/Bad.json: /objects/0/components/0/fields/knobs/1: expected {\"ref\": \"id\"} or null", true},
        {"reference of the wrong type", As::Template, DoorTemplate(R"({"knob": {"ref": "d"}})"),
         "Houses/Bad.json: /objects/0/components/0/fields/knob: reference \"d\" is not of the field's type",
         true},
        {"dangling reference", As::Template, DoorTemplate(R"({"target": {"ref": "ghost"}})"),
         "Houses/Bad.json: /objects/0/components/0/fields/target: dangling reference \"ghost\"", true},
        {"fields not an object", As::Template, DoorTemplate("[1]"),
         "Houses/Bad.json: /objects/0/components/0/fields: expected an object, got a list", true},
        {"missing id", As::Scene, R"({"objects": [{"id": "a"}, {"name": "NoId"}]})",
         "Scenes/Bad.json: /objects/1: missing \"id\"", true},
        {"duplicate id", As::Scene, R"({"objects": [{"id": "a"}, {"id": "a"}]})",
         "Scenes/Bad.json: /objects/1/id: duplicate id \"a\" (first at /objects/0)", true},
        {"unknown object key", As::Scene, R"({"objects": [{"id": "a", "colour": 1}]})",
         "Scenes/Bad.json: /objects/0/colour: unknown key \"colour\"", true},
        {"dangling parent", As::Scene, R"({"objects": [{"id": "a", "parent": "zz"}]})",
         "Scenes/Bad.json: /objects/0/parent: dangling parent \"zz\"", true},
        {"own parent", As::Scene, R"({"objects": [{"id": "a", "parent": "a"}]})",
         "Scenes/Bad.json: /objects/0/parent: an object cannot be its own parent", true},
        {"parent cycle", As::Scene,
         R"({"objects": [{"id": "a", "parent": "c"}, {"id": "b", "parent": "a"}, {"id": "c", "parent": "b"}]})",
         "Scenes/Bad.json: /objects/1/parent: parent cycle: \"a\" is already below this object", true},
        {"bad transform", As::Scene, R"({"objects": [{"id": "a", "transform": {"scale": [1, 2]}}]})",
         "Scenes/Bad.json: /objects/0/transform/scale: expected [x, y, z]", true},
        {"euler and rotation", As::Scene,
         R"({"objects": [{"id": "a", "transform": {"euler": [0, 0, 0], "rotation": [0, 0, 0]}}]})",
         "Scenes/Bad.json: /objects/0/transform: give \"euler\" or \"rotation\", not both", true},
        {"transform as a component", As::Scene,
         R"({"objects": [{"id": "a", "components": [{"type": "Transform"}]}]})",
         "Scenes/Bad.json: /objects/0/components/0/type: the Transform is set by the object's \"transform\"",
         true},
        {"two roots in a template", As::Template, R"({"objects": [{"id": "a"}, {"id": "b"}]})",
         "Houses/Bad.json: a template has exactly one root object, found 2", false},
        {"no root in a template", As::Template, R"({"objects": []})",
         "Houses/Bad.json: a template has exactly one root object, found 0", false},
        {"template root named apart from its file", As::Template,
         R"({"objects": [{"id": "a", "name": "Other"}]})",
         "Houses/Bad.json: the root object of a template is named after its file: \"Bad\", not \"Other\"",
         true},
        {"missing asset", As::Template, DoorTemplate(R"({"material": {"asset": "Materials/Missing"}})"),
         "Houses/Bad.json: /objects/0/components/0/fields/material: no asset of the field's kind at "
         "\"Materials/Missing\" (not found, tried .json)",
         true},
        {"asset path leaving the root", As::Template,
         DoorTemplate(R"({"material": {"asset": "../Materials/Brick"}})"), "(refused: it contains \"..\")",
         true},
        {"asset of another kind", As::Template, DoorTemplate(R"({"material": {"asset": "Houses/Good"}})"),
         "fields/material: no asset of the field's kind at \"Houses/Good\" (it is a template)", true},
        {"data asset field of the wrong type", As::Material,
         R"({"type": "TestMaterial", "fields": {"Gloss": "x"}})",
         "Materials/Bad.json: /fields/Gloss: expected a number, got a text", true},
        {"data asset unknown field", As::Material, R"({"type": "TestMaterial", "fields": {"Shine": 1}})",
         "Materials/Bad.json: /fields/Shine: unknown field \"Shine\"", true},
        {"data asset unknown type", As::Material, R"({"type": "Nope", "fields": {}})",
         "Materials/Bad.json: /type: unknown data asset type \"Nope\"", false},
        {"data asset without type", As::Material, R"({"fields": {}})",
         "Materials/Bad.json: /: missing \"type\"", false},
        {"data asset referring to itself", As::Material,
         R"({"type": "TestMaterial", "fields": {"Fallback": {"asset": "Materials/Loop"}}})",
         "Materials/Loop.json: /fields/Fallback: no asset of the field's kind at \"Materials/Bad\" (it "
         "refers to "
         "itself "
         "through its assets)",
         true},
        {"template where a data asset is wanted", As::Material, R"({"objects": [{"id": "a"}]})",
         "Materials/Bad.json: is a template, not a TestMaterial", false},
    };
    return cases;
}
}  // namespace

// Each row gets its own root, engine, loader and log capture, so neither a cached asset nor an
// error line from one row can satisfy the next.
TEST(BrokenFiles, EachIsReportedWithFileLocationAndProblem) {
    for (const BrokenCase& c : Cases()) {
        SCOPED_TRACE(c.what);
        ScratchRoot root;
        // The target for the row that names a template where a material is wanted. It has to exist
        // and be valid, or that row would report a missing file instead of a wrong kind.
        root.Write("Houses/Good.json", R"({"objects": [{"id": "g", "name": "Good"}]})");
        // The other half of the self-reference row: Bad falls back to Loop and Loop falls back to
        // Bad. The ring is noticed while Loop is being read, so the expected line names Loop.json,
        // and Bad itself still loads.
        root.Write("Materials/Loop.json",
                   R"({"type": "TestMaterial", "fields": {"Fallback": {"asset": "Materials/Bad"}}})");
        const char* folder = c.as == As::Template ? "Houses/" : c.as == As::Scene ? "Scenes/" : "Materials/";
        root.Write(std::string(folder) + "Bad.json", c.content);
        Engine e;
        ResourceLoader loader(root.path());
        LogCapture cap;
        bool yielded = false;
        if (c.as == As::Template) {
            auto prefab = loader.Load<Prefab>("Houses/Bad");
            yielded = prefab != nullptr;
            if (prefab) {
                // Holds for the row whose root calls itself "Other" too: the mismatch is reported
                // and the file's name wins.
                EXPECT_EQ(prefab->root->name(), "Bad");
            }
        } else if (c.as == As::Material) {
            yielded = loader.Load<TestMaterial>("Materials/Bad") != nullptr;
        } else {
            SceneLoadResult r = SceneLoader::Load("Scenes/Bad", e.scene(), loader);
            yielded = r.loaded;
            EXPECT_FALSE(r.errors.empty());
            EXPECT_EQ(r.errors, loader.Errors());  // the result lists exactly what was written
        }
        EXPECT_EQ(yielded, c.yieldsAsset);
        EXPECT_TRUE(cap.ContainsSubstring(c.expected))
            << (cap.Lines().empty() ? "no line" : cap.Lines()[0].text);
        // Equal counts mean no error is logged without being recorded by the loader, or the
        // reverse. This is compared before the frames run, so that errors logged by running
        // components cannot disturb it.
        EXPECT_EQ(cap.ErrorCount(), static_cast<int>(loader.Errors().size()));
        e.RunFrames(2);  // whatever was built keeps running
    }
}

// One scene with four separate faults, and good data placed after each of them, to show that a
// fault costs only the smallest part it touches.
TEST(BrokenFiles, TheLoadGoesOnPastABadFieldComponentAndObject) {
    ScratchRoot root;
    root.Write("Scenes/Bad.json", R"({"objects": [
        {"id": "a", "name": "A", "components": [
            {"type": "Nope"},
            {"type": "TestDoor", "fields": {"speed": "fast", "count": 7, "target": {"ref": "ghost"}, "label": "kept"}}]},
        {"name": "NoId"},
        {"id": "b", "name": "B", "parent": "a", "components": [{"type": "TestKnob", "fields": {"door": {"ref": "a"}}}]}
    ]})");
    Engine e;
    ResourceLoader loader(root.path());
    LogCapture cap;
    SceneLoadResult r = SceneLoader::Load("Scenes/Bad", e.scene(), loader);
    EXPECT_EQ(r.errors.size(), 4u);  // unknown type, wrong value, dangling reference, missing id
    // Object b hangs under a, and the object without an id is dropped, which leaves a as the
    // single root. This stops the test on failure because the next line indexes the list.
    ASSERT_EQ(r.roots.size(), 1u);
    GameObject* a = r.roots[0].get();
    auto* door = a->GetComponent<TestDoor>();
    ASSERT_TRUE(door);
    EXPECT_EQ(a->Components().size(), 2u);  // the Transform and the door; the unknown one is left out
    EXPECT_FLOAT_EQ(door->speed, 0.f);      // the bad value left the default
    // The count and label stand beside two bad fields in the same component and are still read.
    EXPECT_EQ(door->count, 7);
    EXPECT_EQ(door->label, "kept");
    EXPECT_FALSE(door->target);
    ASSERT_EQ(a->Children().size(), 1u);
    // The file gives only the object id "a", while the field holds a TestDoor: the reference
    // resolves to the component of that type on the object.
    EXPECT_EQ(a->Children()[0]->GetComponent<TestKnob>()->door.get(), door);
    EXPECT_EQ(e.scene().Find("NoId"), nullptr);
}

TEST(BrokenFiles, DataNestedDeeperThanAnyFileNeedsIsRefusedOnEveryPathThatReadsIt) {
    // 60,000 levels: more than any walk of the loaded tree could recurse through on a thread.
    constexpr int kLevels = 60000;
    // The text before the first bracket is 45 characters long and opens two objects, so the
    // brackets start at column 46 on level 3. The 254th reaches level 256, and the 255th, at
    // column 45 + 255 = 300, is the first one too deep. Changing the type or field name here
    // shifts the column expected below.
    const std::string deep = R"({"type": "TestMaterial", "fields": {"Gloss": )" + std::string(kLevels, '[') +
                             std::string(kLevels, ']') + "}}";
    // The line and column of the first bracket past the bound.
    const std::string line = "Materials/Deep.json: JSON nested deeper than 256 levels at line 1, column 300";
    // A synchronous load, an asynchronous one, and references from a template or a scene, each of
    // which must meet the same bound.
    enum class Path { Direct, DirectAsync, ThroughATemplate, ThroughATemplateAsync, ThroughAScene };
    for (Path path : {Path::Direct, Path::DirectAsync, Path::ThroughATemplate, Path::ThroughATemplateAsync,
                      Path::ThroughAScene}) {
        // The trace shows the position in the enum: 0 is Direct, 4 is ThroughAScene.
        SCOPED_TRACE(static_cast<int>(path));
        ScratchRoot root;
        root.Write("Materials/Deep.json", deep);
        root.Write("Houses/Door.json",
                   R"({"objects": [{"id": "d", "name": "Door", "components": [{"type": )"
                   R"("TestDoor", "fields": {"material": {"asset": "Materials/Deep"}}}]}]})");
        root.Write("Scenes/Street.json",
                   R"({"objects": [{"id": "s", "components": [{"type": "TestDoor", "fields": )"
                   R"({"material": {"asset": "Materials/Deep"}}}]}]})");
        Engine e;
        ResourceLoader loader(root.path());
        // Made anew for each path. A capture shared between them would let the first path's line
        // pass the check for the rest.
        LogCapture cap;
        // The loader is not attached to the engine here and no frames run, so the hand-over has to
        // be driven by polling. The loop also ends once nothing is pending, so a request that
        // never completes fails the test instead of hanging it.
        auto wait = [&](const std::shared_ptr<ResourceRequest>& r) {
            while (!r->isDone() && loader.PendingCount() > 0) loader.Poll();
            return r->asset();
        };
        switch (path) {
            case Path::Direct:
                EXPECT_EQ(loader.Load<TestMaterial>("Materials/Deep"), nullptr);
                break;
            case Path::DirectAsync:
                EXPECT_EQ(wait(loader.LoadAsync<TestMaterial>("Materials/Deep")), nullptr);
                break;
            // The template itself is sound. Only its material field fails, so a prefab still comes
            // back, unlike the direct loads, which yield null.
            case Path::ThroughATemplate:
                EXPECT_NE(loader.Load<Prefab>("Houses/Door"), nullptr);
                break;
            case Path::ThroughATemplateAsync:
                EXPECT_NE(wait(loader.LoadAsync<Prefab>("Houses/Door")), nullptr);
                break;
            case Path::ThroughAScene:
                SceneLoader::Load("Scenes/Street", e.scene(), loader);
                break;
        }
        // The line names Deep.json, where the fault lies, even when the load began at the template
        // or the scene. Further lines from the referring file do not matter to a substring match.
        EXPECT_TRUE(cap.ContainsSubstring(line)) << (cap.Lines().empty() ? "no line" : cap.Lines()[0].text);
    }
}
