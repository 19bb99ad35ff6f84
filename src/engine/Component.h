#pragma once

#include <cstdint>

#include "engine/Object.h"
#include "engine/Routine.h"

namespace engine {

class GameObject;
class World;
struct Time;

namespace detail {
// One address per component type: the exact type of a component, known without a cast.
template <class T>
inline constexpr char kTypeKey = 0;
// A small number per listed family (see Component::ListedAs), handed out on first use.
[[nodiscard]] int NextListId();
template <class T>
[[nodiscard]] int ListIdOf() {
    static const int id = NextListId();
    return id;
}
}  // namespace detail

// Base of every behaviour attached to a GameObject. The world calls the hooks below; each says
// when. Hooks must not delete `this`: use GameObject::DestroyComponent or World::Destroy, which
// take effect at once for the game (IsDestroyed, weak handles) and free memory at frame end.
//
// A family the frame looks up every frame (colliders, cameras, layout groups...) declares
// `using ListedAs = Family;` in its root class: the world then keeps the family's members that
// take part on a list of their own (World::Listed), so nothing scans the hierarchy to find them.
// Declare it once per family, on its root; a subclass inherits it.
class Component : public Object {
public:
    Component() = default;
    ~Component() override = default;

    [[nodiscard]] GameObject& GetGameObject() const { return *m_GameObject; }
    [[nodiscard]] World& GetWorld() const;
    [[nodiscard]] const Time& GetTime() const;

    [[nodiscard]] bool IsEnabled() const { return m_Enabled; }
    // Enabling or disabling calls OnEnable / OnDisable at once when the object is active.
    void SetEnabled(bool enabled);
    // Enabled and on an object that is active in the hierarchy: the component takes part.
    [[nodiscard]] bool IsActiveAndEnabled() const;

    // Runs the routine at once up to its first wait. Routines stop when the object stops being
    // active in the hierarchy or the component is destroyed.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(const RoutineHandle& handle);
    void StopAllRoutines();

    // --- hooks ---
    // Once, the first time the object is active in the hierarchy (at once for an active object,
    // after a template's whole object is built when copied from a template).
    virtual void Awake() {}
    // Each time the component starts taking part (object activated or component enabled).
    virtual void OnEnable() {}
    // Once, in the frame after the first OnEnable, before any Update.
    virtual void Start() {}
    // Every frame while active and enabled. Only components that override it are called.
    virtual void Update();
    // Every fixed-rate step (0.02 s of game time) while active and enabled. Override to take part.
    virtual void FixedUpdate();
    // Each time the component stops taking part (deactivated, disabled, destroyed).
    virtual void OnDisable() {}
    // Once, when the component or its object is destroyed, if Awake ran.
    virtual void OnDestroy() {}
    // When the application quits, for components of active objects.
    virtual void OnApplicationQuit() {}
    // The game's window gained (true) or lost (false) the input focus, for components of active
    // objects. Runs between frames, from the device's event handling.
    virtual void OnApplicationFocus(bool /*hasFocus*/) {}
    // The application is about to be sent to the background (true) or came back from it
    // (false), for components of active objects. The system may end a backgrounded process
    // without a quit, so anything worth keeping is saved here. Runs between frames.
    virtual void OnApplicationPause(bool /*pauseStatus*/) {}
    // A touch went down on the object's collider / came up after going down on it.
    virtual void OnTouchDown() {}
    virtual void OnTouchUp() {}
    // Trigger volumes of this object and `other` began / stopped overlapping.
    virtual void OnTriggerEnter(GameObject& /*other*/) {}
    virtual void OnTriggerExit(GameObject& /*other*/) {}

private:
    friend class GameObject;
    friend class World;

    GameObject* m_GameObject = nullptr;
    // The exact type (detail::kTypeKey) and the listed family (-1: none), set by AddComponent.
    const void* m_TypeKey = nullptr;
    int m_ListId = -1;
    // Whether the component is on its family's list right now.
    bool m_Listed = false;
    bool m_Enabled = true;
    bool m_Awoken = false;
    bool m_Started = false;
    bool m_StartQueued = false;
    // Set while DestroyComponent tears this component down, so a hook that destroys the whole
    // object meanwhile does not tell it a second time that it stops taking part.
    bool m_BeingDestroyed = false;
    // Cleared by the base Update / FixedUpdate the first time they run: the world then drops the
    // component from that per-frame list, so only real overrides cost a call.
    bool m_WantsUpdate = true;
    bool m_WantsFixedUpdate = true;
    // Its place in the frame's per-frame lists (the order it was added in) and whether it is on
    // them now.
    uint64_t m_HookOrder = 0;
    bool m_InUpdateList = false;
    bool m_InFixedList = false;
};

}  // namespace engine
