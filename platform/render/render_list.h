// RenderFrame: everything one camera sees this frame, as plain lists a back end draws in order:
// opaque draws grouped by material (then mesh), then transparent draws back to front (material
// alpha below 1, or the "transparent" look), lights, world text labels and particle bursts.
// BuildRenderFrame walks the scene once; the pointers in a frame are valid until the scene
// changes (the next frame's logic), so a back end uses them at once and keeps none. Building
// into the same RenderFrame again reuses its storage.
#pragma once
#include <vector>

#include "platform/core/math.h"
#include "platform/core/scene.h"
#include "platform/render/bounds.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/text_mesh.h"

namespace engine {

struct DrawItem {
    const MeshRenderer* renderer = nullptr;
    const Mesh* mesh = nullptr;
    const Material* material = nullptr;  // the slot's material: the renderer's own instance if it made one
    int slot = 0;
    SubMesh range;
    Mat4 world{1.f};
    Bounds worldBounds;
    float viewDepth = 0;  // distance along the camera's forward
    bool transparent = false;
    uint32_t order = 0;  // scene order, keeps sorting stable without extra storage
};

struct MaterialBatch {
    const Material* material = nullptr;
    size_t first = 0;  // into RenderFrame::draws
    size_t count = 0;
    bool transparent = false;
};

struct LightItem {
    LightType type = LightType::Directional;
    Vec3 position{0, 0, 0};
    Vec3 direction{0, 0, 1};
    Color color = kWhite;
    float intensity = 1.f;
    float range = 10.f;
};

struct TextItem {
    const TextMesh* text = nullptr;
    Mat4 world{1.f};
};

struct RenderFrame {
    bool hasCamera = false;
    Mat4 view{1.f};
    Mat4 projection{1.f};
    Vec3 cameraPosition{0, 0, 0};
    Color background = kBlack;
    Color ambient{0.4f, 0.4f, 0.45f, 1.f};
    std::vector<DrawItem> draws;
    std::vector<MaterialBatch> batches;
    std::vector<LightItem> lights;
    std::vector<TextItem> texts;
    std::vector<const ParticleSystem*> particles;  // those with live particles

    void Clear();
};

// Fills `out` with what `camera` sees in `scene`: its culling mask applied, and meshes whose
// world box (the mesh's bounds, so RecalculateBounds after editing positions) lies wholly
// outside the camera's view left out, so a big street costs the houses on screen. Lights are
// listed wherever they are. Without a camera the lists are still filled with
// every active, enabled thing and hasCamera is false.
void BuildRenderFrame(const Scene& scene, const Camera* camera, RenderFrame& out);

// True for materials drawn after the opaque ones, blended.
bool IsTransparent(const Material& m);

}  // namespace engine
