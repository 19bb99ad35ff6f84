#pragma once

#include <filesystem>

#include "engine/Image.h"

namespace engine::sdl {

// Writes the image as a PNG file with its alpha channel. False, with the reason logged as an
// error naming the file, when the image is empty or the file cannot be written.
[[nodiscard]] bool SavePng(const Image& image, const std::filesystem::path& path);

}  // namespace engine::sdl
