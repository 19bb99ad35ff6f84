/*
 * Carries objects and images between memory and files. A save encodes the object, resolves its
 * path with FullPath and hands the bytes to SafeFile; the header's templates end in the same
 * WriteFile. Reads run the other way, through ReadAt for files or ReadStream for streams, and pass
 * raw bytes on to a decoder. Failures come back as false or nothing and are logged close to where
 * they occur, so the callers here just pass them up. Queue writes nothing itself: the schedule
 * later calls back into SaveDataNoWait.
 */
#include "foundation/persistence/DataPersistent.h"

#include <system_error>

#include "engine/Log.h"
#include "engine/PlayerDataFolder.h"
#include "engine/PngCodec.h"
#include "foundation/persistence/LogSystem.h"
#include "foundation/persistence/SafeFile.h"

namespace {

std::string TooLarge() {
    return "larger than the " + std::to_string(SafeFile::MaxFileBytes) + " bytes allowed";
}

}  // namespace

bool DataPersistent::SaveDataNoWait(const std::string& path, const PersistentRef& data,
                                    bool saveInPersistentFolder) {
    // An object that is gone counts as success, and whatever file is already at the path stays
    // untouched.
    if (!data.Alive()) {
        return true;
    }
    const std::optional<std::vector<uint8_t>> bytes = data.Encode();
    if (!bytes) {
        return false;
    }
    return WriteFile(path, *bytes, saveInPersistentFolder);
}

bool DataPersistent::ClearData(const std::string& path, bool saveInPersistentFolder) {
    const std::optional<std::filesystem::path> file = FullPath(path, saveInPersistentFolder);
    if (!file) {
        return false;
    }
    std::error_code error;
    // symlink_status looks at the link itself and not at its target, so a dangling link is still
    // found and deleted, and a link to a folder is not mistaken for the folder.
    const std::filesystem::file_status status = std::filesystem::symlink_status(*file, error);
    // Absence is recognised by the type and not by `error`, which may be set for a missing file
    // too.
    if (status.type() == std::filesystem::file_type::not_found) {
        return true;
    }
    // Folders must be turned away here, because std::filesystem::remove would delete an empty one.
    if (status.type() == std::filesystem::file_type::directory) {
        engine::Log::Error("Cannot delete " + file->string() + ": it is a folder");
        return false;
    }
    // The returned bool is ignored on purpose: it is also false when the file vanished since the
    // check above, which is no failure. Only `error` marks one, and a successful call clears it.
    std::filesystem::remove(*file, error);
    if (error) {
        engine::Log::Error("Cannot delete " + file->string() + ": " + error.message());
        return false;
    }
    return true;
}

bool DataPersistent::SaveTexture2D(const std::string& path, const engine::Image& image,
                                   bool saveInPersistentFolder) {
    const std::optional<std::filesystem::path> file = FullPath(path, saveInPersistentFolder);
    if (!file) {
        return false;
    }
    if (image.Empty()) {
        engine::Log::Error("Cannot write " + file->string() + ": the image is empty");
        return false;
    }
    const std::vector<uint8_t> png = engine::PngCodec::Encode(image);
    // Empty images were turned away above, so an empty result here is reported as a matter of
    // size.
    if (png.empty()) {
        engine::Log::Error("Cannot write " + file->string() + ": the image is " +
                           std::to_string(image.Width()) + " x " + std::to_string(image.Height()) +
                           ", larger than a PNG file of the game may be");
        return false;
    }
    if (!SafeFile::WriteAtomic(*file, png)) {
        return false;
    }
    LogSystem::LogSuccess("Saving " + file->string() + " success!");
    return true;
}

std::optional<engine::Image> DataPersistent::ReadTexture2D(const std::string& path, int /*width*/,
                                                           int /*height*/,
                                                           bool saveInPersistentFolder) {
    const std::optional<FileBytes> read = ReadAt(path, saveInPersistentFolder);
    if (!read) {
        return std::nullopt;
    }
    engine::PngCodec::Decoded decoded = engine::PngCodec::Decode(read->Bytes);
    if (!decoded.Ok()) {
        JsonConvert::Report(read->File.string(), decoded.Error);
        return std::nullopt;
    }
    // A member of a local object is not moved implicitly on return; without std::move the pixels
    // would be copied.
    return std::move(decoded.Pixels);
}

std::optional<DataPersistent::FileBytes> DataPersistent::ReadAt(const std::string& path,
                                                                bool saveInPersistentFolder) {
    std::optional<std::filesystem::path> file = FullPath(path, saveInPersistentFolder);
    if (!file) {
        return std::nullopt;
    }
    std::optional<std::vector<uint8_t>> bytes = ReadFile(*file);
    if (!bytes) {
        return std::nullopt;
    }
    return FileBytes{std::move(*file), std::move(*bytes)};
}

std::optional<std::filesystem::path> DataPersistent::FullPath(const std::string& path,
                                                              bool saveInPersistentFolder) {
    if (saveInPersistentFolder) {
        return SafeFile::JoinBelow(engine::PlayerDataFolder(), path);
    }
    // A relative path resolves against the process's working directory here, not against the data
    // folder.
    return std::filesystem::path(path);
}

void DataPersistent::Queue(const std::string& path, const PersistentRef& data,
                           bool saveInPersistentFolder) {
    // Checked before Instance(), which may create a world object: a save with nothing to write
    // neither creates the schedule nor logs an error.
    if (!data.Alive()) {
        return;
    }
    if (DataPersistentSaveSchedule* schedule = DataPersistentSaveSchedule::Instance()) {
        schedule->QueueSave(path, data, saveInPersistentFolder);
    } else {
        engine::Log::Error("Cannot queue the save of " + path + ": no world is running");
    }
}

bool DataPersistent::WriteFile(const std::string& path, const std::vector<uint8_t>& bytes,
                               bool saveInPersistentFolder) {
    const std::optional<std::filesystem::path> file = FullPath(path, saveInPersistentFolder);
    if (!file) {
        return false;
    }
    // The same limit applies to streams and byte arrays on reading, so data too large to be read
    // back is refused before it can replace the old file. Exactly MaxFileBytes still passes.
    if (bytes.size() > SafeFile::MaxFileBytes) {
        engine::Log::Error("Cannot write " + file->string() + ": the object's data is " +
                           TooLarge());
        return false;
    }
    if (!SafeFile::WriteAtomic(*file, bytes)) {
        return false;
    }
    LogSystem::LogSuccess("Saving " + file->string() + " success!");
    return true;
}

std::optional<std::vector<uint8_t>> DataPersistent::ReadFile(const std::filesystem::path& file) {
    SafeFile::ReadResult read = SafeFile::ReadAll(file);
    if (!read.Ok()) {
        JsonConvert::Report(file.string(), read.Error);
        return std::nullopt;
    }
    return std::move(read.Bytes);
}

std::optional<std::vector<uint8_t>> DataPersistent::ReadStream(
    std::unique_ptr<std::istream> stream) {
    if (stream == nullptr) {
        JsonConvert::Report("stream", "there is no stream");
        return std::nullopt;
    }
    std::vector<uint8_t> bytes;
    char buffer[4096];
    // The last, short block makes read() fail, yet its bytes are in the buffer, so gcount()
    // decides whether to go on. A stream of 5000 bytes gives 4096, then a failed read with 904
    // that are still appended, then a failed read with 0, which ends the loop.
    while (stream->read(buffer, sizeof buffer) || stream->gcount() > 0) {
        const auto got = static_cast<std::size_t>(stream->gcount());
        // Tested before appending, so an endless stream is given up at the limit and `bytes` never
        // grows past it.
        if (bytes.size() + got > SafeFile::MaxFileBytes) {
            JsonConvert::Report("stream", TooLarge());
            return std::nullopt;
        }
        bytes.insert(bytes.end(), buffer, buffer + got);
    }
    // Reaching the end sets eofbit and failbit on every normal read, so only badbit tells of a
    // real error. The bytes gathered so far are then dropped and not returned as if complete.
    if (stream->bad()) {
        JsonConvert::Report("stream", "read failed");
        return std::nullopt;
    }
    return bytes;
}

bool DataPersistent::CheckSize(std::size_t size, std::string_view source) {
    if (size > SafeFile::MaxFileBytes) {
        JsonConvert::Report(source, TooLarge());
        return false;
    }
    return true;
}
