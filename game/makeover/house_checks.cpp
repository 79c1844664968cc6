/*
 * Tests house templates by geometry, using the boxes around their renderers, so nothing has to be
 * drawn. CheckHouses loads the templates in order; a full one goes through the framing, lot and
 * upgrade checks, its _Low twin through the lot check alone. Framing projects an object's boxes
 * through its view for each phone shape, then follows sight lines to see whether other pieces
 * cover it. The checks share no state and only append to the problem list, so their order affects
 * nothing but the order of the lines.
 */
#include "game/makeover/house_checks.h"

#include <algorithm>
#include <cmath>

#include "game/city/city_manager.h"
#include "game/makeover/customizable_object.h"
#include "game/makeover/house.h"
#include "game/makeover/view_framing.h"
#include "game/skinning/group_base_skinner.h"
#include "platform/core/game_object.h"
#include "platform/core/number_text.h"
#include "platform/data/prefab.h"
#include "platform/data/resource_loader.h"
#include "platform/render/mesh_renderer.h"
#include "utilities/camera/z_camera_view.h"

namespace HouseChecks {

namespace {

using engine::Bounds;
using engine::Vec3;

// Indexed together with ViewFraming::kPhoneAspects, so both need the same order and length.
const char* const kPhoneNames[] = {"9:16", "9:19.5", "9:21"};

std::vector<const engine::MeshRenderer*> RenderersBelow(const engine::GameObject& g) {
    std::vector<const engine::MeshRenderer*> out;
    for (const engine::MeshRenderer* r : g.GetComponentsInChildren<engine::MeshRenderer>(true))
        if (r->mesh()) out.push_back(r);
    return out;
}

// Drawn while the house is painted: below no inactive object but the house's own children that
// spawn with it (its props); upgrades and other objects' B pieces and outlines are not.
bool ShownWhilePainting(const engine::GameObject& g, const engine::GameObject& house, const House* h) {
    // Walks up from the object and stops short of the house root. An upgrade anywhere on the way
    // rules the object out, active or not; an inactive ancestor does so unless it is a direct
    // child of the house.
    for (const engine::GameObject* a = &g; a && a != &house; a = a->Parent()) {
        if (h)
            for (const auto& u : h->GetUpgrades())
                if (u.get() == a) return false;
        if (!a->activeSelf() && a->Parent() != &house) return false;
    }
    return true;
}

// An object counts as below itself.
bool IsBelow(const engine::GameObject* g, const engine::GameObject& ancestor) {
    for (; g; g = g->Parent())
        if (g == &ancestor) return true;
    return false;
}

// Where the ray from `from` to `to` first enters the box, as a fraction of the way; above 1 when
// it does not before `to`.
float Entry(const Bounds& b, Vec3 from, Vec3 to) {
    const Vec3 d = to - from;
    // The box is treated as three pairs of planes, and t0 to t1 is the part of the way inside all
    // pairs handled so far. For a ray from x = 0 to 10 and a box from x = 4 to 6, n is 0.4 and f
    // is 0.6, so 0.4 is returned if the other axes allow it. A start inside the box gives 0.
    float t0 = 0, t1 = 1;
    for (int a = 0; a < 3; ++a) {
        // A ray parallel to this pair of planes cannot be divided by its step; it misses if it
        // starts outside them and is otherwise not limited by them.
        if (std::fabs(d[a]) < 1e-9f) {
            if (from[a] < b.min()[a] || from[a] > b.max()[a]) return 2;
            continue;
        }
        float n = (b.min()[a] - from[a]) / d[a], f = (b.max()[a] - from[a]) / d[a];
        // A ray running towards smaller values meets the max plane first.
        if (n > f) std::swap(n, f);
        t0 = std::max(t0, n), t1 = std::min(t1, f);
        if (t0 > t1) return 2;
    }
    return t0;
}

void CheckFraming(const engine::GameObject& house, const std::string& prefix,
                  std::vector<std::string>& problems) {
    const House* h = house.GetComponent<House>();
    // The pieces that can block a view, gathered once for all objects of the house.
    std::vector<const engine::MeshRenderer*> all;
    for (const engine::MeshRenderer* r : RenderersBelow(house))
        if (ShownWhilePainting(r->gameObject(), house, h)) all.push_back(r);
    for (const CustomizableObject* o : house.GetComponentsInChildren<CustomizableObject>(true)) {
        const std::string what = prefix + o->gameObject().name() + ": ";
        const ZUtilities::ZCameraView* view = o->GetZCamView();
        if (!view) {
            problems.push_back(what + "has no view to frame it (objectZCamera)");
            continue;
        }
        if (!o->groupSkinner) continue;  // reported by the object's own checks
        std::vector<Bounds> pieces;
        for (const engine::MeshRenderer* r : RenderersBelow(o->groupSkinner->gameObject()))
            pieces.push_back(r->bounds());
        // With no boxes, the screen limits below would keep their starting values and mean
        // nothing.
        if (pieces.empty()) continue;
        const ViewFraming::View v{view->transform().position(), view->transform().forward(),
                                  view->transform().localScale.x};
        for (size_t k = 0; k < ViewFraming::kPhoneAspects.size(); ++k) {
            const float aspect = ViewFraming::kPhoneAspects[k];
            const std::string phone = std::string(" on ") + kPhoneNames[k];
            const Vec3 camera = ViewFraming::CameraPosition(v, aspect);
            if (camera.y < ViewFraming::kLawnTop - 0.01f) {
                problems.push_back(what + "its view puts the camera under the lawn" + phone);
                continue;
            }
            const ViewFraming::Band band = ViewFraming::FreeBand(aspect);
            // The limits start inside out, so the first projected corner replaces all four.
            float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
            bool behind = false;
            for (const Bounds& b : pieces)
                for (int c = 0; c < 8; ++c) {
                    // The three bits of c pick min or max for x, y and z: c = 5 is binary 101 and
                    // gives max x, min y, max z.
                    const Vec3 p(c & 1 ? b.max().x : b.min().x, c & 2 ? b.max().y : b.min().y,
                                 c & 4 ? b.max().z : b.min().z);
                    const ViewFraming::OnScreen s = ViewFraming::Project(v, aspect, p);
                    behind = behind || s.depth <= 0.f;
                    x0 = std::min(x0, s.x), x1 = std::max(x1, s.x), y0 = std::min(y0, s.y),
                    y1 = std::max(y1, s.y);
                }
            // Half a percent of the screen is forgiven: a left edge at -0.004 passes, one at
            // -0.006 is reported. The chain gives at most one line per phone, and a corner at or
            // behind the camera comes first because its screen position cannot be relied on.
            const float slack = 0.005f;
            if (behind)
                problems.push_back(what + "its view's camera stands inside or beyond it" + phone);
            else if (y0 < band.bottom - slack)
                problems.push_back(what + "its view shows it under the choice panel" + phone);
            else if (y1 > band.top + slack)
                problems.push_back(what + "its view shows it under the top bar's buttons" + phone);
            else if (x0 < -slack || x1 > 1 + slack)
                problems.push_back(what + "its view shows it past the screen's side" + phone);
            // The sight lines are followed for the first phone shape only.
            if (k != 0) continue;
            // Seen at all: one of its pieces' middles, corners or face middles is above the lawn
            // with nothing of another object or prop in front of it.
            bool seen = false;
            for (const Bounds& b : pieces)
                for (int c = 0; c < 15 && !seen; ++c) {
                    // Values 0 to 7 of c are the corners, 8 to 13 the face middles and 14 the
                    // center. For a face, (c - 8) / 2 is the axis and an odd c the positive side,
                    // so 11 is the +y face. The factor 0.98 keeps the points just inside the box.
                    Vec3 p = b.center;
                    if (c < 8)
                        p += Vec3(c & 1 ? 0.98f : -0.98f, c & 2 ? 0.98f : -0.98f, c & 4 ? 0.98f : -0.98f) *
                             b.extents;
                    else if (c < 14)
                        p[(c - 8) / 2] += (c % 2 ? 0.98f : -0.98f) * b.extents[(c - 8) / 2];
                    if (p.y < ViewFraming::kLawnTop) continue;
                    bool blocked = false;
                    for (const engine::MeshRenderer* r : all) {
                        // An object's own pieces do not count as hiding it.
                        if (IsBelow(&r->gameObject(), o->gameObject())) continue;
                        const Bounds rb = r->bounds();
                        // A piece that encloses this one hides it; one it only touches or
                        // overlaps does not; one the line of sight passes through first does.
                        const bool encloses = glm::all(glm::lessThan(rb.min(), b.min() - Vec3(1e-3f))) &&
                                              glm::all(glm::greaterThan(rb.max(), b.max() + Vec3(1e-3f)));
                        // A box blocks only if the line enters it in the first 98% of the way, so
                        // a neighbor right at the point is let off: with the camera 10 units away,
                        // entry at 9.9 passes and entry at 5 blocks. A miss returns 2 and passes
                        // as well.
                        if (encloses || (!rb.Contains(p) && Entry(rb, camera, p) < 0.98f)) {
                            blocked = true;
                            break;
                        }
                    }
                    // One clear point is enough; both loops then run out without testing more, so
                    // the result is not overwritten.
                    seen = !blocked;
                }
            if (!seen) problems.push_back(what + "its view shows it hidden by the ground or another piece");
        }
    }
}

void CheckLot(const engine::GameObject& house, const std::string& prefix,
              std::vector<std::string>& problems) {
    const Bounds lot(CityManager::kSpotDrawnCenter, CityManager::kSpotDrawnSize);
    for (const engine::MeshRenderer* r : RenderersBelow(house)) {
        const Bounds b = r->bounds();
        // Each box is tried at the starting offset of the house's rise and at rest. The lot is a
        // single box, so a piece inside it at both ends is inside it all the way between. One line
        // per piece is enough, hence the break.
        for (float rise : {CityManager::kHouseRiseStartY, 0.f}) {
            const Vec3 lo = b.min() + Vec3(0, rise, 0), hi = b.max() + Vec3(0, rise, 0);
            if (glm::any(glm::lessThan(lo, lot.min())) || glm::any(glm::greaterThan(hi, lot.max()))) {
                problems.push_back(prefix + r->gameObject().name() + ": leaves the city lot's box");
                break;
            }
        }
    }
}

// The walls: of the objects that spawn from B pieces, the one whose piece encloses the most room.
const CustomizableObject* Walls(const engine::GameObject& house) {
    // Compares box volumes: a wall piece of 8 x 5 x 6 (240) beats a floor of 10 x 0.3 x 10 (30). A
    // flat piece with no volume is not picked, and the result is null when no object qualifies.
    const CustomizableObject* best = nullptr;
    float most = 0;
    for (const CustomizableObject* o : house.GetComponentsInChildren<CustomizableObject>(true)) {
        if (!o->groupSkinner || !o->groupBSkinner) continue;
        for (const engine::MeshRenderer* r : RenderersBelow(o->groupSkinner->gameObject())) {
            const Vec3 s = r->bounds().size();
            if (s.x * s.y * s.z > most) most = s.x * s.y * s.z, best = o;
        }
    }
    return best;
}

void CheckUpgrades(const engine::GameObject& house, const std::string& prefix,
                   std::vector<std::string>& problems) {
    const House* h = house.GetComponent<House>();
    const CustomizableObject* walls = Walls(house);
    if (!h || !walls) return;
    // The skinner needs no test here, because Walls passes over objects without one.
    std::vector<const engine::MeshRenderer*> body = RenderersBelow(walls->groupSkinner->gameObject());
    for (const auto& model : h->GetUpgrades()) {
        if (!model) continue;
        for (const engine::MeshRenderer* r : RenderersBelow(*model)) {
            // Only the center of each upgrade piece is tested, so a model may reach into the
            // walls' box as long as its middle stays out.
            const Vec3 c = r->bounds().center;
            bool inside = false;
            for (const engine::MeshRenderer* w : body) {
                const Bounds wb = w->bounds();
                // The box is shrunk by 0.05 on each side, so a piece centered on a wall's surface
                // passes: for walls from 0 to 4, a center at 3.97 is not inside.
                inside = inside || (glm::all(glm::greaterThan(c, wb.min() + Vec3(0.05f))) &&
                                    glm::all(glm::lessThan(c, wb.max() - Vec3(0.05f))));
            }
            if (inside) {
                problems.push_back(prefix + model->name() + ": the upgrade's " + r->gameObject().name() +
                                   " stands inside the walls");
                break;
            }
        }
    }
}

}  // namespace

void CheckHouse(const engine::GameObject& house, const std::string& filePrefix,
                std::vector<std::string>& problems) {
    CheckFraming(house, filePrefix, problems);
    CheckLot(house, filePrefix, problems);
    CheckUpgrades(house, filePrefix, problems);
}

// The count is an upper limit, since the loop ends at the first gap in the numbering.
void CheckHouses(engine::ResourceLoader& loader, const std::string& folder, int count,
                 std::vector<std::string>& problems) {
    for (int k = 0; k < count; ++k) {
        const std::string path = folder + "/House_" + engine::ToText(k);
        if (!loader.Exists(path, typeid(engine::Prefab))) break;  // the missing one is reported already
        if (auto prefab = loader.Load<engine::Prefab>(path); prefab && prefab->root)
            CheckHouse(*prefab->root, path + ".json: ", problems);
        // A twin that does not load is passed over here; LevelManager::CheckHouses names the
        // missing ones.
        if (auto low = loader.Load<engine::Prefab>(path + "_Low"); low && low->root)
            CheckLot(*low->root, path + "_Low.json: ", problems);
    }
}

}  // namespace HouseChecks
