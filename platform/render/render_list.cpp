#include "platform/render/render_list.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"

namespace engine {

namespace {

// Slack around a box before it counts as out of view: an outline shell or a vertex shader's
// small push may reach a little past the mesh's own bounds.
constexpr float kCullMargin = 0.25f;

struct Walker {
    const Camera* camera;
    RenderFrame& out;
    Vec3 eye{0, 0, 0};
    Vec3 forward{0, 0, 1};
    bool ambientSet = false;
    bool cull = false;
    Vec4 planes[6] = {};  // the view's sides, normals inward and of unit length

    // The six planes of the clip box (-w..w on each axis) taken back to world space.
    void SetView(const Mat4& viewProjection) {
        const glm::mat4 t = glm::transpose(viewProjection);
        const Vec4 rows[4] = {t[0], t[1], t[2], t[3]};
        for (int axis = 0; axis < 3; ++axis) {
            planes[axis * 2] = rows[3] + rows[axis];
            planes[axis * 2 + 1] = rows[3] - rows[axis];
        }
        cull = true;
        for (Vec4& p : planes) {
            const float len = glm::length(Vec3(p));
            // A degenerate view culls nothing rather than everything.
            if (!(len > 1e-12f) || !std::isfinite(len)) {
                cull = false;
                return;
            }
            p /= len;
        }
    }

    // False only for a box wholly on the outer side of one plane; a box across a corner of the
    // view is kept, which costs a draw but never loses one.
    bool InView(const Bounds& b) const {
        if (!cull) return true;
        for (const Vec4& p : planes) {
            const Vec3 n(p);
            const float reach = glm::dot(glm::abs(n), b.extents) + kCullMargin;
            if (glm::dot(n, b.center) + p.w + reach < 0) return false;
        }
        return true;
    }

    bool Visible(const GameObject& g) const {
        if (!camera) return true;
        int layer = g.layer();
        return layer >= 0 && layer < 32 && (camera->cullingMask & (1 << layer)) != 0;
    }

    void Add(const MeshRenderer& r, const GameObject& g) {
        const Mesh* mesh = r.mesh();
        const auto& slots = r.sharedMaterials();
        if (!mesh || mesh->indices.empty() || slots.empty()) return;
        const Mat4 world = g.transform().localToWorldMatrix();
        const Bounds box = mesh->bounds().Transformed(world);
        if (!InView(box)) return;
        for (size_t s = 0; s < slots.size(); ++s) {
            if (!slots[s]) continue;
            DrawItem d;
            d.renderer = &r;
            d.mesh = mesh;
            d.material = slots[s].get();
            d.slot = int(s);
            d.range = mesh->SubMeshForSlot(int(s));
            d.world = world;
            d.worldBounds = box;
            d.viewDepth = glm::dot(box.center - eye, forward);
            d.transparent = IsTransparent(*d.material);
            d.order = uint32_t(out.draws.size());
            out.draws.push_back(d);
        }
    }

    void Visit(const GameObject& g) {
        if (!g.activeSelf()) return;
        const bool visible = Visible(g);
        for (const auto& c : g.Components()) {
            if (!c->enabled()) continue;
            if (auto* light = dynamic_cast<const Light*>(c.get())) {
                LightItem l;
                l.type = light->type;
                l.position = g.transform().position();
                l.direction = light->direction();
                l.color = light->color;
                l.intensity = light->intensity;
                l.range = light->range;
                out.lights.push_back(l);
                if (!ambientSet && light->type == LightType::Directional) {
                    out.ambient = light->ambient;
                    ambientSet = true;
                }
                continue;
            }
            if (!visible) continue;
            if (auto* r = dynamic_cast<const MeshRenderer*>(c.get())) {
                Add(*r, g);
            } else if (auto* t = dynamic_cast<const TextMesh*>(c.get())) {
                if (!t->text.empty()) out.texts.push_back({t, g.transform().localToWorldMatrix()});
            } else if (auto* p = dynamic_cast<const ParticleSystem*>(c.get())) {
                if (p->isPlaying()) out.particles.push_back(p);
            }
        }
        for (const auto& child : g.Children()) Visit(*child);
    }
};

}  // namespace

bool IsTransparent(const Material& m) {
    return m.color.a < 0.999f || m.shader == "transparent";
}

void RenderFrame::Clear() {
    hasCamera = false;
    draws.clear();
    batches.clear();
    lights.clear();
    texts.clear();
    particles.clear();
}

void BuildRenderFrame(const Scene& scene, const Camera* camera, RenderFrame& out) {
    out.Clear();
    Walker w{camera, out};
    if (camera && camera->hasOwner()) {
        out.hasCamera = true;
        out.view = camera->worldToCameraMatrix();
        out.projection = camera->projectionMatrix();
        out.cameraPosition = camera->transform().position();
        out.background = camera->backgroundColor;
        w.eye = out.cameraPosition;
        w.forward = camera->transform().forward();
        w.SetView(out.projection * out.view);
    }
    for (const auto& root : scene.Roots()) w.Visit(*root);

    // Opaque first, grouped by material then mesh; transparent after, farthest first. One
    // in-place sort (scene order breaks ties) so a steady frame allocates nothing.
    auto& d = out.draws;
    std::sort(d.begin(), d.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.transparent != b.transparent) return b.transparent;
        if (a.transparent) {
            if (a.viewDepth != b.viewDepth) return a.viewDepth > b.viewDepth;
        } else {
            if (a.material != b.material) return a.material < b.material;
            if (a.mesh != b.mesh) return a.mesh < b.mesh;
        }
        return a.order < b.order;
    });
    for (size_t i = 0; i < d.size(); ++i) {
        MaterialBatch* last = out.batches.empty() ? nullptr : &out.batches.back();
        if (last && last->material == d[i].material && last->transparent == d[i].transparent) {
            ++last->count;
        } else {
            out.batches.push_back({d[i].material, i, 1, d[i].transparent});
        }
    }
}

}  // namespace engine
