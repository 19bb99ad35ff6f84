#pragma once

#include <string>
#include <string_view>

#include "engine/Log.h"

// Log lines wrapped in colour markup, "<color=" + colour + ">" + text + "</color>", for consoles
// that render it. Success lines are green, warnings yellow, errors red.
class LogSystem {
public:
    // The marked-up line, written at `level` (success lines are plain information).
    static void LogByColor(std::string_view text, std::string_view color,
                           engine::LogLevel level = engine::LogLevel::INFO);
    static void LogSuccess(std::string_view text);
    static void LogWarning(std::string_view text);
    static void LogError(std::string_view text);

    // The line LogByColor writes.
    [[nodiscard]] static std::string Colored(std::string_view text, std::string_view color);
};
