/*
 * Wraps text in colour markup and hands it to the engine's log; the three named variants only pick
 * a colour and a level and go through LogByColor.
 */
#include "foundation/persistence/LogSystem.h"

void LogSystem::LogByColor(std::string_view text, std::string_view color, engine::LogLevel level) {
    engine::Log::Write(level, Colored(text, color));
}

void LogSystem::LogSuccess(std::string_view text) {
    // No level is passed, so the default INFO applies.
    LogByColor(text, "green");
}

void LogSystem::LogWarning(std::string_view text) {
    LogByColor(text, "yellow", engine::LogLevel::WARNING);
}

void LogSystem::LogError(std::string_view text) {
    LogByColor(text, "red", engine::LogLevel::ERROR);
}

std::string LogSystem::Colored(std::string_view text, std::string_view color) {
    std::string line = "<color=";
    line += color;
    line += '>';
    line += text;
    line += "</color>";
    return line;
}
