#include "engine/sdl/Png.h"

#include <SDL.h>
#include <SDL_image.h>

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
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        pixels, image.Width(), image.Height(), 32, image.Width() * 4, SDL_PIXELFORMAT_RGBA32);
    if (surface == nullptr) {
        Log::Error("Could not write " + path.string() + ": " + SDL_GetError());
        return false;
    }
    const bool written = IMG_SavePNG(surface, path.string().c_str()) == 0;
    if (!written) {
        Log::Error("Could not write " + path.string() + ": " + IMG_GetError());
    }
    SDL_FreeSurface(surface);
    return written;
}

}  // namespace engine::sdl
