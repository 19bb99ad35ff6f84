#include "engine/PngCodec.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdlib>
#include <string_view>

namespace engine {

namespace {

constexpr std::array<uint8_t, 8> SIGNATURE = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr uint8_t COLOR_RGB = 2;
constexpr uint8_t COLOR_RGBA = 6;
constexpr uint32_t MAX_CHUNK_LENGTH = 0x7FFFFFFFu;

uint32_t ReadU32(const uint8_t* bytes) {
    return (static_cast<uint32_t>(bytes[0]) << 24) | (static_cast<uint32_t>(bytes[1]) << 16) |
           (static_cast<uint32_t>(bytes[2]) << 8) | static_cast<uint32_t>(bytes[3]);
}

void PutU32(std::vector<uint8_t>& out, uint32_t value) {
    out.push_back(static_cast<uint8_t>(value >> 24));
    out.push_back(static_cast<uint8_t>(value >> 16));
    out.push_back(static_cast<uint8_t>(value >> 8));
    out.push_back(static_cast<uint8_t>(value));
}

uint32_t Crc(const uint8_t* data, std::size_t size, uint32_t crc = 0) {
    uLong value = crc;
    while (size > 0) {
        const auto part = static_cast<uInt>(std::min<std::size_t>(size, UINT_MAX));
        value = crc32(value, data, part);
        data += part;
        size -= part;
    }
    return static_cast<uint32_t>(value);
}

void PutChunk(std::vector<uint8_t>& out, std::string_view type, std::span<const uint8_t> data) {
    PutU32(out, static_cast<uint32_t>(data.size()));
    const std::size_t typeStart = out.size();
    out.insert(out.end(), type.begin(), type.end());
    out.insert(out.end(), data.begin(), data.end());
    PutU32(out, Crc(out.data() + typeStart, out.size() - typeStart));
}

bool SizeAllowed(int64_t width, int64_t height) {
    return width > 0 && height > 0 && width <= PngCodec::MaxSide && height <= PngCodec::MaxSide &&
           width * height <= PngCodec::MaxPixels;
}

uint8_t Paeth(uint8_t left, uint8_t up, uint8_t upLeft) {
    const int estimate = left + up - upLeft;
    const int toLeft = std::abs(estimate - left);
    const int toUp = std::abs(estimate - up);
    const int toUpLeft = std::abs(estimate - upLeft);
    if (toLeft <= toUp && toLeft <= toUpLeft) {
        return left;
    }
    return toUp <= toUpLeft ? up : upLeft;
}

// Undoes the row filters in place. `raw` holds, per row, the filter byte and `stride` bytes.
bool Unfilter(std::vector<uint8_t>& raw, std::size_t rows, std::size_t stride, std::size_t bpp,
              std::string& error) {
    const std::vector<uint8_t> zeroRow(stride, 0);
    for (std::size_t y = 0; y < rows; ++y) {
        uint8_t* row = raw.data() + y * (stride + 1);
        const uint8_t filter = row[0];
        uint8_t* cur = row + 1;
        const uint8_t* prev = y == 0 ? zeroRow.data() : cur - (stride + 1);
        for (std::size_t x = 0; x < stride; ++x) {
            const uint8_t left = x >= bpp ? cur[x - bpp] : 0;
            const uint8_t upLeft = x >= bpp ? prev[x - bpp] : 0;
            uint8_t predicted = 0;
            switch (filter) {
                case 0:
                    break;
                case 1:
                    predicted = left;
                    break;
                case 2:
                    predicted = prev[x];
                    break;
                case 3:
                    predicted = static_cast<uint8_t>((left + prev[x]) / 2);
                    break;
                case 4:
                    predicted = Paeth(left, prev[x], upLeft);
                    break;
                default:
                    error = "row " + std::to_string(y) + " has the unknown filter " +
                            std::to_string(filter);
                    return false;
            }
            cur[x] = static_cast<uint8_t>(cur[x] + predicted);
        }
    }
    return true;
}

// Inflates a zlib stream into exactly `expected` bytes.
bool Inflate(const std::vector<uint8_t>& packed, std::size_t expected, std::vector<uint8_t>& out,
             std::string& error) {
    if (packed.size() > UINT_MAX || expected >= UINT_MAX) {
        error = "the image data is too large";
        return false;
    }
    // One spare byte tells data longer than the image from data that fits exactly.
    out.assign(expected + 1, 0);
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK) {
        error = "cannot start decompression";
        return false;
    }
    stream.next_in = const_cast<Bytef*>(packed.data());
    stream.avail_in = static_cast<uInt>(packed.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    const int result = inflate(&stream, Z_FINISH);
    const std::size_t produced = stream.total_out;
    const std::string message = stream.msg != nullptr ? stream.msg : "";
    inflateEnd(&stream);
    if (produced > expected) {
        error = "the image data is longer than the image";
        return false;
    }
    if (result == Z_STREAM_END) {
        if (produced < expected) {
            error = "the image data is shorter than the image (" + std::to_string(produced) +
                    " of " + std::to_string(expected) + " bytes)";
            return false;
        }
        out.resize(expected);
        return true;
    }
    if (result == Z_BUF_ERROR) {
        error = "truncated: the image data ends early";
    } else {
        error = "damaged image data: " + (message.empty() ? std::string("zlib error") : message);
    }
    return false;
}

}  // namespace

std::vector<uint8_t> PngCodec::Encode(const Image& image) {
    if (!SizeAllowed(image.Width(), image.Height())) {
        return {};
    }
    const auto width = static_cast<std::size_t>(image.Width());
    const auto height = static_cast<std::size_t>(image.Height());
    const std::size_t stride = width * 4;
    std::vector<uint8_t> raw;
    raw.reserve(height * (stride + 1));
    const std::vector<uint8_t>& pixels = image.Bytes();
    for (std::size_t y = 0; y < height; ++y) {
        raw.push_back(0);  // no filter: plain and quick; zlib still packs flat areas well
        const auto start = pixels.begin() + static_cast<std::ptrdiff_t>(y * stride);
        raw.insert(raw.end(), start, start + static_cast<std::ptrdiff_t>(stride));
    }
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::vector<uint8_t> packed(packedSize);
    if (compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()),
                  Z_DEFAULT_COMPRESSION) != Z_OK) {
        return {};
    }
    packed.resize(packedSize);

    std::vector<uint8_t> header;
    PutU32(header, static_cast<uint32_t>(width));
    PutU32(header, static_cast<uint32_t>(height));
    header.push_back(8);           // bits per channel
    header.push_back(COLOR_RGBA);  // colour type
    header.push_back(0);           // deflate
    header.push_back(0);           // adaptive filters
    header.push_back(0);           // not interlaced

    std::vector<uint8_t> file(SIGNATURE.begin(), SIGNATURE.end());
    PutChunk(file, "IHDR", header);
    PutChunk(file, "IDAT", packed);
    PutChunk(file, "IEND", {});
    return file;
}

PngCodec::Decoded PngCodec::Decode(std::span<const uint8_t> bytes) {
    Decoded result;
    const auto fail = [&result](std::string error) {
        result.Error = std::move(error);
        result.Pixels = Image();
        return result;
    };
    if (bytes.size() < SIGNATURE.size() ||
        !std::equal(SIGNATURE.begin(), SIGNATURE.end(), bytes.begin())) {
        return fail("not a PNG file (its signature is wrong)");
    }
    std::size_t at = SIGNATURE.size();
    uint32_t width = 0;
    uint32_t height = 0;
    std::size_t channels = 0;
    bool seenHeader = false;
    bool seenEnd = false;
    std::vector<uint8_t> packed;
    while (!seenEnd) {
        if (bytes.size() - at < 12) {
            return fail("truncated: the file ends before its IEND chunk");
        }
        const uint32_t length = ReadU32(bytes.data() + at);
        if (length > MAX_CHUNK_LENGTH) {
            return fail("a chunk length is out of range");
        }
        if (bytes.size() - at - 12 < length) {
            return fail("truncated: a chunk ends past the end of the file");
        }
        const uint8_t* type = bytes.data() + at + 4;
        const uint8_t* data = type + 4;
        const std::string typeName(type, type + 4);
        const bool lettersOnly = std::all_of(type, type + 4, [](uint8_t c) {
            return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        });
        if (!lettersOnly) {
            return fail("a chunk type is not four letters");
        }
        if (Crc(type, std::size_t{length} + 4) != ReadU32(data + length)) {
            return fail("the " + typeName + " chunk fails its CRC check");
        }
        at += std::size_t{length} + 12;

        if (!seenHeader) {
            if (typeName != "IHDR" || length != 13) {
                return fail("the first chunk is not a 13-byte IHDR");
            }
            seenHeader = true;
            width = ReadU32(data);
            height = ReadU32(data + 4);
            const uint8_t depth = data[8];
            const uint8_t colorType = data[9];
            if (!SizeAllowed(width, height)) {
                return fail("the size " + std::to_string(width) + " x " + std::to_string(height) +
                            " is empty or larger than allowed");
            }
            if (depth != 8 || (colorType != COLOR_RGB && colorType != COLOR_RGBA)) {
                return fail("only 8-bit RGB and RGBA images are read (bit depth " +
                            std::to_string(depth) + ", colour type " + std::to_string(colorType) +
                            ")");
            }
            if (data[10] != 0 || data[11] != 0) {
                return fail("unknown compression or filter method");
            }
            if (data[12] != 0) {
                return fail("interlaced images are not read");
            }
            channels = colorType == COLOR_RGBA ? 4 : 3;
        } else if (typeName == "IDAT") {
            packed.insert(packed.end(), data, data + length);
        } else if (typeName == "IEND") {
            seenEnd = true;
        } else if (typeName == "IHDR") {
            return fail("a second IHDR chunk");
        } else if ((type[0] & 0x20) == 0 && typeName != "PLTE") {
            // Critical chunks must be understood; ancillary ones may be skipped.
            return fail("the critical chunk " + typeName + " is not supported");
        }
    }
    if (packed.empty()) {
        return fail("the file has no image data");
    }

    const std::size_t stride = std::size_t{width} * channels;
    std::vector<uint8_t> raw;
    std::string error;
    if (!Inflate(packed, std::size_t{height} * (stride + 1), raw, error) ||
        !Unfilter(raw, height, stride, channels, error)) {
        return fail(error);
    }
    result.Pixels = Image(static_cast<int>(width), static_cast<int>(height));
    std::vector<uint8_t>& pixels = result.Pixels.MutableBytes();
    for (std::size_t y = 0; y < height; ++y) {
        const uint8_t* row = raw.data() + y * (stride + 1) + 1;
        uint8_t* out = pixels.data() + y * std::size_t{width} * 4;
        for (std::size_t x = 0; x < width; ++x) {
            out[x * 4 + 0] = row[x * channels + 0];
            out[x * 4 + 1] = row[x * channels + 1];
            out[x * 4 + 2] = row[x * channels + 2];
            out[x * 4 + 3] = channels == 4 ? row[x * channels + 3] : uint8_t{255};
        }
    }
    return result;
}

}  // namespace engine
