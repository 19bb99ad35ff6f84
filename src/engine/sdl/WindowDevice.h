#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <memory>
#include <optional>
#include <string>

#include "engine/Input.h"
#include "engine/RenderDevice.h"
#include "engine/sdl/AwayEvents.h"
#include "engine/sdl/PointerInput.h"
#include "engine/sdl/PortraitArea.h"
#include "engine/sdl/RendererChoice.h"
#include "engine/sdl/WindowPlacement.h"

struct SDL_Window;
struct SDL_Renderer;

namespace engine::sdl {

class RendererCanvas;

struct WindowSettings {
    std::string Title = "Slimewell";
    glm::ivec2 Size{540, 960};  // window points; a portrait phone shape
    RendererChoice Renderer = RendererChoice::AUTO;
    // Where the window was when the game last closed; fitted to today's displays (see
    // FitToDisplays), it takes the place of Size.
    std::optional<Placement> Remembered;
};

// The desktop window: resizable, high-DPI aware, drawn with the renderer the settings choose
// (see RendererChoice), and the software renderer when there is no accelerated one. Drawing is
// sized from the renderer's output size, which on high-DPI displays is larger than the window's
// size in points.
//
// The game draws in the window's portrait area (see PortraitArea): OutputSize is the area's size,
// pointer steps come in the area's pixels, and a press on the bars around it does nothing.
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
    [[nodiscard]] bool KeepsLayers() const override { return true; }
    bool BeginKeptLayer() override;
    void EndKeptLayer() override;
    bool DrawKeptLayer() override;

    // Takes every waiting window event and pushes the pointer steps among them into `input`.
    // Focus changes and going to / coming back from the background are told to the current
    // world's components at once (World::ApplicationFocus / ApplicationPause).
    // False once the window has been asked to close.
    bool PollEvents(InputQueue& input);
    // Whether the last PollEvents took any event at all (a window shown again or resized needs
    // drawing as much as a touch).
    [[nodiscard]] bool HadEvents() const { return m_HadEvents; }
    // The left mouse button or a finger is down now.
    [[nodiscard]] bool PointerHeld() const;
    // Sleeps until an event waits or `milliseconds` have passed, leaving the event for the next
    // PollEvents; true when one waits.
    bool WaitForEvents(uint32_t milliseconds);
    [[nodiscard]] glm::ivec2 WindowSize() const;
    // The renderer's whole output and the part of it the game draws in.
    [[nodiscard]] glm::ivec2 FullOutputSize() const;
    [[nodiscard]] PixelRect DrawingArea() const { return PortraitArea(FullOutputSize()); }
    [[nodiscard]] bool IsSoftware() const { return m_Software; }
    // Desktop fullscreen (the display's own mode) or back to the window; F11 and Alt+Enter do
    // it in PollEvents, and those keys do not reach the game.
    void ToggleFullscreen();
    [[nodiscard]] bool IsFullscreen() const;
    // Where the window is now, to remember; none while it is fullscreen, maximised or minimised
    // (a size it only has for now).
    [[nodiscard]] std::optional<Placement> CurrentPlacement() const;

private:
    WindowDevice(SDL_Window* window, SDL_Renderer* renderer, bool software);
    void ForwardAwayEvent(const SDL_Event& event);

    SDL_Window* m_Window;
    SDL_Renderer* m_Renderer;
    bool m_Software;
    bool m_HadEvents = false;
    std::unique_ptr<RendererCanvas> m_Canvas;
    AreaPointers m_AreaPointers;
    FingerIds m_Fingers;
    AwayEvents m_Away;
};

}  // namespace engine::sdl
