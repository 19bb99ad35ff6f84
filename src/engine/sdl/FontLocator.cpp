/*
 * Asks fontconfig for the file that best matches a family name, with a fixed path as the default
 * font's fallback.
 */
#include "engine/sdl/FontLocator.h"

#include <fontconfig/fontconfig.h>

#include <system_error>

namespace engine::sdl {

std::optional<std::filesystem::path> FindFontFile(const std::string& family) {
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (config == nullptr) {
        return std::nullopt;
    }
    std::optional<std::filesystem::path> found;
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(family.c_str()));
    if (pattern != nullptr) {
        // Both substitutions must come before FcFontMatch: they apply the configuration's rules
        // and fill in properties the pattern leaves unset.
        FcConfigSubstitute(config, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        FcPattern* match = FcFontMatch(config, pattern, &result);
        if (match != nullptr) {
            FcChar8* file = nullptr;
            if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file != nullptr) {
                // The string belongs to match, so the path copies it before the pattern is
                // destroyed.
                found = std::filesystem::path(reinterpret_cast<const char*>(file));
            }
            FcPatternDestroy(match);
        }
        FcPatternDestroy(pattern);
    }
    FcConfigDestroy(config);
    return found;
}

std::filesystem::path DefaultFontFile() {
    if (auto file = FindFontFile(DEFAULT_FONT_FAMILY)) {
        // With an error_code, a check that fails returns false instead of throwing, which leads to
        // the fallback.
        std::error_code error;
        if (std::filesystem::is_regular_file(*file, error)) {
            return *file;
        }
    }
    return FALLBACK_FONT_FILE;
}

}  // namespace engine::sdl
