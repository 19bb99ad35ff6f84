#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace engine::sdl {

// The family the game's text is set in, and where Debian's fonts-dejavu-core puts it.
inline constexpr const char* DEFAULT_FONT_FAMILY = "DejaVu Sans";
inline constexpr const char* FALLBACK_FONT_FILE = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// The file fontconfig picks for this family (its best match, which may be another family when
// this one is not installed); nothing when fontconfig finds no file at all.
[[nodiscard]] std::optional<std::filesystem::path> FindFontFile(const std::string& family);

// The game's font file: fontconfig's match for DEFAULT_FONT_FAMILY, else FALLBACK_FONT_FILE
// (which may not exist either; the text rasterizer says so when it cannot open it).
[[nodiscard]] std::filesystem::path DefaultFontFile();

}  // namespace engine::sdl
