/*
 * Stores texture pages and the sprites cut from them, and looks sprites up by name. A page has to
 * be added before its sprites, since AddSprite checks each rectangle against the page. Sprites
 * live in a list in the order added, and m_ByKey maps each name to an index in it.
 */
#include "engine/Atlas.h"

#include "engine/Log.h"

namespace engine {

Atlas::Atlas(std::string name) : m_Name(std::move(name)) {}

// Sprites go before their pages, so no sprite ever watches a page mid-destruction.
Atlas::~Atlas() {
    m_Sprites.clear();
    m_Pages.clear();
}

int Atlas::AddPage(std::unique_ptr<Texture> page) {
    if (!page) {
        return -1;
    }
    m_Pages.push_back(std::move(page));
    // The index returned is what AddSprite expects as pageIndex.
    return static_cast<int>(m_Pages.size()) - 1;
}

int Atlas::AddPage(Image image) {
    // Numbered by the pages already held, so the first page of "ui" is "ui#0".
    std::string pageName = m_Name + "#" + std::to_string(m_Pages.size());
    return AddPage(std::make_unique<Texture>(std::move(pageName), std::move(image)));
}

Texture* Atlas::GetPage(std::size_t index) const {
    return index < m_Pages.size() ? m_Pages[index].get() : nullptr;
}

Sprite* Atlas::AddSprite(std::string key, std::size_t pageIndex, PixelRect rect, glm::vec2 pivot) {
    Texture* page = GetPage(pageIndex);
    if (page == nullptr) {
        Log::Warning("Sprite " + key + " refused in " + m_Name + ": no page " +
                     std::to_string(pageIndex));
        return nullptr;
    }
    // Touching the far edge is allowed: on a page 64 wide, X 48 with Width 16 fits and Width 17 is
    // refused.
    if (rect.X < 0 || rect.Y < 0 || rect.Width <= 0 || rect.Height <= 0 ||
        rect.X + rect.Width > page->Width() || rect.Y + rect.Height > page->Height()) {
        Log::Warning("Sprite " + key + " refused in " + m_Name + ": its rectangle is not inside " +
                     page->GetName());
        return nullptr;
    }
    if (m_ByKey.contains(key)) {
        Log::Warning("Sprite " + key + " refused in " + m_Name + ": the key is taken");
        return nullptr;
    }
    // The key is copied here and moved only on the next line, where it is last needed.
    m_Sprites.push_back(std::make_unique<Sprite>(key, page, rect, pivot));
    m_ByKey.emplace(std::move(key), m_Sprites.size() - 1);
    return m_Sprites.back().get();
}

const Sprite* Atlas::Find(std::string_view key) const {
    if (auto it = m_ByKey.find(key); it != m_ByKey.end()) {
        return m_Sprites[it->second].get();
    }
    // Each missing name is logged once, so repeated lookups do not flood the log. A sprite added
    // later under that name is still found, because m_ByKey is searched first.
    if (m_Missing.find(key) == m_Missing.end()) {
        m_Missing.emplace(key);
        Log::Warning("Sprite not found: " + std::string(key) + " in " + m_Name);
    }
    return nullptr;
}

// Unlike Find, a miss here logs nothing and is not remembered.
bool Atlas::Contains(std::string_view key) const {
    return m_ByKey.find(key) != m_ByKey.end();
}

// The pointers are borrowed; the atlas still owns the sprites.
std::vector<const Sprite*> Atlas::Sprites() const {
    std::vector<const Sprite*> result;
    result.reserve(m_Sprites.size());
    for (const auto& sprite : m_Sprites) {
        result.push_back(sprite.get());
    }
    return result;
}

}  // namespace engine
