#include "platform/render/render_list.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>
#include <unordered_map>

#include "platform/core/game_object.h"
#include "platform/render/cull_group.h"

namespace engine {

namespace {

// Slack around a box before it counts as out of view: an outline shell or a vertex shader's
// small push may reach a little past the mesh's own bounds.
constexpr float kCullMargin = 0.25f;

// Position, rotation, then scale: the same matrix Transform::localToWorldMatrix builds per level.
Mat4 LocalMatrix(const Transform& t) {
    Mat4 m = glm::mat4_cast(t.localRotation);
    m[0] *= t.localScale.x;
    m[1] *= t.localScale.y;
    m[2] *= t.localScale.z;
    m[3] = Vec4(t.localPosition, 1.f);
    return m;
}

// What the render list does with a component. A street holds tens of thousands of components,
// so the answer is worked out once per concrete type (a chain of dynamic_casts) and then looked
// up by the address of its type_info (a type seen through two of them just has two entries).
// Render lists are built on the main thread only.
enum class Kind : uint8_t { Other, Light, Mesh, Text, Particles, Cull };

Kind KindOf(const Component& c) {
    static std::unordered_map<const std::type_info*, Kind> known;
    const std::type_info* type = &typeid(c);
    auto it = known.find(type);
    if (it != known.end()) return it->second;
    Kind k = Kind::Other;
    if (dynamic_cast<const Light*>(&c))
        k = Kind::Light;
    else if (dynamic_cast<const MeshRenderer*>(&c))
        k = Kind::Mesh;
    else if (dynamic_cast<const TextMesh*>(&c))
        k = Kind::Text;
    else if (dynamic_cast<const ParticleSystem*>(&c))
        k = Kind::Particles;
    else if (dynamic_cast<const CullGroup*>(&c))
        k = Kind::Cull;
    known.emplace(type, k);
    return k;
}

// The kinds of an object's first components, kept on the stack while it is visited (a group
// placed past them is not looked for).
constexpr size_t kKindsKept = 8;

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

    void Add(const MeshRenderer& r, const Mat4& world) {
        const Mesh* mesh = r.mesh();
        const auto& slots = r.sharedMaterials();
        if (!mesh || mesh->indices.empty() || slots.empty()) return;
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

    void AddLight(const Light& light, const Mat4& world) {
        LightItem l;
        l.type = light.type;
        l.position = Vec3(world[3]);
        l.direction = light.direction();
        l.color = light.color;
        l.intensity = light.intensity;
        l.range = light.range;
        out.lights.push_back(l);
        if (!ambientSet && light.type == LightType::Directional) {
            out.ambient = light.ambient;
            ambientSet = true;
        }
    }

    static void CollectLights(const GameObject& g, std::vector<Ref<Component>>& lights) {
        for (const auto& c : g.Components())
            if (KindOf(*c) == Kind::Light) lights.emplace_back(c.get());
        for (const auto& child : g.Children()) CollectLights(*child, lights);
    }

    // The world matrix of g below top, built as the walk builds it.
    static Mat4 WorldBelow(const GameObject& top, const GameObject& g, const Mat4& topWorld) {
        if (&g == &top || !g.Parent()) return topWorld;
        return WorldBelow(top, *g.Parent(), topWorld) * LocalMatrix(g.transform());
    }

    // A group out of view still lists the lights below it, as the walk would have.
    void AddLightsBelow(const CullGroup& group, const Mat4& groupWorld) {
        CullGroup::LightsBelow& found = group.lightsBelow;
        if (found.revision != GameObject::StructureRevision()) {
            found.lights.clear();
            CollectLights(group.gameObject(), found.lights);
            found.revision = GameObject::StructureRevision();
        }
        for (const Ref<Component>& r : found.lights) {
            const Component* c = r.get();
            if (!c || !c->isActiveAndEnabled()) continue;
            AddLight(*static_cast<const Light*>(c),
                     WorldBelow(group.gameObject(), c->gameObject(), groupWorld));
        }
    }

    void Visit(const GameObject& g, const Mat4& parentWorld) {
        if (!g.activeSelf()) return;
        const bool visible = Visible(g);
        // One product per object down the walk, rather than each renderer multiplying its
        // whole parent chain again.
        const Mat4 world = parentWorld * LocalMatrix(g.transform());
        // Each component's kind looked up once: the group's box is checked before anything of the
        // object is taken, then the same kinds serve the walk below.
        const auto& components = g.Components();
        Kind kinds[kKindsKept];
        for (size_t i = 0; i < components.size() && i < kKindsKept; ++i) {
            const Component& c = *components[i];
            kinds[i] = KindOf(c);
            if (kinds[i] == Kind::Cull && cull && c.enabled() &&
                !InView(static_cast<const CullGroup&>(c).localBounds().Transformed(world))) {
                AddLightsBelow(static_cast<const CullGroup&>(c), world);
                return;  // nothing below can be seen
            }
        }
        for (size_t i = 0; i < components.size(); ++i) {
            const auto& c = components[i];
            if (!c->enabled()) continue;
            const Kind kind = i < kKindsKept ? kinds[i] : KindOf(*c);
            if (kind == Kind::Light) {
                AddLight(*static_cast<const Light*>(c.get()), world);
                continue;
            }
            if (!visible) continue;
            if (kind == Kind::Mesh) {
                Add(*static_cast<const MeshRenderer*>(c.get()), world);
            } else if (kind == Kind::Text) {
                const auto* t = static_cast<const TextMesh*>(c.get());
                if (!t->text.empty()) out.texts.push_back({t, world});
            } else if (kind == Kind::Particles) {
                const auto* p = static_cast<const ParticleSystem*>(c.get());
                if (p->isPlaying()) out.particles.push_back(p);
            }
        }
        for (const auto& child : g.Children()) Visit(*child, world);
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
    const Mat4 identity(1.f);
    for (const auto& root : scene.Roots()) w.Visit(*root, identity);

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
