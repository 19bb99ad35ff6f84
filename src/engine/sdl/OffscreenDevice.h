#pragma once

#include <glm/vec2.hpp>
#include <memory>
#include <optional>

#include "engine/RenderDevice.h"
#include "engine/sdl/PortraitArea.h"

struct SDL_Surface;
struct SDL_Renderer;

namespace engine::sdl {

class RendererCanvas;

// How much of its surface an off-screen device draws on: all of it (tests of drawing), or the
// portrait area a window of that size would show, with bars around it (the game's screenshots).
enum class Framing { WHOLE, PORTRAIT };

// Draws with SDL's software renderer into a surface in memory: screenshots and tests. Needs no
// video subsystem and no display. The last finished frame stays in the surface for ReadPixels.
class OffscreenDevice final : public IRenderDevice {
public:
    // Null (with a warning) when the surface or its renderer cannot be made. With PORTRAIT
    // framing the output size is the portrait area's, and ReadPixels gives the whole surface,
    // bars included.
    [[nodiscard]] static std::unique_ptr<OffscreenDevice> Create(glm::ivec2 size,
                                                                 Framing framing = Framing::WHOLE);
    ~OffscreenDevice() override;
    OffscreenDevice(const OffscreenDevice&) = delete;
    OffscreenDevice& operator=(const OffscreenDevice&) = delete;

    [[nodiscard]] glm::ivec2 OutputSize() const override { return m_Area.Size; }
    void BeginFrame(const glm::vec4& clearColor) override;
    void DrawGeometry(const Texture* texture, std::span<const Vertex> vertices,
                      std::span<const int> indices) override;
    void EndFrame() override;
    // The last frame finished by EndFrame (read between frames); nothing before the first one.
    [[nodiscard]] std::optional<Image> ReadPixels() const override;
    [[nodiscard]] bool KeepsLayers() const override { return true; }
    bool BeginKeptLayer() override;
    void EndKeptLayer() override;
    bool DrawKeptLayer() override;

    [[nodiscard]] const RendererCanvas& Canvas() const { return *m_Canvas; }

private:
    OffscreenDevice(glm::ivec2 size, Framing framing, SDL_Surface* surface, SDL_Renderer* renderer);

    glm::ivec2 m_Size;  // the surface's
    PixelRect m_Area;   // what the frames are drawn in
    SDL_Surface* m_Surface;
    SDL_Renderer* m_Renderer;
    std::unique_ptr<RendererCanvas> m_Canvas;
    bool m_HasFrame = false;
};

}  // namespace engine::sdl
