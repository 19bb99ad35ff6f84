/*
 * Renders frames in memory and copies them out as images. Create makes the surface and a software
 * renderer that draws into it, then hands both to the device, which frees them. Between BeginFrame
 * and EndFrame the drawing and layer calls pass straight to the RendererCanvas; EndFrame brings
 * the surface up to date, and ReadPixels copies from it.
 */
#include "engine/sdl/OffscreenDevice.h"

#include <SDL.h>

#include <cstring>
#include <string>

#include "engine/Log.h"
#include "engine/sdl/RendererCanvas.h"

namespace engine::sdl {

// Whatever was made before a failing step is freed here, since no device exists yet to do it.
std::unique_ptr<OffscreenDevice> OffscreenDevice::Create(glm::ivec2 size, Framing framing) {
    if (size.x <= 0 || size.y <= 0) {
        Log::Warning("Off-screen drawing needs a positive size, not " + std::to_string(size.x) +
                     " x " + std::to_string(size.y));
        return nullptr;
    }
    // RGBA32 keeps the bytes in memory in the order R G B A, the order of Image.
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, size.x, size.y, 32, SDL_PIXELFORMAT_RGBA32);
    if (surface == nullptr) {
        Log::Warning(std::string("Could not make the off-screen surface: ") + SDL_GetError());
        return nullptr;
    }
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    if (renderer == nullptr) {
        Log::Warning(std::string("Could not make the off-screen renderer: ") + SDL_GetError());
        SDL_FreeSurface(surface);
        return nullptr;
    }
    // The constructor is private, so std::make_unique could not call it.
    return std::unique_ptr<OffscreenDevice>(new OffscreenDevice(size, framing, surface, renderer));
}

// Takes ownership of both pointers, which must not be null. WHOLE makes the area start at 0, 0 and
// cover the full size, so OutputSize then equals the surface's size.
OffscreenDevice::OffscreenDevice(glm::ivec2 size, Framing framing, SDL_Surface* surface,
                                 SDL_Renderer* renderer)
    : m_Size(size),
      m_Area(framing == Framing::PORTRAIT ? PortraitArea(size) : PixelRect{{0, 0}, size}),
      m_Surface(surface),
      m_Renderer(renderer),
      m_Canvas(std::make_unique<RendererCanvas>(renderer, SDL_PIXELFORMAT_RGBA32)) {}

OffscreenDevice::~OffscreenDevice() {
    m_Canvas.reset();  // its textures belong to the renderer
    // The renderer draws into the surface, so it has to go first.
    SDL_DestroyRenderer(m_Renderer);
    SDL_FreeSurface(m_Surface);
}

void OffscreenDevice::BeginFrame(const glm::vec4& clearColor) {
    m_Canvas->SetArea(m_Area, m_Size);
    m_Canvas->Clear(clearColor);
}

void OffscreenDevice::DrawGeometry(const Texture* texture, std::span<const Vertex> vertices,
                                   std::span<const int> indices) {
    m_Canvas->Draw(texture, vertices, indices);
}

// A kept layer has the size of the area, not of the surface with its bars; DrawKeptLayer passes
// the same size.
bool OffscreenDevice::BeginKeptLayer() {
    return m_Canvas->BeginKeptLayer(m_Area.Size);
}

void OffscreenDevice::EndKeptLayer() {
    m_Canvas->EndKeptLayer();
}

bool OffscreenDevice::DrawKeptLayer() {
    return m_Canvas->DrawKeptLayer(m_Area.Size);
}

void OffscreenDevice::EndFrame() {
    m_Canvas->Finish();
    // Drawing is queued until flushed; only then is the surface up to date.
    SDL_RenderFlush(m_Renderer);
    // Stays true from the first finished frame on.
    m_HasFrame = true;
}

std::optional<Image> OffscreenDevice::ReadPixels() const {
    if (!m_HasFrame) {
        return std::nullopt;
    }
    // Between frames the surface holds the last finished one; it is read only when asked for.
    Image frame(m_Size.x, m_Size.y);
    std::vector<uint8_t>& bytes = frame.MutableBytes();
    // Four bytes a pixel, with no padding between the rows of an Image.
    const std::size_t rowBytes = static_cast<std::size_t>(m_Size.x) * 4;
    const bool mustLock = SDL_MUSTLOCK(m_Surface);
    if (mustLock) {
        SDL_LockSurface(m_Surface);
    }
    const auto* pixels = static_cast<const uint8_t*>(m_Surface->pixels);
    // Copies row by row because the surface's rows are pitch bytes apart, which may be more than
    // rowBytes. At a width of 3, row 2 goes to byte 24 of the image and is read from 2 * pitch.
    for (int y = 0; y < m_Size.y; ++y) {
        std::memcpy(bytes.data() + static_cast<std::size_t>(y) * rowBytes,
                    pixels + static_cast<std::ptrdiff_t>(y) * m_Surface->pitch, rowBytes);
    }
    if (mustLock) {
        SDL_UnlockSurface(m_Surface);
    }
    return frame;
}

}  // namespace engine::sdl
