#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <span>
#include <unordered_map>
#include <vector>

#include "engine/Image.h"
#include "engine/Object.h"
#include "engine/RenderDevice.h"
#include "engine/sdl/PortraitArea.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Vertex;

namespace engine::sdl {

// What the window device and the off-screen device share: clearing, drawing triangles with
// SDL_RenderGeometry under alpha blending, the device copies of engine textures and the kept
// layer (see IRenderDevice).
//
// The clear waits for the first thing drawn, so a frame that starts by copying the kept layer,
// which covers the whole output, is not cleared for nothing.
//
// The kept layer is a target texture of the output's size in the output's own pixel format, so
// blending into it gives the very pixels blending into the output gives, and it is copied back
// without blending.
//
// A texture is uploaded on first use, uploaded again when its version changes, and its device
// copy is dropped once the texture is destroyed (checked at every frame start). The canvas does
// not own the renderer; destroy the canvas first.
class RendererCanvas {
public:
    // `outputFormat`: the SDL pixel format of what the renderer draws into.
    RendererCanvas(SDL_Renderer* renderer, uint32_t outputFormat);
    ~RendererCanvas();
    RendererCanvas(const RendererCanvas&) = delete;
    RendererCanvas& operator=(const RendererCanvas&) = delete;

    // Where the frame's triangles go in an output of `outputSize`: vertex positions are the
    // area's own pixels, and the clear fills the bars around it too. Set before each frame (a
    // resized window may have reset the renderer's viewport).
    void SetArea(const PixelRect& area, glm::ivec2 outputSize);
    // Starts a frame cleared with `color`.
    void Clear(const glm::vec4& color);
    // A null texture draws plain colour; a texture with no pixels draws nothing.
    void Draw(const Texture* texture, std::span<const Vertex> vertices,
              std::span<const int> indices);
    // Ends the frame's drawing: a frame with nothing drawn is still cleared.
    void Finish();

    // The kept layer, at `outputSize` (see IRenderDevice).
    bool BeginKeptLayer(glm::ivec2 outputSize);
    void EndKeptLayer();
    bool DrawKeptLayer(glm::ivec2 outputSize);
    // The device lost its target textures (SDL_RENDER_TARGETS_RESET): the picture is gone.
    void ForgetKeptLayer() { m_KeptValid = false; }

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
    void ClearNow();

    SDL_Renderer* m_Renderer;
    uint32_t m_OutputFormat;
    glm::vec4 m_ClearColor{0.0f};
    bool m_ClearPending = false;
    // Whether the drawing area leaves bars of the output outside it, which the kept layer's
    // copy does not cover.
    bool m_HasBars = false;
    // The kept layer's texture, the size and clear colour it was drawn with, and whether it
    // holds a finished picture.
    SDL_Texture* m_Kept = nullptr;
    glm::ivec2 m_KeptSize{0};
    glm::vec4 m_KeptClear{0.0f};
    bool m_KeptValid = false;
    bool m_DrawingKept = false;
    std::unordered_map<const Texture*, Entry> m_Textures;
    std::vector<SDL_Vertex> m_Vertices;
    uint64_t m_Uploads = 0;
};

}  // namespace engine::sdl
