#pragma once

#include <glm/vec3.hpp>
#include <vector>

#include "engine/Object.h"
#include "engine/WorldDrawPass.h"

namespace engine {

class Sprite;

// A one-shot spray of small camera-facing squares (a splash, a puff): Play emits `Count`
// particles at the object's position, each flying off in a random direction at a random speed
// (drawn from the world's generator), pulled by `Gravity`, fading from the tint's alpha to
// nothing over `Lifetime` seconds of game time, then gone. The burst stops by itself once the
// last particle has expired. Particles live in world space: moving the object afterwards does
// not move them. Stopping taking part (deactivated, disabled) clears them.
class ParticleBurst final : public Renderable {
public:
    struct Particle {
        glm::vec3 Position{0.0f};
        glm::vec3 Velocity{0.0f};
        float Age = 0.0f;  // game seconds since emitted
    };

    int Count = 12;
    float MinSpeed = 1.0f;  // world units per second
    float MaxSpeed = 3.0f;
    // Added to every particle's random velocity (an upward push, say).
    glm::vec3 BaseVelocity{0.0f};
    glm::vec3 Gravity{0.0f, -9.81f, 0.0f};  // world units per second squared
    float Lifetime = 0.6f;                  // game seconds
    float Size = 0.2f;                      // side of a particle in world units
    // Emit at once each time the component starts taking part (a pooled effect shown again).
    bool PlayOnEnable = false;

    // Picture of each particle; none draws plain squares of the tint.
    void SetSprite(const Sprite* sprite);
    // Emits a fresh burst, replacing any particles still flying. Nothing is emitted when
    // Count or Lifetime is not positive.
    void Play();
    void Stop() { m_Particles.clear(); }
    [[nodiscard]] bool IsPlaying() const { return !m_Particles.empty(); }
    [[nodiscard]] const std::vector<Particle>& Particles() const { return m_Particles; }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void Submit(const WorldView& view, DrawList& list) override;

private:
    std::vector<Particle> m_Particles;
    Weak<const Sprite> m_Sprite;
    bool m_HasSprite = false;
};

}  // namespace engine
