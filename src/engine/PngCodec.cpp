#include "engine/PngCodec.h"

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

namespace {

constexpr std::size_t SIGNATURE_BYTES = 8;
// The header chunk comes first, right after the signature: its length, its type, then the data.
constexpr std::size_t HEADER_DATA_AT = SIGNATURE_BYTES + 8;
constexpr std::size_t HEADER_DATA_BYTES = 13;

bool SizeAllowed(int64_t width, int64_t height) {
    return width > 0 && height > 0 && width <= PngCodec::MaxSide && height <= PngCodec::MaxSide &&
           width * height <= PngCodec::MaxPixels;
}

uint32_t ReadU32(const uint8_t* bytes) {
    return (static_cast<uint32_t>(bytes[0]) << 24) | (static_cast<uint32_t>(bytes[1]) << 16) |
           (static_cast<uint32_t>(bytes[2]) << 8) | static_cast<uint32_t>(bytes[3]);
}

// The fields of the header chunk this codec decides on.
struct Header {
    uint32_t Width = 0;
    uint32_t Height = 0;
    int Depth = 0;
    int ColorType = 0;
    int Compression = 0;
    int Filter = 0;
    int Interlace = 0;
};

// Why an image with this header is not read; empty when it is.
std::string HeaderProblem(const Header& header) {
    if (!SizeAllowed(header.Width, header.Height)) {
        return "the size " + std::to_string(header.Width) + " x " + std::to_string(header.Height) +
               " is empty or larger than allowed";
    }
    if (header.Depth != 8 ||
        (header.ColorType != PNG_COLOR_TYPE_RGB && header.ColorType != PNG_COLOR_TYPE_RGBA)) {
        return "only 8-bit RGB and RGBA images are read (bit depth " +
               std::to_string(header.Depth) + ", colour type " + std::to_string(header.ColorType) +
               ")";
    }
    if (header.Compression != PNG_COMPRESSION_TYPE_BASE || header.Filter != PNG_FILTER_TYPE_BASE) {
        return "unknown compression or filter method";
    }
    if (header.Interlace != PNG_INTERLACE_NONE) {
        return "interlaced images are not read";
    }
    return {};
}

// The header as the file states it. Only called once libpng has checked the header chunk's CRC
// and refused its values, so the bytes are the file's own.
std::optional<Header> StoredHeader(std::span<const uint8_t> bytes) {
    if (bytes.size() < HEADER_DATA_AT + HEADER_DATA_BYTES ||
        ReadU32(bytes.data() + SIGNATURE_BYTES) != HEADER_DATA_BYTES ||
        std::memcmp(bytes.data() + SIGNATURE_BYTES + 4, "IHDR", 4) != 0) {
        return std::nullopt;
    }
    const uint8_t* data = bytes.data() + HEADER_DATA_AT;
    return Header{ReadU32(data), ReadU32(data + 4), data[8], data[9], data[10], data[11], data[12]};
}

// What one decode shares with libpng's callbacks. Plain data only: libpng leaves the callbacks and
// the functions that call it by longjmp, which must not skip a destructor.
struct ReadState {
    const uint8_t* Bytes = nullptr;
    std::size_t Size = 0;
    std::size_t At = 0;
    // The reader asked for bytes past the end of the file.
    bool RanOut = false;
    // libpng's words for the failure ("IDAT: CRC error") and the chunk it was reading then.
    char Message[256] = {};
    png_uint_32 Chunk = 0;
};

void ReadBytes(png_structp png, png_bytep out, std::size_t count) {
    auto* state = static_cast<ReadState*>(png_get_io_ptr(png));
    if (state->Size - state->At < count) {
        state->RanOut = true;
        png_error(png, "the file ends early");
    }
    std::memcpy(out, state->Bytes + state->At, count);
    state->At += count;
}

[[noreturn]] void KeepError(png_structp png, png_const_charp message) {
    auto* state = static_cast<ReadState*>(png_get_error_ptr(png));
    std::snprintf(state->Message, sizeof state->Message, "%s", message);
    state->Chunk = png_get_io_chunk_type(png);
    png_longjmp(png, 1);
}

// Warnings are about chunks the codec skips or values it corrects; they change no pixel.
void IgnoreWarning(png_structp /*png*/, png_const_charp /*message*/) {}

// The checks this codec makes, where libpng's defaults are more forgiving.
void Configure(png_structp png) {
    // Larger headers are refused before anything is allocated for them.
    png_set_user_limits(png, PngCodec::MaxSide, PngCodec::MaxSide);
    // Every chunk's CRC counts, ancillary ones too.
    png_set_crc_action(png, PNG_CRC_DEFAULT, PNG_CRC_ERROR_QUIT);
    // Image data longer than the image, for instance, is damage, not a warning.
    png_set_benign_errors(png, 0);
    // Ancillary chunks are skipped unread (still CRC checked): none of them changes the pixels
    // this codec gives.
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
}

// The two steps that run libpng. Each comes back here through setjmp when libpng fails; they
// hold only plain values, so nothing is skipped on the way.
bool ReadHeader(png_structp png, png_infop info, Header* header) {
    if (setjmp(png_jmpbuf(png)) != 0) {
        return false;
    }
    Configure(png);
    png_read_info(png, info);
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    png_get_IHDR(png, info, &width, &height, &header->Depth, &header->ColorType, &header->Interlace,
                 &header->Compression, &header->Filter);
    header->Width = width;
    header->Height = height;
    return true;
}

bool ReadRows(png_structp png, png_infop info, bool addAlpha, std::size_t rowBytes,
              png_bytepp rows) {
    if (setjmp(png_jmpbuf(png)) != 0) {
        return false;
    }
    if (addAlpha) {
        png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    }
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != rowBytes) {
        png_error(png, "rows do not come out as RGBA");
    }
    png_read_image(png, rows);
    // Reads on to the end chunk, so damage after the image data is found too.
    png_read_end(png, info);
    return true;
}

bool Contains(std::string_view text, std::string_view part) {
    return std::search(text.begin(), text.end(), part.begin(), part.end(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) ==
                      std::tolower(static_cast<unsigned char>(b));
           }) != text.end();
}

std::string ChunkName(png_uint_32 chunk) {
    std::string name;
    for (int shift = 24; shift >= 0; shift -= 8) {
        name += static_cast<char>((chunk >> shift) & 0xFF);
    }
    return name;
}

// The first damage to the chunk layout, up to the end chunk: a length out of range or past the
// end of the file, a type that is not four letters, a CRC that does not match.
std::optional<std::string> ChunkDamage(std::span<const uint8_t> bytes) {
    std::size_t at = SIGNATURE_BYTES;
    while (bytes.size() - at >= 12) {
        const uint32_t length = ReadU32(bytes.data() + at);
        if (length > PNG_UINT_31_MAX) {
            return "a chunk length is out of range";
        }
        if (bytes.size() - at - 12 < length) {
            return "truncated: a chunk ends past the end of the file";
        }
        const uint8_t* type = bytes.data() + at + 4;
        const bool letters = std::all_of(type, type + 4, [](uint8_t c) {
            return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        });
        if (!letters) {
            return "a chunk type is not four letters";
        }
        const uLong crc = crc32(crc32(0L, nullptr, 0), type, static_cast<uInt>(length) + 4);
        if (crc != ReadU32(type + 4 + length)) {
            return "the " + std::string(type, type + 4) + " chunk fails its CRC check";
        }
        if (std::memcmp(type, "IEND", 4) == 0) {
            break;
        }
        at += std::size_t{length} + 12;
    }
    return std::nullopt;
}

// libpng's failure in this codec's words.
std::string FailureReason(const ReadState& state, std::span<const uint8_t> bytes) {
    if (state.RanOut) {
        return "truncated: the file ends before its IEND chunk";
    }
    // libpng inflates image data as it reads it and checks a chunk's CRC only at the chunk's end,
    // so damage inside the image data shows first as a decompression error: the chunks tell what
    // really happened.
    if (std::optional<std::string> damage = ChunkDamage(bytes)) {
        return std::move(*damage);
    }
    const std::string chunk = ChunkName(state.Chunk);
    std::string_view message = state.Message;
    // Chunk errors come as "<chunk>: <what>".
    if (message.size() > 6 && message.substr(0, 4) == chunk && message.substr(4, 2) == ": ") {
        message.remove_prefix(6);
    }
    if (Contains(message, "not enough image data")) {
        return "the image data is shorter than the image";
    }
    if (Contains(message, "too much image data") || Contains(message, "extra compressed data") ||
        Contains(message, "too many IDATs")) {
        return "the image data is longer than the image";
    }
    if (chunk == "IHDR") {
        if (const std::optional<Header> header = StoredHeader(bytes)) {
            std::string problem = HeaderProblem(*header);
            if (!problem.empty()) {
                return problem;
            }
        }
    }
    if (chunk == "IDAT") {
        return "damaged image data: " + std::string(message);
    }
    // A lower-case first letter marks an ancillary chunk; the critical ones must be understood.
    const bool critical = (state.Chunk & 0x20000000u) == 0;
    if (critical && chunk != "IHDR" && chunk != "PLTE" && chunk != "IEND") {
        return "the critical chunk " + chunk + " is not supported";
    }
    return "damaged PNG file: " + std::string(state.Message);
}

// libpng's read structures, freed however the decode ends.
class PngReader {
public:
    explicit PngReader(ReadState& state)
        : m_Png(png_create_read_struct(PNG_LIBPNG_VER_STRING, &state, KeepError, IgnoreWarning)) {
        if (m_Png == nullptr) {
            return;
        }
        m_Info = png_create_info_struct(m_Png);
        png_set_read_fn(m_Png, &state, ReadBytes);
    }
    ~PngReader() {
        png_destroy_read_struct(&m_Png, m_Info != nullptr ? &m_Info : nullptr, nullptr);
    }
    PngReader(const PngReader&) = delete;
    PngReader& operator=(const PngReader&) = delete;

    [[nodiscard]] bool Ok() const { return m_Png != nullptr && m_Info != nullptr; }
    [[nodiscard]] png_structp Png() const { return m_Png; }
    [[nodiscard]] png_infop Info() const { return m_Info; }

private:
    png_structp m_Png = nullptr;
    png_infop m_Info = nullptr;
};

}  // namespace

std::vector<uint8_t> PngCodec::Encode(const Image& image) {
    if (!SizeAllowed(image.Width(), image.Height())) {
        return {};
    }
    png_image description{};
    description.version = PNG_IMAGE_VERSION;
    description.width = static_cast<png_uint_32>(image.Width());
    description.height = static_cast<png_uint_32>(image.Height());
    description.format = PNG_FORMAT_RGBA;
    // Room for the largest file the image can give, so it is compressed once.
    std::vector<uint8_t> file(PNG_IMAGE_PNG_SIZE_MAX(description));
    png_alloc_size_t size = file.size();
    if (png_image_write_to_memory(&description, file.data(), &size, /*convert_to_8_bit=*/0,
                                  image.Bytes().data(), /*row_stride=*/0,
                                  /*colormap=*/nullptr) == 0) {
        png_image_free(&description);
        return {};
    }
    file.resize(size);
    return file;
}

PngCodec::Decoded PngCodec::Decode(std::span<const uint8_t> bytes) {
    Decoded result;
    const auto fail = [&result](std::string error) {
        result.Error = std::move(error);
        result.Pixels = Image();
        return result;
    };
    if (bytes.size() < SIGNATURE_BYTES || png_sig_cmp(bytes.data(), 0, SIGNATURE_BYTES) != 0) {
        return fail("not a PNG file (its signature is wrong)");
    }
    ReadState state;
    state.Bytes = bytes.data();
    state.Size = bytes.size();
    PngReader reader(state);
    if (!reader.Ok()) {
        return fail("cannot start the PNG reader");
    }

    Header header;
    if (!ReadHeader(reader.Png(), reader.Info(), &header)) {
        return fail(FailureReason(state, bytes));
    }
    std::string problem = HeaderProblem(header);
    if (!problem.empty()) {
        return fail(std::move(problem));
    }

    Image pixels(static_cast<int>(header.Width), static_cast<int>(header.Height));
    const std::size_t rowBytes = std::size_t{header.Width} * 4;
    std::vector<png_bytep> rows(header.Height);
    for (std::size_t y = 0; y < rows.size(); ++y) {
        rows[y] = pixels.MutableBytes().data() + y * rowBytes;
    }
    if (!ReadRows(reader.Png(), reader.Info(), header.ColorType == PNG_COLOR_TYPE_RGB, rowBytes,
                  rows.data())) {
        return fail(FailureReason(state, bytes));
    }
    result.Pixels = std::move(pixels);
    return result;
}

}  // namespace engine
