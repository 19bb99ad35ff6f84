#pragma once

#include <glm/vec2.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/Atlas.h"
#include "engine/Image.h"

namespace engine {

// Packs loose pictures made in memory (placeholder art drawn in code, say) into atlas pages.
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
