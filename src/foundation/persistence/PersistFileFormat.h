#pragma once

#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The layout of a saved object's file (integers little-endian):
//
//   4 bytes   "SWPD"
//   1 byte    format version (1)
//   1 byte    length N of the type tag (1..255)
//   N bytes   the type tag (PersistTraits)
//   4 bytes   length P of the payload
//   P bytes   the object as CBOR
//
// The payload length lets a cut-off file be told from a whole one before the CBOR is looked at.
class PersistFileFormat {
public:
    static constexpr uint8_t Version = 1;
    // Nested arrays and objects deeper than this are treated as damage (the CBOR reader
    // recurses once a level, so an unbounded depth could exhaust the stack).
    static constexpr std::size_t MaxDepth = 256;
    // Values in one payload at most, so a small file cannot unfold into a huge document. A count
    // stated in the file (of an array or an object) is trusted only as far as the payload's
    // bytes could hold it.
    static constexpr std::size_t MaxValues = std::size_t{1} << 21;

    // The whole file for an object with this tag and JSON value. Callers refuse files larger than
    // SafeFile::MaxFileBytes, far below what the 4-byte payload length can describe.
    [[nodiscard]] static std::vector<uint8_t> Encode(std::string_view tag,
                                                     const nlohmann::json& value);

    enum class Outcome {
        VALUE,       // the file holds an object with the tag asked for
        OTHER_TYPE,  // a whole header, for another tag
        DAMAGED,     // not such a file, cut off or malformed; see Error
    };
    struct Decoded {
        Outcome Result = Outcome::DAMAGED;
        nlohmann::json Value;
        std::string Error;
    };
    // Reads a file's bytes, expecting `tag`.
    [[nodiscard]] static Decoded Decode(std::span<const uint8_t> bytes, std::string_view tag);
};
