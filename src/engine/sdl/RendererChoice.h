#pragma once

#include <optional>
#include <string_view>

namespace engine::sdl {

// Which renderer the window draws with. AUTO takes the accelerated one unless the OpenGL driver
// behind it rasterises on the processor (Mesa's llvmpipe, softpipe, swrast): then SDL's own
// software renderer, which redraws the same screen for a fraction of the processor time and
// memory.
enum class RendererChoice { AUTO, ACCELERATED, SOFTWARE };

// "auto", "accelerated" or "software"; nothing for anything else.
[[nodiscard]] std::optional<RendererChoice> ParseRendererChoice(std::string_view text);

// Whether an OpenGL renderer string (GL_RENDERER) names a software rasteriser; any case, as
// drivers spell it "llvmpipe (LLVM 15.0.6, 256 bits)" or "Software Rasterizer".
[[nodiscard]] bool IsSoftwareGlRenderer(std::string_view glRenderer);

// What to keep once the accelerated renderer is open: ACCELERATED or SOFTWARE. `glRenderer` is
// its GL_RENDERER string, empty when it does not draw through OpenGL or the string is unknown.
[[nodiscard]] RendererChoice ResolveRendererChoice(RendererChoice asked,
                                                   std::string_view glRenderer);

}  // namespace engine::sdl
