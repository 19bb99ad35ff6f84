#include "engine/sdl/TtfTextRasterizer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <string>

#include "engine/Log.h"

namespace engine::sdl {

namespace {

constexpr int PROBE_PIXEL_SIZE = 16;

std::vector<std::string_view> SplitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            lines.push_back(text.substr(start));
            return lines;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
}

int LineWidth(TTF_Font* font, std::string_view line) {
    if (line.empty()) {
        return 0;
    }
    const std::string text(line);
    int width = 0;
    int height = 0;
    if (TTF_SizeUTF8(font, text.c_str(), &width, &height) != 0) {
        return 0;
    }
    return width;
}

// Copies one rendered line's coverage into the image at row `top`, as white.
void CopyCoverage(SDL_Surface* line, Image& image, int top) {
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(line, SDL_PIXELFORMAT_RGBA32, 0);
    if (rgba == nullptr) {
        return;
    }
    if (SDL_MUSTLOCK(rgba)) {
        SDL_LockSurface(rgba);
    }
    const auto* pixels = static_cast<const uint8_t*>(rgba->pixels);
    const int width = std::min(rgba->w, image.Width());
    std::vector<uint8_t>& bytes = image.MutableBytes();
    for (int y = 0; y < rgba->h; ++y) {
        const int row = top + y;
        if (row < 0 || row >= image.Height()) {
            continue;
        }
        const uint8_t* from = pixels + static_cast<std::ptrdiff_t>(y) * rgba->pitch;
        uint8_t* to = bytes.data() + (static_cast<std::size_t>(row) * image.Width()) * 4;
        for (int x = 0; x < width; ++x) {
            const uint8_t alpha = from[x * 4 + 3];
            uint8_t* pixel = to + static_cast<std::ptrdiff_t>(x) * 4;
            // Lines may overlap by a pixel where the line skip is tight: keep the stronger.
            if (alpha > pixel[3]) {
                pixel[0] = 255;
                pixel[1] = 255;
                pixel[2] = 255;
                pixel[3] = alpha;
            }
        }
    }
    if (SDL_MUSTLOCK(rgba)) {
        SDL_UnlockSurface(rgba);
    }
    SDL_FreeSurface(rgba);
}

// Sets one line in `font` and copies it into the image at row `top`; an empty line leaves the
// row blank.
void CopyLine(TTF_Font* font, std::string_view line, Image& image, int top) {
    if (line.empty()) {
        return;
    }
    const SDL_Color white{255, 255, 255, 255};
    const std::string text(line);
    if (SDL_Surface* rendered = TTF_RenderUTF8_Blended(font, text.c_str(), white)) {
        CopyCoverage(rendered, image, top);
        SDL_FreeSurface(rendered);
    }
}

}  // namespace

TtfTextRasterizer::TtfTextRasterizer(std::filesystem::path fontFile)
    : m_FontFile(std::move(fontFile)) {
    if (TTF_Init() != 0) {
        Log::Warning(std::string("Could not start the font library (") + TTF_GetError() +
                     "); text is drawn as boxes");
        return;
    }
    m_Initialized = true;
    m_HasFont = FontAt(PROBE_PIXEL_SIZE) != nullptr;
    if (!m_HasFont) {
        Log::Warning("Could not open the font " + m_FontFile.string() + " (" + TTF_GetError() +
                     "); text is drawn as boxes");
    }
}

TtfTextRasterizer::~TtfTextRasterizer() {
    CloseAll();
    if (m_Initialized) {
        TTF_Quit();
    }
}

bool TtfTextRasterizer::SetFontFile(const std::filesystem::path& fontFile) {
    if (!m_Initialized) {
        return false;
    }
    TTF_Font* probe = TTF_OpenFont(fontFile.string().c_str(), PROBE_PIXEL_SIZE);
    if (probe == nullptr) {
        Log::Warning("Could not open the font " + fontFile.string() + " (" + TTF_GetError() +
                     "); keeping " + m_FontFile.string());
        return false;
    }
    CloseAll();
    m_FontFile = fontFile;
    m_HasFont = true;
    m_Fonts.push_back({PROBE_PIXEL_SIZE, probe, ++m_UseClock});
    return true;
}

TTF_Font* TtfTextRasterizer::FontAt(int pixelSize) {
    for (SizedFont& sized : m_Fonts) {
        if (sized.PixelSize == pixelSize) {
            sized.LastUse = ++m_UseClock;
            return sized.Font;
        }
    }
    // Sizes follow the window as it is resized: keep only the recent ones open.
    if (m_Fonts.size() >= MAX_OPEN_SIZES) {
        const auto oldest = std::min_element(
            m_Fonts.begin(), m_Fonts.end(),
            [](const SizedFont& a, const SizedFont& b) { return a.LastUse < b.LastUse; });
        TTF_CloseFont(oldest->Font);
        m_Fonts.erase(oldest);
    }
    // Point sizes are at 72 dots an inch, so a point is a pixel.
    TTF_Font* font = TTF_OpenFont(m_FontFile.string().c_str(), pixelSize);
    if (font != nullptr) {
        m_Fonts.push_back({pixelSize, font, ++m_UseClock});
    }
    return font;
}

void TtfTextRasterizer::CloseAll() {
    for (const SizedFont& sized : m_Fonts) {
        TTF_CloseFont(sized.Font);
    }
    m_Fonts.clear();
}

glm::ivec2 TtfTextRasterizer::Measure(std::string_view utf8, int pixelSize) {
    const int size = std::max(pixelSize, 1);
    TTF_Font* font = m_HasFont ? FontAt(size) : nullptr;
    if (font == nullptr) {
        return m_Boxes.Measure(utf8, size);
    }
    const std::vector<std::string_view> lines = SplitLines(utf8);
    int width = 0;
    for (std::string_view line : lines) {
        width = std::max(width, LineWidth(font, line));
    }
    const int height =
        TTF_FontHeight(font) + static_cast<int>(lines.size() - 1) * TTF_FontLineSkip(font);
    return {width, height};
}

Image TtfTextRasterizer::Render(std::string_view utf8, int pixelSize) {
    const int size = std::max(pixelSize, 1);
    TTF_Font* font = m_HasFont ? FontAt(size) : nullptr;
    if (font == nullptr) {
        return m_Boxes.Render(utf8, size);
    }
    return RenderLines(font, utf8, Measure(utf8, size), TTF_FontLineSkip(font));
}

Image TtfTextRasterizer::RenderOutline(std::string_view utf8, int pixelSize, int outlineWidth) {
    const int size = std::max(pixelSize, 1);
    TTF_Font* font = m_HasFont ? FontAt(size) : nullptr;
    if (outlineWidth <= 0 || font == nullptr) {
        return ITextRasterizer::RenderOutline(utf8, size, outlineWidth);
    }
    // An outlined line is 2 x outlineWidth larger both ways and its glyphs are moved by
    // outlineWidth, so each line lands where the plain one would, plus the margin. The line skip
    // stays the plain font's, so the lines match Render's.
    const int lineSkip = TTF_FontLineSkip(font);
    const glm::ivec2 extent = Measure(utf8, size) + glm::ivec2(2 * outlineWidth);
    TTF_SetFontOutline(font, outlineWidth);
    Image image = RenderLines(font, utf8, extent, lineSkip);
    // Other texts share the font at this size: give it back plain.
    TTF_SetFontOutline(font, 0);
    return image;
}

Image TtfTextRasterizer::RenderLines(TTF_Font* font, std::string_view utf8, glm::ivec2 extent,
                                     int lineSkip) {
    Image image(extent.x, extent.y);
    if (image.Empty()) {
        return image;
    }
    int top = 0;
    for (std::string_view line : SplitLines(utf8)) {
        CopyLine(font, line, image, top);
        top += lineSkip;
    }
    return image;
}

}  // namespace engine::sdl
