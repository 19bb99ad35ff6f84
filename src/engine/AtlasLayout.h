#pragma once

#include <glm/vec2.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Atlas.h"
#include "engine/Image.h"
#include "engine/Sprite.h"

namespace engine {

// Where each picture of an atlas sits on its pages. The art bake writes it as an index file
// beside the page pictures; the game reads it back and cuts its sprites out of the pages.
//
// The index is JSON:
//   {"atlas": "SourceUI", "scale": 1,
//    "pages": ["SourceUI-0.png"],
//    "sprites": [{"key": "Coin", "page": 0, "rect": [x, y, w, h], "pivot": [0.5, 0.5]}, ...]}
// Page names are plain file names in the index's own folder. A rectangle is in pixels from the
// page's top left; a pivot is a fraction of the sprite from its bottom left.
struct AtlasLayout {
    struct Entry {
        std::string Key;
        std::size_t Page = 0;
        PixelRect Rect;
        glm::vec2 Pivot{0.5f, 0.5f};
        friend bool operator==(const Entry&, const Entry&) = default;
    };

    std::string Name;
    // Page pixels per design pixel: 1 for pictures at the size the screens are laid out in.
    float Scale = 1.0f;
    std::vector<std::string> Pages;
    std::vector<Entry> Sprites;

    // The index file's text (stable: the same layout always gives the same bytes).
    [[nodiscard]] std::string ToJson() const;

    struct Parsed;
    // Reads an index file's text. Refuses (with the reason) text that is not an index: a
    // missing field, a page name that is not a plain file name, a sprite on a page that is not
    // listed, a negative or empty rectangle, a key given twice.
    [[nodiscard]] static Parsed FromJson(std::string_view text);

    // A new atlas of `pages` (the pictures of Pages, in order) holding every sprite. A sprite
    // that does not fit its page is refused with the atlas's warning, and the rest still load.
    [[nodiscard]] std::unique_ptr<Atlas> MakeAtlas(std::vector<Image> pages) const;
};

struct AtlasLayout::Parsed {
    AtlasLayout Layout;
    // Empty when the text is an index.
    std::string Error;
    [[nodiscard]] bool Ok() const { return Error.empty(); }
};

}  // namespace engine
