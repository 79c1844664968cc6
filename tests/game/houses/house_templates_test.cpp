// The five shipped house templates, each with its low-detail twin: they load, start fresh or
// fully restored, offer a choice for every selection slot of the main scene's panel, turn each
// facade to the camera with views that face it, and the barn's double-sided doors put a choice
// on their visible face at rest and on their hidden back while the preview bounces.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/makeover/customization.h"
#include "game/makeover/level_manager.h"
#include "game/skinning/group_base_skinner.h"
#include "platform/data/scene_loader.h"
#include "platform/render/renderer.h"
#include "tests/game/houses/houses_world.h"
#include "utilities/camera/z_camera_view.h"

namespace {

using housestest::World;

// The five hand-made houses and the generated ones after them.
constexpr int kHousesCount = 50;
const std::vector<std::string> kTemplates = [] {
    std::vector<std::string> names;
    for (int k = 0; k < kHousesCount; ++k) names.push_back("House_" + std::to_string(k));
    return names;
}();

std::string Path(const std::string& name) {
    return "Houses/" + name;
}

// The main scene's panel: how many selection slots it has and how many templates it cycles.
struct Panel {
    int slots = -1;
    int housesCount = -1;
};
Panel MainPanel() {
    World w;
    auto result = engine::SceneLoader::Load("Scenes/Main", w.e.scene(), w.loader);
    EXPECT_TRUE(result.ok()) << (result.errors.empty() ? "" : result.errors.front());
    Panel p;
    if (LevelManager* lm = LevelManager::Instance.get()) {
        p.slots = static_cast<int>(lm->selectionIMGS.size());
        p.housesCount = lm->housesCount;
    }
    return p;
}

class HouseTemplate : public ::testing::TestWithParam<std::string> {
  protected:
    World w;
    std::string name = GetParam();
};

TEST(HouseTemplates, TheMainSceneCyclesThroughEveryShippedTemplate) {
    Panel p = MainPanel();
    EXPECT_EQ(p.housesCount, kHousesCount);
    EXPECT_EQ(p.slots, 4);
}

TEST_P(HouseTemplate, LoadsWithTwoToFourFacadesOfTwoToFourObjects) {
    House* h = w.Create(Path(name));
    ASSERT_NE(h, nullptr) << name << " has no House on its root";
    EXPECT_TRUE(w.loader.Errors().empty()) << w.loader.Errors().front();
    EXPECT_EQ(h->GetName(), name);
    ASSERT_GE(h->FacadeCount(), 2);
    EXPECT_LE(h->FacadeCount(), 4);
    for (Facade* f : h->GetFacades()) {
        ASSERT_NE(f, nullptr);
        EXPECT_GE(f->ObjectCount(), 2) << f->gameObject().name();
        EXPECT_LE(f->ObjectCount(), 4) << f->gameObject().name();
    }
    EXPECT_GE(h->GetUpgrades().size(), 3u);
    EXPECT_LE(h->GetUpgrades().size(), 4u);
}

TEST_P(HouseTemplate, OffersAChoiceForEverySlotOfThePanelOnEveryObject) {
    const int slots = MainPanel().slots;
    ASSERT_GT(slots, 0);
    House* h = w.Create(Path(name));
    ASSERT_NE(h, nullptr);
    for (Facade* f : h->GetFacades())
        for (int i = 0; i < f->ObjectCount(); ++i) {
            CustomizableObject* o = f->GetObject(i);
            ASSERT_NE(o, nullptr);
            EXPECT_GE(o->CustomizationCount(), slots) << o->gameObject().name();
            for (const auto& c : o->GetCustomizations()) {
                ASSERT_NE(c, nullptr) << o->gameObject().name();
                EXPECT_GE(c->Price, 0) << c->name;  // the plain choice of each object is free
            }
        }
}

TEST_P(HouseTemplate, InitializesFreshWithNothingSaved) {
    House* h = w.Create(Path(name));
    ASSERT_NE(h, nullptr);
    h->Initialize(7);
    EXPECT_FALSE(h->IsCustomized());
    EXPECT_EQ(h->GetCurrFacadeIndex(), 0);
    EXPECT_EQ(h->GetCurrFacade(), h->GetFacade(0));
    EXPECT_EQ(h->GetHouseValue(), 0.f);
    for (Facade* f : h->GetFacades()) {
        EXPECT_EQ(f->GetSelectedObjectIndex(), 0);
        for (int v : f->GetCustomizedObjects()) EXPECT_EQ(v, -1);
    }
}

TEST_P(HouseTemplate, InitializesCompleteWithEveryChoiceSaved) {
    House* probe = w.Create(Path(name));
    ASSERT_NE(probe, nullptr);
    // A different slot per object, so a restore that mixes objects up shows in the value.
    float expected = 0;
    const int id = 12;
    for (int fi = 0; fi < probe->FacadeCount(); ++fi) {
        Facade* f = probe->GetFacade(fi);
        for (int oi = 0; oi < f->ObjectCount(); ++oi) {
            auto list = f->GetObject(oi)->GetCustomizations();
            int pick = (fi + oi + 1) % static_cast<int>(list.size());
            w.store->SetInt(std::to_string(id) + "_" + std::to_string(fi) + "_" + std::to_string(oi), pick);
            expected += static_cast<float>(list[pick]->Value);
        }
    }
    House* h = w.Create(Path(name));
    h->Initialize(id);
    EXPECT_TRUE(h->IsCustomized());
    EXPECT_EQ(h->GetCurrFacade(), nullptr);
    EXPECT_FLOAT_EQ(h->GetHouseValue(), expected);
    for (int fi = 0; fi < h->FacadeCount(); ++fi)
        for (int oi = 0; oi < h->GetFacade(fi)->ObjectCount(); ++oi) {
            CustomizableObject* o = h->GetFacade(fi)->GetObject(oi);
            EXPECT_TRUE(o->IsCustomized());
            EXPECT_EQ(o->GetCurrentCustomizationIndex(), (fi + oi + 1) % o->CustomizationCount());
        }
}

TEST_P(HouseTemplate, ItsLowTwinHasTheSameFacadesObjectsAndCustomizations) {
    House* h = w.Create(Path(name));
    House* low = w.Create(Path(name + "_Low"));
    ASSERT_NE(h, nullptr);
    ASSERT_NE(low, nullptr) << name << "_Low";
    EXPECT_EQ(low->GetName(), name + "_Low");
    ASSERT_EQ(low->FacadeCount(), h->FacadeCount());
    EXPECT_EQ(low->GetUpgrades().size(), h->GetUpgrades().size());
    for (int fi = 0; fi < h->FacadeCount(); ++fi) {
        Facade* f = h->GetFacade(fi);
        Facade* lf = low->GetFacade(fi);
        EXPECT_EQ(lf->GetTargetBuildingRotation(), f->GetTargetBuildingRotation());
        ASSERT_EQ(lf->ObjectCount(), f->ObjectCount()) << "facade " << fi;
        for (int oi = 0; oi < f->ObjectCount(); ++oi) {
            auto a = f->GetObject(oi)->GetCustomizations();
            auto b = lf->GetObject(oi)->GetCustomizations();
            ASSERT_EQ(b.size(), a.size()) << f->GetObject(oi)->gameObject().name();
            for (size_t k = 0; k < a.size(); ++k)
                EXPECT_EQ(b[k], a[k]) << f->GetObject(oi)->gameObject().name() << " slot " << k;
        }
    }
}

// The paint camera looks along +z, 10 degrees down; a view faces it when its forward axis points
// back along the camera's line of sight.
TEST_P(HouseTemplate, EveryFacadeTurnsToTheCameraWithViewsThatFaceIt) {
    House* h = w.Create(Path(name));
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->GetFacade(0)->GetTargetBuildingRotation(), engine::Vec3(0, 0, 0))
        << "facade 0 is shown by the template's own pose";
    const float pitch = 10.f * 3.14159265f / 180.f;
    const engine::Vec3 towardsCamera(0, std::sin(pitch), -std::cos(pitch));
    for (Facade* f : h->GetFacades()) {
        h->transform().SetEulerAngles(f->GetTargetBuildingRotation());
        for (int oi = 0; oi < f->ObjectCount(); ++oi) {
            CustomizableObject* o = f->GetObject(oi);
            ZUtilities::ZCameraView* view = o->GetZCamView();
            ASSERT_NE(view, nullptr) << o->gameObject().name();
            engine::Vec3 fwd = view->transform().forward();
            EXPECT_GT(glm::dot(fwd, towardsCamera), 0.999f)
                << name << " " << f->gameObject().name() << "/" << o->gameObject().name();
            // The camera that frames the view in portrait (width matched, 40 degree field of
            // view) stands in front of every skinned piece and looks at it.
            const float width = view->transform().localScale.x;
            const float distance = 0.5f * (width / (9.f / 16.f)) / std::tan(20.f * 3.14159265f / 180.f);
            const engine::Vec3 camera = view->transform().position() + fwd * distance;
            for (const auto& r : o->groupSkinner->Skinners()) {
                ASSERT_TRUE(r);
                engine::Vec3 toPiece = r->bounds().center - camera;
                EXPECT_GT(glm::dot(glm::normalize(toPiece), -fwd), std::cos(20.f * 3.14159265f / 180.f))
                    << o->gameObject().name() << "/" << r->gameObject().name();
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Shipped, HouseTemplate, ::testing::ValuesIn(kTemplates),
                         [](const auto& info) { return info.param; });

// ---------------------------------------------------------------- the barn's double-sided doors

struct Doors {
    CustomizableObject* object = nullptr;
    std::vector<engine::Renderer*> boards;
};
Doors BarnDoors(House* h) {
    Doors d;
    if (!h) return d;
    for (Facade* f : h->GetFacades())
        for (int i = 0; i < f->ObjectCount(); ++i)
            if (f->GetObject(i)->gameObject().name() == "BarnDoors") d.object = f->GetObject(i);
    if (d.object)
        for (const auto& r : d.object->groupSkinner->Skinners()) d.boards.push_back(r.get());
    return d;
}
// Slot `slot`'s texture name on a board; empty for none.
std::string TextureOn(engine::Renderer* r, int slot) {
    const auto& m = r->materials();
    if (slot >= static_cast<int>(m.size()) || !m[slot] || !m[slot]->mainTexture) return "";
    return m[slot]->mainTexture->name;
}
// The slot a player sees: the one drawn opaque (the other is drawn behind it).
int VisibleSlot(engine::Renderer* r) {
    const auto& m = r->materials();
    for (int s = 0; s < static_cast<int>(m.size()); ++s)
        if (m[s] && m[s]->shader != "transparent" && m[s]->color.a >= 0.999f) return s;
    return -1;
}
int ShinglesIndex(CustomizableObject* o) {
    auto list = o->GetCustomizations();
    for (int i = 0; i < static_cast<int>(list.size()); ++i)
        if (list[i]->customizationType == CustomizationType::Texture && list[i]->Texture &&
            list[i]->Texture->name == "Shingles")
            return i;
    return -1;
}

TEST(BarnDoors, AreADoubleSidedTextureObjectOfTwoSlotBoards) {
    World w;
    Doors d = BarnDoors(w.Create("Houses/House_2"));
    ASSERT_NE(d.object, nullptr);
    ASSERT_FALSE(d.boards.empty());
    EXPECT_GE(ShinglesIndex(d.object), 0);
    for (engine::Renderer* r : d.boards) {
        EXPECT_EQ(r->materialCount(), 2) << r->gameObject().name();
        EXPECT_EQ(VisibleSlot(r), d.object->faceIndex) << "the face index must name the slot a player sees";
    }
}

TEST(BarnDoors, APreviewPaintsTheHiddenBackFirstAndTheVisibleFaceWhenTheBounceEnds) {
    World w;
    House* h = w.Create("Houses/House_2");
    h->Initialize(3);
    Doors d = BarnDoors(h);
    ASSERT_NE(d.object, nullptr);
    const int pick = ShinglesIndex(d.object);
    ASSERT_GE(pick, 0);
    w.Frame();
    const int face = VisibleSlot(d.boards[0]);
    const int back = 1 - face;
    // A slot tap arrives in a frame's input phase, before the animator takes its trigger.
    w.InFrame([&] { d.object->SelectCustomization(pick, false); });
    w.Frames(3);  // the load lands; the bounce (0.4 s) is still running
    for (engine::Renderer* r : d.boards) {
        EXPECT_EQ(TextureOn(r, back), "Shingles") << r->gameObject().name();
        EXPECT_NE(TextureOn(r, face), "Shingles") << r->gameObject().name();
    }
    w.Frames(40);
    for (engine::Renderer* r : d.boards) EXPECT_EQ(TextureOn(r, face), "Shingles") << r->gameObject().name();
    // Bought and saved: a later copy of the house shows it on the face only, at once.
    d.object->ApplySelectedCustomization();
    d.object->GetFacade()->SaveCustomization(d.object->GetIndex());
    EXPECT_EQ(w.store->GetInt("3_0_" + std::to_string(d.object->GetIndex()), -1), pick);

    w.store->SetInt("3_0_0", 0);  // the walls come first: a restore stops at the first open object
    House* again = w.Create("Houses/House_2");
    again->Initialize(3);
    Doors restored = BarnDoors(again);
    w.Frames(3);
    for (engine::Renderer* r : restored.boards) {
        EXPECT_EQ(TextureOn(r, VisibleSlot(r)), "Shingles") << r->gameObject().name();
        EXPECT_NE(TextureOn(r, 1 - VisibleSlot(r)), "Shingles") << r->gameObject().name();
    }
}

}  // namespace
