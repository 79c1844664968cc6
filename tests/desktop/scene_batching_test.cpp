// The 3D pass draws neighbours that share a material and a mesh in one instanced call, each at
// its own place; a mirrored copy or another material starts a call of its own, and what the
// camera cannot see costs no call at all.
#include "desktop_fixture.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"

namespace desktop_test {
namespace {

class SceneBatchingTest : public WindowTest {
  protected:
    engine::GameObject* Cube(engine::Vec3 pos, std::shared_ptr<engine::Material> m, float scaleX = 1.f) {
        engine::GameObject* g = eng->scene().CreateObject("cube");
        g->transform().localPosition = pos;
        g->transform().localScale = engine::Vec3(scaleX, 1.f, 1.f);
        auto* r = g->AddComponent<engine::MeshRenderer>();
        r->SetMeshName("cube");
        r->SetMaterials({std::move(m)});
        return g;
    }
};

TEST_F(SceneBatchingTest, SharedMaterialAndMeshDrawAsOneCallEachInItsPlace) {
    auto red = std::make_shared<engine::Material>("Red", engine::Color(1, 0, 0, 1), "unlit");
    auto green = std::make_shared<engine::Material>("Green", engine::Color(0, 1, 0, 1), "unlit");
    auto* cam = eng->scene().CreateObject("Cam")->AddComponent<engine::Camera>();
    const std::vector<engine::Vec3> reds = {{-1.2f, 1.5f, 6}, {0, 1.5f, 6}, {1.2f, 1.5f, 6}};
    for (const auto& p : reds) Cube(p, red);
    Cube({30, 0, 6}, red);  // far outside the view
    Cube({0, -1.5f, 6}, green);
    Cube({0, 0, 6}, red, -1.f);  // mirrored: its winding differs, so it cannot join the others
    Open("");
    RunFrames(2);

    // The sky, the three red cubes in view, the mirrored one, the green one.
    EXPECT_EQ(runtime.renderer().drawCalls(), 4);
    const Pixel r = ToPixel(red->color), g = ToPixel(green->color);
    for (const auto& p : reds) {
        const engine::Vec3 s = cam->WorldToScreenPoint(p);
        EXPECT_TRUE(Near(At(int(s.x), int(s.y)), r, 8))
            << "red cube at x " << p.x << ": " << At(int(s.x), int(s.y));
    }
    const engine::Vec3 mirrored = cam->WorldToScreenPoint({0, 0, 6});
    EXPECT_TRUE(Near(At(int(mirrored.x), int(mirrored.y)), r, 8));
    const engine::Vec3 greenAt = cam->WorldToScreenPoint({0, -1.5f, 6});
    EXPECT_TRUE(Near(At(int(greenAt.x), int(greenAt.y)), g, 8));
    // Between two red cubes the sky shows through: each instance kept its own place.
    const engine::Vec3 gap = cam->WorldToScreenPoint({0.6f, 1.5f, 6});
    EXPECT_FALSE(Near(At(int(gap.x), int(gap.y)), r, 8)) << At(int(gap.x), int(gap.y));
}

TEST_F(SceneBatchingTest, TheGpuTimeOfFramesComesBack) {
    eng->scene().CreateObject("Cam")->AddComponent<engine::Camera>();
    Cube({0, 0, 6}, std::make_shared<engine::Material>("Red", engine::Color(1, 0, 0, 1), "unlit"));
    Open("");
    EXPECT_LT(runtime.renderer().gpuMs(), 0);  // nothing measured before the first frame
    for (int i = 0; i < 30 && runtime.renderer().gpuSamples() == 0; ++i) RunFrames(1);
    ASSERT_GT(runtime.renderer().gpuSamples(), 0);
    EXPECT_GE(runtime.renderer().gpuMs(), 0);
}

}  // namespace
}  // namespace desktop_test
