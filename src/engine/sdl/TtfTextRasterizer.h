#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>
#include <vector>

#include "engine/BoxTextRasterizer.h"
#include "engine/RenderDevice.h"
#include "engine/sdl/FontLocator.h"

struct _TTF_Font;

namespace engine::sdl {

// Text set with SDL_ttf in one font file (DejaVu Sans unless told otherwise). Glyphs are white
// with the coverage in alpha; text is UTF-8, left aligned, and a '\n' starts a new line. One
// opened font is kept per pixel size (the most recently used few).
//
// When the font file cannot be opened it says so once and draws boxes, like the headless
// rasterizer, so layouts keep their sizes.
class TtfTextRasterizer final : public ITextRasterizer {
public:
    explicit TtfTextRasterizer(std::filesystem::path fontFile = DefaultFontFile());
    ~TtfTextRasterizer() override;
    TtfTextRasterizer(const TtfTextRasterizer&) = delete;
    TtfTextRasterizer& operator=(const TtfTextRasterizer&) = delete;

    // Sets text in another font file from now on. False (the current font kept) when it cannot
    // be opened.
    bool SetFontFile(const std::filesystem::path& fontFile);
    [[nodiscard]] const std::filesystem::path& FontFile() const { return m_FontFile; }
    // False when text falls back to boxes.
    [[nodiscard]] bool HasFont() const { return m_HasFont; }

    // Pixel sizes below 1 are taken as 1.
    [[nodiscard]] glm::ivec2 Measure(std::string_view utf8, int pixelSize) override;
    [[nodiscard]] Image Render(std::string_view utf8, int pixelSize) override;
    // FreeType's own stroke of the glyphs' outlines, sharper than growing their coverage.
    [[nodiscard]] Image RenderOutline(std::string_view utf8, int pixelSize,
                                      int outlineWidth) override;

private:
    struct SizedFont {
        int PixelSize = 0;
        _TTF_Font* Font = nullptr;
        uint64_t LastUse = 0;
    };

    static constexpr std::size_t MAX_OPEN_SIZES = 16;

    // The font at this size, opened when needed; null when it cannot be.
    _TTF_Font* FontAt(int pixelSize);
    // The lines of `utf8` set in `font` (its outline, if any, already set) into a picture of
    // `extent`, `lineSkip` pixels apart.
    static Image RenderLines(_TTF_Font* font, std::string_view utf8, glm::ivec2 extent,
                             int lineSkip);
    void CloseAll();

    std::filesystem::path m_FontFile;
    bool m_Initialized = false;
    bool m_HasFont = false;
    std::vector<SizedFont> m_Fonts;
    uint64_t m_UseClock = 0;
    BoxTextRasterizer m_Boxes;
};

}  // namespace engine::sdl
