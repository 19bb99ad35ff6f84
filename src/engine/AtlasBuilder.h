#pragma once

#include <glm/vec2.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/Atlas.h"
#include "engine/AtlasLayout.h"
#include "engine/Image.h"

namespace engine {

// Packs loose pictures into atlas pages: what the art bake does with the pictures it renders.
//
// Shelf packing: pictures are placed tallest first, left to right in rows ("shelves") as tall as
// the first picture of the row; a row that is full opens the next one below it, a page that is
// full opens the next page. `padding` transparent pixels separate every picture from its
// neighbours and from the page's edges, so filtering never bleeds one picture into the next.
// A page is `pageSize` square at most and is trimmed to the rows and columns it uses. A picture
// too big for a page gets a page of its own, of its size plus padding.
class AtlasBuilder {
public:
    explicit AtlasBuilder(int pageSize = 1024, int padding = 1);

    // Queues a picture under `key`. An empty picture or a key already queued is refused with a
    // warning (false); the first picture of a key stays.
    bool Add(std::string key, Image image, glm::vec2 pivot = {0.5f, 0.5f});
    [[nodiscard]] std::size_t Count() const { return m_Entries.size(); }

    struct Packed {
        // Pages named "<atlas name>-0.png", "-1.png", ...; sprites in the order they were added.
        AtlasLayout Layout;
        std::vector<Image> Pages;
    };
    // Packs everything queued into pages and empties the queue.
    [[nodiscard]] Packed Pack(std::string atlasName);
    // Packs everything queued into a new atlas named `atlasName` (pages "<name>#0", "#1", ...)
    // and empties the queue.
    [[nodiscard]] std::unique_ptr<Atlas> Build(std::string atlasName);

private:
    struct Entry {
        std::string Key;
        Image Picture;
        glm::vec2 Pivot;
    };

    int m_PageSize;
    int m_Padding;
    std::vector<Entry> m_Entries;
};

}  // namespace engine
