/*
 * Holds the named templates and turns relative resource paths into files under the data root.
 * Templates live in a plain list searched by name, which RegisterPrefab keeps free of duplicates,
 * while ReadText passes each path through DataPath before touching the disk.
 */
#include "engine/Resources.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace engine {

Prefab& Resources::RegisterPrefab(std::string name, Prefab::BuildFn build, bool activeOnCopy) {
    // Comes first because name is moved from on the next line.
    RemovePrefab(name);
    m_Prefabs.push_back(std::make_unique<Prefab>(std::move(name), std::move(build), activeOnCopy));
    // The list holds pointers, so this reference stays good as the list grows, until the template
    // is removed or replaced.
    return *m_Prefabs.back();
}

Prefab* Resources::FindPrefab(std::string_view name) const {
    for (const auto& prefab : m_Prefabs) {
        if (prefab->GetName() == name) {
            return prefab.get();
        }
    }
    return nullptr;
}

bool Resources::RemovePrefab(std::string_view name) {
    auto it = std::find_if(m_Prefabs.begin(), m_Prefabs.end(),
                           [&](const auto& p) { return p->GetName() == name; });
    if (it == m_Prefabs.end()) {
        return false;
    }
    m_Prefabs.erase(it);
    return true;
}

std::optional<std::filesystem::path> Resources::DataPath(std::string_view relative) const {
    const std::filesystem::path rel(relative);
    // A rooted path must not reach the join below, where operator/ would let it replace the data
    // root.
    if (rel.empty() || rel.is_absolute() || rel.has_root_name()) {
        return std::nullopt;
    }
    for (const auto& part : rel) {
        // Refused wherever it stands, so "Levels/../a.json" fails too.
        if (part == "..") {
            return std::nullopt;
        }
    }
    return m_DataRoot / rel;
}

std::optional<std::string> Resources::ReadText(std::string_view relative) const {
    auto path = DataPath(relative);
    if (!path) {
        return std::nullopt;
    }
    std::error_code ec;
    if (!std::filesystem::is_regular_file(*path, ec)) {
        return std::nullopt;
    }
    // Binary mode keeps line endings as they are in the file.
    std::ifstream in(*path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) {
        return std::nullopt;
    }
    return text.str();
}

}  // namespace engine
