// Scene data configures the render, physics, audio and animation components: a template with
// one of each loads, copies into the scene and behaves as its fields say.
#include <gtest/gtest.h>

#include "platform/anim/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/data/prefab.h"
#include "platform/data/resource_loader.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/sphere_collider.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/text_mesh.h"
#include "tests/platform/render/scratch_resources.h"

using namespace engine;

// The test writes asset files, loads the kit as a template, copies it into a scene and then checks
// the copy component by component. It looks at behaviour as well as stored values: a ray hits the
// collider, a trigger moves the animator and a burst emits particles.
TEST(SceneData, ConfiguresEveryModelComponent) {
    // The folder has to last as long as the loader reads from it, and it is removed when the test
    // ends.
    tinttown_test::ScratchResources res;
    res.Write("Materials/Paint.json", R"({"type": "Material", "fields": {"color": "#336699"}})");
    res.Write("Animations/Pop.json", R"({"type": "AnimationClip", "fields": {"length": 1}})");
    // Assets name each other by path without the extension. Loading the kit therefore leads on to
    // this controller, and from there to the Pop clip.
    res.Write("Animations/Door.json", R"({"type": "AnimatorController", "fields": {
        "states": [{"name": "Idle"}, {"name": "Animate", "clip": {"asset": "Animations/Pop"}}],
        "transitions": [{"trigger": "Animate", "to": "Animate"}]}})");
    // Objects are linked through their ids: Ball and Eye name "root" as parent. Only the root is
    // given layer 9, which the raycast below depends on.
    res.Write("Houses/Kit.json", R"({"objects": [
      {"id": "root", "name": "Kit", "layer": 9, "transform": {"position": [0, 0, 5]}, "components": [
        {"type": "MeshRenderer", "fields": {"mesh": "roof", "materials": [{"asset": "Materials/Paint"}]}},
        {"type": "BoxCollider", "fields": {"center": [0, 0, 1], "size": [2, 2, 2]}},
        {"type": "Animator", "fields": {"controller": {"asset": "Animations/Door"}, "speed": 2}},
        {"type": "AudioSource", "fields": {"volume": 0.5, "pitch": 1.5, "loop": true, "mute": true}}]},
      {"id": "ball", "name": "Ball", "parent": "root", "components": [
        {"type": "SphereCollider", "fields": {"radius": 2}},
        {"type": "ParticleSystem", "fields": {"count": 3, "lifetime": 2, "startColor": [1, 0, 0]}},
        {"type": "TextMesh", "fields": {"text": "1/2", "alignment": "Right", "size": 0.5}}]},
      {"id": "eye", "name": "Eye", "parent": "root", "components": [
        {"type": "Camera", "fields": {"fieldOfView": 40, "farClipPlane": 50, "isMain": false}},
        {"type": "Light", "fields": {"type": "Point", "intensity": 2, "ambient": [0.1, 0.1, 0.1]}}]}
    ]})");
    ResourceLoader loader(res.path());
    // The capture starts before the load so that it sees whatever loading reports.
    LogCapture cap;
    auto kit = loader.Load<Prefab>("Houses/Kit");
    ASSERT_TRUE(kit);
    EXPECT_EQ(cap.ErrorCount(), 0) << (cap.Lines().empty() ? "" : cap.Lines()[0].text);

    Engine e;
    // The loaded root is only a template. The checks below use this copy, which belongs to the
    // engine's scene.
    GameObject* root = e.scene().Instantiate(*kit->root);
    auto* renderer = root->GetComponent<MeshRenderer>();
    ASSERT_TRUE(renderer);
    EXPECT_EQ(renderer->mesh(), Mesh::Primitive("roof").get());
    EXPECT_EQ(renderer->sharedMaterial()->name, "Paint");

    auto* box = root->GetComponent<BoxCollider>();
    EXPECT_EQ(box->center, Vec3(0, 0, 1));
    EXPECT_EQ(box->size, Vec3(2, 2, 2));
    RaycastHit hit;
    // The mask matters: Ball's sphere has radius 2 around z 5, so it starts at z 3 and would be
    // hit first, at distance 13. Limiting the ray to layer 9 leaves the box, whose near side at z
    // 5 is 15 away from z -10.
    ASSERT_TRUE(Physics::Raycast(Ray({0, 0, -10}, {0, 0, 1}), hit, Physics::kInfinity, LayerMask::Bit(9)));
    EXPECT_EQ(hit.collider.get(), box);
    EXPECT_NEAR(hit.distance, 15.f, 1e-4f);  // the box spans z 5..7 around its centre at 6
    EXPECT_EQ(root->FindChild("Ball")->GetComponent<SphereCollider>()->radius, 2.f);

    auto* animator = root->GetComponent<Animator>();
    EXPECT_EQ(animator->currentStateName(), "Idle");
    animator->SetTrigger("Animate");
    // The trigger is acted on when a frame runs, so the state is read only after this.
    e.RunFrames(1);
    // The Pop clip is 1 long and the animator's speed is 2, so it plays in 0.5.
    EXPECT_FLOAT_EQ(animator->GetCurrentClipLength() / animator->GetCurrentStateSpeed(), 0.5f);

    auto* source = root->GetComponent<AudioSource>();
    EXPECT_FLOAT_EQ(source->volume(), 0.5f);
    EXPECT_FLOAT_EQ(source->pitch(), 1.5f);
    // The data does not mention playOnAwake, so it must still be off.
    EXPECT_TRUE(source->loop() && source->mute() && !source->playOnAwake);

    GameObject* ball = root->FindChild("Ball");
    auto* fx = ball->GetComponent<ParticleSystem>();
    fx->Play();
    EXPECT_EQ(fx->particles().size(), 3u);
    // No time has passed since the burst, so the particle still has its start colour. The three
    // numbers in the data give an alpha of 1.
    EXPECT_EQ(fx->particles()[0].color, Color(1, 0, 0, 1));
    auto* label = ball->GetComponent<TextMesh>();
    EXPECT_EQ(label->text, "1/2");
    EXPECT_EQ(label->alignment, TextAlignment::Right);

    GameObject* eye = root->FindChild("Eye");
    auto* cam = eye->GetComponent<Camera>();
    EXPECT_EQ(cam->fieldOfView, 40.f);
    EXPECT_EQ(cam->farClipPlane, 50.f);
    // This is the scene's only camera, and even so it does not become the main one by default.
    EXPECT_EQ(Camera::main(), nullptr);  // not marked main
    auto* light = eye->GetComponent<Light>();
    EXPECT_EQ(light->type, LightType::Point);
    EXPECT_EQ(light->intensity, 2.f);
}
