/*
 * Builds and takes apart the byte image of a saved object. Encoding writes a fixed head, the type
 * tag, the payload length and the CBOR payload in one go. Decoding checks the same parts in file
 * order, each length being tested before the bytes it covers are read, and reports problems in its
 * result instead of throwing. The payload is parsed twice: a first pass builds nothing and
 * enforces the limits, and a second one builds the value.
 */
#include "foundation/persistence/PersistFileFormat.h"

#include <algorithm>
#include <array>

namespace {

constexpr std::array<uint8_t, 4> MAGIC = {'S', 'W', 'P', 'D'};
// Magic, version and tag length: what must be there before the tag can be read.
constexpr std::size_t FIXED_HEAD = MAGIC.size() + 2;
constexpr std::size_t LENGTH_BYTES = 4;

// Walks the CBOR without building anything, stopping at the first error, at a payload nested
// too deep or holding too many values, or at an array or object that claims more elements than
// the payload has bytes (each element takes one at least).
class PayloadCheck final : public nlohmann::json::json_sax_t {
public:
    // Stays empty while the walk goes well. A callback that returns false, which stops the parser,
    // has set it first.
    std::string Error;

    explicit PayloadCheck(std::size_t payloadBytes) : m_PayloadBytes(payloadBytes) {}

    bool null() override { return Count(); }
    bool boolean(bool /*value*/) override { return Count(); }
    bool number_integer(number_integer_t /*value*/) override { return Count(); }
    bool number_unsigned(number_unsigned_t /*value*/) override { return Count(); }
    bool number_float(number_float_t /*value*/, const string_t& /*text*/) override {
        return Count();
    }
    bool string(string_t& /*value*/) override { return Count(); }
    bool binary(binary_t& /*value*/) override { return Count(); }
    bool start_object(std::size_t elements) override { return Open(elements); }
    // Keys are not counted, but the value after each one is: an object with three plain members
    // adds 4, itself included.
    bool key(string_t& /*value*/) override { return true; }
    bool end_object() override { return Close(); }
    bool start_array(std::size_t elements) override { return Open(elements); }
    bool end_array() override { return Close(); }
    bool parse_error(std::size_t /*position*/, const std::string& /*lastToken*/,
                     const nlohmann::detail::exception& failure) override {
        Error = failure.what();
        return false;
    }

private:
    // Counts plain values and containers alike. Value number 2097152 (MaxValues) still passes; the
    // next one stops the walk.
    bool Count() {
        if (++m_Values > PersistFileFormat::MaxValues) {
            Error = "the payload holds more than " + std::to_string(PersistFileFormat::MaxValues) +
                    " values";
            return false;
        }
        return true;
    }
    bool Open(std::size_t elements) {
        // An open-ended array or object says no count; it ends at its break byte.
        constexpr std::size_t kNoCount = static_cast<std::size_t>(-1);
        // A 5-byte payload can hold an array head that claims 1000000 elements; it is refused
        // here, before the building pass sees that number.
        if (elements != kNoCount && elements > m_PayloadBytes) {
            Error = "the payload claims " + std::to_string(elements) + " elements in one place, " +
                    "more than its " + std::to_string(m_PayloadBytes) + " bytes can hold";
            return false;
        }
        // The outermost container is level 1, so 256 levels pass and the 257th is refused.
        if (++m_Depth > PersistFileFormat::MaxDepth) {
            Error = "the payload is nested deeper than " +
                    std::to_string(PersistFileFormat::MaxDepth) + " levels";
            return false;
        }
        return Count();
    }
    // Undoes the increment of the matching Open, so m_Depth is the number of containers open now,
    // not of those seen so far.
    bool Close() {
        --m_Depth;
        return true;
    }

    std::size_t m_PayloadBytes = 0;
    std::size_t m_Depth = 0;
    std::size_t m_Values = 0;
};

// Least significant byte first on any machine: 300 (0x12C) is stored as 2C 01 00 00.
void PutLength(std::vector<uint8_t>& out, uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) {
        out.push_back(static_cast<uint8_t>(value >> shift));
    }
}

// Inverse of PutLength. It reads four bytes unchecked, so the caller must know they are there;
// Decode does, having compared the file's size with headLength.
uint32_t GetLength(std::span<const uint8_t> bytes) {
    uint32_t value = 0;
    for (std::size_t i = 0; i < LENGTH_BYTES; ++i) {
        // The cast comes before the shift so that a top byte of 0x80 or more is not shifted into
        // the sign bit of an int.
        value |= static_cast<uint32_t>(bytes[i]) << (8 * i);
    }
    return value;
}

PersistFileFormat::Decoded Damaged(std::string error) {
    PersistFileFormat::Decoded decoded;
    decoded.Result = PersistFileFormat::Outcome::DAMAGED;
    decoded.Error = std::move(error);
    return decoded;
}

std::string Truncated(std::string_view part, std::size_t needed, std::size_t found) {
    return "truncated: the " + std::string(part) + " needs " + std::to_string(needed) + " bytes, " +
           std::to_string(found) + " found";
}

}  // namespace

std::vector<uint8_t> PersistFileFormat::Encode(std::string_view tag, const nlohmann::json& value) {
    const std::vector<uint8_t> payload = nlohmann::json::to_cbor(value);
    std::vector<uint8_t> file;
    file.reserve(FIXED_HEAD + tag.size() + LENGTH_BYTES + payload.size());
    // Byte by byte: GCC 12 at -O2 takes a range insert into the fresh vector for an overflow.
    for (const uint8_t byte : MAGIC) {
        file.push_back(byte);
    }
    file.push_back(Version);
    // One byte holds the length, hence the limit of 255; PersistTagOf enforces it at compile time.
    file.push_back(static_cast<uint8_t>(tag.size()));
    for (const char c : tag) {
        file.push_back(static_cast<uint8_t>(c));
    }
    PutLength(file, static_cast<uint32_t>(payload.size()));
    file.insert(file.end(), payload.begin(), payload.end());
    return file;
}

PersistFileFormat::Decoded PersistFileFormat::Decode(std::span<const uint8_t> bytes,
                                                     std::string_view tag) {
    // Covers the reads of signature, version and tag length below, which lie within these first 6
    // bytes.
    if (bytes.size() < FIXED_HEAD) {
        return Damaged(Truncated("header", FIXED_HEAD, bytes.size()));
    }
    if (!std::equal(MAGIC.begin(), MAGIC.end(), bytes.begin())) {
        return Damaged("not a saved object file (its signature is wrong)");
    }
    if (bytes[MAGIC.size()] != Version) {
        return Damaged("format version " + std::to_string(bytes[MAGIC.size()]) +
                       " is not one this game reads (it reads " + std::to_string(Version) + ")");
    }
    const std::size_t tagLength = bytes[MAGIC.size() + 1];
    // With a 10-byte tag this is 6 + 10 + 4 = 20, the offset at which the payload starts.
    const std::size_t headLength = FIXED_HEAD + tagLength + LENGTH_BYTES;
    if (bytes.size() < headLength) {
        return Damaged(Truncated("header", headLength, bytes.size()));
    }
    const std::span<const uint8_t> storedTag = bytes.subspan(FIXED_HEAD, tagLength);
    // The tag is compared before the payload is looked at, so OTHER_TYPE does not say whether the
    // rest of that file is whole.
    if (!std::equal(storedTag.begin(), storedTag.end(), tag.begin(), tag.end())) {
        Decoded other;
        other.Result = Outcome::OTHER_TYPE;
        return other;
    }
    const std::size_t payloadLength = GetLength(bytes.subspan(FIXED_HEAD + tagLength));
    const std::span<const uint8_t> payload = bytes.subspan(headLength);
    if (payload.size() < payloadLength) {
        return Damaged(Truncated("payload", payloadLength, payload.size()));
    }
    if (payload.size() > payloadLength) {
        return Damaged(std::to_string(payload.size() - payloadLength) +
                       " stray bytes follow the payload");
    }

    // From here the payload has exactly the stated length. The checking pass must come first:
    // from_cbor applies none of the limits on depth and number of values.
    PayloadCheck check(payload.size());
    if (!nlohmann::json::sax_parse(payload.begin(), payload.end(), &check,
                                   nlohmann::json::input_format_t::cbor, /*strict=*/true)) {
        return Damaged(check.Error.empty() ? "the payload is not valid CBOR" : check.Error);
    }
    Decoded decoded;
    decoded.Value = nlohmann::json::from_cbor(payload.begin(), payload.end(), /*strict=*/true,
                                              /*allow_exceptions=*/false);
    // With exceptions turned off, a failed parse comes back as a discarded value.
    if (decoded.Value.is_discarded()) {
        return Damaged("the payload is not valid CBOR");
    }
    decoded.Result = Outcome::VALUE;
    return decoded;
}
