/*
 * Emits bursts of particles and moves them until they expire. Play adds to the live list and wakes
 * updates; each Update then runs Simulate and goes back to sleep once the list is empty, so a
 * burst added without waking would stay frozen. Stop just empties the list and leaves the sleeping
 * to the next Update.
 */
#include "platform/render/particle_system.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/time.h"

namespace engine {

TINTTOWN_COMPONENT(ParticleSystem);

void ParticleSystem::Reflect(TypeBuilder<ParticleSystem>& t) {
    t.Field("count", &ParticleSystem::count)
        .Field("lifetime", &ParticleSystem::lifetime)
        .Field("speed", &ParticleSystem::speed)
        .Field("size", &ParticleSystem::size)
        .Field("radius", &ParticleSystem::radius)
        .Field("gravity", &ParticleSystem::gravity)
        .Field("startColor", &ParticleSystem::startColor)
        .Field("endColor", &ParticleSystem::endColor)
        .Field("playOnAwake", &ParticleSystem::playOnAwake)
        .Operation("Play", &ParticleSystem::Play)
        .Operation("Stop", &ParticleSystem::Stop);
}

float ParticleSystem::NextUnit() {
    // Zero marks an unseeded system; the shifts below could never leave it.
    if (seed == 0) seed = 0x9E3779B9u ^ id().index;  // differs per system, repeats per run
    seed ^= seed << 13;
    seed ^= seed >> 17;
    seed ^= seed << 5;
    // Keeps 24 bits, which a float holds exactly, so the result stays below 1.
    return float(seed >> 8) / float(1u << 24);
}

void ParticleSystem::Awake() {
    if (playOnAwake) Play();
}

void ParticleSystem::Play() {
    if (!hasOwner() || !(lifetime > 0)) return;
    // With 4090 alive, a count of 20 emits 6.
    const int n = std::clamp(count, 0, kMaxParticles - int(alive.size()));
    const Vec3 origin = transform().position();
    for (int i = 0; i < n; ++i) {
        // Uniform direction on the sphere.
        float z = NextUnit() * 2.f - 1.f, a = NextUnit() * 6.2831853f,
              r = std::sqrt(std::max(0.f, 1.f - z * z));
        Vec3 dir(r * std::cos(a), z, r * std::sin(a));
        Particle p;
        // Offset along its own flight direction, so a particle always starts on its way outwards
        // when speed and radius are positive.
        p.position = origin + dir * (radius * NextUnit());
        p.velocity = dir * speed;
        p.size = size;
        p.color = startColor;
        alive.push_back(p);
    }
    if (!alive.empty()) WakeUpdates();
}

void ParticleSystem::Stop() {
    alive.clear();
}

void ParticleSystem::Simulate(float dt) {
    if (!(dt > 0) || alive.empty()) return;
    const Vec3 fall(0, -gravity * dt, 0);
    for (size_t i = 0; i < alive.size();) {
        Particle& p = alive[i];
        p.age += dt;
        if (p.age >= lifetime) {
            p = alive.back();  // order does not matter; keeps the removal cheap
            alive.pop_back();
            // Leaves i as it is, since the particle moved into this place has not been advanced
            // yet.
            continue;
        }
        p.velocity += fall;
        p.position += p.velocity * dt;
        // Expired particles have left by now, so the fraction stays below 1.
        p.color = LerpColor(startColor, endColor, p.age / lifetime);
        ++i;
    }
}

void ParticleSystem::Update() {
    Simulate(Time::deltaTime());
    // Nothing alive: no frame calls it again until the next burst (every city lot has one).
    if (alive.empty()) SleepUpdates();
}

}  // namespace engine
