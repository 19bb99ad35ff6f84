#pragma once

#include <cstdint>
#include <glm/vec4.hpp>
#include <span>
#include <unordered_map>
#include <vector>

#include "engine/Image.h"
#include "engine/Object.h"
#include "engine/RenderDevice.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Vertex;

namespace engine::sdl {

// What the window device and the off-screen device share: clearing, drawing triangles with
// SDL_RenderGeometry under alpha blending, and the device copies of engine textures.
//
// A texture is uploaded on first use, uploaded again when its version changes, and its device
// copy is dropped once the texture is destroyed (checked at every frame start). The canvas does
// not own the renderer; destroy the canvas first.
class RendererCanvas {
public:
    explicit RendererCanvas(SDL_Renderer* renderer);
    ~RendererCanvas();
    RendererCanvas(const RendererCanvas&) = delete;
    RendererCanvas& operator=(const RendererCanvas&) = delete;

    void Clear(const glm::vec4& color);
    // A null texture draws plain colour; a texture with no pixels draws nothing.
    void Draw(const Texture* texture, std::span<const Vertex> vertices,
              std::span<const int> indices);

    // Device copies alive now, and uploads made so far (first uploads and re-uploads).
    [[nodiscard]] std::size_t CachedTextureCount() const { return m_Textures.size(); }
    [[nodiscard]] uint64_t UploadCount() const { return m_Uploads; }

private:
    struct Entry {
        Weak<const Texture> Source;
        SDL_Texture* Device = nullptr;
        uint64_t Version = 0;
        int Width = 0;
        int Height = 0;
    };

    // The device copy of this texture, uploaded as needed; null when it cannot be made.
    SDL_Texture* Upload(const Texture& texture);
    void DropDestroyed();

    SDL_Renderer* m_Renderer;
    std::unordered_map<const Texture*, Entry> m_Textures;
    std::vector<SDL_Vertex> m_Vertices;
    uint64_t m_Uploads = 0;
};

}  // namespace engine::sdl
