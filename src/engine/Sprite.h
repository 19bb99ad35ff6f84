#pragma once

#include <array>
#include <glm/vec2.hpp>
#include <memory>
#include <string>

#include "engine/Image.h"
#include "engine/Object.h"

namespace engine {

// A rectangle of pixels on a texture: x to the right and y down from its top-left corner.
struct PixelRect {
    int X = 0;
    int Y = 0;
    int Width = 0;
    int Height = 0;
    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

// A picture cut out of an atlas page: the page, the pixel rectangle on it and the texture
// coordinates of the rectangle's corners.
//
// Texture coordinates are the render device's: 0..1 across the page, u to the right, v DOWN
// (v = 0 is the page's top row). The four corners are listed in this fixed order:
//   [0] bottom-left   (u0, v1)
//   [1] bottom-right  (u1, v1)
//   [2] top-left      (u0, v0)
//   [3] top-right     (u1, v0)
// where (u0, v0) is the rectangle's top-left corner on the page and (u1, v1) its bottom-right.
// So [2] is the rectangle's lowest corner and [1] - [2] its size: the cell code turns a sprite
// into a texture offset ([2]) and scale ([1] - [2]) that show exactly the sprite's rectangle.
//
// The pivot is the sprite's anchor point as a fraction of its size, from its bottom-left corner
// with y up: (0.5, 0.5) is the centre (the default), (0.5, 0) the middle of the bottom edge.
//
// Sprites are owned by their Atlas (or by whoever made one with Create / FromTexture); hold a
// Weak<const Sprite> where the owner may go first. The page is watched, not owned: GetTexture
// reads null once the page is gone, and drawing code then skips the sprite.
class Sprite final : public Object {
public:
    Sprite(std::string name, Texture* page, PixelRect rect, glm::vec2 pivot = {0.5f, 0.5f});

    // A sprite showing the whole of `texture`, named after it.
    [[nodiscard]] static std::unique_ptr<Sprite> FromTexture(Texture* texture,
                                                             glm::vec2 pivot = {0.5f, 0.5f});

    [[nodiscard]] const std::string& GetName() const { return m_Name; }
    // The atlas page holding the sprite; null once the page is destroyed.
    [[nodiscard]] Texture* GetTexture() const { return m_Page.Get(); }
    // The rectangle on the page, in pixels.
    [[nodiscard]] const PixelRect& GetRect() const { return m_Rect; }
    // Width and height in pixels.
    [[nodiscard]] glm::ivec2 Size() const { return {m_Rect.Width, m_Rect.Height}; }

    [[nodiscard]] glm::vec2 GetPivot() const { return m_Pivot; }
    void SetPivot(glm::vec2 pivot) { m_Pivot = pivot; }

    // The four corners' texture coordinates, in the order documented above.
    [[nodiscard]] const std::array<glm::vec2, 4>& Uvs() const { return m_Uvs; }
    // Corner `index` (0..3); an index out of range gives (0, 0).
    [[nodiscard]] glm::vec2 Uv(int index) const;
    // Texture coordinates of the rectangle's top-left (u0, v0) and bottom-right (u1, v1) corners.
    [[nodiscard]] glm::vec2 UvMin() const { return m_Uvs[2]; }
    [[nodiscard]] glm::vec2 UvMax() const { return m_Uvs[1]; }
    // UvMax - UvMin: the rectangle's size as a fraction of the page.
    [[nodiscard]] glm::vec2 UvSize() const { return UvMax() - UvMin(); }

private:
    std::string m_Name;
    Weak<Texture> m_Page;
    PixelRect m_Rect;
    glm::vec2 m_Pivot;
    std::array<glm::vec2, 4> m_Uvs{};
};

}  // namespace engine
