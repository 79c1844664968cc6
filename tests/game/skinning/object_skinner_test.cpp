// Object skinners: the immediate and asynchronous paths, the same-skin test by asset or shortened
// instance name, the start skin from the preference store (and refused saved names), groups of
// object skinners.
#include "game/skinning/object_skinner.h"

#include <gtest/gtest.h>

#include <memory>

#include "game/skinning/base_skinner.h"
#include "game/skinning/group_object_skinner.h"
#include "game/skinning/material_skinner.h"
#include "game/skinning/model_skinner.h"
#include "game/skinning/texture_skinner.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/data/resource_loader.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/texture.h"
#include "platform/services/pref_store.h"
#include "tests/support/scene_fields.h"

using namespace engine;

namespace {

// These texts have to match what the skinners log. The tests take the first as proof that a load
// was skipped and the second as proof that a model could not be loaded, so a change of wording in
// the skinners has to be made here too.
constexpr const char* kSameSkin = "No need to load the skin again.";
constexpr const char* kLoadFailed = "Couldn't load the skin.";

// Each test gets its own engine, loader and preference store. Member order matters: members are
// destroyed in reverse, so `listening` ends the event connections before `changes`, which the
// listeners write to, and before the engine that owns the skinners.
class ObjectSkinnerTest : public ::testing::Test {
  protected:
    Engine e;
    ResourceLoader loader{TINTTOWN_FIXTURES_DIR "/game/skinning"};
    std::unique_ptr<PrefStore> prefs = PrefStore::InMemory();
    std::shared_ptr<Material> paint = std::make_shared<Material>("Paint", kWhite);
    int changes = 0;
    engine::Connections listening;

    void SetUp() override {
        // The loader and the store are in place before a test creates its first object, because
        // start skins are read from the current store and loaded through the engine. SetCurrent
        // takes a plain pointer, so `prefs` stays the owner.
        loader.AttachTo(e);
        PrefStore::SetCurrent(prefs.get());
    }

    // A skinner of type T on a new object with a renderer, configured from scene data.
    template <class T>
    T* Make(const std::string& name, Json fields) {
        GameObject* go = e.scene().CreateObject(name);
        go->AddComponent<MeshRenderer>()->SetMaterials({paint});
        go->SetActive(false);  // fields first, then the creation hooks, as the scene loader does
        auto* s = go->AddComponent<T>();
        testsupport::SceneFields data;
        EXPECT_TRUE(data.Apply(*s, fields)) << (data.errors.empty() ? "" : data.errors[0]);
        // Connected while the object is still inactive, so a skin applied at any point from
        // activation on is counted. Skinners made in the same test share the one counter.
        listening.Add(s->OnSkinChanged.AddListener([this] { ++changes; }));
        go->SetActive(true);
        return s;
    }
    MeshRenderer* RendererOf(Component* c) { return c->gameObject().GetComponent<MeshRenderer>(); }
    // Tests assert the result, so a skin that does not arrive fails the test at that point instead
    // of leaving later lines to read a missing material or model.
    bool Until(std::function<bool()> done) { return testsupport::RunFramesUntil(e, done); }
};

TEST_F(ObjectSkinnerTest, MaterialSkinLoadsAsynchronouslyAndMissingOneLeavesNoMaterial) {
    auto* s = Make<MaterialSkinner>("sign", {{"skinsPath", "Skins"}});
    s->LoadSkin("Red", false);
    // The first request for Red is not served within the call; the count moves only once frames
    // run.
    EXPECT_EQ(changes, 0);
    ASSERT_TRUE(Until([&] { return changes == 1; }));
    ASSERT_NE(RendererOf(s)->sharedMaterial(), nullptr);
    EXPECT_EQ(RendererOf(s)->sharedMaterial()->name, "Red");
    EXPECT_EQ(s->CurrentSkin().name(), "Red");

    // A missing material is applied as "nothing": the count goes from 1 to 2, the renderer ends
    // with no material, and neither Red nor the original paint is kept. Model skinners behave
    // differently and keep what they show.
    s->LoadSkin("Nothing", false);
    ASSERT_TRUE(Until([&] { return changes == 2; })) << "the event is raised for a missing skin too";
    EXPECT_EQ(RendererOf(s)->sharedMaterial(), nullptr);
    EXPECT_FALSE(s->CurrentSkin());
}

// The same-skin test belongs to the asynchronous path. An immediate load of the name already shown
// applies it again and raises the event again.
TEST_F(ObjectSkinnerTest, TextureSkinnerSkipsTheSameNameAsynchronouslyButReloadsImmediately) {
    auto* s = Make<TextureSkinner>("crate", {{"skinsPath", "Skins"}});
    s->LoadSkin("Oak", true);
    EXPECT_EQ(changes, 1) << "the immediate path applies within the call";
    // material() gives this renderer its own instance to modify, while `paint` stays the asset
    // that other renderers may share. A texture written to the shared asset would show up on all
    // of them.
    Material* own = RendererOf(s)->material();
    ASSERT_NE(own->mainTexture, nullptr);
    EXPECT_EQ(own->mainTexture->name, "Oak");
    EXPECT_EQ(paint->mainTexture, nullptr) << "the renderer's own instance, not the shared asset";

    LogCapture log;
    s->LoadSkin("Oak", false);
    // The extra frames would let a wrongly started load finish, so the unchanged count proves that
    // nothing was requested, not just that nothing has arrived yet.
    e.RunFrames(3);
    EXPECT_TRUE(log.Contains(kSameSkin));
    EXPECT_EQ(changes, 1);

    s->LoadSkin("Oak", true);
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(RendererOf(s)->material()->mainTexture->name, "Oak");
}

TEST_F(ObjectSkinnerTest, ModelSkinPlacedTwiceIsSkippedTheSecondTime) {
    // The holder is a separate object, not a child of the skinner's own. It is bound through a
    // scene reference after Make has run, and the placed model must end up under it.
    GameObject* holder = e.scene().CreateObject("head");
    auto* s = Make<ModelSkinner>("person", {{"skinsPath", "Models"}});
    testsupport::SceneFields data;
    data.refs["head"] = holder;
    ASSERT_TRUE(data.Apply(*s, {{"skinHolder", {{"ref", "head"}}}}));

    s->LoadSkin("Hat", false);
    ASSERT_TRUE(Until([&] { return changes == 1; }));
    GameObject* hat = s->CurrentSkin().instance.get();
    ASSERT_NE(hat, nullptr);
    EXPECT_EQ(hat->name(), "Hat") << "the 7-character instance suffix is cut";
    EXPECT_EQ(hat->Parent(), holder);
    EXPECT_EQ(hat->transform().localPosition, Vec3(0, 1.5f, 0)) << "the template's own local placement";

    LogCapture log;
    s->LoadSkin("Hat", false);
    e.RunFrames(3);
    EXPECT_TRUE(log.Contains(kSameSkin));
    EXPECT_EQ(changes, 1);

    // The immediate path raises the event and switches CurrentSkin within the call, but the old
    // Hat is still a child of the holder until the frame ends. Counting children before RunFrame
    // would therefore see a model that is on its way out.
    s->LoadSkin("Cap", true);
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(s->CurrentSkin().instance->name(), "Cap");
    e.RunFrame();  // the replaced instance goes at the end of the frame
    EXPECT_EQ(holder->Children().size(), 1u);

    // Removal is deferred here as well, which is why a frame runs before the holder is expected to
    // be empty.
    s->ClearSkin();
    e.RunFrame();
    EXPECT_FALSE(s->CurrentSkin());
    EXPECT_TRUE(holder->Children().empty());
}

TEST_F(ObjectSkinnerTest, MissingModelKeepsTheCurrentOne) {
    auto* s = Make<ModelSkinner>("person", {{"skinsPath", "Models"}});
    s->LoadSkin("Hat", true);
    ASSERT_EQ(changes, 1);
    LogCapture log;
    // A failed model load changes nothing: it logs, raises no event and leaves Hat in place, so
    // the count stays at 1.
    s->LoadSkin("Crown", true);
    EXPECT_TRUE(log.Contains(kLoadFailed));
    EXPECT_EQ(changes, 1);
    ASSERT_TRUE(s->CurrentSkin());
    EXPECT_EQ(s->CurrentSkin().instance->name(), "Hat");
}

TEST_F(ObjectSkinnerTest, StartSkinComesFromThePreferenceStoreOrTheDefault) {
    // The key is the object ID followed by "_SKIN", so objectID "shopSign" reads "shopSign_SKIN".
    // The default differs from the stored name, so ending up with Red shows that the stored name
    // wins.
    prefs->SetString("shopSign_SKIN", "Red");
    auto* saved = Make<MaterialSkinner>("saved", {{"skinsPath", "Skins"},
                                                  {"objectID", "shopSign"},
                                                  {"defaultSkin", "Missing"},
                                                  {"autoLoadSavedSkin", true}});
    // Nothing is stored under "crate_SKIN", so this skinner falls back to its default, Oak.
    auto* fallback = Make<TextureSkinner>(
        "fallback",
        {{"skinsPath", "Skins"}, {"objectID", "crate"}, {"defaultSkin", "Oak"}, {"autoLoadSavedSkin", true}});
    EXPECT_EQ(changes, 0) << "the start skin loads before the first frame, not at creation";
    // Two events are expected, one from each skinner, since both feed the same counter.
    ASSERT_TRUE(Until([&] { return changes == 2; }));
    EXPECT_EQ(RendererOf(saved)->sharedMaterial()->name, "Red");
    EXPECT_EQ(RendererOf(fallback)->material()->mainTexture->name, "Oak");
}

TEST_F(ObjectSkinnerTest, ControlledByGroupLoadsNothingAtStartButObeysExplicitCalls) {
    auto* s = Make<MaterialSkinner>("sign", {{"skinsPath", "Skins"},
                                             {"defaultSkin", "Red"},
                                             {"autoLoadSavedSkin", true},
                                             {"controlledByGroup", true}});
    // The object has a default skin and autoLoadSavedSkin set, so without controlledByGroup it
    // would load Red in these frames.
    e.RunFrames(5);
    EXPECT_EQ(loader.PendingCount(), 0u);
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(RendererOf(s)->sharedMaterial(), paint.get());
    // The way a scene button calls it: the operation registered on the base reaches the override.
    ASSERT_TRUE(InvokeOperation(*s, "LoadSkin", {Value(std::string("Red")), Value(true)}));
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(RendererOf(s)->sharedMaterial()->name, "Red");
}

// Every skinner that reads a saved start skin, built on an object with a renderer; `raised`
// counts its events (and those of the object skinner a group drives) while `listening` lives.
enum class Kind { Material, Texture, Model, Object, Group };

// Unlike Make, this leaves the object's active state to the caller, who can then start a log
// capture between setup and activation. `raised` is captured by reference, so it must outlive
// `listening`; callers declare it first.
Component* MakeStartSkinner(Kind kind, GameObject* go, Json fields, int& raised,
                            engine::Connections& listening) {
    testsupport::SceneFields data;
    Component* made = nullptr;
    auto count = [&raised] { ++raised; };
    switch (kind) {
        case Kind::Material:
            made = go->AddComponent<MaterialSkinner>();
            listening.Add(static_cast<MaterialSkinner*>(made)->OnSkinChanged.AddListener(count));
            break;
        case Kind::Texture:
            made = go->AddComponent<TextureSkinner>();
            listening.Add(static_cast<TextureSkinner*>(made)->OnSkinChanged.AddListener(count));
            break;
        case Kind::Model:
            made = go->AddComponent<ModelSkinner>();
            listening.Add(static_cast<ModelSkinner*>(made)->OnSkinChanged.AddListener(count));
            break;
        case Kind::Object:
            made = go->AddComponent<ObjectSkinner>();
            listening.Add(static_cast<ObjectSkinner*>(made)->OnSkinChanged.AddListener(count));
            break;
        // The group and the object skinner it drives sit on the same object. `fields` goes to the
        // group alone, so the part has no start skin settings of its own. Both components count
        // into `raised`, so one applied group skin adds 2.
        case Kind::Group: {
            auto* part = go->AddComponent<ObjectSkinner>();
            listening.Add(part->OnSkinChanged.AddListener(count));
            data.refs["part"] = part;
            fields["objectSkinners"] = {{{"ref", "part"}}};
            made = go->AddComponent<GroupObjectSkinner>();
            listening.Add(static_cast<GroupObjectSkinner*>(made)->OnSkinChanged.AddListener(count));
            break;
        }
    }
    // Applied after the switch because the group case first has to register "part" in data.refs
    // and add the objectSkinners entry that refers to it.
    EXPECT_TRUE(data.Apply(*made, fields)) << (data.errors.empty() ? "" : data.errors[0]);
    return made;
}

// The array is indexed by the enum value, so its order has to follow Kind. A new kind needs an
// entry here, in TypeNameOf and in the switch of MakeStartSkinner.
const char* NameOf(Kind k) {
    static const char* names[] = {"material", "texture", "model", "object", "group"};
    return names[static_cast<int>(k)];
}
const char* TypeNameOf(Kind k) {
    static const char* names[] = {"MaterialSkinner", "TextureSkinner", "ModelSkinner", "ObjectSkinner",
                                  "GroupObjectSkinner"};
    return names[static_cast<int>(k)];
}

TEST(ObjectSkinner, SavedSkinNamesThatAreNotPlainNamesAreRefused) {
    auto paint = std::make_shared<Material>("Paint", kWhite);
    // The list covers separators of both styles, dots alone, and ".." at either end of a name. The
    // last entry would lead from Skins back to the real Red material, so for a material skinner a
    // missing file cannot explain why nothing loads.
    const char* names[] = {"../x", "/x", "a/b", "a\\b", "..", "..x", "x..", ".", "../Skins/Red"};
    for (Kind kind : {Kind::Material, Kind::Texture, Kind::Model, Kind::Object, Kind::Group}) {
        for (const char* bad : names) {
            const std::string what = std::string(NameOf(kind)) + " \"" + bad + "\"";
            // Each pair of kind and name gets a fresh engine, loader and store, so error counts,
            // loader errors and cached assets from one pair cannot affect the next.
            Engine local;
            ResourceLoader l{TINTTOWN_FIXTURES_DIR "/game/skinning"};
            l.AttachTo(local);
            auto store = PrefStore::InMemory();
            PrefStore::SetCurrent(store.get());
            store->SetString("door_SKIN", bad);
            GameObject* go = local.scene().CreateObject("door");
            go->AddComponent<MeshRenderer>()->SetMaterials({paint});
            go->SetActive(false);
            int raised = 0;
            engine::Connections listening;
            // The default names a real skin: only the saved name can be the one refused.
            const bool model = kind == Kind::Model || kind == Kind::Object || kind == Kind::Group;
            // The fallback has to exist in the folder the kind reads: Hat in Models, Red or Oak in
            // Skins. Since no event is raised, a refused saved name does not lead to the default
            // being loaded instead.
            const char* fallback = model ? "Hat" : kind == Kind::Material ? "Red" : "Oak";
            Component* s = MakeStartSkinner(kind, go,
                                            {{"skinsPath", model ? "Models" : "Skins"},
                                             {"objectID", "door"},
                                             {"defaultSkin", fallback},
                                             {"autoLoadSavedSkin", true}},
                                            raised, listening);
            // Capture starts before activation so that it includes the refusal of the start skin,
            // which comes once frames run.
            LogCapture log;
            go->SetActive(true);
            local.RunFrames(3);
            // Scene bindings hand names over directly; the immediate path refuses them too.
            if (auto* b = dynamic_cast<BaseSkinner*>(s)) b->LoadSkin(bad, true);
            if (auto* o = dynamic_cast<ObjectSkinner*>(s)) o->LoadSkin(bad, true);
            // Most kinds log twice: once for the saved name at start and once for the explicit
            // LoadSkin call above. A group matches neither cast, so it gets no explicit call and
            // logs only the first.
            const int expectedErrors = kind == Kind::Group ? 1 : 2;
            EXPECT_EQ(log.ErrorCount(), expectedErrors) << what;
            EXPECT_TRUE(log.ContainsSubstring("refused the skin name")) << what;
            EXPECT_TRUE(
                log.ContainsSubstring(std::string(TypeNameOf(kind)) + " on 'door': refused the skin name"))
                << "the line names the registered type: " << what;
            EXPECT_EQ(l.PendingCount(), 0u) << what;
            EXPECT_TRUE(l.Errors().empty()) << "the loader was never asked: " << what;
            EXPECT_EQ(raised, 0) << what;
            // A refused name leaves the renderer untouched, whereas a plain but missing name makes
            // a material skinner clear the material.
            EXPECT_EQ(go->GetComponent<MeshRenderer>()->sharedMaterial(), paint.get()) << what;
            EXPECT_EQ(paint->mainTexture, nullptr) << what;
            EXPECT_TRUE(go->Children().empty()) << "no model placed: " << what;
        }
    }
}

TEST(ObjectSkinner, EmptyDefaultWithNothingSavedAsksForTheFolderItself) {
    struct Case {
        Kind kind;
        bool raises;      // material and texture skinners apply "nothing" and still raise
        bool logsFailed;  // model skinners and groups write "Couldn't load the skin."
    };
    const Case cases[] = {{Kind::Material, true, false},
                          {Kind::Texture, true, false},
                          {Kind::Model, false, true},
                          {Kind::Object, false, true},
                          {Kind::Group, false, true}};
    auto paint = std::make_shared<Material>("Paint", kWhite);
    for (const Case& c : cases) {
        Engine local;
        ResourceLoader l{TINTTOWN_FIXTURES_DIR "/game/skinning"};
        l.AttachTo(local);
        auto store = PrefStore::InMemory();
        PrefStore::SetCurrent(store.get());
        GameObject* go = local.scene().CreateObject("person");
        auto* r = go->AddComponent<MeshRenderer>();
        r->SetMaterials({paint});
        // The texture is set on the renderer's own instance, so clearing it is visible in the
        // texture case while `paint`, shared by all cases, stays without one.
        r->material()->SetTexture(Material::kMainTex, std::make_shared<Texture>(1, 1));
        go->SetActive(false);
        int raised = 0;
        engine::Connections listening;
        // There is no defaultSkin and nothing under "person_SKIN", so the name to load is empty.
        MakeStartSkinner(c.kind, go,
                         {{"skinsPath", "Skins"}, {"objectID", "person"}, {"autoLoadSavedSkin", true}},
                         raised, listening);
        LogCapture log;
        go->SetActive(true);
        local.RunFrames(3);
        // One request per kind, the group included: it asks once for itself, not once more for its
        // part.
        ASSERT_EQ(l.Errors().size(), 1u) << NameOf(c.kind);
        // The closing quote right after the slash shows that nothing followed the folder: "Skins"
        // plus "/" plus an empty name.
        EXPECT_NE(l.Errors()[0].find("\"Skins/\""), std::string::npos)
            << NameOf(c.kind) << ": " << l.Errors()[0];
        EXPECT_EQ(raised, c.raises ? 1 : 0) << NameOf(c.kind);
        EXPECT_EQ(log.Contains(kLoadFailed), c.logsFailed) << NameOf(c.kind);
        // An empty name passes the name check and reaches the loader, unlike the names refused in
        // the previous test.
        EXPECT_FALSE(log.ContainsSubstring("refused the skin name")) << NameOf(c.kind);
        if (c.kind == Kind::Material) {
            EXPECT_EQ(r->sharedMaterial(), nullptr);
        } else if (c.kind == Kind::Texture) {
            EXPECT_EQ(r->material()->mainTexture, nullptr);
        }
    }
}

TEST(ObjectSkinner, LoadedSkinShowsInTheFrameItIsHandedOverAndACachedOneWithinTheCall) {
    struct Case {
        Kind kind;
        const char* folder;
        const char* first;   // loaded from disk
        const char* second;  // anything else, so that the first is no longer shown
        // A group counts 2 because its one part and the group itself each raise an event for the
        // same skin.
        int perApply;        // events raised by one applied skin
    };
    const Case cases[] = {{Kind::Material, "Skins", "Red", "Nothing", 1},
                          {Kind::Texture, "Skins", "Oak", "Nothing", 1},
                          {Kind::Model, "Models", "Hat", "Cap", 1},
                          {Kind::Object, "Models", "Hat", "Cap", 1},
                          {Kind::Group, "Models", "Hat", "Cap", 2}};
    auto paint = std::make_shared<Material>("Paint", kWhite);
    for (const Case& c : cases) {
        Engine local;
        ResourceLoader l{TINTTOWN_FIXTURES_DIR "/game/skinning"};
        l.SetHandOver(ResourceLoader::HandOver::NextFrame);  // one timeline: the frame after the request
        l.AttachTo(local);
        GameObject* go = local.scene().CreateObject("kiosk");
        go->AddComponent<MeshRenderer>()->SetMaterials({paint});
        int raised = 0;
        engine::Connections listening;
        Component* s = MakeStartSkinner(c.kind, go, {{"skinsPath", c.folder}}, raised, listening);
        // The group type shares no base with the others that offers LoadSkin, so the casts pick
        // the call; its LoadSkin takes no immediate flag.
        auto load = [&](const char* name) {
            if (auto* b = dynamic_cast<BaseSkinner*>(s)) b->LoadSkin(name, false);
            if (auto* o = dynamic_cast<ObjectSkinner*>(s)) o->LoadSkin(name, false);
            if (auto* g = dynamic_cast<GroupObjectSkinner*>(s)) g->LoadSkin(name);
        };
        // Gets the object's first frame out of the way, so the frames counted below contain only
        // the requested load.
        local.RunFrame();
        for (const char* name : {c.first, c.second}) {
            const int before = raised;
            load(name);
            EXPECT_EQ(raised, before) << NameOf(c.kind) << " " << name << ": loaded from disk, not yet";
            local.RunFrame();
            EXPECT_EQ(raised, before + c.perApply) << NameOf(c.kind) << " " << name << ": the next frame";
        }
        // The second skin has replaced the first, so the same-skin test does not stop this
        // request. For a group the count goes 2, 4, then 6, the last step without a frame; for a
        // material skinner it goes 1, 2, 3.
        const int before = raised;
        load(c.first);  // cached: the request is done when it is made
        EXPECT_EQ(raised, before + c.perApply) << NameOf(c.kind) << ": a cached skin applies within the call";
    }
}

TEST_F(ObjectSkinnerTest, AppliedMaterialReplacesAModelEnteredAsTheCurrentSkin) {
    // A scene entry in curSkin counts for the same-skin test until the first applied skin,
    // after which only the applied asset (here: none) does.
    GameObject* placed = e.scene().CreateObject("Red");
    // This reference is checked at the end to tell whether the placed object still exists.
    Ref<GameObject> placedRef(placed);
    GameObject* go = e.scene().CreateObject("sign");
    go->AddComponent<MeshRenderer>()->SetMaterials({paint});
    go->SetActive(false);
    auto* s = go->AddComponent<MaterialSkinner>();
    testsupport::SceneFields data;
    data.refs["placed"] = placed;
    // curSkin points at an object that is not a material but is named Red, so its name alone makes
    // the first request for Red count as already shown.
    ASSERT_TRUE(data.Apply(*s, {{"skinsPath", "Skins"}, {"curSkin", {{"ref", "placed"}}}}));
    listening.Add(s->OnSkinChanged.AddListener([this] { ++changes; }));
    go->SetActive(true);

    LogCapture log;
    s->LoadSkin("Red", false);
    EXPECT_TRUE(log.Contains(kSameSkin));
    // Applying a missing skin drops the scene entry as well, so the next request for Red has
    // nothing to match and really loads.
    s->LoadSkin("Nothing", true);
    ASSERT_EQ(changes, 1);
    EXPECT_FALSE(s->CurrentSkin());
    s->LoadSkin("Red", false);
    ASSERT_TRUE(Until([&] { return changes == 2; })) << "nothing is shown, so Red loads";
    EXPECT_EQ(RendererOf(s)->sharedMaterial()->name, "Red");
    // Destruction waits for the end of a frame, so without this frame the check below would pass
    // even if the object had been marked for removal.
    e.RunFrame();
    EXPECT_TRUE(placedRef) << "only forgotten, not destroyed";
}

TEST_F(ObjectSkinnerTest, GroupGivesOneModelToEverySkinnerThenRaisesItsOwnEvent) {
    GameObject* street = e.scene().CreateObject("street");
    testsupport::SceneFields data;
    Json refs = Json::array();
    // One list takes the events of all three parts and of the group, which makes their relative
    // order testable.
    std::vector<std::string> order;
    std::vector<ObjectSkinner*> parts;
    for (int i = 0; i < 3; ++i) {
        GameObject* lamp = e.scene().CreateObject("lamp" + std::to_string(i), &street->transform());
        auto* part = lamp->AddComponent<ObjectSkinner>();
        ASSERT_TRUE(data.Apply(*part, {{"controlledByGroup", true}, {"skinsPath", "Models"}}));
        listening.Add(
            part->OnSkinChanged.AddListener([&order, i] { order.push_back("lamp" + std::to_string(i)); }));
        parts.push_back(part);
        data.refs[lamp->name()] = lamp;
        refs.push_back({{"ref", lamp->name()}});
    }
    auto* group = street->AddComponent<GroupObjectSkinner>();
    ASSERT_TRUE(data.Apply(*group, {{"objectSkinners", refs}, {"skinsPath", "Models"}}));
    listening.Add(group->OnSkinChanged.AddListener([&order] { order.push_back("group"); }));

    group->LoadSkin("Hat");
    // This waits for the first event only, so the full list below also requires that every part
    // and the group are served in the same frame.
    ASSERT_TRUE(Until([&] { return !order.empty(); }));
    EXPECT_EQ(order, (std::vector<std::string>{"lamp0", "lamp1", "lamp2", "group"}));
    for (ObjectSkinner* part : parts) {
        ASSERT_NE(part->CurrentSkin(), nullptr);
        EXPECT_EQ(part->CurrentSkin()->name(), "Hat");
        EXPECT_EQ(part->CurrentSkin()->Parent(), &part->gameObject());
    }
    // The group has no model of its own to report; its current skin is the one its first part
    // shows.
    EXPECT_EQ(group->CurrentSkin(), parts[0]->CurrentSkin());

    LogCapture log;
    group->LoadSkin("Hat");
    e.RunFrames(3);
    EXPECT_TRUE(log.Contains(kSameSkin));
    group->LoadSkin("Crown");
    EXPECT_TRUE(Until([&] { return log.Contains(kLoadFailed); }));
    // The four entries all come from Hat: three lamps and the group. Neither the skipped repeat
    // nor the missing Crown adds an event, and the parts keep their models.
    EXPECT_EQ(order.size(), 4u);
    EXPECT_EQ(parts[2]->CurrentSkin()->name(), "Hat");
}

TEST_F(ObjectSkinnerTest, ObjectSkinnerLoadsItsOwnStartSkinAndReplacesASceneModel) {
    GameObject* go = e.scene().CreateObject("kiosk");
    GameObject* placed = e.scene().CreateObject("Placeholder", &go->transform());
    go->SetActive(false);
    auto* s = go->AddComponent<ObjectSkinner>();
    testsupport::SceneFields data;
    data.refs["placed"] = placed;
    // No name is stored for "kiosk", so the default Cap loads. curSkinGO marks the placeholder as
    // the current model, which makes it the one to be replaced.
    ASSERT_TRUE(data.Apply(*s, {{"skinsPath", "Models"},
                                {"objectID", "kiosk"},
                                {"defaultSkin", "Cap"},
                                {"autoLoadSavedSkin", true},
                                {"curSkinGO", {{"ref", "placed"}}}}));
    listening.Add(s->OnSkinChanged.AddListener([this] { ++changes; }));
    go->SetActive(true);
    ASSERT_TRUE(Until([&] { return changes == 1; }));
    // The placeholder leaves at the end of a frame, so one more frame runs before the children are
    // counted. Here the scene model is removed, while a material skinner only forgets its scene
    // entry.
    e.RunFrame();
    ASSERT_EQ(go->Children().size(), 1u);
    EXPECT_EQ(go->Children()[0]->name(), "Cap");
    EXPECT_EQ(s->CurrentSkin(), go->Children()[0].get());
}

}  // namespace
