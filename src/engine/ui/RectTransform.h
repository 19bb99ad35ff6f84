#pragma once

#include <glm/vec2.hpp>

#include "engine/Component.h"
#include "engine/ui/Rect.h"

namespace engine {
class GameObject;
}

namespace engine::ui {

// Where one interface object ends up.
struct RectPlacement {
    // The layout rectangle in the parent's frame, reference pixels, before any scale.
    Rect Layout;
    // The drawn rectangle in screen pixels.
    Rect Screen;
    // How points of the object's inner frame land on the screen: the frame its children are laid
    // out in, where its own layout rectangle has the same numbers before its own scale.
    RectMapping InnerToScreen;
    // Whether the object is on a canvas (the canvas root included).
    bool OnCanvas = false;
};

// Where an interface object sits inside its parent's rectangle.
//
// Units are reference pixels (the 1080 x 1920 design of the screens; CanvasScaler turns them
// into screen pixels). Directions are the screen's: x to the right, y DOWN, so anchor (0, 0) is
// the parent's top-left corner and (1, 1) its bottom-right; the pivot is a fraction of the
// object's own size from its top-left corner.
//
// Anchors (fractions of the parent's rectangle) give two reference points; the object's size is
// their distance plus SizeDelta, and its pivot sits at the pivot's share of the way between them
// plus the anchored position. Equal anchors make a fixed-size object; anchors (0, 0) to (1, 1)
// with SizeDelta 0 fill the parent.
//
// The anchored position is the GameObject's transform.LocalPosition (x, y), so moves and punches
// of the object animate interface objects too; transform.LocalScale (x, y) scales the object
// and everything under it around its pivot, for drawing and touches (layout ignores scale, as
// layout groups place children by their unscaled sizes). Rotation is not used by the interface.
//
// An object under a canvas without a RectTransform fills its parent (anchors 0..1, SizeDelta 0,
// centred pivot). The outermost canvas's root always covers the whole screen, whatever its own
// fields say: screen size divided by the canvas scale factor.
//
// Nothing is cached: every query walks the parent chain, so answers are always current.
class RectTransform final : public Component {
public:
    glm::vec2 AnchorMin{0.5f};
    glm::vec2 AnchorMax{0.5f};
    glm::vec2 Pivot{0.5f};
    glm::vec2 SizeDelta{100.0f, 100.0f};

    [[nodiscard]] glm::vec2 GetAnchoredPosition() const;
    void SetAnchoredPosition(glm::vec2 position);

    // Both anchors at once; `SetStretch` fills the parent minus the given margins.
    void SetAnchors(glm::vec2 anchorMin, glm::vec2 anchorMax);
    void SetStretch(float left = 0.0f, float top = 0.0f, float right = 0.0f, float bottom = 0.0f);
    // Fixed size at a point of the parent: anchors and pivot both at `anchor` (a fraction of the
    // parent), the object's size and its pivot `position` away from that point.
    void SetFixed(glm::vec2 anchor, glm::vec2 size, glm::vec2 position = {0.0f, 0.0f});
    // Puts the object's top-left corner `offset` from its parent's top-left corner with this
    // size, keeping the pivot (what layout groups use).
    void PlaceInParent(glm::vec2 offset, glm::vec2 size);

    // The layout rectangle in the parent's frame (reference pixels, before any scale).
    [[nodiscard]] Rect GetRect() const;
    // The drawn rectangle in screen pixels (scales of the object and its parents applied).
    [[nodiscard]] Rect GetScreenRect() const;
    [[nodiscard]] bool ContainsScreenPoint(glm::vec2 screenPoint) const;
    // The drawn rectangle as it would be without the feedback scale below.
    [[nodiscard]] Rect GetScreenRectWithoutFeedback() const;
    // Where the pivot is drawn, in screen pixels; setting it changes the anchored position.
    [[nodiscard]] glm::vec2 GetScreenPosition() const;
    void SetScreenPosition(glm::vec2 screenPoint);

    // An extra scale around the pivot on top of transform.LocalScale, owned by controls that
    // show feedback (a held button shrinks), so their feedback never fights a scale tween.
    void SetFeedbackScale(float scale) { m_FeedbackScale = scale; }
    [[nodiscard]] float GetFeedbackScale() const { return m_FeedbackScale; }

    // The same queries for any object, with or without a RectTransform.
    [[nodiscard]] static RectPlacement PlacementOf(const GameObject& object);

private:
    float m_FeedbackScale = 1.0f;
};

}  // namespace engine::ui
