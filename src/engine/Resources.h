#pragma once

#include <filesystem>
#include <functional>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Object.h"

namespace engine {

class GameObject;

// A named template: a function that builds a fresh object's components and children. Copies are
// made with World::Instantiate; pools key their stores by the template's identity.
class Prefab final : public Object {
public:
    using BuildFn = std::function<void(GameObject&)>;

    Prefab(std::string name, BuildFn build, bool activeOnCopy = true)
        : m_Name(std::move(name)), m_Build(std::move(build)), m_ActiveOnCopy(activeOnCopy) {}

    [[nodiscard]] const std::string& GetName() const { return m_Name; }
    // Whether a copy starts active (and so wakes at once).
    [[nodiscard]] bool ActiveOnCopy() const { return m_ActiveOnCopy; }
    void Build(GameObject& target) const {
        if (m_Build) {
            m_Build(target);
        }
    }

    // Where a plain copy is placed (a copy's own position before its caller moves it).
    glm::vec3 Position{0.0f};
    glm::quat Rotation{1.0f, 0.0f, 0.0f, 0.0f};

private:
    std::string m_Name;
    BuildFn m_Build;
    bool m_ActiveOnCopy;
};

// The resources folder: templates by name, the data files under the data root (levels, the cell
// table) and the asset root the game's pictures and sounds are read from (the data root unless
// set apart, as tests do to play levels of their own with the game's art).
class Resources {
public:
    explicit Resources(std::filesystem::path dataRoot = {}, std::filesystem::path assetRoot = {})
        : m_DataRoot(std::move(dataRoot)), m_AssetRoot(std::move(assetRoot)) {}

    // Registers a template; a second one with the same name replaces the first (whose copies
    // and weak references then see it destroyed).
    Prefab& RegisterPrefab(std::string name, Prefab::BuildFn build, bool activeOnCopy = true);
    [[nodiscard]] Prefab* FindPrefab(std::string_view name) const;
    // Destroys the template; weak references to it read as empty. False when there is none.
    bool RemovePrefab(std::string_view name);

    [[nodiscard]] const std::filesystem::path& DataRoot() const { return m_DataRoot; }
    void SetDataRoot(std::filesystem::path root) { m_DataRoot = std::move(root); }
    [[nodiscard]] const std::filesystem::path& AssetRoot() const {
        return m_AssetRoot.empty() ? m_DataRoot : m_AssetRoot;
    }
    // The file for a resource path such as "Levels/3.json". Empty for a path that is absolute or
    // climbs out of the data root, so a path built from outside input cannot reach other files.
    [[nodiscard]] std::optional<std::filesystem::path> DataPath(std::string_view relative) const;
    // Whole text of a data file; none when the path is refused or the file cannot be read.
    [[nodiscard]] std::optional<std::string> ReadText(std::string_view relative) const;

private:
    std::filesystem::path m_DataRoot;
    std::filesystem::path m_AssetRoot;
    std::vector<std::unique_ptr<Prefab>> m_Prefabs;
};

}  // namespace engine
