/*
 * Simulates and draws a short spray of particles kept in one vector. Play fills it, Update moves
 * and ages the entries and erases the expired ones, and Submit turns each one left into a
 * billboard. An empty vector is the idle state, in which Update returns without keeping the world
 * awake.
 */
#include "engine/ParticleBurst.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Sprite.h"
#include "engine/Time.h"
#include "engine/World.h"

namespace engine {

void ParticleBurst::SetSprite(const Sprite* sprite) {
    // The weak handle reads null both when no sprite was set and when the sprite has since been
    // destroyed. The flag tells these apart: Submit draws plain squares in the first case and
    // nothing in the second.
    m_Sprite = sprite;
    m_HasSprite = sprite != nullptr;
}

void ParticleBurst::Play() {
    m_Particles.clear();
    if (Count <= 0 || Lifetime <= 0.0f) {
        return;
    }
    GetWorld().KeepAwake();  // a burst played after this frame's Update must not wait a frame
    const glm::vec3 origin = GetGameObject().transform.GetPosition();
    Random& random = Rng();
    m_Particles.reserve(static_cast<std::size_t>(Count));
    for (int i = 0; i < Count; ++i) {
        // A direction uniform over the sphere: uniform height, uniform angle around it.
        const float height = random.Range(-1.0f, 1.0f);
        const float angle = random.Range(0.0f, glm::two_pi<float>());
        // Radius of the unit sphere's slice at this height, so the direction has length 1: height
        // 0.6 gives ring 0.8.
        const float ring = std::sqrt(std::max(0.0f, 1.0f - height * height));
        const glm::vec3 direction(ring * std::cos(angle), height, ring * std::sin(angle));
        const float speed = MaxSpeed > MinSpeed ? random.Range(MinSpeed, MaxSpeed) : MinSpeed;
        m_Particles.push_back(Particle{origin, BaseVelocity + direction * speed, 0.0f});
    }
}

void ParticleBurst::OnEnable() {
    Renderable::OnEnable();
    if (PlayOnEnable) {
        Play();
    }
}

void ParticleBurst::OnDisable() {
    Renderable::OnDisable();
    Stop();
}

void ParticleBurst::Update() {
    if (m_Particles.empty()) {
        return;
    }
    GetWorld().KeepAwake();  // they move on their own: a sleeping window would freeze them
    const float dt = GetTime().DeltaTime;
    for (Particle& p : m_Particles) {
        // Velocity changes first, so the move uses the new value: from rest with gravity -10 and
        // dt 0.1, velocity becomes -1 and the particle drops 0.1.
        p.Velocity += Gravity * dt;
        p.Position += p.Velocity * dt;
        p.Age += dt;
    }
    std::erase_if(m_Particles, [this](const Particle& p) { return p.Age >= Lifetime; });
}

void ParticleBurst::Submit(const WorldView& view, DrawList& list) {
    const Texture* texture = nullptr;
    std::array<glm::vec2, 4> uvs = {glm::vec2(0.0f, 1.0f), glm::vec2(0.0f, 0.0f),
                                    glm::vec2(1.0f, 0.0f), glm::vec2(1.0f, 1.0f)};
    if (m_HasSprite) {
        const Sprite* sprite = m_Sprite.Get();
        texture = sprite != nullptr ? sprite->GetTexture() : nullptr;
        if (texture == nullptr) {
            return;
        }
        uvs = sprite->Uvs();
    }
    for (const Particle& p : m_Particles) {
        glm::vec4 color = Tint;
        // Lifetime may be changed while particles fly, so zero is checked again before dividing.
        // At age 0.15 of 0.6, spent is 0.25 and 0.75 of the alpha remains.
        const float spent = Lifetime > 0.0f ? p.Age / Lifetime : 1.0f;
        color.a *= std::clamp(1.0f - spent, 0.0f, 1.0f);
        view.AddBillboard(list, texture, uvs, p.Position, glm::vec2(Size), glm::vec2(0.5f), color,
                          SortOrder);
    }
}

}  // namespace engine
