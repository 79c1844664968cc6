// Group skinners: colors, materials and textures put on every renderer of a group, the
// same-skin test on the reference renderer, missing resources, double-sided slots and the
// customization types; the plain base skinner ignores everything.
#include <gtest/gtest.h>

#include <memory>

#include "game/makeover/customization.h"
#include "game/skinning/group_base_skinner.h"
#include "game/skinning/group_global_skinner.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/data/prefab.h"
#include "platform/data/resource_loader.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/texture.h"
#include "tests/support/scene_fields.h"

using namespace engine;

namespace {

// The tests search the log for these texts to tell a skipped skin from a failed load, so they have
// to match the skinner's wording.
constexpr const char* kSameSkin = "No need to load the skin again.";
constexpr const char* kLoadFailed = "Couldn't load the skin.";

std::shared_ptr<Customization> ColorSkin(Color c) {
    auto s = std::make_shared<Customization>();
    s->customizationType = CustomizationType::Color;
    s->PaintColor = c;
    return s;
}
std::shared_ptr<Customization> MaterialSkin(const std::string& name) {
    auto s = std::make_shared<Customization>();
    s->customizationType = CustomizationType::Material;
    // Only the name counts: the color here must never reach a renderer.
    s->Material = std::make_shared<Material>(name, Color(0, 1, 0, 1));
    return s;
}
// The 1x1 texture is a carrier for the name. The skinner has to fetch the texture of that name
// through the loader, so a name with no resource fails even though this object exists.
std::shared_ptr<Customization> TextureSkin(const std::string& name) {
    auto s = std::make_shared<Customization>();
    s->customizationType = CustomizationType::Texture;
    s->Texture = std::make_shared<Texture>(1, 1);
    s->Texture->name = name;
    return s;
}

// Each test gets its own engine, loader and empty group; MakeGroup fills in the pieces and the
// skinner, and `changes` counts the skinner's OnSkinChanged events. Member order matters: `group`
// is created from `e`, so `e` has to be declared first, and `listening` comes last, so it is
// destroyed before the engine and the objects whose events it listens to.
class GroupSkinnerTest : public ::testing::Test {
  protected:
    Engine e;
    ResourceLoader loader{TINTTOWN_FIXTURES_DIR "/game/skinning"};
    std::shared_ptr<Material> paint = std::make_shared<Material>("Paint", Color(1, 1, 1, 1));
    GameObject* group = e.scene().CreateObject("door");
    std::vector<MeshRenderer*> pieces;
    GroupGlobalSkinner* skinner = nullptr;
    int changes = 0;
    engine::Connections listening;

    // LoadSkin is not handed a loader, so the one attached to the engine has to be in place before
    // a test body asks for a skin.
    void SetUp() override { loader.AttachTo(e); }

    // A group of `count` renderers, each with `slots` material slots sharing the paint asset.
    void MakeGroup(int count, Json fields = Json::object(), int slots = 1) {
        testsupport::SceneFields data;
        Json refs = Json::array();
        for (int i = 0; i < count; ++i) {
            GameObject* piece = e.scene().CreateObject("piece" + std::to_string(i), &group->transform());
            auto* r = piece->AddComponent<MeshRenderer>();
            // Every slot of every piece starts with the same Material object. A skin that changed
            // it in place would alter `paint` itself, which the color test checks for.
            r->SetMaterials(std::vector<std::shared_ptr<Material>>(slots, paint));
            pieces.push_back(r);
            data.refs[piece->name()] = piece;
            refs.push_back({{"ref", piece->name()}});
        }
        skinner = group->AddComponent<GroupGlobalSkinner>();
        // Set after the caller's fields, so a "skinners" entry passed in would be replaced by the
        // pieces made here.
        fields["skinners"] = refs;
        // The references are resolved by name through `data.refs`, so the pieces have to exist by
        // now. A failed assertion here leaves MakeGroup only; the test body goes on.
        ASSERT_TRUE(data.Apply(*skinner, fields));
        listening.Add(skinner->OnSkinChanged.AddListener([this] { ++changes; }));
    }
    // Stops at the first count above zero. A test that has already seen a change must set
    // `changes` back to 0 first, or wait with its own condition, else this returns without waiting
    // for the new load. The result of the wait is dropped, so callers check `changes` afterwards.
    void RunUntilChanged() {
        testsupport::RunFramesUntil(e, [this] { return changes > 0; });
    }
    // Nothing is range-checked: `piece` must be below the count given to MakeGroup and `slot`
    // below that renderer's number of materials.
    Material& Mat(int piece, int slot = 0) { return *pieces[piece]->materials()[slot]; }
};

// The paint is white with alpha 1, so the skin is off by one millionth in alpha alone. Together
// with the next test this brackets the tolerance: a squared difference of about 1e-12 is the same
// color, while 0.01 squared, 1e-4, is a new one.
TEST_F(GroupSkinnerTest, SameColorWithinToleranceIsSkipped) {
    MakeGroup(2);
    LogCapture log;
    skinner->LoadSkin(ColorSkin(Color(1, 1, 1, 1.000001f)), 0);  // squared difference 1e-12
    EXPECT_TRUE(log.Contains(kSameSkin));
    EXPECT_EQ(changes, 0);
}

TEST_F(GroupSkinnerTest, ColorOffByOneHundredthGoesOnEveryRendererAndClearsTextures) {
    MakeGroup(3);
    auto wood = std::make_shared<Texture>(1, 1);
    // Textures go on first, so that their removal by the color skin can be seen.
    for (int i = 0; i < 3; ++i) Mat(i).SetTexture(Material::kMainTex, wood);
    const Color skin(1, 0.99f, 1, 1);
    LogCapture log;
    skinner->LoadSkin(ColorSkin(skin), 0);
    // No frame has run since LoadSkin, so a color put off to a later frame would fail here.
    EXPECT_EQ(changes, 1) << "the color routine applies within the call";
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Mat(i).color, skin) << i;
        EXPECT_EQ(Mat(i).mainTexture, nullptr) << i;
    }
    EXPECT_EQ(paint->color, kWhite) << "the shared asset is untouched";
    EXPECT_FALSE(log.Contains(kSameSkin));
}

// The customization's own material is green (0, 1, 0) and the fixture resource of the same name is
// grey (0.5, 0.5, 0.5), so the color tells which of the two reached the renderers.
TEST_F(GroupSkinnerTest, MaterialIsLoadedByNameAndPutOnEveryRenderer) {
    MakeGroup(2);
    skinner->LoadSkin(MaterialSkin("Stone"), 0);
    EXPECT_EQ(changes, 0) << "materials load asynchronously";
    RunUntilChanged();
    ASSERT_EQ(changes, 1);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(Mat(i).name, "Stone");
        EXPECT_EQ(Mat(i).color, Color(0.5f, 0.5f, 0.5f, 1))
            << "the loaded resource, not the referenced asset";
    }
}

// Piece 0 is the reference and already carries the requested name, so the request ends there.
// Piece 1 keeps "Brick": a group with mixed materials is not evened out by asking for the
// reference's skin.
TEST_F(GroupSkinnerTest, MaterialNamedLikeTheReferenceRendererIsSkippedEvenIfOthersDiffer) {
    MakeGroup(2);
    pieces[0]->SetMaterial(0, std::make_shared<Material>("Stone", kWhite));
    pieces[1]->SetMaterial(0, std::make_shared<Material>("Brick", kWhite));
    LogCapture log;
    skinner->LoadSkin(MaterialSkin("Stone"), 0);
    // Materials load over several frames, so a load started in spite of the match gets time to
    // finish and show itself.
    e.RunFrames(10);
    EXPECT_TRUE(log.Contains(kSameSkin));
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(Mat(1).name, "Brick");
}

TEST(GroupSkinner, TextureGoesToTheCallersSlotOnlyOnADoubleSidedGroup) {
    struct Case {
        bool doubleSided;
        int changedSlot;
        int keptSlot;
    };
    // Both cases pass slot 1 to LoadSkin. The double-sided group changes slot 1 and keeps slot 0;
    // the other one changes slot 0 and keeps slot 1, so there the caller's slot has no effect.
    for (Case c : {Case{true, 1, 0}, Case{false, 0, 1}}) {
        Engine local;
        ResourceLoader l{TINTTOWN_FIXTURES_DIR "/game/skinning"};
        l.AttachTo(local);
        GameObject* g = local.scene().CreateObject("window");
        std::vector<MeshRenderer*> rs;
        testsupport::SceneFields data;
        Json refs = Json::array();
        for (int i = 0; i < 2; ++i) {
            GameObject* p = local.scene().CreateObject("pane" + std::to_string(i), &g->transform());
            auto* r = p->AddComponent<MeshRenderer>();
            // Each slot has its own material object in a color that is neither white nor the other
            // slot's, so a change to the wrong slot cannot go unnoticed.
            r->SetMaterials({std::make_shared<Material>("Front", Color(0.2f, 0.3f, 0.4f, 1)),
                             std::make_shared<Material>("Back", Color(0.5f, 0.6f, 0.7f, 1))});
            rs.push_back(r);
            data.refs[p->name()] = p;
            refs.push_back({{"ref", p->name()}});
        }
        auto* s = g->AddComponent<GroupGlobalSkinner>();
        ASSERT_TRUE(data.Apply(*s, {{"skinners", refs}, {"isDoubleSided", c.doubleSided}}));
        int raised = 0;
        engine::Connections listening;
        listening.Add(s->OnSkinChanged.AddListener([&raised] { ++raised; }));
        // Read before the load. Both panes are built alike, so the first one's color serves for
        // comparing both.
        const Color kept = rs[0]->materials()[c.keptSlot]->color;

        s->LoadSkin(TextureSkin("Wood"), 1);
        testsupport::RunFramesUntil(local, [&raised] { return raised > 0; });
        ASSERT_EQ(raised, 1) << "double-sided " << c.doubleSided;
        for (MeshRenderer* r : rs) {
            const Material& changed = *r->materials()[c.changedSlot];
            ASSERT_NE(changed.mainTexture, nullptr);
            EXPECT_EQ(changed.mainTexture->name, "Wood");
            // The old tint is replaced by white, so the texture shows in its own colors.
            EXPECT_EQ(changed.color, kWhite);
            EXPECT_EQ(r->materials()[c.keptSlot]->mainTexture, nullptr);
            EXPECT_EQ(r->materials()[c.keptSlot]->color, kept);
        }
    }
}

// Three outcomes are told apart: the skin is applied, the loader is asked and fails, or the
// skinner refuses the name itself. A name is looked up under the skinner's folder, "Red" with
// materialsPath "Skins" for instance; an empty name still reaches the loader as the bare folder,
// while a name with a slash in it, upwards or into a subfolder, is refused before the loader is
// asked.
TEST(GroupSkinner, AssetNamesResolveInsideTheSkinnersFoldersOnly) {
    struct Case {
        const char* what;
        std::shared_ptr<Customization> skin;
        Json fields;
        const char* appliedName;  // the material or texture name every renderer shows; none: unchanged
        const char* loaderLine;   // part of the loader's one error line; none: the loader was not asked
        bool refused;             // the skinner's own refusal line
    };
    const Case cases[] = {
        {"own materials folder", MaterialSkin("Red"), {{"materialsPath", "Skins"}}, "Red", nullptr, false},
        {"own textures folder", TextureSkin("Oak"), {{"texturesPath", "Skins"}}, "Oak", nullptr, false},
        {"empty material name", MaterialSkin(""), Json::object(), nullptr, "\"Materials/\"", false},
        {"empty texture name", TextureSkin(""), Json::object(), nullptr, "\"Textures/\"", false},
        {"material out of its folder", MaterialSkin("../Skins/Red"), Json::object(), nullptr, nullptr, true},
        {"material in a subfolder", MaterialSkin("Sub/Stone"), Json::object(), nullptr, nullptr, true},
        {"texture out of its folder", TextureSkin("../Textures/Wood"), Json::object(), nullptr, nullptr,
         true},
    };
    for (const Case& c : cases) {
        Engine local;
        // A new loader for each case, so its error list holds this case's errors alone.
        ResourceLoader l{TINTTOWN_FIXTURES_DIR "/game/skinning"};
        l.AttachTo(local);
        GameObject* g = local.scene().CreateObject("wall");
        GameObject* p = local.scene().CreateObject("bricks", &g->transform());
        auto* r = p->AddComponent<MeshRenderer>();
        r->SetMaterials({std::make_shared<Material>("Paint", Color(0.2f, 0.3f, 0.4f, 1))});
        auto* s = g->AddComponent<GroupGlobalSkinner>();
        testsupport::SceneFields data;
        data.refs["bricks"] = p;
        Json fields = c.fields;
        fields["skinners"] = {{{"ref", "bricks"}}};
        ASSERT_TRUE(data.Apply(*s, fields)) << c.what;
        int raised = 0;
        engine::Connections listening;
        listening.Add(s->OnSkinChanged.AddListener([&raised] { ++raised; }));

        LogCapture log;
        s->LoadSkin(c.skin, 0);
        // A failed or refused request raises no event, so the wait also ends once nothing is
        // pending. A refused one has nothing pending from the start.
        testsupport::RunFramesUntil(local, [&] { return raised > 0 || l.PendingCount() == 0; });
        // Two more frames let a late change or event arrive before the checks that nothing
        // happened.
        local.RunFrames(2);
        const Material& m = *r->materials()[0];
        if (c.appliedName) {
            EXPECT_EQ(raised, 1) << c.what;
            // A material skin shows by the name of the material, a texture skin by the name of the
            // main texture; a missing texture reads as an empty name and fails the comparison
            // below.
            const std::string shown = c.skin->customizationType == CustomizationType::Material
                                          ? m.name
                                          : (m.mainTexture ? m.mainTexture->name : "");
            EXPECT_EQ(shown, c.appliedName) << c.what;
            continue;
        }
        EXPECT_EQ(raised, 0) << c.what;
        EXPECT_EQ(m.name, "Paint") << c.what;
        EXPECT_EQ(m.color, Color(0.2f, 0.3f, 0.4f, 1)) << c.what;
        EXPECT_EQ(m.mainTexture, nullptr) << c.what;
        // Each unsuccessful case logs exactly one of these two: the refusal when the name is
        // turned down, the failed load when the loader found nothing.
        EXPECT_EQ(log.ContainsSubstring("refused the skin name"), c.refused) << c.what;
        EXPECT_EQ(log.Contains(kLoadFailed), !c.refused) << c.what;
        if (c.loaderLine) {
            ASSERT_EQ(l.Errors().size(), 1u) << c.what;
            EXPECT_NE(l.Errors()[0].find(c.loaderLine), std::string::npos) << c.what << ": " << l.Errors()[0];
        } else {
            EXPECT_TRUE(l.Errors().empty()) << "the loader was never asked: " << c.what;
        }
    }
}

TEST_F(GroupSkinnerTest, LoadedSkinShowsInTheFrameItIsHandedOverAndACachedOneWithinTheCall) {
    // With the hand-over fixed to the next frame, the single RunFrame below is enough, and a skin
    // that shows one frame later fails the test.
    loader.SetHandOver(ResourceLoader::HandOver::NextFrame);  // one timeline: the frame after the request
    MakeGroup(2);
    struct Case {
        const char* what;
        std::shared_ptr<Customization> first, second;
    };
    const Case cases[] = {{"material", MaterialSkin("Stone"), MaterialSkin("Brick")},
                          {"texture", TextureSkin("Wood"), TextureSkin("Tiles")}};
    for (const Case& c : cases) {
        // Both names are new to the loader, so each needs its frame. Applying the second also
        // takes the first off the group, without which the repeated request further down would be
        // skipped as the same skin.
        for (const auto& skin : {c.first, c.second}) {
            const int before = changes;
            skinner->LoadSkin(skin, 0);
            EXPECT_EQ(changes, before) << c.what << ": loaded from disk, not yet";
            e.RunFrame();
            EXPECT_EQ(changes, before + 1) << c.what << ": the next frame";
        }
        const int before = changes;
        // The count is checked with no frame run in between, so a cached skin that waited for the
        // next frame would fail.
        skinner->LoadSkin(c.first, 0);  // cached: the request is done when it is made
        EXPECT_EQ(changes, before + 1) << c.what << ": a cached skin applies within the call";
    }
}

TEST_F(GroupSkinnerTest, TextureNotFoundChangesNothing) {
    MakeGroup(2);
    const Color red(1, 0, 0, 1);
    // Red, not the paint's white, since a texture skin turns renderers white; if the failed load
    // had done that part of its work, the color would give it away.
    skinner->LoadSkin(ColorSkin(red), 0);
    // The red skin has already counted one change.
    changes = 0;
    LogCapture log;
    skinner->LoadSkin(TextureSkin("Marble"), 0);
    // A failed load raises no event, so the log line is what the wait can go by.
    EXPECT_TRUE(testsupport::RunFramesUntil(e, [&log] { return log.Contains(kLoadFailed); }));
    e.RunFrame();
    EXPECT_EQ(changes, 0);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(Mat(i).color, red);
        EXPECT_EQ(Mat(i).mainTexture, nullptr);
    }
}

TEST_F(GroupSkinnerTest, ResourceOfAnotherKindCountsAsMissing) {
    // The texture folder is pointed at the materials, so the requested path exists but holds a
    // resource of the wrong type. It has to end like a missing file, with the same log line and no
    // change.
    MakeGroup(1, {{"texturesPath", "Materials"}});
    LogCapture log;
    skinner->LoadSkin(TextureSkin("Stone"), 0);  // Materials/Stone is a material
    EXPECT_TRUE(testsupport::RunFramesUntil(e, [&log] { return log.Contains(kLoadFailed); }));
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(Mat(0).mainTexture, nullptr);
}

TEST_F(GroupSkinnerTest, TextureAfterColorTurnsWhiteAndColorAfterTextureDropsIt) {
    MakeGroup(2);
    skinner->LoadSkin(ColorSkin(Color(0, 0, 1, 1)), 0);
    // The blue skin was applied within the call and counted; RunUntilChanged would otherwise
    // return before the texture is loaded.
    changes = 0;
    skinner->LoadSkin(TextureSkin("Tiles"), 0);
    RunUntilChanged();
    ASSERT_EQ(changes, 1);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(Mat(i).color, kWhite);
        ASSERT_NE(Mat(i).mainTexture, nullptr);
        EXPECT_EQ(Mat(i).mainTexture->name, "Tiles");
    }
    // The capture starts after the first "Tiles" load, so the line found below can come only from
    // the repeated request.
    LogCapture log;
    skinner->LoadSkin(TextureSkin("Tiles"), 0);
    e.RunFrame();
    EXPECT_TRUE(log.Contains(kSameSkin)) << "the texture name is read back from the reference renderer";

    skinner->LoadSkin(ColorSkin(Color(0, 1, 0, 1)), 0);
    // One for the texture and one for this color; the repeated "Tiles" request added none.
    EXPECT_EQ(changes, 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(Mat(i).color, Color(0, 1, 0, 1));
        EXPECT_EQ(Mat(i).mainTexture, nullptr);
    }
}

TEST_F(GroupSkinnerTest, TypeOutsideTheThreeStartsNothing) {
    MakeGroup(1);
    auto odd = ColorSkin(Color(1, 0, 0, 1));
    // The red color stays set, so a skinner that treated an unknown type as a color would turn the
    // piece red. The request is dropped without even a log line.
    odd->customizationType = static_cast<CustomizationType>(3);
    LogCapture log;
    skinner->LoadSkin(odd, 0);
    e.RunFrames(5);
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(Mat(0).color, kWhite);
}

// A null customization ends in one logged error and no event, instead of being dereferenced.
TEST_F(GroupSkinnerTest, MissingCustomizationIsRefusedWithAnError) {
    MakeGroup(1);
    LogCapture log;
    skinner->LoadSkin(std::shared_ptr<Customization>(), 0);
    EXPECT_EQ(log.ErrorCount(), 1);
    EXPECT_EQ(changes, 0);
}

// MakeGroup is not used here, so `skinner` and `pieces` stay empty and the base skinner is wired
// up by hand, with the same event counter. One skin of each type is requested, and all three must
// pass without an event, a log line or a touched renderer.
TEST_F(GroupSkinnerTest, PlainBaseSkinnerIgnoresEveryRequest) {
    GameObject* piece = e.scene().CreateObject("piece", &group->transform());
    auto* r = piece->AddComponent<MeshRenderer>();
    r->SetMaterials({paint});
    auto* base = group->AddComponent<GroupBaseSkinner>();
    testsupport::SceneFields data;
    data.refs["piece"] = piece;
    ASSERT_TRUE(data.Apply(*base, {{"skinners", {{{"ref", "piece"}}}}}));
    listening.Add(base->OnSkinChanged.AddListener([this] { ++changes; }));
    LogCapture log;
    base->LoadSkin(ColorSkin(Color(1, 0, 0, 1)), 0);
    base->LoadSkin(MaterialSkin("Stone"), 0);
    base->LoadSkin(TextureSkin("Wood"), 1);
    e.RunFrames(30);
    EXPECT_EQ(changes, 0);
    EXPECT_TRUE(log.Lines().empty());
    // The pointers are compared, so even a copy that looks the same as the paint would fail.
    EXPECT_EQ(r->sharedMaterial(), paint.get()) << "not even an instance was made";
    EXPECT_EQ(base->CurrentSkin(), r);
}

TEST_F(GroupSkinnerTest, CollectsActiveRenderersInHierarchyOrderAtCreation) {
    GameObject* root = e.scene().CreateObject("roof");
    // The flag that asks for collecting is applied while the root is inactive, and the collecting
    // happens on activation. By then the hierarchy has to be complete, so every child is added
    // before SetActive(true).
    root->SetActive(false);  // creation hooks run when it becomes active
    auto* own = root->AddComponent<MeshRenderer>();
    GameObject* a = e.scene().CreateObject("a", &root->transform());
    auto* ra = a->AddComponent<MeshRenderer>();
    GameObject* a1 = e.scene().CreateObject("a1", &a->transform());
    auto* ra1 = a1->AddComponent<MeshRenderer>();
    GameObject* hidden = e.scene().CreateObject("hidden", &root->transform());
    hidden->AddComponent<MeshRenderer>();
    hidden->SetActive(false);
    GameObject* b = e.scene().CreateObject("b", &root->transform());
    auto* rb = b->AddComponent<MeshRenderer>();
    auto* s = root->AddComponent<GroupGlobalSkinner>();
    testsupport::SceneFields data;
    ASSERT_TRUE(data.Apply(*s, {{"initializeSkinnersArrayOnAwake", true}}));
    root->SetActive(true);
    const auto& list = s->Skinners();
    // Five renderers exist and four are collected: the hidden one is left out. The order is depth
    // first, a parent before its children, so a1 comes ahead of b. It matters because the first
    // renderer serves as the reference for the same-skin test.
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[0].get(), own);
    EXPECT_EQ(list[1].get(), ra);
    EXPECT_EQ(list[2].get(), ra1);
    EXPECT_EQ(list[3].get(), rb);
}

TEST_F(GroupSkinnerTest, RendererWithoutTheNamedSlotIsReportedAndLeftOut) {
    MakeGroup(2, {{"isDoubleSided", true}}, 2);
    // The group is double-sided and slot 1 is requested, which this piece no longer has.
    pieces[1]->SetMaterials({paint});  // only slot 0
    LogCapture log;
    skinner->LoadSkin(TextureSkin("Wood"), 1);
    RunUntilChanged();
    EXPECT_EQ(changes, 1);
    ASSERT_NE(Mat(0, 1).mainTexture, nullptr);
    EXPECT_EQ(Mat(0, 1).mainTexture->name, "Wood");
    // The missing slot is not added to make room for the texture; the piece is reported with one
    // error, and the rest of the group still gets the skin and raises the event.
    EXPECT_EQ(pieces[1]->materialCount(), 1);
    EXPECT_EQ(log.ErrorCount(), 1);
}

TEST_F(GroupSkinnerTest, DeactivatedSkinnerDropsItsPendingLoad) {
    MakeGroup(2);
    skinner->LoadSkin(MaterialSkin("Brick"), 0);
    // Done while the load is still under way, with no frame run since the request.
    group->SetActive(false);
    // The loader finishes its work although the skinner is inactive, so the result is there by the
    // time the group comes back. Reactivating must not pick it up again.
    testsupport::RunFramesUntil(e, [this] { return loader.PendingCount() == 0; });
    group->SetActive(true);
    e.RunFrames(2);
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(Mat(0).name, "Paint");
}

TEST_F(GroupSkinnerTest, TemplateSkinnerAppliesCustomizationAssets) {
    auto door = loader.Load<Prefab>("Templates/Door");
    ASSERT_TRUE(door && door->root);
    GameObject* copy = e.scene().Instantiate(*door->root);
    auto* s = copy->GetComponent<GroupGlobalSkinner>();
    ASSERT_NE(s, nullptr);
    // No fields are applied here, so both renderers were found by the template's own settings when
    // the copy was created.
    ASSERT_EQ(s->Skinners().size(), 2u) << "collected at creation";
    listening.Add(s->OnSkinChanged.AddListener([this] { ++changes; }));

    // Slot 1 is requested but slot 0 is the one that changes, as in the group above that is not
    // double-sided.
    s->LoadSkin(loader.Load<Customization>("Customizations/Door_Stone"), 1);
    RunUntilChanged();
    ASSERT_EQ(changes, 1);
    for (const auto& r : s->Skinners()) EXPECT_EQ(r->materials()[0]->name, "Stone");

    s->LoadSkin(loader.Load<Customization>("Customizations/Door_Wood"), 1);
    // `changes` is already 1, so RunUntilChanged would not wait; the condition names the second
    // change instead.
    testsupport::RunFramesUntil(e, [this] { return changes == 2; });
    ASSERT_EQ(changes, 2);
    for (const auto& r : s->Skinners()) {
        ASSERT_NE(r->materials()[0]->mainTexture, nullptr);
        EXPECT_EQ(r->materials()[0]->mainTexture->name, "Wood");
        EXPECT_EQ(r->materials()[0]->color, kWhite);
    }
}

}  // namespace
