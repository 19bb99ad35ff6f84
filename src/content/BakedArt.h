#pragma once

#include <filesystem>
#include <memory>
#include <string_view>

#include "engine/Atlas.h"
#include "engine/Component.h"

namespace engine {
class IImageDecoder;
class World;
}  // namespace engine

class AssetsManager;

// The owner of one world's two atlases, read from the art the build baked: for each atlas an
// index "baked/<atlas name>.json" under the asset root (the data root unless set apart) and the
// page pictures beside it, read through the world's picture decoder.
//
// A missing or broken index or page gives one error line naming the file; its pictures are then
// not in the atlas, so their keys draw nothing (and the atlas warns once per key looked up).
//
// The files are read once per process and kept read-only (tests build many worlds); each world
// gets its own atlases and textures, copied from them. A file changed on disk is read again.
class BakedArt final : public engine::Component {
public:
    // Where the index of `atlasName` is under a data root: "baked/<name>.json".
    [[nodiscard]] static std::filesystem::path IndexPath(const std::filesystem::path& dataRoot,
                                                         std::string_view atlasName);
    // A fresh atlas (new textures) of `atlasName` as baked under `dataRoot`; empty, after the
    // error line, when its index cannot be read.
    [[nodiscard]] static std::unique_ptr<engine::Atlas> LoadAtlas(
        const std::filesystem::path& dataRoot, std::string_view atlasName,
        const engine::IImageDecoder& decoder);

    // The same, always read from the files (and not kept): what a first start pays.
    [[nodiscard]] static std::unique_ptr<engine::Atlas> ReadAtlasFromDisk(
        const std::filesystem::path& dataRoot, std::string_view atlasName,
        const engine::IImageDecoder& decoder);

    // Builds the "AssetsManager" root object of the world: this holder with the world's two
    // atlases and the AssetsManager pointing at them. Once per world.
    static AssetsManager& InstallAssets(engine::World& world);

    [[nodiscard]] engine::Atlas& SourceUI() const { return *m_SourceUI; }
    [[nodiscard]] engine::Atlas& SourceGameplay() const { return *m_SourceGameplay; }

private:
    std::unique_ptr<engine::Atlas> m_SourceUI;
    std::unique_ptr<engine::Atlas> m_SourceGameplay;
};
