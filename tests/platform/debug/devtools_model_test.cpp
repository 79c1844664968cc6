// The inspector's model: the tree it lists, field edits from text through the registry, and
// store edits that land with the frame's commit.
#include "platform/debug/devtools_model.h"

#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/registry.h"
#include "platform/core/transform.h"
#include "tests/platform/services/store_test_support.h"

using namespace engine;

namespace {

enum class Mood { Calm, Busy, Wild };
// Names stand in enumerator order, since the position is the value: "1" sets Busy and "3" is
// refused as outside 0 to 2. The parameter is unnamed because only its type matters.
constexpr auto EnumNames(Mood) {
    return std::to_array<const char*>({"Calm", "Busy", "Wild"});
}

// Carries one field of each kind the inspector has to show or parse. The defaults matter too: the
// refusal test checks that speed is still 1.5 and offset still zero.
class Gauge : public Component {
  public:
    float speed = 1.5f;
    int count = 3;
    bool shown = true;
    std::string label = "hi";
    Vec3 offset{0, 0, 0};
    Color tint{1, 1, 1, 1};
    Quat turn = Identity();
    Mood mood = Mood::Calm;
    Ref<GameObject> target;
    // The order here is the order in which the inspector lists the fields. The tree test reads
    // mood as index 7, target as index 8 and expects 9 in total, so a new field means updating
    // those numbers.
    static void Reflect(TypeBuilder<Gauge>& t) {
        t.Field("speed", &Gauge::speed)
            .Field("count", &Gauge::count)
            .Field("shown", &Gauge::shown)
            .Field("label", &Gauge::label)
            .Field("offset", &Gauge::offset)
            .Field("tint", &Gauge::tint)
            .Field("turn", &Gauge::turn)
            .Field("mood", &Gauge::mood)
            .Field("target", &Gauge::target);
    }
};
TINTTOWN_COMPONENT(Gauge);

// Members are built in declaration order, so engine must stay first: the model and the objects are
// made from it. Each test gets a fresh Root with one Child that carries the Gauge.
class InspectorModelTest : public ::testing::Test {
  protected:
    Engine engine;
    InspectorModel model{engine};
    GameObject* root = engine.scene().CreateObject("Root");
    GameObject* child = engine.scene().CreateObject("Child", &root->transform());
    Gauge* gauge = child->AddComponent<Gauge>();

    // The shown value of one field of the first component of that type on the object.
    std::string Shown(const GameObject& go, const std::string& type, const std::string& field) {
        // Asks for the components anew on each call and needs no selection, so it sees the value
        // as it is now.
        for (const auto& c : InspectorModel::ComponentsOf(go))
            if (c.type == type)
                for (const auto& f : c.fields)
                    if (f.name == field) return f.value;
        // An unknown field gives the same text each time, which lets the refusal test compare
        // before and after even for the field "nothing".
        return "<missing>";
    }
};

}  // namespace

TEST_F(InspectorModelTest, ListsTheTreeDepthFirstWithInactiveObjects) {
    // Created after the fixture's objects and without a parent, so it is listed after Root's whole
    // subtree.
    engine.scene().CreateObject("Other")->SetActive(false);
    auto rows = model.Tree();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].name, "Root");
    EXPECT_TRUE(rows[0].hasChildren);
    EXPECT_EQ(rows[1].name, "Child");
    EXPECT_EQ(rows[1].depth, 1);
    EXPECT_EQ(rows[2].name, "Other");
    EXPECT_FALSE(rows[2].active);

    model.Select(rows[1].id);
    ASSERT_EQ(model.selected(), child);
    auto comps = model.SelectedComponents();
    // Transform comes first although the fixture added only the Gauge.
    ASSERT_EQ(comps.size(), 2u);
    EXPECT_EQ(comps[0].type, "Transform");
    EXPECT_EQ(comps[1].type, "Gauge");
    ASSERT_EQ(comps[1].fields.size(), 9u);
    EXPECT_EQ(comps[1].fields[7].value, "Calm");
    EXPECT_EQ(comps[1].fields[7].choices, (std::vector<std::string>{"Calm", "Busy", "Wild"}));
    EXPECT_EQ(comps[1].fields[8].kind, FieldKind::Reference);
    EXPECT_FALSE(comps[1].fields[8].editable);
    EXPECT_EQ(comps[1].fields[8].value, "none");
    // Set directly on the component, past the model: the next listing must show it, as the
    // object's name in quotes.
    gauge->target = root;
    EXPECT_EQ(Shown(*child, "Gauge", "target"), "'Root'");

    EXPECT_FALSE(model.SelectByName("Nobody"));
    EXPECT_EQ(model.selected(), child);  // kept
    EXPECT_TRUE(model.SelectByName("Root"));
    EXPECT_EQ(model.selected(), root);
    // Selects the child again, because the selection had moved to Root and destroying an
    // unselected object would prove nothing.
    model.Select(child->id());

    engine.scene().DestroyImmediate(child);
    EXPECT_EQ(model.selected(), nullptr);  // the selection never dangles
    EXPECT_TRUE(model.SelectedComponents().empty());
}

TEST_F(InspectorModelTest, EditingAFieldChangesTheComponent) {
    struct Case {
        const char* field;
        const char* text;
        const char* shown;  // the value text read back
    };
    // The rows run in order on one Gauge, so the checks after the loop see the last edit of each
    // field: offset 4, 5, 6 and mood Busy. Spaces around a number are dropped, vectors may use
    // commas or brackets with spaces, and a three-number color ends with alpha 1. In #FF000080 the
    // alpha byte 0x80 is 128, and 128 / 255 reads back as 0.5019608.
    const Case cases[] = {
        {"speed", " 2.25 ", "2.25"},
        {"count", "-7", "-7"},
        {"shown", "false", "false"},
        {"label", "Front door", "Front door"},
        {"offset", "1, -2.5, 3", "1, -2.5, 3"},
        {"offset", "[4 5 6]", "4, 5, 6"},
        {"tint", "0.5, 0.25, 0", "0.5, 0.25, 0, 1"},
        {"tint", "#FF000080", "1, 0, 0, 0.5019608"},
        {"turn", "0, 90, 0", "0, 90, 0"},
        {"mood", "Wild", "Wild"},
        {"mood", "1", "Busy"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " = " + c.text);
        std::string why;
        EXPECT_TRUE(model.SetField(gauge->id(), c.field, c.text, &why)) << why;
        EXPECT_EQ(Shown(*child, "Gauge", c.field), c.shown);
    }
    EXPECT_FLOAT_EQ(gauge->speed, 2.25f);
    EXPECT_EQ(gauge->count, -7);
    EXPECT_FALSE(gauge->shown);
    EXPECT_EQ(gauge->label, "Front door");
    EXPECT_EQ(gauge->offset, Vec3(4, 5, 6));
    EXPECT_EQ(gauge->mood, Mood::Busy);
    // The text is Euler angles in degrees while the field holds a quaternion, so the rotations are
    // compared rather than the components.
    EXPECT_TRUE(SameRotation(gauge->turn, Euler(0, 90, 0)));

    std::string why;
    // The component is addressed by its id, so a Transform is edited the same way as a Gauge and
    // nothing has to be selected first.
    EXPECT_TRUE(model.SetField(child->transform().id(), "localPosition", "1, 2, 3", &why)) << why;
    EXPECT_EQ(child->transform().localPosition, Vec3(1, 2, 3));
    EXPECT_TRUE(model.SetField(child->transform().id(), "localScale", "2 2 2", &why)) << why;
    EXPECT_EQ(Shown(*child, "Transform", "localScale"), "2, 2, 2");
}

TEST_F(InspectorModelTest, ABadValueIsRefusedWithAReasonAndTheFieldKept) {
    struct Case {
        const char* field;
        const char* text;
        const char* reason;  // the end of the error line
    };
    // The cases fail at different stages: wrong type of value, wrong number of elements, an
    // unreadable element, an enum value out of range, a kind that takes no text, and an unknown
    // field. The last two have their own wording without "cannot set".
    const Case cases[] = {
        {"speed", "fast", "cannot set speed to \"fast\": expected a number, got a text"},
        {"count", "2.5", "cannot set count to \"2.5\": expected an integer, got a number"},
        {"shown", "yes", "cannot set shown to \"yes\": expected true or false, got a text"},
        {"offset", "1, 2", "cannot set offset to \"1, 2\": expected [x, y, z]"},
        {"offset", "1, x, 3", "cannot set offset to \"1, x, 3\": \"x\" is not a number"},
        {"tint", "#GG0000", "cannot set tint to \"#GG0000\": bad color \"#GG0000\""},
        {"mood", "Sleepy", "cannot set mood to \"Sleepy\": unknown value \"Sleepy\""},
        {"mood", "3", "cannot set mood to \"3\": no value 3 (0 to 2)"},
        {"target", "Root", "\"target\" holds a ref and cannot be set from text"},
        {"nothing", "1", "no field \"nothing\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " = " + c.text);
        const std::string before = Shown(*child, "Gauge", c.field);
        // A new capture for each case, so the count of 1 below belongs to this edit alone.
        LogCapture cap;
        std::string why;
        EXPECT_FALSE(model.SetField(gauge->id(), c.field, c.text, &why));
        EXPECT_EQ(why, std::string("Gauge on 'Child': ") + c.reason);
        EXPECT_EQ(cap.ErrorCount(), 1);
        EXPECT_EQ(Shown(*child, "Gauge", c.field), before);
    }
    EXPECT_FLOAT_EQ(gauge->speed, 1.5f);
    EXPECT_EQ(gauge->offset, Vec3(0, 0, 0));

    // The id is copied first because gauge points to a destroyed component after the next line.
    const ObjectId gone = gauge->id();
    engine.scene().DestroyImmediate(child);
    LogCapture cap;
    std::string why;
    EXPECT_FALSE(model.SetField(gone, "speed", "2", &why));
    // With the component gone there is no type or object to name, so the line starts with
    // "Inspector" instead.
    EXPECT_EQ(why, "Inspector: the component to edit is gone");
}

TEST_F(InspectorModelTest, StoreEditsAndDeletesLandWithTheFramesCommit) {
    // Declared before the store, so the store is destroyed while its folder still exists.
    services_test::TempDir dir;
    auto store = PrefStore::OpenFile(dir.path());
    // A store that is not persistent would have no file to compare, and the raw row checks below
    // depend on one.
    ASSERT_TRUE(store && store->IsPersistent());
    PrefStore::SetCurrent(store.get());
    // Writing to the file is tied to the Commit phase, so an edit stays in memory until the next
    // RunFrame.
    Connection commit = engine.AddPhaseHook(FramePhase::Commit, [&] { store->Commit(); });
    store->SetInt("CONSUMABLE_coins_UNITS", 120);
    store->SetString("OLD", "x");
    // This first frame puts both keys into the file, so the later overwrite and delete act on rows
    // that are really there.
    engine.RunFrame();

    std::string why;
    EXPECT_TRUE(model.SetStoreValue("CONSUMABLE_coins_UNITS", PrefStore::Kind::Int, "900", &why)) << why;
    EXPECT_TRUE(model.SetStoreValue("VOLUME", PrefStore::Kind::Float, "0.5", &why)) << why;
    EXPECT_TRUE(model.DeleteStoreKey("OLD", &why)) << why;
    EXPECT_EQ(model.StoreValue("CONSUMABLE_coins_UNITS"), "900");                // memory at once
    EXPECT_EQ(services_test::ReadRawRows(dir.StoreFile()).count("VOLUME"), 0u);  // the file at the commit
    engine.RunFrame();
    auto rows = services_test::ReadRawRows(dir.StoreFile());
    EXPECT_EQ(rows["CONSUMABLE_coins_UNITS"].value, "900");
    EXPECT_EQ(rows["VOLUME"].kind, "float");
    EXPECT_EQ(rows.count("OLD"), 0u);

    LogCapture cap;
    EXPECT_FALSE(model.SetStoreValue("CONSUMABLE_coins_UNITS", PrefStore::Kind::Int, "lots", &why));
    EXPECT_EQ(why, "Inspector: \"lots\" is not an int (a whole number from -2147483648 to 2147483647)");
    EXPECT_FALSE(model.SetStoreValue("VOLUME", PrefStore::Kind::Float, "nan", &why));
    // OLD was deleted above, so a second delete is an error and not a silent success.
    EXPECT_FALSE(model.DeleteStoreKey("OLD", &why));
    EXPECT_EQ(why, "Inspector: no key \"OLD\"");
    // One logged error for each of the three refusals.
    EXPECT_EQ(cap.ErrorCount(), 3);
    EXPECT_EQ(model.StoreValue("CONSUMABLE_coins_UNITS"), "900");
    // The current store is a raw pointer to a local, so it is cleared before the store goes out of
    // scope.
    PrefStore::SetCurrent(nullptr);
}

TEST_F(InspectorModelTest, TimeScaleIsSetThroughTimeAndANonNumberRefused) {
    std::string why;
    EXPECT_TRUE(model.SetTimeScale(0.25f, &why));
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.25f);
    LogCapture cap;
    // A refused scale leaves the earlier 0.25 in force rather than falling back to 1.
    EXPECT_FALSE(model.SetTimeScale(std::nanf(""), &why));
    EXPECT_FLOAT_EQ(model.timeScale(), 0.25f);
    // The scale is static state that outlives the fixture, so it is put back for the tests that
    // run after this one.
    Time::SetTimeScale(1);
}
