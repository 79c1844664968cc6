// Every house the main scene plays, at the two moments its walls show their B pieces: while the
// house spawns, the B pieces stand for the house (a hollow shell with a roof, open where the
// windows and doors will be), and while a bought choice bounces, no piece of an object vanishes
// into the pieces of another.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/makeover/customizable_object.h"
#include "game/makeover/facade.h"
#include "game/skinning/group_base_skinner.h"
#include "platform/render/mesh_renderer.h"
#include "tests/game/houses/houses_world.h"

namespace {

using housestest::World;

int HousesCount() {
    World w;
    if (!w.LoadMain() || !w.level()) return 0;
    return w.level()->housesCount;
}

std::vector<engine::MeshRenderer*> Renderers(engine::GameObject& root) {
    std::vector<engine::MeshRenderer*> all;
    for (engine::MeshRenderer* r : root.GetComponentsInChildren<engine::MeshRenderer>(true))
        if (r->gameObject().activeInHierarchy() && r->mesh()) all.push_back(r);
    return all;
}

// Inside the (convex) mesh as the renderer's transform places it, by more than a hair (a
// negative margin: or less than that outside).
bool Inside(const engine::MeshRenderer& r, engine::Vec3 world, float margin = 0.005f) {
    const engine::Vec3 local =
        engine::Vec3(r.gameObject().transform().worldToLocalMatrix() * engine::Vec4(world, 1));
    return r.mesh()->ConvexContains(local, margin);
}

bool InsideAny(const std::vector<engine::MeshRenderer*>& pieces, engine::Vec3 p, float margin = 0.005f) {
    return std::any_of(pieces.begin(), pieces.end(), [&](auto* r) { return Inside(*r, p, margin); });
}

engine::Bounds Union(const std::vector<engine::MeshRenderer*>& pieces) {
    engine::Bounds u = pieces.front()->bounds();
    for (auto* r : pieces) {
        u.Encapsulate(r->bounds().min());
        u.Encapsulate(r->bounds().max());
    }
    return u;
}

std::vector<CustomizableObject*> Objects(House& h) {
    std::vector<CustomizableObject*> all;
    for (Facade* f : h.GetFacades())
        for (int i = 0; i < f->ObjectCount(); ++i) all.push_back(f->GetObject(i));
    return all;
}

// The walls: the object with B pieces whose pieces enclose the most room.
CustomizableObject* Walls(House& h) {
    CustomizableObject* best = nullptr;
    float most = 0;
    for (CustomizableObject* o : Objects(h)) {
        if (!o->groupSkinner || !o->groupBSkinner) continue;
        auto pieces = Renderers(o->groupSkinner->gameObject());
        if (pieces.empty()) continue;
        const engine::Vec3 s = Union(pieces).size();
        if (s.x * s.y * s.z > most) most = s.x * s.y * s.z, best = o;
    }
    return best;
}

TEST(WallShell, WhileTheHouseSpawnsTheWallsBPiecesAreAHollowShellWithARoofAndOpenings) {
    const int count = HousesCount();
    ASSERT_GE(count, 5);
    for (int k = 0; k < count; ++k) {
        World w;
        const std::string house = "House_" + std::to_string(k);
        House* h = w.Create("Houses/" + house);
        ASSERT_NE(h, nullptr) << house;
        CustomizableObject* walls = Walls(*h);
        ASSERT_NE(walls, nullptr) << house << " has no walls with B pieces";
        const engine::Bounds box = Union(Renderers(walls->groupSkinner->gameObject()));
        // The openings: every piece of another object that sits on a wall face (a window, a door,
        // a shutter) must show through the shell, from its centre to well behind the face.
        std::vector<engine::MeshRenderer*> onWalls;
        for (CustomizableObject* o : Objects(*h)) {
            if (o == walls) continue;
            for (engine::MeshRenderer* r : Renderers(o->gameObject())) {
                const engine::Vec3 c = r->bounds().center, lo = box.min(), hi = box.max();
                const float outX = std::max(lo.x - c.x, c.x - hi.x), outZ = std::max(lo.z - c.z, c.z - hi.z);
                const bool besideX = c.z > lo.z && c.z < hi.z && outX > -0.02f && outX < 0.3f;
                const bool besideZ = c.x > lo.x && c.x < hi.x && outZ > -0.02f && outZ < 0.3f;
                if ((besideX || besideZ) && c.y > lo.y && c.y < hi.y) onWalls.push_back(r);
            }
        }
        EXPECT_FALSE(onWalls.empty()) << house << ": no window or door on its walls";

        walls->groupBSkinner->gameObject().SetActive(true);
        const auto shell = Renderers(walls->groupBSkinner->gameObject());
        ASSERT_FALSE(shell.empty()) << house;
        EXPECT_FALSE(InsideAny(shell, box.center)) << house << ": the B pieces are solid, not a shell";
        // A roof: a B piece covers the middle of the highest wall piece's top, at or above it.
        engine::Bounds highest = Renderers(walls->groupSkinner->gameObject()).front()->bounds();
        for (auto* r : Renderers(walls->groupSkinner->gameObject()))
            if (r->bounds().max().y > highest.max().y) highest = r->bounds();
        bool roofed = false;
        for (float y = highest.max().y - 0.05f; y < highest.max().y + 3 && !roofed; y += 0.002f)
            roofed = InsideAny(shell, {highest.center.x, y, highest.center.z});
        EXPECT_TRUE(roofed) << house << ": the B pieces have no roof over the walls";
        for (engine::MeshRenderer* r : onWalls) {
            const engine::Vec3 c = r->bounds().center;
            const engine::Vec3 inward =
                glm::normalize(engine::Vec3(box.center.x - c.x, 0, box.center.z - c.z));
            // Straight into the wall: along the axis of the face it sits on.
            const engine::Vec3 axis = std::fabs(inward.x) > std::fabs(inward.z) &&
                                              (c.x < box.min().x + 0.02f || c.x > box.max().x - 0.02f)
                                          ? engine::Vec3(inward.x > 0 ? 1 : -1, 0, 0)
                                          : engine::Vec3(0, 0, inward.z > 0 ? 1 : -1);
            bool covered = false;
            for (float d = 0; d <= 0.35f && !covered; d += 0.01f) covered = InsideAny(shell, c + axis * d);
            EXPECT_FALSE(covered) << house << ": the shell has no opening for " << r->gameObject().name()
                                  << " of " << r->gameObject().transform().parent()->gameObject().name();
        }
    }
}

TEST(WallShell, TheNewHouseShowsItsWallsBPiecesForTheirWholeSweep) {
    World w;
    ASSERT_TRUE(w.LoadMain());
    ASSERT_TRUE(w.Until([&] { return w.Find("PiecesB") && w.Find("PiecesB")->activeSelf(); }, 5));
    const double from = engine::Time::time();
    ASSERT_TRUE(w.Until([&] { return !w.Find("PiecesB")->activeSelf(); }, 5));
    // The walls' sweep clip lasts 0.6 s; the other objects wait 1 s before they pop in.
    EXPECT_NEAR(engine::Time::time() - from, 0.6, 0.05);
}

// Buys choice 1 of every object of each house through the scene's buttons and watches the
// bought object's pieces for the second after: its purchase bounce and its skin change.
TEST(WallShell, ABoughtChoiceBouncesWithoutSwallowingAPieceOfAnotherObject) {
    const int count = HousesCount();
    ASSERT_GE(count, 5);
    for (int k = 0; k < count; ++k) {
        const std::string house = "House_" + std::to_string(k);
        World w;
        w.store->SetInt("CURRENT_LEVEL", k + 1);
        ASSERT_TRUE(w.StartPainting()) << house;
        w.SetCoins(100000);
        for (int bought = 0; w.house() && !w.house()->IsCustomized() && bought < 64; ++bought) {
            ASSERT_TRUE(w.Until([&] { return w.Painting(); })) << house;
            CustomizableObject* o = w.selected();
            std::vector<engine::MeshRenderer*> others;
            for (CustomizableObject* p : Objects(*w.house()))
                if (p != o)
                    for (auto* r : Renderers(p->gameObject())) others.push_back(r);
            // A pane set into its frame, a ledge through the walls: inside (or on) it at rest, allowed.
            std::vector<bool> atRest;
            for (auto* r : others)
                atRest.push_back(InsideAny(Renderers(o->gameObject()), r->bounds().center, -0.005f));
            const std::string name = o->gameObject().name();
            w.TapSlot(1);
            w.Press("BuyButton");
            bool reported = false;
            for (int frame = 0; frame < 60 && !reported; ++frame) {
                w.Frame();
                const auto moving = Renderers(o->gameObject());
                for (size_t i = 0; i < others.size() && !reported; ++i)
                    if (!atRest[i] && InsideAny(moving, others[i]->bounds().center)) {
                        ADD_FAILURE()
                            << house << ": " << others[i]->gameObject().name() << " of "
                            << others[i]->gameObject().transform().parent()->gameObject().name()
                            << " vanishes into " << name << " as it is bought (frame " << frame << ")";
                        reported = true;
                    }
            }
        }
        EXPECT_TRUE(w.house() && w.house()->IsCustomized()) << house << " was not bought through";
    }
}

}  // namespace
