#include "WavFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string>

namespace sounds {

namespace {

constexpr std::uint16_t kPcmFormat = 1;
constexpr std::uint16_t kChannels = 1;
constexpr std::uint16_t kBitsPerSample = 16;
constexpr std::uint32_t kFmtChunkSize = 16;
// "WAVE", the fmt chunk with its header, and the data chunk's header.
constexpr std::uint32_t kHeaderAfterRiffSize = 4 + (8 + kFmtChunkSize) + 8;

void PutTag(std::vector<std::uint8_t>& out, const char (&tag)[5]) {
    // One byte at a time: GCC 12 at -O2 takes a range insert here for an overflow (a false
    // -Wstringop-overflow).
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<std::uint8_t>(tag[i]));
    }
}

void PutU16(std::vector<std::uint8_t>& out, std::uint16_t value) {
    out.push_back(static_cast<std::uint8_t>(value & 0xFF));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

void PutU32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    PutU16(out, static_cast<std::uint16_t>(value & 0xFFFF));
    PutU16(out, static_cast<std::uint16_t>(value >> 16));
}

[[nodiscard]] std::string Reason(const std::string& what, const std::filesystem::path& path,
                                 int error) {
    return "cannot " + what + " " + path.string() + ": " + std::strerror(error);
}

// Writes all of `bytes`, going on after short writes and interruptions.
[[nodiscard]] bool WriteAll(int fd, const std::vector<std::uint8_t>& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t wrote = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (wrote < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        done += static_cast<std::size_t>(wrote);
    }
    return true;
}

}  // namespace

std::vector<std::uint8_t> EncodeWav(const std::vector<std::int16_t>& samples, int sampleRate) {
    constexpr std::uint16_t blockAlign = kChannels * kBitsPerSample / 8;
    const auto rate = static_cast<std::uint32_t>(sampleRate);
    const auto dataSize = static_cast<std::uint32_t>(samples.size() * blockAlign);

    std::vector<std::uint8_t> out;
    out.reserve(8 + kHeaderAfterRiffSize + dataSize);
    PutTag(out, "RIFF");
    PutU32(out, kHeaderAfterRiffSize + dataSize);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    PutU32(out, kFmtChunkSize);
    PutU16(out, kPcmFormat);
    PutU16(out, kChannels);
    PutU32(out, rate);
    PutU32(out, rate * blockAlign);
    PutU16(out, blockAlign);
    PutU16(out, kBitsPerSample);
    PutTag(out, "data");
    PutU32(out, dataSize);
    for (const std::int16_t sample : samples) {
        PutU16(out, static_cast<std::uint16_t>(sample));
    }
    return out;
}

std::optional<std::string> WriteFileAtomically(const std::filesystem::path& path,
                                               const std::vector<std::uint8_t>& bytes) {
    // A unique name beside the target (same folder, so the rename cannot cross file systems),
    // made with O_EXCL by mkstemp: no other file is ever opened or overwritten by accident.
    std::string temporary =
        (path.parent_path() / ("." + path.filename().string() + ".XXXXXX")).string();
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) {
        return Reason("create a file in", path.parent_path(), errno);
    }
    // Removes the temporary file; the target is untouched until the rename.
    const auto fail = [&temporary](const std::string& what, const std::filesystem::path& where,
                                   int error) {
        ::unlink(temporary.c_str());
        return std::optional<std::string>(Reason(what, where, error));
    };
    // mkstemp makes the file private; a sound file is for everyone to read.
    if (::fchmod(fd, 0644) != 0 || !WriteAll(fd, bytes) || ::fsync(fd) != 0) {
        const int error = errno;
        ::close(fd);
        return fail("write", path, error);
    }
    if (::close(fd) != 0) {
        return fail("write", path, errno);
    }
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        return fail("replace", path, errno);
    }
    return std::nullopt;
}

}  // namespace sounds
