#pragma once

#include <glm/vec2.hpp>
#include <vector>

#include "engine/Input.h"
#include "engine/Object.h"
#include "engine/World.h"
#include "engine/ui/CanvasCollection.h"

namespace engine {
class GameObject;
}

namespace engine::ui {

class Graphic;
class TextField;

// Delivers the frame's pointer events (frame step 1), interface first, then the world.
//
// DOWN goes to the topmost touchable interface element under the pointer: a graphic with
// RaycastTarget on whose groups block touches, on the highest canvas, the last drawn within it.
// Its press goes to the nearest object at or above that graphic (up to its canvas) holding
// IPointerHandler components; when there is none the touch is still used up there. Opacity does
// not matter: a hidden screen lets touches through because it stops blocking them, and a
// control that does not react (not interactable) still stops a touch its screen blocks.
// With no interface element hit, the touch goes to the nearest collider under the pointer along
// the main camera's ray: every enabled component of the collider's object gets OnTouchDown.
//
// MOVE goes as OnDrag to the interface handlers that got that pointer's DOWN. UP goes to
// whoever got the DOWN, wherever the pointer is now: OnPointerUp for interface handlers (a
// button then clicks if the pointer is inside it), OnTouchUp for the world object's components,
// if they still take part. A pointer's second DOWN without an UP first ends its earlier press
// as an UP at the new position. Each step is noted in the world's input first
// (InputQueue::NoteDelivered), so world objects told of a DOWN or UP can ask whose it is.
//
// It also keeps the keyboard focus (one text field at most): a DOWN anywhere but on the focused
// field ends its edit.
class TouchDispatcher final : public IWorldSystem {
public:
    void OnInput(World& world) override;
    void Dispatch(World& world, const PointerEvent& event);

    // The interface element a touch at this point would go to; null when it passes through.
    [[nodiscard]] static Graphic* RaycastInterface(World& world, glm::vec2 screenPoint);
    // The same through lists kept for the next time.
    [[nodiscard]] static Graphic* RaycastInterface(World& world, glm::vec2 screenPoint,
                                                   CanvasCollection& collection);

    // What the pointer went down on (the handler object or the world object); null when it is
    // not down, or went down on nothing that listens.
    [[nodiscard]] GameObject* PressTarget(int pointerId) const;

    [[nodiscard]] TextField* FocusedField() const { return m_Focused.Get(); }
    // Null takes the focus away. The field losing it gets its OnEndEdit.
    void SetFocus(TextField* field);

private:
    struct Press {
        int PointerId = 0;
        Weak<GameObject> Target;
        bool OnInterface = false;
        glm::vec2 PressPosition{0.0f};
        glm::vec2 LastPosition{0.0f};
    };

    void Down(World& world, const PointerEvent& event);
    void Move(const PointerEvent& event);
    void Up(const PointerEvent& event);

    std::vector<Press> m_Presses;
    Weak<TextField> m_Focused;
    // Kept from frame to frame, so that a warm dispatcher allocates nothing.
    std::vector<PointerEvent> m_Events;
    std::vector<TextEvent> m_Text;
    CanvasCollection m_Canvases;
    std::vector<Weak<Component>> m_Listeners;
    bool m_Telling = false;  // m_Listeners is in use

    template <class Call>
    void TellHandlers(GameObject& object, const Call& call);
    template <class Call>
    void TellComponents(GameObject& object, const Call& call);
};

}  // namespace engine::ui
