#pragma once

#include <filesystem>

#include "engine/Image.h"
#include "engine/ImageDecoder.h"

namespace engine::sdl {

// Writes the image as a PNG file with its alpha channel. False, with the reason logged as an
// error naming the file, when the image is empty or the file cannot be written.
[[nodiscard]] bool SavePng(const Image& image, const std::filesystem::path& path);

// Picture files through SDL_image (PNG and the other formats it was built with), converted to
// RGBA. Needs no window or video start.
class ImageFileDecoder final : public IImageDecoder {
public:
    [[nodiscard]] Result Load(const std::filesystem::path& file) const override;
};

}  // namespace engine::sdl
