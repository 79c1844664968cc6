// Particle bursts: count, flight, fading, ending after their lifetime, own random numbers.
#include "platform/render/particle_system.h"

#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/core/random.h"

using namespace engine;

TEST(ParticleSystem, ABurstFliesFadesAndEndsAfterItsLifetime) {
    Engine e;
    GameObject* g = e.scene().CreateObject("Fx");
    g->transform().localPosition = {1, 2, 3};
    auto* fx = g->AddComponent<ParticleSystem>();
    fx->count = 12;
    fx->lifetime = 0.5f;
    fx->speed = 2.f;
    fx->startColor = Color(1, 0, 0, 1);
    fx->endColor = Color(1, 0, 0, 0);
    EXPECT_FALSE(fx->isPlaying());

    fx->Play();
    ASSERT_EQ(fx->particles().size(), 12u);
    EXPECT_TRUE(fx->isPlaying());
    fx->Simulate(0.25f);
    for (const Particle& p : fx->particles()) {
        EXPECT_NEAR(glm::distance(p.position, Vec3(1, 2, 3)), 0.5f, 1e-4f);  // speed x time, radius 0
        // Half of the 0.5 s lifetime has passed, so alpha is halfway from 1 to 0.
        EXPECT_NEAR(p.color.a, 0.5f, 1e-5f);
    }
    g->transform().localPosition = {50, 0, 0};  // world-space particles stay where they are
    fx->Simulate(0.f);
    // Particles that followed their object would now be about 49 units away.
    EXPECT_LT(glm::distance(fx->particles()[0].position, Vec3(1, 2, 3)), 1.f);

    fx->Play();  // a second burst adds to the first
    EXPECT_EQ(fx->particles().size(), 24u);
    // The first burst is now 0.25 + 0.3 = 0.55 s old, past its 0.5 s, while the second is only at
    // 0.3 s. Each particle ages from its own start.
    e.RunFor(0.3);
    EXPECT_EQ(fx->particles().size(), 12u);  // the first burst is over
    e.RunFor(0.3);
    EXPECT_FALSE(fx->isPlaying());
}

TEST(ParticleSystem, BurstsLeaveTheGameRandomSequenceAloneAndStayCapped) {
    Engine e;
    auto* fx = e.scene().CreateObject("Fx")->AddComponent<ParticleSystem>();
    Random::Seed(7);
    float expected = Random::Value();
    // Same seed again, so the next value can differ from the expected one only if Play() draws
    // from the game's generator.
    Random::Seed(7);
    fx->Play();
    EXPECT_EQ(Random::Value(), expected);

    fx->count = 1'000'000;
    fx->Play();
    // The cap covers all live particles, including those left from the first burst.
    EXPECT_EQ(fx->particles().size(), size_t(ParticleSystem::kMaxParticles));
    fx->Stop();
    EXPECT_FALSE(fx->isPlaying());
    fx->lifetime = 0;  // nothing to show: no particles rather than ones that never die
    fx->Play();
    EXPECT_FALSE(fx->isPlaying());
}

TEST(ParticleSystem, AnIdleEffectSleepsThroughTheFramesAndABurstWakesIt) {
    Engine e;
    auto* fx = e.scene().CreateObject("Fx")->AddComponent<ParticleSystem>();
    fx->lifetime = 0.5f;
    // The idle effect needs frames to run before it can be found asleep.
    e.RunFrames(2);
    EXPECT_TRUE(fx->updatesAsleep()) << "nothing alive: a street of lots pays nothing for its effects";
    fx->Play();
    EXPECT_FALSE(fx->updatesAsleep());
    e.RunFor(0.25);
    ASSERT_TRUE(fx->isPlaying());
    // The tolerance allows for time that passes in whole frames.
    EXPECT_NEAR(fx->particles()[0].age, 0.25f, 0.02f) << "the woken burst ages with the frames";
    // Brings the age to about 0.65 s, past the lifetime, after which the effect goes back to sleep
    // by itself.
    e.RunFor(0.4);
    EXPECT_FALSE(fx->isPlaying());
    EXPECT_TRUE(fx->updatesAsleep());
}
