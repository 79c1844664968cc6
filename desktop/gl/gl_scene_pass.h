// GlScenePass: the 3D part of a frame. Draws the sky and ground backdrop from the camera's
// view, then the frame's material batches as the render list ordered them (opaque grouped by
// material, then transparent back to front): each batch sets its material once (look, color,
// main texture with scale and offset) and draws its meshes, neighbours with the same mesh in one
// instanced call (their model and normal matrices in one instance buffer for the whole frame). Looks: "lit"
// (and any unknown look) is lit by the frame's ambient and up to four lights, "unlit" shows color x texture,
// "outline" draws the mesh's grown back faces in the material color (a shell around the object
// when drawn with it), "transparent" or a color alpha below 1 is blended without writing depth.
// Owns its programs; uses the shared GPU resources. GL context current while alive.
#pragma once
#include <string>
#include <vector>

#include "desktop/gl/gl_program.h"
#include "desktop/gl/gl_resources.h"
#include "platform/render/render_list.h"

namespace desktop {

class GlScenePass {
  public:
    // Default shell thickness of the outline look, world units (the material's "_OutlineWidth").
    static constexpr float kOutlineWidth = 0.04f;

    bool Init(std::string* why);
    void Release();
    // Draws into the bound framebuffer; counts its draw calls into *drawCalls.
    void Draw(const engine::RenderFrame& frame, GlResources& resources, int* drawCalls);

    // The backdrop colors for a camera background: sky at the top, haze at the horizon, ground.
    struct Backdrop {
        engine::Vec3 zenith, horizon, ground, groundFar;
    };
    static Backdrop BackdropFor(engine::Color background);

  private:
    void DrawSky(const engine::RenderFrame& frame, int* drawCalls);
    void SetLights(const engine::RenderFrame& frame);
    void SetMaterial(const engine::Material& m, GlResources& resources);
    // Groups the frame's draws into instanced runs and fills their instance data.
    void GatherRuns(const engine::RenderFrame& frame, GlResources& resources);
    // Points the bound mesh's instance attributes at the run starting at firstInstance.
    void BindInstances(size_t firstInstance);

    static constexpr int kInstanceFloats = 16 + 9;  // model matrix, normal matrix
    struct Run {
        size_t batch = 0;  // into RenderFrame::batches
        const GlMesh* mesh = nullptr;
        engine::SubMesh range;
        bool mirrored = false;
        size_t firstInstance = 0;
        size_t count = 0;
        float nearest = 0;  // the smallest view depth of its draws
    };

    GlProgram mesh;
    GlProgram sky;
    unsigned emptyVao = 0;  // the sky's triangle comes from gl_VertexID alone
    unsigned instanceVbo = 0;
    std::vector<Run> runs;  // reused from frame to frame
    std::vector<float> instances;
};

}  // namespace desktop
