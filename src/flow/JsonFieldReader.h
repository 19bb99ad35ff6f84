#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/EnumUtil.h"

// Reads the fields of a stored data file (levels, the cell type table) and reports the first
// problem as one error line "<source>: <field path>: <what is wrong>", for example
// "Levels/3.json: LevelData.ListMapTargetData[2].GRID_TYPE: 9 is not a GRID_TYPE", and keeps it
// for the caller (FirstError). Nothing here throws. After the first problem every read fails
// without logging again, so a loader can stop at its first false.
class JsonFieldReader {
public:
    // Object keys keep the order they were written in (files list fields in data model order).
    using Json = nlohmann::ordered_json;

    // Data files larger than this are refused unread: the largest board's level is far smaller.
    static constexpr std::uintmax_t MaxFileBytes = std::uintmax_t{1} << 20;

    explicit JsonFieldReader(std::string_view sourceName) : m_Source(sourceName) {}

    // The whole text of a data file. None when the file does not exist (nothing is logged: the
    // caller decides what a missing file means) or when it cannot be read or is larger than
    // MaxFileBytes (one error line naming the file and the reason is logged).
    [[nodiscard]] static std::optional<std::string> ReadFile(const std::filesystem::path& path);

    // The document, or none after logging "<source>: not valid JSON: <parser message>" or, for
    // text nested deeper than engine::JsonNesting allows, "<source>: nested deeper than 64
    // levels" (refused before the parser sees it).
    [[nodiscard]] std::optional<Json> Parse(std::string_view text);

    // `value` (found at `path`) must be an object / an array.
    bool ExpectObject(const Json& value, std::string_view path);
    bool ExpectArray(const Json& value, std::string_view path);

    // The member `key` of `object` (which lies at `objectPath`); null after logging "missing".
    [[nodiscard]] const Json* Member(const Json& object, std::string_view objectPath,
                                     std::string_view key);
    // A member that must be an object / an array.
    [[nodiscard]] const Json* ObjectMember(const Json& object, std::string_view objectPath,
                                           std::string_view key);
    [[nodiscard]] const Json* ArrayMember(const Json& object, std::string_view objectPath,
                                          std::string_view key);

    // A member that must be a whole number within 32-bit signed range.
    bool ReadInt(const Json& object, std::string_view objectPath, std::string_view key, int& out);

    // A member that must be the number of one of E's values.
    template <class E>
    bool ReadEnum(const Json& object, std::string_view objectPath, std::string_view key, E& out) {
        int number = 0;
        if (!ReadInt(object, objectPath, key, number)) {
            return false;
        }
        const std::optional<E> value = EnumUtil::FromValue<E>(number);
        if (!value) {
            return Fail(Join(objectPath, key), std::to_string(number) + " is not a " +
                                                   std::string(EnumUtil::TypeName<E>()));
        }
        out = *value;
        return true;
    }

    // Logs the problem (only the first one is logged) and returns false. An empty path names the
    // document as a whole.
    bool Fail(std::string_view path, std::string_view problem);
    [[nodiscard]] bool Failed() const { return m_FirstError.has_value(); }
    // The first problem as its error line tells it after "<source>: "
    // ("LevelData.WinTargetData: missing"); empty while there is none.
    [[nodiscard]] std::string_view FirstError() const {
        return m_FirstError ? std::string_view(*m_FirstError) : std::string_view();
    }

    // "LevelData" + "Width" -> "LevelData.Width"; an empty parent gives the key alone.
    [[nodiscard]] static std::string Join(std::string_view parent, std::string_view key);
    // "LevelData.ListMapTargetData" + 2 -> "LevelData.ListMapTargetData[2]".
    [[nodiscard]] static std::string Index(std::string_view arrayPath, std::size_t index);
    // How a value is described in a message: "string", "array", "number", ...
    [[nodiscard]] static std::string Describe(const Json& value);

private:
    std::string m_Source;
    std::optional<std::string> m_FirstError;
};
