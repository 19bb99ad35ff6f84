/*
 * Wraps the JSON library's parser and writer so that their exceptions end here as one logged line
 * and an empty result.
 */
#include "foundation/persistence/JsonConvert.h"

#include "engine/JsonNesting.h"
#include "engine/Log.h"

std::optional<nlohmann::json> JsonConvert::Parse(std::string_view text, std::string_view source) {
    // Depth is measured on the raw text, so a document nested too deep is refused before the
    // parser builds any of it.
    if (const std::optional<std::string> tooDeep = engine::JsonNesting::Problem(text)) {
        Report(source, *tooDeep);
        return std::nullopt;
    }
    try {
        return nlohmann::json::parse(text);
    } catch (const std::exception& failure) {
        Report(source, failure.what());
        return std::nullopt;
    }
}

std::optional<std::string> JsonConvert::Dump(const nlohmann::json& value, std::string_view source) {
    try {
        return value.dump();
    } catch (const std::exception& failure) {
        Report(source, failure.what());
        return std::nullopt;
    }
}

void JsonConvert::Report(std::string_view source, std::string_view reason) {
    std::string line(source);
    line += ": ";
    line += reason;
    engine::Log::Error(line);
}
