#pragma once

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/Component.h"
#include "engine/ui/RectTransform.h"

namespace engine {
class DrawList;
}

namespace engine::ui {

// What a graphic needs to put itself into the frame.
struct GraphicDrawContext {
    DrawList* List = nullptr;
    int Layer = 0;
    // Where the graphic's object is drawn (its screen rectangle and its frame's mapping).
    RectPlacement Placement;
    // Reference pixels to screen pixels of the graphic's canvas.
    float CanvasScale = 1.0f;
    // The final colour: the graphic's colour times its state tint, alpha times the group alpha.
    glm::vec4 Color{1.0f};
};

// Base of every interface element that draws and takes touches: a colour and whether touches
// hit it. The interface pass draws the enabled graphics of active objects on a canvas; the touch
// dispatcher hit-tests those with RaycastTarget on, topmost first.
class Graphic : public Component {
public:
    // Found among an object's components without a cast.
    using ListedAs = Graphic;

    // Multiplies the element's pixels (a tint over a sprite, the colour of a text or a plain
    // quad), red, green, blue, alpha from 0 to 1.
    glm::vec4 Color{1.0f};
    // Whether touches stop at this element (or at the control above it).
    bool RaycastTarget = true;

    // A multiplier over Color that controls use to show a state (a held button darkens);
    // white when no state is shown. Kept apart from Color so the feedback never loses the
    // authored colour, nor fights a colour tween.
    void SetStateTint(const glm::vec4& tint) { m_StateTint = tint; }
    [[nodiscard]] const glm::vec4& GetStateTint() const { return m_StateTint; }
    // The colour the element draws with under a group of this opacity.
    [[nodiscard]] glm::vec4 DrawColor(float groupAlpha) const;

    // Whether a touch at this screen point hits the element (inside its drawn rectangle).
    [[nodiscard]] virtual bool HitTest(glm::vec2 screenPoint) const;
    // Puts the element's triangles into the frame. Called by the interface pass only.
    virtual void Draw(GraphicDrawContext& context) = 0;

private:
    glm::vec4 m_StateTint{1.0f};
};

// A graphic that draws nothing but still takes touches: an invisible area over which touches
// stop (a touch surface, a blocker in front of the board).
class EmptyGraphic : public Graphic {
public:
    void Draw(GraphicDrawContext& /*context*/) override {}
};

}  // namespace engine::ui
