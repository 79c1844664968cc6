// The render frame: what a camera sees, grouped by material, transparent last and far first;
// inactive objects, disabled renderers and culled layers are left out.
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/engine.h"
#include "platform/render/cull_group.h"
#include "platform/render/render_backend.h"

using namespace engine;

namespace {

class RenderListTest : public ::testing::Test {
  protected:
    MeshRenderer* Cube(const char* name, Vec3 pos, std::shared_ptr<Material> m) {
        GameObject* g = engine.scene().CreateObject(name);
        g->transform().localPosition = pos;
        auto* r = g->AddComponent<MeshRenderer>();
        r->SetMeshName("cube");
        r->SetMaterials({std::move(m)});
        return r;
    }
    Engine engine;
    std::shared_ptr<Material> brick = std::make_shared<Material>("Brick", kWhite);
    std::shared_ptr<Material> wood = std::make_shared<Material>("Wood", kWhite);
    std::shared_ptr<Material> glass = std::make_shared<Material>("Glass", Color(1, 1, 1, 0.5f));
};

struct RecordingBackend : IRenderBackend {
    int frames = 0;
    size_t draws = 0;
    void Draw(const RenderFrame& f) override {
        ++frames;
        draws = f.draws.size();
    }
};

}  // namespace

TEST_F(RenderListTest, OpaqueDrawsAreGroupedByMaterialAndTransparentOnesFollowFarthestFirst) {
    auto* cam = engine.scene().CreateObject("Cam")->AddComponent<Camera>();
    cam->SetAspect(2.f);  // wide enough that the whole row is in view
    Cube("b1", {0, 0, 5}, brick);
    Cube("w1", {1, 0, 5}, wood);
    Cube("g-near", {0, 0, 3}, glass);
    Cube("b2", {2, 0, 5}, brick);
    Cube("g-far", {0, 0, 9}, glass);
    Cube("w2", {3, 0, 5}, wood);

    RenderFrame f;
    BuildRenderFrame(engine.scene(), cam, f);
    ASSERT_TRUE(f.hasCamera);
    ASSERT_EQ(f.draws.size(), 6u);
    ASSERT_EQ(f.batches.size(), 3u);  // brick, wood (either order), then the glass draws
    size_t covered = 0;
    for (const MaterialBatch& b : f.batches) {
        EXPECT_EQ(b.first, covered);
        for (size_t i = b.first; i < b.first + b.count; ++i) EXPECT_EQ(f.draws[i].material, b.material);
        covered += b.count;
    }
    EXPECT_EQ(f.batches[0].count, 2u);
    EXPECT_EQ(f.batches[1].count, 2u);
    EXPECT_FALSE(f.batches[0].transparent || f.batches[1].transparent);
    EXPECT_TRUE(f.batches[2].transparent);
    EXPECT_EQ(f.draws[4].renderer->gameObject().name(), "g-far");
    EXPECT_EQ(f.draws[5].renderer->gameObject().name(), "g-near");
    EXPECT_NEAR(f.draws[0].world[3].z, 5.f, 1e-6f);
}

TEST_F(RenderListTest, LeavesOutWhatIsNotShownAndDrawsOwnInstances) {
    auto* cam = engine.scene().CreateObject("Cam")->AddComponent<Camera>();
    auto* shown = Cube("shown", {0, 0, 5}, brick);
    Cube("hidden", {0, 0, 5}, brick)->gameObject().SetActive(false);
    Cube("off", {0, 0, 5}, brick)->SetEnabled(false);
    Cube("culled", {0, 0, 5}, brick)->gameObject().SetLayer(5);
    GameObject* parent = engine.scene().CreateObject("parent");
    Cube("child", {0, 0, 5}, brick)->transform().SetParent(&parent->transform());
    parent->SetActive(false);
    cam->cullingMask = ~(1 << 5);

    shown->material()->color = Color(1, 0, 0, 1);
    RenderFrame f;
    BuildRenderFrame(engine.scene(), cam, f);
    ASSERT_EQ(f.draws.size(), 1u);
    EXPECT_EQ(f.draws[0].renderer, shown);
    EXPECT_EQ(f.draws[0].material->color, Color(1, 0, 0, 1));  // the renderer's own instance
}

// The camera's view box decides what is drawn: only boxes wholly outside it are left out (a
// cube half in view stays), for both projections; without a camera nothing is culled.
TEST_F(RenderListTest, LeavesOutWhatIsOutsideTheCamerasView) {
    struct Case {
        bool orthographic;
        Vec3 position;
        bool listed;
    };
    const Case cases[] = {
        {false, {0, 0, 5}, true},     // straight ahead
        {false, {0, 0, -5}, false},   // behind
        {false, {40, 0, 5}, false},   // far to the side
        {false, {0, -30, 5}, false},  // far below
        {false, {0, 0, 0.1f}, true},  // cut by the near plane
        {false, {3.3f, 0, 5}, true},  // the edge of the view runs through it
        {false, {0, 0, 120}, false},  // beyond the far plane
        {true, {4.6f, 0, 5}, true},   // orthographic: its edge passes through
        {true, {7, 0, 5}, false},     // orthographic: beside the box
        {true, {0, 0, 50}, true},     // orthographic: far along the view
        {true, {0, 0, -2}, false},    // orthographic: behind
    };
    for (const Case& c : cases) {
        Engine e;
        GameObject* camObject = e.scene().CreateObject("Cam");
        auto* cam = camObject->AddComponent<Camera>();
        cam->SetAspect(1.f);
        cam->farClipPlane = 100.f;
        cam->orthographic = c.orthographic;
        GameObject* g = e.scene().CreateObject("cube");
        g->transform().localPosition = c.position;
        auto* r = g->AddComponent<MeshRenderer>();
        r->SetMeshName("cube");
        r->SetMaterials({brick});
        RenderFrame f;
        BuildRenderFrame(e.scene(), cam, f);
        EXPECT_EQ(f.draws.size(), c.listed ? 1u : 0u)
            << (c.orthographic ? "orthographic" : "perspective") << " at " << c.position.x << ", "
            << c.position.y << ", " << c.position.z;
        EXPECT_EQ(f.batches.size(), c.listed ? 1u : 0u);
        BuildRenderFrame(e.scene(), nullptr, f);
        EXPECT_EQ(f.draws.size(), 1u);
    }
}

// The walk builds world matrices level by level: a child deep under moved, turned and scaled
// parents gets the transform's own world matrix, and a light and a label under them their
// world place.
TEST_F(RenderListTest, NestedObjectsGetTheirTransformsWorldMatrix) {
    auto* cam = engine.scene().CreateObject("Cam")->AddComponent<Camera>();
    cam->SetAspect(1.f);
    GameObject* street = engine.scene().CreateObject("Street");
    street->transform().localPosition = {1, 2, 8};
    street->transform().localRotation = Euler(0, 30, 0);
    street->transform().localScale = {2, 2, 2};
    GameObject* house = engine.scene().CreateObject("House", &street->transform());
    house->transform().localPosition = {0.5f, -1, 0};
    house->transform().localRotation = Euler(10, 0, 20);
    house->transform().localScale = {1, 0.5f, -1};
    MeshRenderer* roof = Cube("Roof", {0.2f, 1, 0.3f}, brick);
    roof->transform().SetParent(&house->transform(), /*worldPositionStays=*/false);
    house->AddComponent<Light>()->type = LightType::Point;
    auto* label = engine.scene().CreateObject("Label", &house->transform())->AddComponent<TextMesh>();
    label->text = "Spot 3";

    RenderFrame f;
    BuildRenderFrame(engine.scene(), cam, f);
    ASSERT_EQ(f.draws.size(), 1u);
    const Mat4 expected = roof->transform().localToWorldMatrix();
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            EXPECT_NEAR(f.draws[0].world[c][r], expected[c][r], 1e-5f) << c << "," << r;
    ASSERT_EQ(f.lights.size(), 1u);
    const Vec3 lamp = house->transform().position();
    EXPECT_NEAR(glm::distance(f.lights[0].position, lamp), 0.f, 1e-5f);
    ASSERT_EQ(f.texts.size(), 1u);
    EXPECT_NEAR(glm::distance(Vec3(f.texts[0].world[3]), label->transform().position()), 0.f, 1e-5f);
}

TEST_F(RenderListTest, LightsTextAndParticlesAreListed) {
    GameObject* sun = engine.scene().CreateObject("Sun");
    sun->transform().localRotation = Euler(90, 0, 0);
    auto* light = sun->AddComponent<Light>();
    light->ambient = Color(0.1f, 0.2f, 0.3f, 1);
    auto* label = engine.scene().CreateObject("Label")->AddComponent<TextMesh>();
    label->text = "Spot 1";
    auto* fx = engine.scene().CreateObject("Fx")->AddComponent<ParticleSystem>();
    engine.scene().CreateObject("Idle fx")->AddComponent<ParticleSystem>();
    fx->Play();

    RenderFrame f;
    BuildRenderFrame(engine.scene(), nullptr, f);
    EXPECT_FALSE(f.hasCamera);
    ASSERT_EQ(f.lights.size(), 1u);
    EXPECT_NEAR(f.lights[0].direction.y, -1.f, 1e-5f);  // pitched down 90 degrees
    EXPECT_EQ(f.ambient, Color(0.1f, 0.2f, 0.3f, 1));
    ASSERT_EQ(f.texts.size(), 1u);
    EXPECT_EQ(f.texts[0].text, label);
    ASSERT_EQ(f.particles.size(), 1u);  // only the one with live particles
    EXPECT_EQ(f.particles[0], fx);
}

TEST_F(RenderListTest, TheInstalledHookDrawsTheMainCameraEachFrameOnlyWithABackend) {
    engine.scene().CreateObject("Cam")->AddComponent<Camera>();
    Cube("b", {0, 0, 5}, brick);
    RenderSystem::Install(engine);
    engine.RunFrames(2);  // no back end: nothing drawn, no failure
    RecordingBackend backend;
    RenderSystem::SetBackend(&backend);
    engine.RunFrames(3);
    RenderSystem::SetBackend(nullptr);
    EXPECT_EQ(backend.frames, 3);
    EXPECT_EQ(backend.draws, 1u);
}

TEST_F(RenderListTest, ACullGroupOutOfViewSkipsItsWholeSubtree) {
    auto* cam = engine.scene().CreateObject("Cam")->AddComponent<Camera>();
    struct Case {
        const char* what;
        Vec3 at;      // where the lot stands
        Vec3 center;  // its box, in the lot's space
        bool enabled;
        size_t draws;  // of the lot's two cubes
    };
    const Case cases[] = {
        {"in view", {0, 0, 8}, {0, 0, 0}, true, 2},
        {"behind the camera", {0, 0, -20}, {0, 0, 0}, true, 0},
        // The box alone decides: pieces in view below a box out of view are not visited.
        {"a box off to the side", {0, 0, 8}, {500, 0, 0}, true, 0},
        {"the same box switched off", {0, 0, 8}, {500, 0, 0}, false, 2},
    };
    for (const Case& c : cases) {
        GameObject* lot = engine.scene().CreateObject("Lot");
        lot->transform().localPosition = c.at;
        auto* group = lot->AddComponent<CullGroup>();
        group->center = c.center;
        group->size = Vec3(4, 4, 4);
        group->SetEnabled(c.enabled);
        Cube("a", {0, 0, 0}, brick)->transform().SetParent(&lot->transform(), /*worldPositionStays=*/false);
        GameObject* inner = engine.scene().CreateObject("Inner", &lot->transform());
        Cube("b", {1, 0, 0}, wood)->transform().SetParent(&inner->transform(), /*worldPositionStays=*/false);
        GameObject* lamp = engine.scene().CreateObject("Lamp", &inner->transform());
        lamp->transform().localPosition = Vec3(0, 2, 0);
        lamp->AddComponent<Light>()->type = LightType::Point;
        RenderFrame f;
        BuildRenderFrame(engine.scene(), cam, f);
        EXPECT_EQ(f.draws.size(), c.draws) << c.what;
        // Lights are not drawn: one below a group out of view still lights what is in view.
        ASSERT_EQ(f.lights.size(), 1u) << c.what;
        EXPECT_NEAR(glm::distance(f.lights[0].position, c.at + Vec3(0, 2, 0)), 0.f, 1e-5f) << c.what;
        engine.scene().DestroyImmediate(lot);
    }
}

TEST_F(RenderListTest, TheLightsBelowAGroupOutOfViewFollowTheSceneAsItChanges) {
    auto* cam = engine.scene().CreateObject("Cam")->AddComponent<Camera>();
    GameObject* lot = engine.scene().CreateObject("Lot");
    lot->transform().localPosition = Vec3(0, 0, -20);  // behind the camera
    lot->AddComponent<CullGroup>()->size = Vec3(4, 4, 4);
    GameObject* first = engine.scene().CreateObject("First", &lot->transform());
    first->AddComponent<Light>()->type = LightType::Point;
    RenderFrame f;
    auto lights = [&] {
        BuildRenderFrame(engine.scene(), cam, f);
        std::vector<float> xs;
        for (const LightItem& l : f.lights) xs.push_back(l.position.x);
        return xs;
    };
    EXPECT_EQ(lights(), std::vector<float>{0.f});
    first->transform().localPosition = Vec3(3, 0, 0);  // moved: where it is now
    EXPECT_EQ(lights(), std::vector<float>{3.f});
    GameObject* second = engine.scene().CreateObject("Second", &lot->transform());
    second->transform().localPosition = Vec3(-1, 0, 0);
    auto* secondLight = second->AddComponent<Light>();
    EXPECT_EQ(lights(), (std::vector<float>{3.f, -1.f}));  // added after the group was first passed
    secondLight->SetEnabled(false);
    EXPECT_EQ(lights(), std::vector<float>{3.f});
    secondLight->SetEnabled(true);
    first->SetActive(false);
    EXPECT_EQ(lights(), std::vector<float>{-1.f});
    engine.scene().DestroyImmediate(second);
    EXPECT_TRUE(lights().empty());
    first->SetActive(true);
    GameObject* copy = engine.scene().Instantiate(*lot);  // a copy's group finds its own lights
    copy->transform().localPosition = Vec3(100, 0, -20);
    EXPECT_EQ(lights(), (std::vector<float>{3.f, 103.f}));
}
