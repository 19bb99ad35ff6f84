/*
 * Turns a renderer setting into a choice and settles AUTO by looking for known software rasteriser
 * names in the OpenGL renderer string.
 */
#include "engine/sdl/RendererChoice.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace engine::sdl {

// The match is exact and case-sensitive, so "Auto" gives nothing.
std::optional<RendererChoice> ParseRendererChoice(std::string_view text) {
    if (text == "auto") {
        return RendererChoice::AUTO;
    }
    if (text == "accelerated") {
        return RendererChoice::ACCELERATED;
    }
    if (text == "software") {
        return RendererChoice::SOFTWARE;
    }
    return std::nullopt;
}

bool IsSoftwareGlRenderer(std::string_view glRenderer) {
    std::string lower(glRenderer);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // "Software Rasterizer" is how Mesa's swrast names itself.
    static constexpr std::string_view kSoftware[] = {"llvmpipe", "softpipe", "swrast",
                                                     "software rasterizer"};
    return std::any_of(std::begin(kSoftware), std::end(kSoftware), [&lower](std::string_view name) {
        // A match anywhere in the string counts, since drivers add versions and other details
        // around the name.
        return lower.find(name) != std::string::npos;
    });
}

RendererChoice ResolveRendererChoice(RendererChoice asked, std::string_view glRenderer) {
    // Only AUTO looks at the driver; an explicit choice is returned unchanged. An empty string
    // contains none of the names, so AUTO then keeps ACCELERATED.
    if (asked == RendererChoice::AUTO) {
        return IsSoftwareGlRenderer(glRenderer) ? RendererChoice::SOFTWARE
                                                : RendererChoice::ACCELERATED;
    }
    return asked;
}

}  // namespace engine::sdl
