#include "desktop/gl/gl_scene_pass.h"

#include <algorithm>
#include <cmath>

#include "desktop/gl/gl_api.h"
#include "desktop/gl/gl_shaders.h"
#include "platform/render/mesh_renderer.h"

namespace desktop {

using engine::Vec3;
using engine::Vec4;

bool GlScenePass::Init(std::string* why) {
    if (!mesh.Build("mesh", shaders::kMeshVertex, shaders::kMeshFragment, why)) return false;
    if (!sky.Build("sky", shaders::kSkyVertex, shaders::kSkyFragment, why)) return false;
    // Core desktop GL refuses to draw without a vertex array bound, even when no attributes are
    // enabled, as in the sky draw.
    glGenVertexArrays(1, &emptyVao);
    glGenBuffers(1, &instanceVbo);
    return true;
}

void GlScenePass::Release() {
    mesh.Release();
    sky.Release();
    if (emptyVao) glDeleteVertexArrays(1, &emptyVao);
    if (instanceVbo) glDeleteBuffers(1, &instanceVbo);
    emptyVao = instanceVbo = 0;
}

GlScenePass::Backdrop GlScenePass::BackdropFor(engine::Color background) {
    Vec3 top(background);
    // A background of (0.2, 0.4, 0.8) gives a horizon of (0.6, 0.7, 0.9).
    Vec3 horizon = glm::mix(top, Vec3(1.f), 0.5f);
    Vec3 ground(0.42f, 0.47f, 0.36f);
    return {top, horizon, ground, glm::mix(ground, horizon, 0.35f)};
}

void GlScenePass::DrawSky(const engine::RenderFrame& frame, int* drawCalls) {
    Backdrop b = BackdropFor(frame.background);
    // Drawn after the opaque meshes at the far plane, so only the pixels they left open pay
    // for the gradient (a software rasterizer shades every pixel it is asked to).
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    sky.Use();
    sky.Set("uInverseViewProjection", glm::inverse(frame.projection * frame.view));
    sky.Set("uZenith", b.zenith);
    sky.Set("uHorizon", b.horizon);
    sky.Set("uGround", b.ground);
    sky.Set("uGroundFar", b.groundFar);
    glBindVertexArray(emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++*drawCalls;
    glDepthFunc(GL_LESS);
}

void GlScenePass::SetLights(const engine::RenderFrame& frame) {
    Vec4 dirs[shaders::kMaxLights], positions[shaders::kMaxLights], colors[shaders::kMaxLights];
    int n = 0;
    // Directional lights first: they light everything, so they win when there are too many.
    for (int pass = 0; pass < 2; ++pass)
        for (const auto& l : frame.lights) {
            bool directional = l.type == engine::LightType::Directional;
            // With room for 4 lights, five point lights followed by a directional one yield the
            // directional and the first three point lights.
            if ((pass == 0) != directional || n >= shaders::kMaxLights) continue;
            // w tells the kinds apart: 0 for directional, 1 for the rest.
            dirs[n] = Vec4(l.direction, directional ? 0.f : 1.f);
            positions[n] = Vec4(l.position, l.range);
            colors[n] = Vec4(Vec3(l.color) * l.intensity, 1.f);
            ++n;
        }
    mesh.Set("uLightCount", n);
    mesh.SetArray("uLightDirection[0]", dirs, n);
    mesh.SetArray("uLightPosition[0]", positions, n);
    mesh.SetArray("uLightColor[0]", colors, n);
    mesh.Set("uAmbient", Vec3(frame.ambient));
    mesh.Set("uEye", frame.cameraPosition);
}

void GlScenePass::SetMaterial(const engine::Material& m, GlResources& resources) {
    const bool outline = m.shader == "outline";
    const bool unlit = outline || m.shader == "unlit";
    mesh.Set("uColor", Vec4(m.color));
    mesh.Set("uLit", unlit ? 0 : 1);
    mesh.Set("uUvScaleOffset", Vec4(m.mainTextureScale, m.mainTextureOffset));
    mesh.Set("uOutlineWidth", outline ? std::max(0.f, m.GetFloat("_OutlineWidth", kOutlineWidth)) : 0.f);
    resources.Bind(outline ? resources.whiteTexture() : resources.TextureFor(m.mainTexture),
                   SamplerKind::Repeat);
    if (outline) {
        glEnable(GL_CULL_FACE);
        glCullFace(GL_FRONT);  // the far side of the grown mesh is what shows around the object
    } else {
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
    }
}

void GlScenePass::Draw(const engine::RenderFrame& frame, GlResources& resources, int* drawCalls) {
    if (!frame.hasCamera) return;
    GatherRuns(frame, resources);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    mesh.Use();
    mesh.Set("uTexture", 0);
    mesh.Set("uViewProjection", frame.projection * frame.view);
    SetLights(frame);

    if (!instances.empty()) {
        glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
        const auto bytes = GLsizeiptr(instances.size() * sizeof(float));
        // A fresh store each frame, so the driver need not wait for last frame's draws.
        glBufferData(GL_ARRAY_BUFFER, bytes, nullptr, GL_STREAM_DRAW);
        glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, instances.data());
    }
    const engine::MaterialBatch* current = nullptr;
    bool skyDrawn = false;
    auto sky = [&] {
        skyDrawn = true;
        DrawSky(frame, drawCalls);
        mesh.Use();
        glEnable(GL_DEPTH_TEST);
        current = nullptr;  // the next batch sets its own state again
    };
    for (const Run& run : runs) {
        const engine::MaterialBatch& batch = frame.batches[run.batch];
        if (batch.transparent && !skyDrawn) sky();
        if (&batch != current) {
            current = &batch;
            SetMaterial(*batch.material, resources);
            if (batch.transparent) {
                glEnable(GL_BLEND);
                glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
                glDepthMask(GL_FALSE);
            } else {
                glDisable(GL_BLEND);
                glDepthMask(GL_TRUE);
            }
        }
        // A mirrored transform turns the winding around.
        glFrontFace(run.mirrored ? GL_CCW : GL_CW);
        glBindVertexArray(run.mesh->vao);
        BindInstances(run.firstInstance);
        glDrawElementsInstanced(GL_TRIANGLES, GLsizei(run.range.indexCount), GL_UNSIGNED_INT,
                                reinterpret_cast<void*>(uintptr_t(run.range.firstIndex) * sizeof(uint32_t)),
                                GLsizei(run.count));
        ++*drawCalls;
    }
    if (!skyDrawn) sky();
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
}

void GlScenePass::GatherRuns(const engine::RenderFrame& frame, GlResources& resources) {
    runs.clear();
    instances.clear();
    size_t count = 0;
    for (size_t b = 0; b < frame.batches.size(); ++b) {
        const engine::MaterialBatch& batch = frame.batches[b];
        if (!batch.material || batch.count == 0) continue;
        for (size_t i = batch.first; i < batch.first + batch.count && i < frame.draws.size(); ++i) {
            const engine::DrawItem& d = frame.draws[i];
            if (!d.renderer || d.range.indexCount == 0) continue;
            const GlMesh* gm = resources.MeshFor(d.renderer->sharedMesh());
            if (!gm) continue;
            const glm::mat3 linear(d.world);
            const float det = glm::determinant(linear);
            if (std::abs(det) < 1e-12f) continue;  // scaled to nothing: invisible, and no normals
            const bool mirrored = det < 0;
            Run* last = runs.empty() ? nullptr : &runs.back();
            // The render list sorts opaque draws by material then mesh, so equal neighbours are
            // the common case; transparent ones keep their far-to-near order inside a run.
            if (last && last->batch == b && last->mesh == gm && last->mirrored == mirrored &&
                last->range.firstIndex == d.range.firstIndex &&
                last->range.indexCount == d.range.indexCount) {
                ++last->count;
                last->nearest = std::min(last->nearest, d.viewDepth);
            } else {
                runs.push_back({b, gm, d.range, mirrored, count, 1, d.viewDepth});
            }
            const glm::mat3 normal = glm::transpose(glm::inverse(linear));
            const float* m = &d.world[0][0];
            instances.insert(instances.end(), m, m + 16);
            const float* n = &normal[0][0];
            instances.insert(instances.end(), n, n + 9);
            ++count;
        }
    }
    // Opaque runs near to far: what is in front fills the depth buffer first, so the pixels
    // it hides are not shaded again for what lies behind (the ground, the fields). The
    // transparent ones keep their far-to-near order after them.
    const auto opaqueEnd = std::find_if(runs.begin(), runs.end(),
                                        [&](const Run& r) { return frame.batches[r.batch].transparent; });
    std::stable_sort(runs.begin(), opaqueEnd,
                     [](const Run& a, const Run& b) { return a.nearest < b.nearest; });
}

void GlScenePass::BindInstances(size_t firstInstance) {
    constexpr GLsizei stride = kInstanceFloats * sizeof(float);
    const uintptr_t base = firstInstance * size_t(stride);
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
    // The model matrix's four columns, then the normal matrix's three.
    for (GLuint c = 0; c < 7; ++c) {
        // Locations 0 to 2 belong to the mesh's own attributes, set in GlResources::Upload.
        const GLuint location = 3 + c;
        const GLint size = c < 4 ? 4 : 3;
        // In floats: 0, 4, 8, 12 for the model columns, then 16, 19, 22 for the normal columns.
        const uintptr_t offset = c < 4 ? c * 4 : 16 + (c - 4) * 3;
        glEnableVertexAttribArray(location);
        // Advances the attribute once per instance instead of once per vertex.
        glVertexAttribDivisor(location, 1);
        glVertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(base + offset * sizeof(float)));
    }
}

}  // namespace desktop
