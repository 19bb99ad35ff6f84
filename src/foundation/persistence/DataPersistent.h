#pragma once

#include <cstdint>
#include <filesystem>
#include <istream>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Image.h"
#include "foundation/persistence/DataPersistentSaveSchedule.h"
#include "foundation/persistence/JsonConvert.h"
#include "foundation/persistence/PersistFileFormat.h"
#include "foundation/persistence/PersistTraits.h"
#include "foundation/persistence/PersistentRef.h"

// Whole objects in binary files, and images as PNG files.
//
// An object is saved through its to_json and read back through the from_json of the type the
// caller names, nothing else; the file carries the type's tag (PersistTraits) and a file with
// another tag reads as nothing. With `saveInPersistentFolder` set the path is a file name below
// the player's data folder (absolute names and ".." are refused with an error line); with it
// clear the path is the caller's own and is used as given. Every write replaces the file whole.
class DataPersistent {
public:
    // Queues the save on the current world's DataPersistentSaveSchedule, which writes it at the
    // next fixed-rate step. World objects are passed by pointer, other objects by shared_ptr; an
    // object destroyed (or released) before the step is not written.
    template <Persistable T>
    requires std::derived_from<T, engine::Object>
    static void SaveData(const std::string& path, const T* data, bool saveInPersistentFolder) {
        Queue(path, PersistentRef::To(data), saveInPersistentFolder);
    }
    template <Persistable T>
    static void SaveData(const std::string& path, const std::shared_ptr<T>& data,
                         bool saveInPersistentFolder) {
        Queue(path, PersistentRef::To(data), saveInPersistentFolder);
    }

    // Writes the object now and logs the success line "Saving " + full path + " success!".
    // Nothing (and true) when `data` is absent. False, with an error line, when the path is
    // refused, the object cannot be converted, or the write fails.
    template <Persistable T>
    static bool SaveDataNoWait(const std::string& path, const T* data,
                               bool saveInPersistentFolder) {
        if (data == nullptr) {
            return true;
        }
        if constexpr (std::derived_from<T, engine::Object>) {
            if (data->IsDestroyed()) {
                return true;
            }
        }
        const std::optional<std::vector<uint8_t>> bytes = PersistentRef::EncodeObject(*data);
        return bytes && WriteFile(path, *bytes, saveInPersistentFolder);
    }
    template <Persistable T>
    static bool SaveDataNoWait(const std::string& path, const std::shared_ptr<T>& data,
                               bool saveInPersistentFolder) {
        return SaveDataNoWait(path, static_cast<const T*>(data.get()), saveInPersistentFolder);
    }
    // The form the save queue uses.
    static bool SaveDataNoWait(const std::string& path, const PersistentRef& data,
                               bool saveInPersistentFolder);

    // A new T read from the file. Nothing, silently, when the file holds another type; nothing,
    // with an error line naming the file and the reason, when it is missing, too large,
    // damaged or cut off, or its content does not describe a T.
    template <Persistable T>
    [[nodiscard]] static std::optional<T> ReadDataExist(const std::string& path,
                                                        bool saveInPersistentFolder) {
        const std::optional<FileBytes> read = ReadAt(path, saveInPersistentFolder);
        if (!read) {
            return std::nullopt;
        }
        return FromBytes<T>(read->Bytes, read->File.string());
    }
    // The same from a file's bytes.
    template <Persistable T>
    [[nodiscard]] static std::optional<T> ReadDataExist(std::span<const uint8_t> bytes) {
        if (!CheckSize(bytes.size(), "byte array")) {
            return std::nullopt;
        }
        return FromBytes<T>(bytes, "byte array");
    }
    // The same from a stream, read to its end (at most SafeFile::MaxFileBytes) and then closed:
    // the stream is taken and destroyed.
    template <Persistable T>
    [[nodiscard]] static std::optional<T> ReadDataExist(std::unique_ptr<std::istream> stream) {
        const std::optional<std::vector<uint8_t>> bytes = ReadStream(std::move(stream));
        if (!bytes) {
            return std::nullopt;
        }
        return FromBytes<T>(*bytes, "stream");
    }

    // Deletes the file; a missing file is no error. False, with an error line, when the path is
    // refused, names a folder, or the file cannot be deleted.
    static bool ClearData(const std::string& path, bool saveInPersistentFolder);

    // Writes the image as a PNG file (RGBA) and logs "Saving " + full path + " success!". False,
    // with an error line, when the image is empty, the path is refused or the write fails.
    static bool SaveTexture2D(const std::string& path, const engine::Image& image,
                              bool saveInPersistentFolder);
    // The PNG image in the file, at the size stored in the file: `width` and `height` are only
    // the size asked for and do not change the result. Nothing, with an error line naming the
    // file and the reason, when it is missing or not an 8-bit RGB or RGBA PNG (JPEG files are
    // not read).
    [[nodiscard]] static std::optional<engine::Image> ReadTexture2D(const std::string& path,
                                                                    int width, int height,
                                                                    bool saveInPersistentFolder);

    // The file a path names: below the player's data folder when the flag is set (nothing, with
    // an error line, for a refused name), else the path as given.
    [[nodiscard]] static std::optional<std::filesystem::path> FullPath(const std::string& path,
                                                                       bool saveInPersistentFolder);

private:
    template <Persistable T>
    static std::optional<T> FromBytes(std::span<const uint8_t> bytes, const std::string& source) {
        PersistFileFormat::Decoded decoded = PersistFileFormat::Decode(bytes, PersistTagOf<T>());
        switch (decoded.Result) {
            case PersistFileFormat::Outcome::VALUE:
                return JsonConvert::To<T>(decoded.Value, source);
            case PersistFileFormat::Outcome::OTHER_TYPE:
                return std::nullopt;
            case PersistFileFormat::Outcome::DAMAGED:
                break;
        }
        JsonConvert::Report(source, decoded.Error);
        return std::nullopt;
    }

    static void Queue(const std::string& path, const PersistentRef& data,
                      bool saveInPersistentFolder);
    static bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes,
                          bool saveInPersistentFolder);
    static std::optional<std::vector<uint8_t>> ReadFile(const std::filesystem::path& file);
    // The bytes of the file at `path` (as FullPath places it) and where it is; nothing when the
    // path is refused or the file cannot be read (both logged).
    struct FileBytes {
        std::filesystem::path File;
        std::vector<uint8_t> Bytes;
    };
    static std::optional<FileBytes> ReadAt(const std::string& path, bool saveInPersistentFolder);
    static std::optional<std::vector<uint8_t>> ReadStream(std::unique_ptr<std::istream> stream);
    static bool CheckSize(std::size_t size, std::string_view source);
};
