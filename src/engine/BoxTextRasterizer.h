#pragma once

#include "engine/RenderDevice.h"

namespace engine {

// Text without a font: every glyph is a solid box of the right size. Headless runs and tests use
// it, so layouts have sizes and text is visible without any font file.
class BoxTextRasterizer final : public ITextRasterizer {
public:
    [[nodiscard]] glm::ivec2 Measure(std::string_view utf8, int pixelSize) override;
    [[nodiscard]] Image Render(std::string_view utf8, int pixelSize) override;
};

}  // namespace engine
