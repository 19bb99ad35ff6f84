#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace sounds {

// The bytes of a RIFF WAVE file holding `samples` as 16-bit PCM, mono, at `sampleRate`: the
// 44-byte canonical header and the samples, little-endian, nothing else (no dates, no names), so
// the same samples always give the same file.
[[nodiscard]] std::vector<std::uint8_t> EncodeWav(const std::vector<std::int16_t>& samples,
                                                  int sampleRate);

// Writes `bytes` to `path` so that a reader sees the old file or the whole new one, never a part:
// into a fresh temporary file in the same folder, flushed, then renamed over `path`. On failure
// the temporary file is removed, `path` is as it was, and the reason (naming the file) is
// returned; none on success.
[[nodiscard]] std::optional<std::string> WriteFileAtomically(
    const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes);

}  // namespace sounds
