/*
 * Loads a data file as text, parses it and fetches typed fields from the document. ReadFile is
 * static and logs for itself, as it has no reader to store an error in; the other failures go
 * through Fail, which logs once and keeps the message. The field methods build on Member, which
 * gives null once an error is stored, so one failure stops the reads after it. The pointers they
 * return lead into the caller's document and last only while it lives unchanged.
 */
#include "flow/JsonFieldReader.h"

#include <cstdint>
#include <limits>
#include <system_error>

#include "engine/JsonNesting.h"
#include "engine/Log.h"
#include "foundation/persistence/SafeFile.h"

namespace {
using Json = JsonFieldReader::Json;

// Listens to the parser only to keep its description of the first syntax error; used on the
// failure path, after the document parse has already said the text is not JSON.
class SyntaxErrorSax final : public nlohmann::json_sax<Json> {
public:
    // Kept as the message if parse_error is never called.
    std::string Message = "unknown syntax error";

    // The handlers return true so that the parse runs on to the error; false would end it early.
    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return true; }
    bool key(string_t&) override { return true; }
    bool end_object() override { return true; }
    bool start_array(std::size_t) override { return true; }
    bool end_array() override { return true; }
    bool parse_error(std::size_t, const std::string&,
                     const nlohmann::detail::exception& error) override {
        // Drop the library's "[json.exception.parse_error.101] " tag; keep line, column and cause.
        const std::string_view what = error.what();
        // The +2 skips the bracket and the space that were searched for. A message without that
        // tag is kept whole.
        const std::size_t tagEnd = what.find("] ");
        Message = std::string(tagEnd == std::string_view::npos ? what : what.substr(tagEnd + 2));
        // Ends the parse, so a later error cannot replace the message.
        return false;
    }
};
}  // namespace

std::optional<std::string> JsonFieldReader::ReadFile(const std::filesystem::path& path) {
    std::error_code error;
    // The overload with an error_code does not throw. When the status cannot be read, the type is
    // neither not_found nor regular, so the second check reports it.
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    if (status.type() == std::filesystem::file_type::not_found) {
        return std::nullopt;
    }
    const std::string name = path.generic_string();
    if (status.type() != std::filesystem::file_type::regular) {
        engine::Log::Error(name + ": is not a readable file");
        return std::nullopt;
    }
    const SafeFile::ReadResult read = SafeFile::ReadAll(path, MaxFileBytes);
    if (!read.Ok()) {
        engine::Log::Error(name + ": could not be read: " + read.Error);
        return std::nullopt;
    }
    return std::string(read.Bytes.begin(), read.Bytes.end());
}

std::optional<JsonFieldReader::Json> JsonFieldReader::Parse(std::string_view text) {
    if (const std::optional<std::string> tooDeep = engine::JsonNesting::Problem(text)) {
        Fail("", *tooDeep);
        return std::nullopt;
    }
    // With exceptions off, bad text gives a discarded value that carries no reason. The text is
    // therefore parsed a second time below, only to obtain the message.
    Json document = Json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
    if (!document.is_discarded()) {
        return document;
    }
    SyntaxErrorSax sax;
    static_cast<void>(Json::sax_parse(text.begin(), text.end(), &sax,
                                      nlohmann::detail::input_format_t::json, /*strict=*/true));
    Fail("", "not valid JSON: " + sax.Message);
    return std::nullopt;
}

bool JsonFieldReader::ExpectObject(const Json& value, std::string_view path) {
    if (Failed()) {
        return false;
    }
    if (!value.is_object()) {
        return Fail(path, "expected an object, found " + Describe(value));
    }
    return true;
}

bool JsonFieldReader::ExpectArray(const Json& value, std::string_view path) {
    if (Failed()) {
        return false;
    }
    if (!value.is_array()) {
        return Fail(path, "expected an array, found " + Describe(value));
    }
    return true;
}

const JsonFieldReader::Json* JsonFieldReader::Member(const Json& object,
                                                     std::string_view objectPath,
                                                     std::string_view key) {
    if (Failed()) {
        return nullptr;
    }
    // A key that is present with the value null is found here and left to the caller's type check;
    // only an absent key is "missing".
    const auto found = object.find(std::string(key));
    if (found == object.end()) {
        Fail(Join(objectPath, key), "missing");
        return nullptr;
    }
    return &*found;
}

const JsonFieldReader::Json* JsonFieldReader::ObjectMember(const Json& object,
                                                           std::string_view objectPath,
                                                           std::string_view key) {
    const Json* member = Member(object, objectPath, key);
    if (member == nullptr || !ExpectObject(*member, Join(objectPath, key))) {
        return nullptr;
    }
    return member;
}

const JsonFieldReader::Json* JsonFieldReader::ArrayMember(const Json& object,
                                                          std::string_view objectPath,
                                                          std::string_view key) {
    const Json* member = Member(object, objectPath, key);
    if (member == nullptr || !ExpectArray(*member, Join(objectPath, key))) {
        return nullptr;
    }
    return member;
}

bool JsonFieldReader::ReadInt(const Json& object, std::string_view objectPath, std::string_view key,
                              int& out) {
    const Json* member = Member(object, objectPath, key);
    if (member == nullptr) {
        return false;
    }
    constexpr std::int64_t kMin = std::numeric_limits<int>::min();
    constexpr std::int64_t kMax = std::numeric_limits<int>::max();
    // Must be tested before is_number_integer, which is true for unsigned numbers as well: a value
    // of 2^63 or more read as signed would turn negative and be reported wrongly. The parser
    // stores numbers without a minus sign this way, so 2147483647 passes here and 2147483648 is
    // out of range.
    if (member->is_number_unsigned()) {
        const auto number = member->get<std::uint64_t>();
        if (number > static_cast<std::uint64_t>(kMax)) {
            return Fail(Join(objectPath, key), std::to_string(number) + " is out of range");
        }
        out = static_cast<int>(number);
        return true;
    }
    // Negative numbers from the parser come here, and so do numbers of either sign that code has
    // put into a document from a signed int.
    if (member->is_number_integer()) {
        const auto number = member->get<std::int64_t>();
        if (number < kMin || number > kMax) {
            return Fail(Join(objectPath, key), std::to_string(number) + " is out of range");
        }
        out = static_cast<int>(number);
        return true;
    }
    // A number written as 3.0 also ends here, because the parser stores it as floating-point even
    // though its value is whole.
    return Fail(Join(objectPath, key), "expected a whole number, found " + Describe(*member));
}

bool JsonFieldReader::Fail(std::string_view path, std::string_view problem) {
    if (!Failed()) {
        std::string error;
        if (!path.empty()) {
            error += path;
            error += ": ";
        }
        error += problem;
        // Logged before the move below, which takes the text out of the local string.
        engine::Log::Error(m_Source + ": " + error);
        m_FirstError = std::move(error);
    }
    return false;
}

std::string JsonFieldReader::Join(std::string_view parent, std::string_view key) {
    if (parent.empty()) {
        return std::string(key);
    }
    std::string path(parent);
    path += '.';
    path += key;
    return path;
}

std::string JsonFieldReader::Index(std::string_view arrayPath, std::size_t index) {
    std::string path(arrayPath);
    path += '[';
    path += std::to_string(index);
    path += ']';
    return path;
}

std::string JsonFieldReader::Describe(const Json& value) {
    // The library's type_name is "number" for whole and floating-point values alike, which would
    // give the useless message "expected a whole number, found number".
    if (value.is_number_float()) {
        return "a floating-point number";
    }
    return value.type_name();
}
