#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The file steps every storage facility of the game shares: joining a caller's file name below a
// root folder without letting it climb out, replacing a file so that a crash mid-write leaves the
// old or the new content (never half of it), and reading a whole file with a size bound.
class SafeFile {
public:
    // Files larger than this are refused before anything is read or allocated.
    static constexpr std::uintmax_t MaxFileBytes = 16u * 1024u * 1024u;

    // `root` + "/" + `name`. Nothing (and an error line naming both) when `name` is empty, is
    // absolute, or has a ".." step: callers' names stay inside their folder. Subfolders are fine.
    [[nodiscard]] static std::optional<std::filesystem::path> JoinBelow(
        const std::filesystem::path& root, const std::filesystem::path& name);

    // Writes `bytes` to a new temporary file beside `file`, flushes it to the disk and renames it
    // over `file`. Missing folders are created. False, with an error line naming the file and the
    // reason, when any step fails; the temporary file is removed then and `file` is untouched.
    [[nodiscard]] static bool WriteAtomic(const std::filesystem::path& file,
                                          std::span<const uint8_t> bytes);
    [[nodiscard]] static bool WriteAtomic(const std::filesystem::path& file, std::string_view text);

    struct ReadResult {
        std::vector<uint8_t> Bytes;
        // Empty on success; else why the file could not be read, ready to follow "<file>: ".
        std::string Error;
        // True when the failure was that no file exists at that path.
        bool Missing = false;
        [[nodiscard]] bool Ok() const { return Error.empty(); }
    };
    // The whole content of a regular file of at most `maxBytes` bytes. Logs nothing.
    [[nodiscard]] static ReadResult ReadAll(const std::filesystem::path& file,
                                            std::uintmax_t maxBytes = MaxFileBytes);
};
