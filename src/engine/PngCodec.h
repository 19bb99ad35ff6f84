#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/Image.h"

namespace engine {

// PNG files in memory, through libpng and no device library (the desktop backend has its own PNG
// files through SDL; this one is for game code). Writes 8-bit RGBA. Reads 8-bit RGB and RGBA
// images that are not interlaced, with every row filter, checking each chunk's CRC and the image
// data's Adler-32, and skipping ancillary chunks; other kinds, and damaged or truncated files,
// are refused with a reason and no pixels.
class PngCodec {
public:
    // Images larger than this are refused before their pixels are allocated.
    static constexpr int MaxSide = 16384;
    static constexpr int64_t MaxPixels = int64_t{4096} * 4096;

    // The PNG file of the image; empty when the image is empty or larger than Decode reads.
    [[nodiscard]] static std::vector<uint8_t> Encode(const Image& image);

    struct Decoded {
        Image Pixels;
        // Empty on success; else why the bytes are not a PNG this codec reads.
        std::string Error;
        [[nodiscard]] bool Ok() const { return Error.empty(); }
    };
    // The image in a PNG file, as RGBA (RGB images get opaque alpha).
    [[nodiscard]] static Decoded Decode(std::span<const uint8_t> bytes);
};

}  // namespace engine
