// ParticleSystem: bursts of simple particles for effects such as the coin sparkle on a vault
// collect. Play() emits `count` particles at the object's position (spread within `radius`),
// flying in random directions at `speed`, falling with `gravity`, fading from startColor to
// endColor over `lifetime` seconds of game time. Particles live in world space, so moving the
// object does not drag a burst along. It draws its own random numbers so effects never shift
// the game's random sequence. isPlaying() is true while any particle is alive.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/registry.h"

namespace engine {

struct Particle {
    Vec3 position{0, 0, 0};
    Vec3 velocity{0, 0, 0};
    float age = 0;
    float size = 0;
    Color color = kWhite;
};

class ParticleSystem : public Component {
  public:
    static constexpr int kMaxParticles = 4096;

    int count = 20;  // per burst
    float lifetime = 1.f;
    float speed = 3.f;
    float size = 0.2f;
    float radius = 0.f;
    float gravity = 0.f;  // units per second squared, downwards
    Color startColor = kWhite;
    Color endColor{1, 1, 1, 0};
    bool playOnAwake = false;

    // Emits one burst (on top of particles still alive; the total is capped at kMaxParticles).
    void Play();
    // Ends the effect: all particles vanish.
    void Stop();
    bool isPlaying() const { return !alive.empty(); }
    const std::vector<Particle>& particles() const { return alive; }
    // Advances the particles by dt seconds (Update does this with the frame's delta time).
    void Simulate(float dt);

    void Awake() override;
    void Update() override;

    static void Reflect(TypeBuilder<ParticleSystem>& t);

  private:
    float NextUnit();  // [0, 1)

    std::vector<Particle> alive;
    uint32_t seed = 0;
};

}  // namespace engine
