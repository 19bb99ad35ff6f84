/*
 * Replaces files in one step and reads them back within a size limit. A write goes to a temporary
 * in the target's folder, is flushed and closed, and is then renamed over the target, so a reader
 * finds either the whole old content or the whole new one. The Try variants return the step that
 * failed and its reason, while WriteAtomic passes that result on to be logged. JoinBelow turns a
 * relative name into a path below a root, and ReadAll reports failures in its result, not in the
 * log.
 */
#include "foundation/persistence/SafeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <system_error>

#include "engine/Log.h"

namespace {

// Call it straight after the failing system call, since a later one, even a close, may change
// errno.
std::string ErrnoText() {
    return std::generic_category().message(errno);
}

// Makes a rename inside `folder` durable; a folder that cannot be opened is not worth failing a
// save that has already replaced the file.
void SyncFolder(const std::filesystem::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        static_cast<void>(::fsync(fd));
        static_cast<void>(::close(fd));
    }
}

// Empty when all of `data` is written, else the system's reason.
std::string WriteAll(int fd, const uint8_t* data, std::size_t size) {
    // write may take fewer bytes than offered: if 4096 of 10000 are taken, the next round offers
    // the remaining 5904.
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        // A signal interrupted the call before anything was written, so the same range is offered
        // again.
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            // A write that takes nothing and reports no error would loop for ever.
            return written < 0 ? ErrnoText() : std::generic_category().message(EIO);
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return {};
}

// Opens the temporary file beside `file` for writing; -1 (with errno set) when it cannot be.
int OpenTemporary(const std::filesystem::path& folder, const std::filesystem::path& file,
                  SafeFile::TemporaryName naming, std::filesystem::path& temporary) {
    // The name is fixed, "a.json" giving "a.json.tmp", so O_TRUNC empties a leftover of an earlier
    // run. O_NOFOLLOW makes the open fail when a symbolic link sits at that name.
    if (naming == SafeFile::TemporaryName::BESIDE) {
        temporary = folder / (file.filename().string() + ".tmp");
        return ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW,
                      0644);
    }
    // A unique name in the same folder, so the final rename stays on one file system and two
    // saves of different files never share a temporary.
    std::string pattern = (folder / ("." + file.filename().string() + ".XXXXXX")).string();
    // mkstemp puts the chosen name into the pattern itself, so `temporary` can be set only after
    // the call.
    const int fd = ::mkstemp(pattern.data());
    const int openError = errno;  // the path's allocation below may change errno
    temporary = pattern;
    errno = openError;
    if (fd >= 0) {
        // mkstemp makes the file private to the owner; saved files are ordinary files.
        static_cast<void>(::fchmod(fd, S_IRUSR | S_IWUSR | S_IRGRP | S_IROTH));
    }
    return fd;
}

SafeFile::WriteResult WriteAtomicBytes(const std::filesystem::path& file, const uint8_t* data,
                                       std::size_t size, const SafeFile::WriteOptions& options) {
    using Step = SafeFile::WriteResult::Step;
    const auto fail = [](Step step, const std::filesystem::path& subject, std::string reason) {
        return SafeFile::WriteResult{step, subject, std::move(reason)};
    };
    // A path such as "saves/" ends in a separator and has no file name.
    if (file.filename().empty()) {
        return fail(Step::NAME, file, "");
    }
    std::filesystem::path folder = file.parent_path();
    // A bare name such as "a.json" has no parent path; the steps below need a folder they can
    // create and open.
    if (folder.empty()) {
        folder = ".";
    }
    if (options.CreateFolders) {
        std::error_code error;
        std::filesystem::create_directories(folder, error);
        if (error) {
            return fail(Step::FOLDER, folder, error.message());
        }
    }

    std::filesystem::path temporary;
    const int fd = OpenTemporary(folder, file, options.Temporary, temporary);
    if (fd < 0) {
        // Whatever sits at the temporary's name is not this write's: it stays.
        return fail(Step::CREATE, temporary, ErrnoText());
    }
    // For failures once the temporary exists: it is removed so that none is left behind, and an
    // error in removing it does not hide the first reason.
    const auto failAndRemove = [&](Step step, const std::filesystem::path& subject,
                                   std::string reason) {
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        return fail(step, subject, std::move(reason));
    };
    std::string reason = WriteAll(fd, data, size);
    if (!reason.empty()) {
        static_cast<void>(::close(fd));
        return failAndRemove(Step::WRITE, temporary, reason);
    }
    // The content must reach the disk before the rename does; otherwise a power cut could leave
    // the final name on an empty or partial file. The reason is fetched before close can change
    // errno.
    if (::fsync(fd) != 0) {
        reason = ErrnoText();
        static_cast<void>(::close(fd));
        return failAndRemove(Step::FLUSH, temporary, reason);
    }
    // close can report a write error that was held back until now, so it too stops the save while
    // the old file is still in place.
    if (::close(fd) != 0) {
        return failAndRemove(Step::CLOSE, temporary, ErrnoText());
    }
    std::error_code error;
    // Up to this call the target has not been touched; on POSIX systems the rename replaces an
    // existing file in one step.
    std::filesystem::rename(temporary, file, error);
    if (error) {
        return failAndRemove(Step::REPLACE, file, error.message());
    }
    SyncFolder(folder);
    return {};
}

// The error line of WriteAtomic: "Cannot write <file>: <reason>".
bool Reported(const std::filesystem::path& file, const SafeFile::WriteResult& result) {
    using Step = SafeFile::WriteResult::Step;
    std::string reason;
    switch (result.Failed) {
        case Step::NONE:
            return true;
        case Step::NAME:
            reason = "the path names no file";
            break;
        case Step::FOLDER:
            reason = "cannot create the folder " + result.Subject.string() + ": " + result.Reason;
            break;
        case Step::CREATE:
            reason = "cannot create a temporary file: " + result.Reason;
            break;
        // These steps share one form: the system's reason alone, without the name of the
        // temporary.
        case Step::WRITE:
        case Step::FLUSH:
        case Step::CLOSE:
        case Step::REPLACE:
            reason = result.Reason;
            break;
    }
    engine::Log::Error("Cannot write " + file.string() + ": " + reason);
    return false;
}

}  // namespace

std::optional<std::filesystem::path> SafeFile::JoinBelow(const std::filesystem::path& root,
                                                         const std::filesystem::path& name) {
    const auto refuse = [&](const char* why) {
        engine::Log::Error("Refused file name \"" + name.string() + "\" below " + root.string() +
                           ": " + why);
        return std::nullopt;
    };
    // An empty name would join to the folder itself, not to a file in it.
    if (name.empty()) {
        return refuse("the name is empty");
    }
    // Joining an absolute path drops the left side: root / "/tmp/a" is just "/tmp/a".
    if (name.has_root_path()) {
        return refuse("the name is an absolute path");
    }
    // Whole path components are compared, so "a..b" passes, while "a/../b" is refused even though
    // it would end up below the root.
    for (const std::filesystem::path& step : name) {
        if (step == "..") {
            return refuse("the name climbs out of the folder");
        }
    }
    return root / name;
}

bool SafeFile::WriteAtomic(const std::filesystem::path& file, std::span<const uint8_t> bytes) {
    return Reported(file, TryWriteAtomic(file, bytes, {}));
}

bool SafeFile::WriteAtomic(const std::filesystem::path& file, std::string_view text) {
    return Reported(file, TryWriteAtomic(file, text, {}));
}

SafeFile::WriteResult SafeFile::TryWriteAtomic(const std::filesystem::path& file,
                                               std::span<const uint8_t> bytes,
                                               const WriteOptions& options) {
    return WriteAtomicBytes(file, bytes.data(), bytes.size(), options);
}

SafeFile::WriteResult SafeFile::TryWriteAtomic(const std::filesystem::path& file,
                                               std::string_view text, const WriteOptions& options) {
    return WriteAtomicBytes(file, reinterpret_cast<const uint8_t*>(text.data()), text.size(),
                            options);
}

SafeFile::ReadResult SafeFile::ReadAll(const std::filesystem::path& file, std::uintmax_t maxBytes) {
    ReadResult result;
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(file, error);
    // Tested before `error`, which may be set for a missing file as well; Missing lets callers
    // tell an absent file from an unreadable one.
    if (status.type() == std::filesystem::file_type::not_found) {
        result.Missing = true;
        result.Error = "no such file";
        return result;
    }
    if (error) {
        result.Error = error.message();
        return result;
    }
    // Links are followed, so a link to a regular file passes. Folders, pipes and devices stop
    // here; reading a pipe could block.
    if (status.type() != std::filesystem::file_type::regular) {
        result.Error = "not a regular file";
        return result;
    }
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    if (error) {
        result.Error = error.message();
        return result;
    }
    const std::string tooLarge = "larger than the " + std::to_string(maxBytes) + " bytes allowed";
    if (size > maxBytes) {
        result.Error = tooLarge;
        return result;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        result.Error = "cannot open the file";
        return result;
    }
    // The size may change between the check and the read: read no more than the bound plus one.
    result.Bytes.resize(static_cast<std::size_t>(size));
    in.read(reinterpret_cast<char*>(result.Bytes.data()), static_cast<std::streamsize>(size));
    const auto got = static_cast<std::size_t>(in.gcount());
    // Reaching the end early does not set bad(), so only a real read error is caught here.
    if (in.bad()) {
        result.Bytes.clear();
        result.Error = "read failed";
        return result;
    }
    // A file that shrank after its size was taken gives fewer bytes; the unused tail is cut off
    // and the read still succeeds.
    result.Bytes.resize(got);
    // Getting the full size does not prove the end was reached, as the file may have grown, so
    // reading goes on in blocks. With 100 bytes read and a limit of 5000, one full block makes
    // 4196 and is kept; a second would make 8292 and is refused.
    if (got == size) {
        char probe[4096];
        // The last, partial block makes read fail, yet gcount still gives its length; the round
        // after it gets 0 and ends the loop.
        while (in.read(probe, sizeof probe) || in.gcount() > 0) {
            const auto extra = static_cast<std::size_t>(in.gcount());
            if (result.Bytes.size() + extra > maxBytes) {
                result.Bytes.clear();
                result.Error = tooLarge;
                return result;
            }
            result.Bytes.insert(result.Bytes.end(), probe, probe + extra);
        }
        if (in.bad()) {
            result.Bytes.clear();
            result.Error = "read failed";
        }
    }
    return result;
}
