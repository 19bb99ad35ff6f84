/*
 * Takes the frame's pointer and text input and delivers it to interface handlers, world objects
 * and the focused text field. A DOWN picks its target, first among the canvases' graphics and then
 * by a ray into the world, and stores it in a Press; later MOVE and UP events with the same
 * pointer id go to that stored target wherever the pointer is. Targets and listeners are held
 * weakly and looked up again before use, because handlers may destroy or deactivate objects. The
 * dispatcher also owns the focus, which TextField and TextInput read and change through it.
 */
#include "engine/ui/TouchDispatcher.h"

#include <algorithm>
#include <string>

#include "engine/Camera.h"
#include "engine/Collider.h"
#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasCollection.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/TextField.h"

namespace engine::ui {

namespace {

// Disabled handlers do not count, so a press on an object whose handler is disabled passes to the
// nearest ancestor with an enabled one.
bool HasPointerHandler(const GameObject& object) {
    for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
        const Component* component = object.ComponentAt(i);
        if (component != nullptr && component->IsEnabled() &&
            dynamic_cast<const IPointerHandler*>(component) != nullptr) {
            return true;
        }
    }
    return false;
}

// The nearest object at or above the hit graphic, up to its canvas root, that follows pointers.
GameObject* HandlerObjectFor(const Graphic& hit) {
    const Canvas* canvas = Canvas::Of(hit.GetGameObject());
    const GameObject* stop = canvas != nullptr ? &canvas->GetGameObject() : nullptr;
    for (GameObject* o = &hit.GetGameObject(); o != nullptr; o = o->GetParent()) {
        // Tested before the stop check, so the canvas object itself can still be the handler.
        if (HasPointerHandler(*o)) {
            return o;
        }
        if (o == stop) {
            break;
        }
    }
    return nullptr;
}

// The components of `object` that `pick` accepts, told one by one through `call`. A handler may
// destroy or deactivate things: each is checked right before it is told. The list of whom to
// tell is the dispatcher's own; a call made while it is in use (a handler that makes the
// dispatcher tell others) gets a list of its own.
template <class Pick, class Call>
void TellEach(GameObject& object, std::vector<Weak<Component>>& kept, bool& keptInUse,
              const Pick& pick, const Call& call) {
    std::vector<Weak<Component>> own;
    // A nested call must not touch the list the outer call is looping over: clearing or growing it
    // would invalidate the outer loop's iterators.
    std::vector<Weak<Component>>& listeners = keptInUse ? own : kept;
    const bool usesKept = !keptInUse;
    keptInUse = true;
    listeners.clear();
    for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
        if (Component* component = object.ComponentAt(i);
            component != nullptr && pick(*component)) {
            listeners.emplace_back(component);
        }
    }
    // From here on only the weak references are read, not `object`, and components added by a
    // handler are not told in this round.
    for (const Weak<Component>& weak : listeners) {
        Component* component = weak.Get();
        if (component != nullptr && component->IsActiveAndEnabled()) {
            call(*component);
        }
    }
    listeners.clear();
    // Only the call that claimed the shared list releases it; a nested call leaves the flag set
    // for the outer one.
    if (usesKept) {
        keptInUse = false;
    }
}

GameObject* WorldObjectUnder(World& world, glm::vec2 screenPoint) {
    const Camera* camera = Camera::Main();
    if (camera == nullptr) {
        return nullptr;
    }
    Collider* collider =
        Physics::Raycast(world, camera->ScreenPointToRay(screenPoint, world.ScreenSize()));
    return collider != nullptr ? &collider->GetGameObject() : nullptr;
}

}  // namespace

// The second cast cannot give null, since `pick` let through only components for which the same
// cast succeeded.
template <class Call>
void TouchDispatcher::TellHandlers(GameObject& object, const Call& call) {
    TellEach(
        object, m_Listeners, m_Telling,
        [](Component& c) { return dynamic_cast<IPointerHandler*>(&c) != nullptr; },
        [&call](Component& c) { call(*dynamic_cast<IPointerHandler*>(&c)); });
}

// World objects have no separate handler interface, so every component that is active and enabled
// is told.
template <class Call>
void TouchDispatcher::TellComponents(GameObject& object, const Call& call) {
    TellEach(
        object, m_Listeners, m_Telling, [](Component& /*c*/) { return true; }, call);
}

void TouchDispatcher::OnInput(World& world) {
    // Layout is applied once for the whole batch, and not at all in a frame without pointer
    // events.
    world.GetInput().TakeAll(m_Events);
    if (!m_Events.empty()) {
        // Touches are tested against this frame's layout, as it will be drawn.
        LayoutGroup::ApplyAll(world);
        for (const PointerEvent& event : m_Events) {
            Dispatch(world, event);
        }
    }
    // Typing after the touches, so a tap that focuses a field takes the keys of the same frame.
    world.GetInput().TakeText(m_Text);
    // Each key goes to the field focused at that moment. After a SUBMIT ends the edit, TEXT later
    // in the same frame finds no field and is dropped, unless a listener has moved the focus to
    // another one.
    for (const TextEvent& key : m_Text) {
        switch (key.Type) {
            case TextEvent::Kind::TEXT:
                TextInput::Type(world, key.Text);
                break;
            case TextEvent::Kind::BACKSPACE:
                TextInput::Backspace(world);
                break;
            case TextEvent::Kind::SUBMIT:
                TextInput::Submit(world);
                break;
        }
    }
}

void TouchDispatcher::Dispatch(World& world, const PointerEvent& event) {
    world.GetInput().NoteDelivered(event);
    switch (event.Phase) {
        case PointerPhase::DOWN:
            Down(world, event);
            break;
        case PointerPhase::MOVE:
            Move(event);
            break;
        case PointerPhase::UP:
            Up(event);
            break;
    }
}

// For callers without a collection to reuse; Down passes m_Canvases instead, so its collection is
// kept between presses.
Graphic* TouchDispatcher::RaycastInterface(World& world, glm::vec2 screenPoint) {
    CanvasCollection collection;
    return RaycastInterface(world, screenPoint, collection);
}

Graphic* TouchDispatcher::RaycastInterface(World& world, glm::vec2 screenPoint,
                                           CanvasCollection& collection) {
    collection.Collect(world);
    const std::span<const CanvasLayer> layers = collection.Layers();
    // Layers and their elements are walked from last to first, so where graphics overlap the later
    // one wins. The two flags are checked before HitTest, which is skipped for elements that let
    // touches through.
    for (auto layer = layers.rbegin(); layer != layers.rend(); ++layer) {
        for (auto element = layer->Elements.rbegin(); element != layer->Elements.rend();
             ++element) {
            if (element->Element->RaycastTarget && element->Group.BlocksRaycasts &&
                element->Element->HitTest(screenPoint)) {
                return element->Element;
            }
        }
    }
    return nullptr;
}

// Null for a pointer that is not down, for a press that found no target and for a target that has
// since been destroyed.
GameObject* TouchDispatcher::PressTarget(int pointerId) const {
    auto it = std::find_if(m_Presses.begin(), m_Presses.end(),
                           [pointerId](const Press& p) { return p.PointerId == pointerId; });
    return it != m_Presses.end() ? it->Target.Get() : nullptr;
}

void TouchDispatcher::SetFocus(TextField* field) {
    TextField* previous = m_Focused.Get();
    if (previous == field) {
        return;
    }
    // The focus moves before the old field's listeners run, so inside OnEndEdit that field already
    // reports itself unfocused, and a listener that moves the focus again is not overwritten.
    m_Focused = field;
    if (previous != nullptr) {
        // A copy, because a listener may change the field's text while the event is still being
        // delivered.
        const std::string text = previous->GetText();
        previous->OnEndEdit.Invoke(text);
    }
}

void TouchDispatcher::Down(World& world, const PointerEvent& event) {
    // A second DOWN without an UP between them first ends the old press at the new position.
    // Otherwise two presses would share an id, and the lookups, which take the first match, would
    // keep finding the old one.
    if (std::any_of(m_Presses.begin(), m_Presses.end(),
                    [&event](const Press& p) { return p.PointerId == event.PointerId; })) {
        PointerEvent release = event;
        release.Phase = PointerPhase::UP;
        Up(release);
    }

    Press press;
    press.PointerId = event.PointerId;
    press.PressPosition = event.Position;
    press.LastPosition = event.Position;
    GameObject* target = nullptr;
    // A graphic that was hit keeps the touch from the world even if nothing at or above it handles
    // pointers; the press then has no target.
    if (const Graphic* hit = RaycastInterface(world, event.Position, m_Canvases)) {
        press.OnInterface = true;
        target = HandlerObjectFor(*hit);
    } else {
        target = WorldObjectUnder(world, event.Position);
    }
    press.Target = target;

    // The focused field keeps the focus only when the press resolves to its own object, which
    // includes a touch on a child graphic whose nearest handler is the field.
    if (const TextField* focused = m_Focused.Get();
        focused != nullptr && (target == nullptr || &focused->GetGameObject() != target)) {
        SetFocus(nullptr);
    }

    // Stored before anyone is told, so PressTarget already answers inside OnPointerDown. Presses
    // without a target are stored too, so their later events still match a press.
    m_Presses.push_back(press);
    if (target == nullptr) {
        return;
    }
    if (press.OnInterface) {
        const PointerData data{event.Position, glm::vec2(0.0f), event.Position, event.PointerId};
        TellHandlers(*target, [&data](IPointerHandler& h) { h.OnPointerDown(data); });
    } else {
        TellComponents(*target, [](Component& c) { c.OnTouchDown(); });
    }
}

void TouchDispatcher::Move(const PointerEvent& event) {
    auto it = std::find_if(m_Presses.begin(), m_Presses.end(),
                           [&event](const Press& p) { return p.PointerId == event.PointerId; });
    if (it == m_Presses.end()) {
        return;  // a pointer moving while up (a hovering mouse)
    }
    // The delta counts from the previous event and the press position stays fixed: a press at 100
    // that moves to 110 and then 130 reports deltas of 10 and 20.
    const PointerData data{event.Position, event.Position - it->LastPosition, it->PressPosition,
                           event.PointerId};
    // Updated before the handlers run, because a handler may change m_Presses and invalidate the
    // iterator.
    it->LastPosition = event.Position;
    GameObject* target = it->Target.Get();
    // World objects get no drag calls, only the touch going down and up.
    if (target != nullptr && it->OnInterface && target->ActiveInHierarchy()) {
        TellHandlers(*target, [&data](IPointerHandler& h) { h.OnDrag(data); });
    }
}

void TouchDispatcher::Up(const PointerEvent& event) {
    auto it = std::find_if(m_Presses.begin(), m_Presses.end(),
                           [&event](const Press& p) { return p.PointerId == event.PointerId; });
    if (it == m_Presses.end()) {
        return;
    }
    // A copy, since the entry is erased before its data is used.
    const Press press = *it;
    m_Presses.erase(it);  // before telling anyone: a handler may start a new press
    GameObject* target = press.Target.Get();
    // A target that was deactivated during the press is not told of its end, so handlers must
    // reset their held state themselves, as TextField does in OnDisable.
    if (target == nullptr || !target->ActiveInHierarchy()) {
        return;
    }
    if (press.OnInterface) {
        // Sent even when the pointer has left the target; the handler compares the position itself
        // if that matters.
        const PointerData data{event.Position, event.Position - press.LastPosition,
                               press.PressPosition, event.PointerId};
        TellHandlers(*target, [&data](IPointerHandler& h) { h.OnPointerUp(data); });
    } else {
        TellComponents(*target, [](Component& c) { c.OnTouchUp(); });
    }
}

}  // namespace engine::ui
