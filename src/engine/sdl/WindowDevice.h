#pragma once

#include <glm/vec2.hpp>
#include <memory>
#include <string>

#include "engine/Input.h"
#include "engine/RenderDevice.h"

struct SDL_Window;
struct SDL_Renderer;

namespace engine::sdl {

class RendererCanvas;

struct WindowSettings {
    std::string Title = "Slimewell";
    glm::ivec2 Size{540, 960};  // window points; a portrait phone shape
};

// The desktop window: resizable, high-DPI aware, drawn with the accelerated renderer when there
// is one and the software renderer otherwise. Drawing is sized from the renderer's output size,
// which on high-DPI displays is larger than the window's size in points.
class WindowDevice final : public IRenderDevice {
public:
    // Null, with the reason logged as an error, when there is no display or no renderer.
    [[nodiscard]] static std::unique_ptr<WindowDevice> Open(const WindowSettings& settings = {});
    ~WindowDevice() override;
    WindowDevice(const WindowDevice&) = delete;
    WindowDevice& operator=(const WindowDevice&) = delete;

    [[nodiscard]] glm::ivec2 OutputSize() const override;
    void BeginFrame(const glm::vec4& clearColor) override;
    void DrawGeometry(const Texture* texture, std::span<const Vertex> vertices,
                      std::span<const int> indices) override;
    void EndFrame() override;

    // Takes every waiting window event and pushes the pointer steps among them into `input`.
    // Focus changes and going to / coming back from the background are told to the current
    // world's components at once (World::ApplicationFocus / ApplicationPause).
    // False once the window has been asked to close.
    bool PollEvents(InputQueue& input);
    [[nodiscard]] glm::ivec2 WindowSize() const;
    [[nodiscard]] bool IsSoftware() const { return m_Software; }

private:
    WindowDevice(SDL_Window* window, SDL_Renderer* renderer, bool software);

    SDL_Window* m_Window;
    SDL_Renderer* m_Renderer;
    bool m_Software;
    std::unique_ptr<RendererCanvas> m_Canvas;
};

}  // namespace engine::sdl
