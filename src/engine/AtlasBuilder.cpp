/*
 * Lays queued pictures out on pages, copies their pixels across and records where each one landed.
 * Packing settles all positions from the picture sizes first, because a page's trimmed size is
 * known only after its last picture; then the page images are made and filled. Placements are
 * indexed by queue position while the packing loop visits pictures by height, which is how sprites
 * come out in the order they were added.
 */
#include "engine/AtlasBuilder.h"

#include <algorithm>
#include <cstring>
#include <numeric>

#include "engine/Log.h"

namespace engine {

namespace {

struct PageLayout {
    int Width = 0;  // used so far, padding included
    int Height = 0;
};

struct Placement {
    std::size_t Page = 0;
    int X = 0;
    int Y = 0;
};

// Copies one row at a time because the two images usually differ in width; a pixel is 4 bytes.
// Nothing is clipped, so the caller must pass a position where the whole source fits in the
// target.
void Blit(const Image& source, Image& target, int x, int y) {
    const std::size_t rowBytes = static_cast<std::size_t>(source.Width()) * 4;
    const std::vector<uint8_t>& from = source.Bytes();
    std::vector<uint8_t>& to = target.MutableBytes();
    for (int row = 0; row < source.Height(); ++row) {
        const std::size_t fromOffset = static_cast<std::size_t>(row) * rowBytes;
        const std::size_t toOffset =
            (static_cast<std::size_t>(y + row) * static_cast<std::size_t>(target.Width()) +
             static_cast<std::size_t>(x)) *
            4;
        std::memcpy(to.data() + toOffset, from.data() + fromOffset, rowBytes);
    }
}

}  // namespace

// Out-of-range arguments are clamped, not refused. A negative padding would make neighbouring
// pictures overlap, since the cursor advances by width plus padding.
AtlasBuilder::AtlasBuilder(int pageSize, int padding)
    : m_PageSize(std::max(pageSize, 1)), m_Padding(std::max(padding, 0)) {}

bool AtlasBuilder::Add(std::string key, Image image, glm::vec2 pivot) {
    if (image.Empty()) {
        Log::Warning("Atlas picture " + key + " refused: it is empty");
        return false;
    }
    const bool taken = std::any_of(m_Entries.begin(), m_Entries.end(),
                                   [&key](const Entry& e) { return e.Key == key; });
    if (taken) {
        Log::Warning("Atlas picture " + key + " refused: the key is taken");
        return false;
    }
    m_Entries.push_back(Entry{std::move(key), std::move(image), pivot});
    return true;
}

std::unique_ptr<Atlas> AtlasBuilder::Build(std::string atlasName) {
    Packed packed = Pack(std::move(atlasName));
    // Only the images are handed over, so the ".png" names Pack puts in the layout do not reach
    // the atlas.
    return packed.Layout.MakeAtlas(std::move(packed.Pages));
}

AtlasBuilder::Packed AtlasBuilder::Pack(std::string atlasName) {
    Packed packed;
    packed.Layout.Name = std::move(atlasName);
    const int pad = m_Padding;

    // Tallest first keeps each shelf's wasted strip small; ties keep the order of Add.
    std::vector<std::size_t> order(m_Entries.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [this](std::size_t a, std::size_t b) {
        return m_Entries[a].Picture.Height() > m_Entries[b].Picture.Height();
    });

    std::vector<PageLayout> pages;
    std::vector<Placement> placements(m_Entries.size());
    bool shelfPageOpen = false;
    std::size_t shelfPage = 0;
    int cursorX = 0;
    int shelfY = 0;
    int shelfHeight = 0;
    auto openPage = [&]() {
        pages.push_back(PageLayout{});
        shelfPage = pages.size() - 1;
        shelfPageOpen = true;
        cursorX = pad;
        shelfY = pad;
        shelfHeight = 0;
    };

    for (std::size_t index : order) {
        const int w = m_Entries[index].Picture.Width();
        const int h = m_Entries[index].Picture.Height();
        Placement& place = placements[index];
        // An oversized picture leaves the open shelf page alone, so later, smaller pictures carry
        // on filling that one. With a page size of 1024 and padding 1, a width of 1022 still goes
        // on a shelf, while 1023 gets its own page 1025 wide.
        if (w + 2 * pad > m_PageSize || h + 2 * pad > m_PageSize) {
            pages.push_back(PageLayout{w + 2 * pad, h + 2 * pad});
            place = Placement{pages.size() - 1, pad, pad};
            continue;
        }
        if (!shelfPageOpen) {
            openPage();
        }
        // The cursor already includes the padding on the left, so only the right side is added.
        // With page size 10 and padding 1, a first picture 4 wide sits at x 1 and moves the cursor
        // to 6; a second needs 6 + 4 + 1 = 11, so it starts a new shelf.
        if (cursorX + w + pad > m_PageSize) {
            shelfY += shelfHeight + pad;
            cursorX = pad;
            shelfHeight = 0;
        }
        // Tested after the shelf change, which may have moved shelfY past the space left. A fresh
        // page has room for the picture, because the oversized ones were dealt with above.
        if (shelfY + h + pad > m_PageSize) {
            openPage();
        }
        place = Placement{shelfPage, cursorX, shelfY};
        cursorX += w + pad;
        shelfHeight = std::max(shelfHeight, h);
        PageLayout& layout = pages[shelfPage];
        // Counts the right and bottom padding too, so the trimmed page keeps its border.
        layout.Width = std::max(layout.Width, place.X + w + pad);
        layout.Height = std::max(layout.Height, place.Y + h + pad);
    }

    std::vector<Image> images;
    images.reserve(pages.size());
    for (const PageLayout& layout : pages) {
        images.emplace_back(layout.Width, layout.Height);
    }
    for (std::size_t i = 0; i < m_Entries.size(); ++i) {
        Blit(m_Entries[i].Picture, images[placements[i].Page], placements[i].X, placements[i].Y);
    }
    for (std::size_t page = 0; page < images.size(); ++page) {
        packed.Layout.Pages.push_back(packed.Layout.Name + "-" + std::to_string(page) + ".png");
    }
    packed.Pages = std::move(images);
    // Must follow the pixel copy and the page naming. Keys are moved out here, which leaves the
    // entries fit only for clearing.
    for (std::size_t i = 0; i < m_Entries.size(); ++i) {
        Entry& entry = m_Entries[i];
        const Placement& place = placements[i];
        packed.Layout.Sprites.push_back(
            {std::move(entry.Key), place.Page,
             PixelRect{place.X, place.Y, entry.Picture.Width(), entry.Picture.Height()},
             entry.Pivot});
    }
    m_Entries.clear();
    return packed;
}

}  // namespace engine
