#pragma once

#include <filesystem>
#include <string>

#include "engine/Image.h"

namespace engine {

// Reads picture files (PNG at least) into CPU images: the art's atlas pages. The desktop and the
// phone read them through SDL_image; the engine itself has no decoder.
class IImageDecoder {
public:
    struct Result {
        Image Pixels;
        // Empty when the file was read; else why not, for a log line.
        std::string Error;
        [[nodiscard]] bool Ok() const { return Error.empty(); }
    };

    virtual ~IImageDecoder() = default;
    // The picture in `file` as RGBA (8 bits a channel, rows from the top), or why it cannot be.
    [[nodiscard]] virtual Result Load(const std::filesystem::path& file) const = 0;
};

// What a world has until a decoder is set: it refuses every file.
class NoImageDecoder final : public IImageDecoder {
public:
    [[nodiscard]] Result Load(const std::filesystem::path& /*file*/) const override {
        return {{}, "no picture decoder is set"};
    }
};

}  // namespace engine
