#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Image.h"
#include "engine/Object.h"
#include "engine/Sprite.h"

namespace engine {

// A set of pictures looked up by key: the page textures they are cut from and the named
// sprites. The atlas owns both; pointers it hands out stay valid while it lives (hold a
// Weak<const Sprite> / Weak<Texture> where the atlas may go first).
//
// Building one by hand: AddPage, then AddSprite per picture. AtlasBuilder packs loose images
// into pages and does both for you.
class Atlas final : public Object {
public:
    explicit Atlas(std::string name);
    ~Atlas() override;

    [[nodiscard]] const std::string& GetName() const { return m_Name; }

    // Takes a page; returns its index. A null page is refused (-1).
    int AddPage(std::unique_ptr<Texture> page);
    // Makes a page of `image` named "<atlas name>#<index>"; returns its index.
    int AddPage(Image image);
    [[nodiscard]] std::size_t PageCount() const { return m_Pages.size(); }
    // Null for an index out of range.
    [[nodiscard]] Texture* GetPage(std::size_t index) const;

    // Cuts a sprite out of page `pageIndex`. Refused (null, with a warning) when the page does
    // not exist, the rectangle is not inside the page, or the key is already taken (the first
    // sprite of a key stays).
    Sprite* AddSprite(std::string key, std::size_t pageIndex, PixelRect rect,
                      glm::vec2 pivot = {0.5f, 0.5f});

    // The sprite of `key`, or null. The first failed lookup of each key logs the warning
    // "Sprite not found: <key> in <atlas name>"; later ones for that key are silent.
    [[nodiscard]] const Sprite* Find(std::string_view key) const;
    // Whether `key` is in the atlas; never logs.
    [[nodiscard]] bool Contains(std::string_view key) const;
    [[nodiscard]] std::size_t SpriteCount() const { return m_Sprites.size(); }
    // Every sprite, in the order added.
    [[nodiscard]] std::vector<const Sprite*> Sprites() const;

private:
    std::string m_Name;
    std::vector<std::unique_ptr<Texture>> m_Pages;
    std::vector<std::unique_ptr<Sprite>> m_Sprites;
    std::map<std::string, std::size_t, std::less<>> m_ByKey;
    mutable std::set<std::string, std::less<>> m_Missing;  // keys already warned about
};

}  // namespace engine
