#pragma once

#include <exception>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/persistence/CheckedJson.h"

// Objects to and from JSON values through their to_json / from_json, without letting the JSON
// library's exceptions out: a failure logs one error line, "<source>: <reason>", and gives
// nothing. Only the type the caller names is ever built, and a number is read only into a field
// it fits (CheckedJson): the type's from_json must take any JSON document type (PERSIST_FIELDS).
class JsonConvert {
public:
    // Parses JSON text; text nested deeper than engine::JsonNesting allows is refused unparsed
    // ("<source>: nested deeper than 64 levels").
    [[nodiscard]] static std::optional<nlohmann::json> Parse(std::string_view text,
                                                             std::string_view source);

    template <class T>
    [[nodiscard]] static std::optional<T> To(const nlohmann::json& value, std::string_view source) {
        try {
            return CheckedJson(value).get<T>();
        } catch (const std::exception& failure) {
            Report(source, failure.what());
            return std::nullopt;
        }
    }

    template <class T>
    [[nodiscard]] static std::optional<nlohmann::json> From(const T& object,
                                                            std::string_view source) {
        try {
            return nlohmann::json(object);
        } catch (const std::exception& failure) {
            Report(source, failure.what());
            return std::nullopt;
        }
    }

    // Compact text (no spaces or line breaks). Nothing when a string is not valid UTF-8.
    [[nodiscard]] static std::optional<std::string> Dump(const nlohmann::json& value,
                                                         std::string_view source);

    static void Report(std::string_view source, std::string_view reason);
};
