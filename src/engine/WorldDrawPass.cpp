#include "engine/WorldDrawPass.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/StaticTables.h"
#include "engine/World.h"

namespace engine {

namespace {

// The renderables taking part in each world, in the order they joined. Entries leave in
// OnDisable, which every component gets before it dies, so no entry outlives its component;
// the reset is there so a world's table never reaches the next one.
using RegistryTable = std::unordered_map<const World*, std::vector<Renderable*>>;

RegistryTable& RegistryStorage() {
    static RegistryTable registry;
    return registry;
}

void ResetRegistry() {
    RegistryStorage().clear();
}

RegistryTable& Registry() {
    static const bool registered = (RegisterStaticReset(&ResetRegistry), true);
    (void)registered;
    return RegistryStorage();
}

}  // namespace

WorldView::WorldView(const Camera& camera, glm::ivec2 viewport)
    : m_Camera(&camera),
      m_Viewport(viewport),
      m_Eye(camera.GetGameObject().transform.GetPosition()),
      m_ViewProjection(camera.ProjectionMatrix(viewport) * camera.ViewMatrix()),
      m_Near(camera.NearClip),
      m_Far(camera.FarClip) {}

std::optional<glm::vec3> WorldView::Project(const glm::vec3& world) const {
    const glm::vec4 clip = m_ViewProjection * glm::vec4(world, 1.0f);
    // With a perspective projection clip.w is the distance in front of the camera.
    if (!(clip.w >= m_Near && clip.w <= m_Far)) {
        return std::nullopt;
    }
    const float ndcX = clip.x / clip.w;
    const float ndcY = clip.y / clip.w;
    return glm::vec3((ndcX * 0.5f + 0.5f) * static_cast<float>(m_Viewport.x),
                     (0.5f - ndcY * 0.5f) * static_cast<float>(m_Viewport.y), clip.w);
}

float WorldView::Distance(const glm::vec3& world) const {
    return glm::length(world - m_Eye);
}

float WorldView::PixelsPerUnit(float viewDepth) const {
    return m_Camera->PixelsPerUnit(viewDepth, m_Viewport);
}

bool WorldView::AddBillboard(DrawList& list, const Texture* texture,
                             const std::array<glm::vec2, 4>& uvs, const glm::vec3& position,
                             glm::vec2 worldSize, glm::vec2 pivot, const glm::vec4& color,
                             int sortOrder) const {
    const std::optional<glm::vec3> screen = Project(position);
    if (!screen) {
        return false;
    }
    const glm::vec2 size = worldSize * PixelsPerUnit(screen->z);
    // Screen y grows downwards while the pivot's y grows upwards.
    const float left = screen->x - pivot.x * size.x;
    const float top = screen->y - (1.0f - pivot.y) * size.y;
    const glm::vec2 corners[4] = {
        {left, top}, {left + size.x, top}, {left + size.x, top + size.y}, {left, top + size.y}};
    // Screen corners go top-left, top-right, bottom-right, bottom-left.
    const glm::vec2 texCoords[4] = {uvs[2], uvs[3], uvs[1], uvs[0]};
    list.AddQuad(texture, DrawKey{DrawLayer::WORLD, sortOrder, Distance(position)}, corners,
                 texCoords, color);
    return true;
}

void Renderable::OnEnable() {
    std::vector<Renderable*>& list = Registry()[&GetWorld()];
    if (std::find(list.begin(), list.end(), this) == list.end()) {
        list.push_back(this);
    }
}

void Renderable::OnDisable() {
    auto it = Registry().find(&GetWorld());
    if (it == Registry().end()) {
        return;
    }
    std::vector<Renderable*>& list = it->second;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    if (list.empty()) {
        Registry().erase(it);
    }
}

void WorldDrawPass::OnEnable() {
    GetWorld().AddDrawPass(this);
}

void WorldDrawPass::OnDisable() {
    GetWorld().RemoveDrawPass(this);
}

void WorldDrawPass::Submit(World& world, DrawList& list, glm::ivec2 outputSize) {
    const Camera* camera = Camera::Main(world);
    if (camera == nullptr) {
        if (!m_WarnedNoCamera) {
            m_WarnedNoCamera = true;
            Log::Warning("World drawing: no camera tagged MainCamera");
        }
        return;
    }
    auto it = Registry().find(&world);
    if (it == Registry().end()) {
        return;
    }
    const WorldView view(*camera, outputSize);
    // Drawing changes nothing in the world, but a copy keeps the walk safe if a renderable
    // breaks that rule; memory is only freed at the end of the frame, so the checks are sound.
    m_Drawing.assign(it->second.begin(), it->second.end());
    for (Renderable* renderable : m_Drawing) {
        if (!renderable->IsDestroyed() && renderable->IsActiveAndEnabled()) {
            renderable->Submit(view, list);
        }
    }
}

WorldDrawPass& InstallWorldDrawing(World& world) {
    if (WorldDrawPass* existing = world.FindObjectOfType<WorldDrawPass>()) {
        if (existing->IsEnabled()) {
            return *existing;
        }
    }
    return world.CreateObject("WorldDrawing").AddComponent<WorldDrawPass>();
}

}  // namespace engine
