#include "engine/sdl/WindowDevice.h"

#include <SDL.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Log.h"
#include "engine/World.h"
#include "engine/sdl/PointerInput.h"
#include "engine/sdl/RendererCanvas.h"

namespace engine::sdl {

namespace {

// What the renderer draws into: the window's own pixels for the software renderer, a texture
// format every accelerated renderer takes otherwise.
uint32_t OutputFormat(SDL_Window* window, bool software) {
    const uint32_t format = software ? SDL_GetWindowPixelFormat(window)
                                     : static_cast<uint32_t>(SDL_PIXELFORMAT_UNKNOWN);
    return format != SDL_PIXELFORMAT_UNKNOWN ? format
                                             : static_cast<uint32_t>(SDL_PIXELFORMAT_ARGB8888);
}

// The GL_RENDERER string of a renderer that draws through OpenGL, whose context is current once
// the renderer is made; empty for any other renderer.
std::string GlRendererName(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0 || info.name == nullptr ||
        std::string_view(info.name).substr(0, 6) != "opengl") {
        return {};
    }
    constexpr unsigned int kGlRenderer = 0x1F01;  // GL_RENDERER, without the GL headers
    using GetString = const unsigned char* (*)(unsigned int);
    const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = getString != nullptr ? getString(kGlRenderer) : nullptr;
    return name != nullptr ? std::string(reinterpret_cast<const char*>(name)) : std::string();
}

// Whether the machine has a graphics device an OpenGL driver could draw on. Without a render
// node (or NVIDIA's own device) every OpenGL driver rasterises on the processor, so AUTO need
// not load one just to ask: loading Mesa's llvmpipe alone costs some 60 MB.
bool MayHaveAGraphicsDevice() {
#if defined(__linux__) && !defined(__ANDROID__)
    std::error_code error;
    return std::filesystem::exists("/dev/dri", error) ||
           std::filesystem::exists("/dev/nvidia0", error);
#else
    return true;
#endif
}

// The accelerated renderer the choice keeps; null for the software renderer, because it was
// asked for, there is none, or (AUTO) its OpenGL driver rasterises on the processor anyway.
SDL_Renderer* OpenAccelerated(SDL_Window* window, RendererChoice choice) {
    if (choice == RendererChoice::SOFTWARE) {
        Log::Info("Drawing in software, as asked");
        return nullptr;
    }
    if (choice == RendererChoice::AUTO && !MayHaveAGraphicsDevice()) {
        Log::Info("No graphics device: drawing with SDL's software renderer");
        return nullptr;
    }
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    if (renderer == nullptr) {
        Log::Warning(std::string("No accelerated renderer (") + SDL_GetError() +
                     "), drawing in software");
        return nullptr;
    }
    const std::string glRenderer = GlRendererName(renderer);
    if (ResolveRendererChoice(choice, glRenderer) == RendererChoice::SOFTWARE) {
        Log::Info("The OpenGL driver draws on the processor (" + glRenderer +
                  "): drawing with SDL's software renderer instead");
        SDL_DestroyRenderer(renderer);
        return nullptr;
    }
    return renderer;
}

// F11, or Alt+Enter, switches between the window and the whole display.
bool IsFullscreenKey(const SDL_KeyboardEvent& key) {
    const SDL_Keycode sym = key.keysym.sym;
    return sym == SDLK_F11 ||
           ((sym == SDLK_RETURN || sym == SDLK_KP_ENTER) && (key.keysym.mod & KMOD_ALT) != 0);
}

}  // namespace

std::unique_ptr<WindowDevice> WindowDevice::Open(const WindowSettings& settings) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Log::Error(std::string("Could not start the video subsystem: ") + SDL_GetError());
        return nullptr;
    }
    // With no display SDL falls back to drivers that show nothing; a window nobody can see or
    // close is no window, unless one of them was asked for by name.
    const char* driver = SDL_GetCurrentVideoDriver();
    const std::string driverName = driver != nullptr ? driver : "";
    if ((driverName == "offscreen" || driverName == "dummy") &&
        SDL_GetHint(SDL_HINT_VIDEODRIVER) == nullptr) {
        Log::Error("No display to open the window on");
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    glm::ivec2 size = settings.Size;
    glm::ivec2 position{SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED};
    if (settings.Remembered) {
        std::vector<PixelRect> displays;
        for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
            SDL_Rect bounds;
            if (SDL_GetDisplayUsableBounds(i, &bounds) == 0) {
                displays.push_back({{bounds.x, bounds.y}, {bounds.w, bounds.h}});
            }
        }
        if (const std::optional<Placement> placed = FitToDisplays(*settings.Remembered, displays)) {
            size = placed->Size;
            position = placed->Position.value_or(position);
        }
    }
    SDL_Window* window = SDL_CreateWindow(settings.Title.c_str(), position.x, position.y, size.x,
                                          size.y, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (window == nullptr) {
        Log::Error(std::string("Could not open the window: ") + SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    SDL_Renderer* renderer = OpenAccelerated(window, settings.Renderer);
    bool software = false;
    if (renderer == nullptr) {
        // On X11, straight into the window's own pixels: by default SDL would put them there
        // through an OpenGL texture, which loads a (processor) OpenGL driver after all. Other
        // drivers may have no pixels of their own to draw into, so they keep SDL's way.
        if (driverName == "x11") {
            SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        }
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
        software = true;
    }
    if (renderer == nullptr) {
        Log::Error(std::string("Could not make a renderer for the window: ") + SDL_GetError());
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) == 0) {
        software = software || (info.flags & SDL_RENDERER_SOFTWARE) != 0;
        Log::Info("Window on " + driverName + ", drawn with " + info.name);
    }
    return std::unique_ptr<WindowDevice>(new WindowDevice(window, renderer, software));
}

WindowDevice::WindowDevice(SDL_Window* window, SDL_Renderer* renderer, bool software)
    : m_Window(window),
      m_Renderer(renderer),
      m_Software(software),
      m_Canvas(std::make_unique<RendererCanvas>(renderer, OutputFormat(window, software))) {}

WindowDevice::~WindowDevice() {
    m_Canvas.reset();  // its textures belong to the renderer
    SDL_DestroyRenderer(m_Renderer);
    SDL_DestroyWindow(m_Window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

glm::ivec2 WindowDevice::OutputSize() const {
    return DrawingArea().Size;
}

glm::ivec2 WindowDevice::FullOutputSize() const {
    int width = 0;
    int height = 0;
    if (SDL_GetRendererOutputSize(m_Renderer, &width, &height) != 0) {
        return WindowSize();
    }
    return {width, height};
}

glm::ivec2 WindowDevice::WindowSize() const {
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(m_Window, &width, &height);
    return {width, height};
}

void WindowDevice::BeginFrame(const glm::vec4& clearColor) {
    const glm::ivec2 output = FullOutputSize();
    m_Canvas->SetArea(PortraitArea(output), output);
    m_Canvas->Clear(clearColor);
}

void WindowDevice::DrawGeometry(const Texture* texture, std::span<const Vertex> vertices,
                                std::span<const int> indices) {
    m_Canvas->Draw(texture, vertices, indices);
}

void WindowDevice::EndFrame() {
    m_Canvas->Finish();
    SDL_RenderPresent(m_Renderer);
}

bool WindowDevice::BeginKeptLayer() {
    return m_Canvas->BeginKeptLayer(OutputSize());
}

void WindowDevice::EndKeptLayer() {
    m_Canvas->EndKeptLayer();
}

bool WindowDevice::DrawKeptLayer() {
    return m_Canvas->DrawKeptLayer(OutputSize());
}

std::optional<Placement> WindowDevice::CurrentPlacement() const {
    const uint32_t flags = SDL_GetWindowFlags(m_Window);
    if ((flags & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_MAXIMIZED |
                  SDL_WINDOW_MINIMIZED)) != 0) {
        return std::nullopt;
    }
    Placement placement;
    glm::ivec2 position;
    SDL_GetWindowPosition(m_Window, &position.x, &position.y);
    placement.Position = position;
    SDL_GetWindowSize(m_Window, &placement.Size.x, &placement.Size.y);
    return placement;
}

bool WindowDevice::IsFullscreen() const {
    return (SDL_GetWindowFlags(m_Window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void WindowDevice::ToggleFullscreen() {
    const bool toFullscreen = !IsFullscreen();
    // Desktop fullscreen keeps the display's mode: no flicker, and the area rule gives the
    // portrait part of the display.
    if (SDL_SetWindowFullscreen(m_Window, toFullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::Warning(std::string("Could not switch to ") +
                     (toFullscreen ? "fullscreen" : "the window") + ": " + SDL_GetError());
        return;
    }
    Log::Info(toFullscreen ? "Fullscreen" : "Windowed");
    // The kept picture was drawn for the old size; the next frame draws a new one.
    m_Canvas->ForgetKeptLayer();
}

bool WindowDevice::PointerHeld() const {
    if ((SDL_GetMouseState(nullptr, nullptr) & SDL_BUTTON_LMASK) != 0) {
        return true;
    }
    const int devices = SDL_GetNumTouchDevices();
    for (int i = 0; i < devices; ++i) {
        if (SDL_GetNumTouchFingers(SDL_GetTouchDevice(i)) > 0) {
            return true;
        }
    }
    return false;
}

bool WindowDevice::WaitForEvents(uint32_t milliseconds) {
    // A null event leaves the one that ends the wait in the queue for PollEvents.
    return SDL_WaitEventTimeout(nullptr, static_cast<int>(milliseconds)) != 0;
}

// Focus and background changes go to the current world's components at once, between frames:
// a phone may end a backgrounded game without a quit, so the game saves what it must right here.
void WindowDevice::ForwardAwayEvent(const SDL_Event& event) {
    const bool hasFocus = (SDL_GetWindowFlags(m_Window) & SDL_WINDOW_INPUT_FOCUS) != 0;
    const std::optional<AwayEvents::Call> call = m_Away.Translate(event, hasFocus);
    World* world = World::Current();
    if (!call || world == nullptr) {
        return;
    }
    if (call->What == AwayEvents::Call::Kind::FOCUS) {
        world->ApplicationFocus(call->Value);
    } else {
        world->ApplicationPause(call->Value);
    }
}

bool WindowDevice::PollEvents(InputQueue& input) {
    bool open = true;
    m_HadEvents = false;
    glm::ivec2 windowSize = WindowSize();
    glm::ivec2 outputSize = FullOutputSize();
    PixelRect area = PortraitArea(outputSize);
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        m_HadEvents = true;
        if (event.type == SDL_QUIT ||
            (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE)) {
            open = false;
            continue;
        }
        if (AwayEvents::Concerns(event)) {
            ForwardAwayEvent(event);
            continue;
        }
        if (event.type == SDL_RENDER_TARGETS_RESET || event.type == SDL_RENDER_DEVICE_RESET) {
            m_Canvas->ForgetKeptLayer();
            continue;
        }
        if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            // Pointer steps queued after a resize are in the new size.
            windowSize = WindowSize();
            outputSize = FullOutputSize();
            area = PortraitArea(outputSize);
            continue;
        }
        // The window's own keys, before the game sees them.
        if (event.type == SDL_KEYDOWN && event.key.repeat == 0 && IsFullscreenKey(event.key)) {
            ToggleFullscreen();
            continue;
        }
        // Every key going down is also a key event, before what it means to a text field;
        // a held key's auto-repeat is not a new press.
        if (event.type == SDL_KEYDOWN && event.key.repeat == 0) {
            const char* name = SDL_GetKeyName(event.key.keysym.sym);
            if (name != nullptr && name[0] != '\0') {
                input.PushKey({name});
                // With Ctrl held the key is also "Ctrl+Z", for shortcuts (the editor's undo).
                const SDL_Keycode sym = event.key.keysym.sym;
                if ((event.key.keysym.mod & KMOD_CTRL) != 0 && sym != SDLK_LCTRL &&
                    sym != SDLK_RCTRL) {
                    input.PushKey({std::string("Ctrl+") + name});
                }
            }
        }
        if (event.type == SDL_TEXTINPUT) {
            input.PushText({TextEvent::Kind::TEXT, event.text.text});
            continue;
        }
        if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_BACKSPACE) {
            input.PushText({TextEvent::Kind::BACKSPACE, {}});
            continue;
        }
        if (event.type == SDL_KEYDOWN &&
            (event.key.keysym.sym == SDLK_RETURN || event.key.keysym.sym == SDLK_KP_ENTER)) {
            input.PushText({TextEvent::Kind::SUBMIT, {}});
            continue;
        }
        if (const auto pointer = TranslatePointerEvent(event, windowSize, outputSize, m_Fingers)) {
            if (const auto inArea = m_AreaPointers.Map(*pointer, area)) {
                input.Push(*inArea);
            }
        }
    }
    return open;
}

}  // namespace engine::sdl
