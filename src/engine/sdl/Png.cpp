/*
 * Moves pictures between Image and files through SDL_image, with an RGBA32 surface as the step
 * between, so that the bytes in memory run R, G, B, A on any platform.
 */
#include "engine/sdl/Png.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <string>

#include "engine/Log.h"

namespace engine::sdl {

bool SavePng(const Image& image, const std::filesystem::path& path) {
    if (image.Empty()) {
        Log::Error("Could not write " + path.string() + ": the image is empty");
        return false;
    }
    // The surface only borrows the pixels; IMG_SavePNG does not write through it.
    void* pixels = const_cast<uint8_t*>(image.Bytes().data());
    // The pitch is width * 4 because an Image has no padding between rows. The image must outlive
    // the surface.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        pixels, image.Width(), image.Height(), 32, image.Width() * 4, SDL_PIXELFORMAT_RGBA32);
    if (surface == nullptr) {
        Log::Error("Could not write " + path.string() + ": " + SDL_GetError());
        return false;
    }
    // The result is kept rather than returned at once, so the surface is freed on both outcomes.
    const bool written = IMG_SavePNG(surface, path.string().c_str()) == 0;
    if (!written) {
        Log::Error("Could not write " + path.string() + ": " + IMG_GetError());
    }
    SDL_FreeSurface(surface);
    return written;
}

// Unlike SavePng this logs nothing: a failure comes back as an empty image with the library's
// error text.
IImageDecoder::Result ImageFileDecoder::Load(const std::filesystem::path& file) const {
    SDL_Surface* loaded = IMG_Load(file.string().c_str());
    if (loaded == nullptr) {
        return {{}, IMG_GetError()};
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    // Freed before the check below, so a failed conversion does not leak it.
    SDL_FreeSurface(loaded);
    if (rgba == nullptr) {
        return {{}, SDL_GetError()};
    }
    Result result;
    result.Pixels = Image(rgba->w, rgba->h);
    std::vector<uint8_t>& bytes = result.Pixels.MutableBytes();
    const auto rowBytes = static_cast<std::size_t>(rgba->w) * 4;
    SDL_LockSurface(rgba);
    const auto* rows = static_cast<const uint8_t*>(rgba->pixels);
    // The surface may pad its rows to pitch bytes while the image does not, so one copy of the
    // whole block could shear the picture.
    for (int row = 0; row < rgba->h; ++row) {
        std::memcpy(bytes.data() + static_cast<std::size_t>(row) * rowBytes,
                    rows + static_cast<std::ptrdiff_t>(row) * rgba->pitch, rowBytes);
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return result;
}

}  // namespace engine::sdl
