/*
 * Draws a frame's triangles through an SDL renderer, with a cache of device textures and one kept
 * picture for the bottom of the frame. A frame runs SetArea, Clear, the drawing, then Finish.
 * Clear only records the colour, and m_ClearPending stays true until something reaches the output.
 * It therefore also means that the output is still untouched, which BeginKeptLayer and
 * DrawKeptLayer both require. Between BeginKeptLayer and EndKeptLayer the same Draw calls land in
 * the kept texture instead, and DrawKeptLayer then copies that picture to the output.
 */
#include "engine/sdl/RendererCanvas.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/Log.h"

namespace engine::sdl {

namespace {

Uint8 ToByte(float channel) {
    return static_cast<Uint8>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

RendererCanvas::RendererCanvas(SDL_Renderer* renderer, uint32_t outputFormat)
    : m_Renderer(renderer), m_OutputFormat(outputFormat) {
    // Plain-colour triangles blend with the draw blend mode, textured ones with their own.
    SDL_SetRenderDrawBlendMode(m_Renderer, SDL_BLENDMODE_BLEND);
}

RendererCanvas::~RendererCanvas() {
    for (auto& [key, entry] : m_Textures) {
        SDL_DestroyTexture(entry.Device);
    }
    if (m_Kept != nullptr) {
        SDL_DestroyTexture(m_Kept);
    }
}

void RendererCanvas::SetArea(const PixelRect& area, glm::ivec2 outputSize) {
    m_HasBars = !area.Covers(outputSize);
    const SDL_Rect viewport{area.Origin.x, area.Origin.y, area.Size.x, area.Size.y};
    SDL_RenderSetViewport(m_Renderer, &viewport);
}

void RendererCanvas::Clear(const glm::vec4& color) {
    // The cache is swept here, before the frame draws anything, so no copy needed by a draw call
    // of this frame is destroyed.
    DropDestroyed();
    m_ClearColor = color;
    m_ClearPending = true;
}

void RendererCanvas::ClearNow() {
    SDL_SetRenderDrawColor(m_Renderer, ToByte(m_ClearColor.r), ToByte(m_ClearColor.g),
                           ToByte(m_ClearColor.b), ToByte(m_ClearColor.a));
    SDL_RenderClear(m_Renderer);
}

void RendererCanvas::Finish() {
    // A layer left open is closed first, otherwise the pending clear below would wipe the kept
    // texture instead of the output.
    if (m_DrawingKept) {
        EndKeptLayer();
    }
    if (m_ClearPending) {
        m_ClearPending = false;
        ClearNow();
    }
}

bool RendererCanvas::BeginKeptLayer(glm::ivec2 outputSize) {
    // The kept layer is the bottom of a frame: nothing may be drawn before it.
    if (m_DrawingKept || !m_ClearPending || outputSize.x <= 0 || outputSize.y <= 0) {
        return false;
    }
    // A texture cannot change size, so a resized output needs a new one; at an unchanged size the
    // old one is drawn over again.
    if (m_Kept != nullptr && m_KeptSize != outputSize) {
        SDL_DestroyTexture(m_Kept);
        m_Kept = nullptr;
    }
    if (m_Kept == nullptr) {
        m_Kept = SDL_CreateTexture(m_Renderer, m_OutputFormat, SDL_TEXTUREACCESS_TARGET,
                                   outputSize.x, outputSize.y);
        if (m_Kept == nullptr) {
            return false;  // no target textures here: every frame is drawn whole
        }
        SDL_SetTextureBlendMode(m_Kept, SDL_BLENDMODE_NONE);
        SDL_SetTextureScaleMode(m_Kept, SDL_ScaleModeNearest);
        m_KeptSize = outputSize;
    }
    // The old picture is about to be overwritten, so it counts as invalid until EndKeptLayer has
    // switched back to the output.
    m_KeptValid = false;
    if (SDL_SetRenderTarget(m_Renderer, m_Kept) != 0) {
        return false;
    }
    m_DrawingKept = true;
    m_KeptClear = m_ClearColor;
    // This clears the kept texture only. m_ClearPending stays true because the output has not been
    // cleared yet, and DrawKeptLayer relies on that.
    ClearNow();
    return true;
}

void RendererCanvas::EndKeptLayer() {
    if (!m_DrawingKept) {
        return;
    }
    m_DrawingKept = false;
    // If the switch back to the output fails, the picture is not offered for copying.
    m_KeptValid = SDL_SetRenderTarget(m_Renderer, nullptr) == 0;
}

bool RendererCanvas::DrawKeptLayer(glm::ivec2 outputSize) {
    // The clear colour is part of the picture, so a frame with another colour cannot reuse it,
    // just as one of another size cannot.
    if (m_DrawingKept || !m_ClearPending || !m_KeptValid || m_Kept == nullptr ||
        m_KeptSize != outputSize || m_KeptClear != m_ClearColor) {
        return false;
    }
    if (m_HasBars) {
        // The clear fills the whole output, the picture only the area: the bars need it.
        ClearNow();
    }
    m_ClearPending = false;  // the picture holds the clear and covers the whole area
    // Copied to the viewport, which is the drawing area.
    if (SDL_RenderCopy(m_Renderer, m_Kept, nullptr, nullptr) != 0) {
        // After a failed copy the caller has to draw the frame itself. With bars the output was
        // already cleared above; without them the clear is owed again, and the next Draw or Finish
        // does it.
        m_ClearPending = !m_HasBars;
        return false;
    }
    return true;
}

void RendererCanvas::Draw(const Texture* texture, std::span<const Vertex> vertices,
                          std::span<const int> indices) {
    // An empty batch returns before the pending clear is spent, so the kept layer can still be
    // used after it.
    if (vertices.empty() || indices.empty()) {
        return;
    }
    // While the kept layer is being drawn, the pending clear belongs to the output and must wait.
    if (m_ClearPending && !m_DrawingKept) {
        m_ClearPending = false;
        ClearNow();
    }
    SDL_Texture* device = nullptr;
    if (texture != nullptr) {
        device = Upload(*texture);
        if (device == nullptr) {
            return;  // no pixels (an empty text) or no device copy: nothing to show
        }
    }
    // The buffer is a member so that its memory is reused from one call to the next.
    m_Vertices.resize(vertices.size());
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        const Vertex& from = vertices[i];
        SDL_Vertex& to = m_Vertices[i];
        to.position = {from.Position.x, from.Position.y};
        to.color = {ToByte(from.Color.r), ToByte(from.Color.g), ToByte(from.Color.b),
                    ToByte(from.Color.a)};
        to.tex_coord = {from.TexCoord.x, from.TexCoord.y};
    }
    if (SDL_RenderGeometry(m_Renderer, device, m_Vertices.data(),
                           static_cast<int>(m_Vertices.size()), indices.data(),
                           static_cast<int>(indices.size())) != 0) {
        Log::Warning(std::string("Drawing triangles failed: ") + SDL_GetError());
    }
}

// Looks the texture up by address and returns early when the cached version is current. Otherwise
// it refills the existing device texture if the size still matches, or makes a new one, and
// records the version it uploaded.
SDL_Texture* RendererCanvas::Upload(const Texture& texture) {
    auto found = m_Textures.find(&texture);
    if (found != m_Textures.end() && found->second.Source.Get() == nullptr) {
        // A destroyed texture's address taken by a new one: its copy is not this texture's.
        SDL_DestroyTexture(found->second.Device);
        m_Textures.erase(found);
        found = m_Textures.end();
    }
    if (found != m_Textures.end() && found->second.Version == texture.Version()) {
        return found->second.Device;
    }

    const Image& image = texture.GetImage();
    if (image.Empty()) {
        if (found != m_Textures.end()) {
            SDL_DestroyTexture(found->second.Device);
            m_Textures.erase(found);
        }
        return nullptr;
    }
    Entry entry;
    if (found != m_Textures.end()) {
        entry = found->second;
    }
    // The device texture can be refilled only at its own size: an image going from 64 x 32 to 128
    // x 32 needs a new one.
    if (entry.Device != nullptr &&
        (entry.Width != image.Width() || entry.Height != image.Height())) {
        SDL_DestroyTexture(entry.Device);
        entry.Device = nullptr;
    }
    if (entry.Device == nullptr) {
        entry.Device = SDL_CreateTexture(m_Renderer, SDL_PIXELFORMAT_RGBA32,
                                         SDL_TEXTUREACCESS_STATIC, image.Width(), image.Height());
        if (entry.Device == nullptr) {
            Log::Warning("Could not make a device texture for " + texture.GetName() + ": " +
                         SDL_GetError());
            // Reaching this with an entry means its device texture was destroyed just above, so
            // the entry must go or it would keep a dangling pointer.
            if (found != m_Textures.end()) {
                m_Textures.erase(found);
            }
            return nullptr;
        }
        SDL_SetTextureBlendMode(entry.Device, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(entry.Device, SDL_ScaleModeLinear);
    }
    // The last argument is the length of a row in bytes, at four bytes a pixel: 400 for an image
    // 100 wide.
    SDL_UpdateTexture(entry.Device, nullptr, image.Bytes().data(), image.Width() * 4);
    ++m_Uploads;
    entry.Source = Weak<const Texture>(&texture);
    entry.Version = texture.Version();
    entry.Width = image.Width();
    entry.Height = image.Height();
    m_Textures[&texture] = entry;
    return entry.Device;
}

void RendererCanvas::DropDestroyed() {
    for (auto it = m_Textures.begin(); it != m_Textures.end();) {
        if (it->second.Source.Get() == nullptr) {
            SDL_DestroyTexture(it->second.Device);
            // Erasing invalidates the iterator, so the loop goes on from the one erase returns.
            it = m_Textures.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine::sdl
