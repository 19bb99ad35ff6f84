#include "content/BakedArt.h"

#include <map>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "content/ArtKeys.h"
#include "engine/AtlasLayout.h"
#include "engine/GameObject.h"
#include "engine/ImageDecoder.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "flow/AssetsManager.h"
#include "foundation/persistence/SafeFile.h"

namespace {

namespace fs = std::filesystem;

// One baked atlas as read from disk: its layout and its page pictures, or why it could not be
// read. A page that could not be read is a 1-pixel stand-in and its sprites are left out.
struct ReadAtlas {
    engine::AtlasLayout Layout;
    std::vector<engine::Image> Pages;
    // One line per file that could not be read.
    std::vector<std::string> Errors;
};

// What identifies the files as read: the index's path, size and time of last change.
struct Stamp {
    uintmax_t Size = 0;
    fs::file_time_type Changed{};
    friend bool operator==(const Stamp&, const Stamp&) = default;
};

[[nodiscard]] Stamp StampOf(const fs::path& file) {
    std::error_code ec;
    Stamp stamp;
    stamp.Size = fs::file_size(file, ec);
    if (ec) {
        return {};
    }
    stamp.Changed = fs::last_write_time(file, ec);
    return stamp;
}

[[nodiscard]] ReadAtlas Read(const fs::path& index, const engine::IImageDecoder& decoder) {
    ReadAtlas read;
    const SafeFile::ReadResult text = SafeFile::ReadAll(index);
    if (text.Missing) {
        read.Errors.push_back("Art index missing: " + index.string() +
                              " (the build bakes it from data/art)");
        return read;
    }
    if (!text.Ok()) {
        read.Errors.push_back("Art index unreadable: " + index.string() + ": " + text.Error);
        return read;
    }
    engine::AtlasLayout::Parsed parsed = engine::AtlasLayout::FromJson(
        std::string_view(reinterpret_cast<const char*>(text.Bytes.data()), text.Bytes.size()));
    if (!parsed.Ok()) {
        read.Errors.push_back("Art index broken: " + index.string() + ": " + parsed.Error);
        return read;
    }
    read.Layout = std::move(parsed.Layout);
    std::vector<bool> pageRead;
    for (const std::string& page : read.Layout.Pages) {
        const fs::path file = index.parent_path() / page;
        engine::IImageDecoder::Result picture = decoder.Load(file);
        pageRead.push_back(picture.Ok() && !picture.Pixels.Empty());
        if (pageRead.back()) {
            read.Pages.push_back(std::move(picture.Pixels));
        } else {
            read.Errors.push_back("Art page unreadable: " + file.string() + ": " +
                                  (picture.Ok() ? "it is empty" : picture.Error));
            read.Pages.emplace_back(1, 1);
        }
    }
    std::erase_if(read.Layout.Sprites, [&pageRead](const engine::AtlasLayout::Entry& entry) {
        return !pageRead[entry.Page];
    });
    return read;
}

// The atlases read so far in this process, by index path. Entries are only ever replaced
// whole, so no world can change what the next one gets. One that had errors is read again next
// time (the files may be there by then, or the next world's decoder may read them).
const ReadAtlas& Cached(const fs::path& index, const engine::IImageDecoder& decoder) {
    struct Entry {
        Stamp ReadAt;
        ReadAtlas Atlas;
    };
    static std::map<std::string, Entry> cache;
    const Stamp now = StampOf(index);
    auto found = cache.find(index.string());
    if (found == cache.end() || !(found->second.ReadAt == now) || now == Stamp{} ||
        !found->second.Atlas.Errors.empty()) {
        found = cache.insert_or_assign(index.string(), Entry{now, Read(index, decoder)}).first;
    }
    return found->second.Atlas;
}

// A new atlas of what was read, after an error line per file that could not be read.
std::unique_ptr<engine::Atlas> MakeAtlas(const ReadAtlas& read, std::string_view atlasName) {
    for (const std::string& error : read.Errors) {
        engine::Log::Error(error);
    }
    if (read.Layout.Pages.empty()) {
        return std::make_unique<engine::Atlas>(std::string(atlasName));
    }
    engine::AtlasLayout layout = read.Layout;
    layout.Name = std::string(atlasName);
    return layout.MakeAtlas(read.Pages);
}

}  // namespace

fs::path BakedArt::IndexPath(const fs::path& dataRoot, std::string_view atlasName) {
    return dataRoot / "baked" / (std::string(atlasName) + ".json");
}

std::unique_ptr<engine::Atlas> BakedArt::LoadAtlas(const fs::path& dataRoot,
                                                   std::string_view atlasName,
                                                   const engine::IImageDecoder& decoder) {
    return MakeAtlas(Cached(IndexPath(dataRoot, atlasName), decoder), atlasName);
}

std::unique_ptr<engine::Atlas> BakedArt::ReadAtlasFromDisk(const fs::path& dataRoot,
                                                           std::string_view atlasName,
                                                           const engine::IImageDecoder& decoder) {
    return MakeAtlas(Read(IndexPath(dataRoot, atlasName), decoder), atlasName);
}

AssetsManager& BakedArt::InstallAssets(engine::World& world) {
    engine::GameObject& object = world.CreateObject("AssetsManager");
    auto& art = object.AddComponent<BakedArt>();
    const fs::path& root = world.GetResources().AssetRoot();
    const engine::IImageDecoder& decoder = world.GetImageDecoder();
    art.m_SourceUI = LoadAtlas(root, ArtKeys::UIAtlasName, decoder);
    art.m_SourceGameplay = LoadAtlas(root, ArtKeys::GameplayAtlasName, decoder);
    auto& assets = object.AddComponent<AssetsManager>();
    assets.SourceUI = art.m_SourceUI.get();
    assets.SourceGameplay = art.m_SourceGameplay.get();
    return assets;
}
