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

    // Where an atomic write puts the new content before renaming it over the file.
    enum class TemporaryName {
        // ".<name>.XXXXXX" beside the file, made fresh for each write: two writes never share it.
        UNIQUE,
        // "<name>.tmp" beside the file, for files a person keeps next to their work: a stray one
        // left by an interrupted write is emptied and reused, so they never pile up. Anything
        // else at that name (a folder, a symbolic link) fails the write and is left alone; a
        // link there is never followed.
        BESIDE,
    };
    struct WriteOptions {
        TemporaryName Temporary = TemporaryName::UNIQUE;
        // Without it a missing folder fails the write at creating the temporary file.
        bool CreateFolders = true;
    };

    // How an atomic write ended: the step that failed and the system's words for why.
    struct WriteResult {
        enum class Step { NONE, NAME, FOLDER, CREATE, WRITE, FLUSH, CLOSE, REPLACE };
        Step Failed = Step::NONE;
        // What the failed step worked on: the file (NAME, REPLACE), the folder (FOLDER) or the
        // temporary file (CREATE, WRITE, FLUSH, CLOSE).
        std::filesystem::path Subject;
        // "Permission denied"; empty for NAME, where the path names no file.
        std::string Reason;
        [[nodiscard]] bool Ok() const { return Failed == Step::NONE; }
    };

    // Writes `bytes` to a new temporary file beside `file`, flushes it to the disk and renames it
    // over `file`. Missing folders are created. False, with an error line naming the file and the
    // reason, when any step fails; the temporary file is removed then and `file` is untouched.
    [[nodiscard]] static bool WriteAtomic(const std::filesystem::path& file,
                                          std::span<const uint8_t> bytes);
    [[nodiscard]] static bool WriteAtomic(const std::filesystem::path& file, std::string_view text);

    // The same steps, chosen by `options`, logging nothing: for a caller that reports a failure
    // in its own words. After a failure `file` is untouched and no temporary file of this write
    // is left.
    [[nodiscard]] static WriteResult TryWriteAtomic(const std::filesystem::path& file,
                                                    std::span<const uint8_t> bytes,
                                                    const WriteOptions& options);
    [[nodiscard]] static WriteResult TryWriteAtomic(const std::filesystem::path& file,
                                                    std::string_view text,
                                                    const WriteOptions& options);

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
