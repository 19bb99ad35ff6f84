#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Transform.h"

namespace engine {

class World;

// A thing in the world: a name, a tag, a place in the hierarchy, a transform and the components
// it owns. Created and destroyed only through its World.
class GameObject final : public Object {
public:
    GameObject(World& world, std::string name);
    ~GameObject() override;

    [[nodiscard]] World& GetWorld() const { return *m_World; }
    [[nodiscard]] const std::string& GetName() const { return m_Name; }
    void SetName(std::string name) { m_Name = std::move(name); }
    [[nodiscard]] const std::string& GetTag() const { return m_Tag; }
    void SetTag(std::string tag);
    [[nodiscard]] bool CompareTag(std::string_view tag) const { return m_Tag == tag; }
    [[nodiscard]] int GetLayer() const { return m_Layer; }
    void SetLayer(int layer) { m_Layer = layer; }

    // The object's own flag.
    [[nodiscard]] bool ActiveSelf() const { return m_ActiveSelf; }
    // Its own flag and every parent's: whether the object takes part in the world.
    [[nodiscard]] bool ActiveInHierarchy() const;
    // Runs OnEnable / OnDisable down the hierarchy at once; leaving the active state stops the
    // routines of the components below.
    void SetActive(bool active);

    Transform transform{*this};

    [[nodiscard]] GameObject* GetParent() const { return m_Parent; }
    // Moves the object under `parent` (null: a root object), as the last child. With
    // `worldPositionStays` the world position, rotation and scale are kept. Refused (false) when
    // `parent` is the object itself or one of its descendants.
    bool SetParent(GameObject* parent, bool worldPositionStays = true);
    [[nodiscard]] const std::vector<GameObject*>& GetChildren() const { return m_Children; }
    [[nodiscard]] std::size_t ChildCount() const { return m_Children.size(); }
    [[nodiscard]] GameObject* GetChild(std::size_t index) const;
    [[nodiscard]] GameObject* FindChild(std::string_view name) const;

    // Adds a component. On an object active in the hierarchy, Awake and OnEnable run at once and
    // Start in the next frame; on an inactive one they wait for its first activation.
    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *component;
        ref.m_TypeKey = &detail::kTypeKey<T>;
        // A type that never declares Update or FixedUpdate below Component has nothing for the
        // frame to call: it stays out of those lists from the start. (One that hides its own
        // behind protected is kept in and found out by the first call, as any other would be.)
        if constexpr (requires { &T::Update; }) {
            ref.m_WantsUpdate = !std::is_same_v<decltype(&T::Update), void (Component::*)()>;
        }
        if constexpr (requires { &T::FixedUpdate; }) {
            ref.m_WantsFixedUpdate =
                !std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>;
        }
        if constexpr (requires { typename T::ListedAs; }) {
            ref.m_ListId = detail::ListIdOf<typename T::ListedAs>();
        }
        Attach(std::move(component));
        return ref;
    }

    // First component of type T (or derived), not destroyed; null if none.
    template <class T>
    [[nodiscard]] T* GetComponent() const {
        for (const auto& c : m_Components) {
            if (!c->IsDestroyed()) {
                if (T* t = As<T>(*c)) {
                    return t;
                }
            }
        }
        return nullptr;
    }

    template <class T>
    [[nodiscard]] std::vector<T*> GetComponents() const {
        std::vector<T*> result;
        for (const auto& c : m_Components) {
            if (!c->IsDestroyed()) {
                if (T* t = As<T>(*c)) {
                    result.push_back(t);
                }
            }
        }
        return result;
    }

    // Calls `visit` with each component of type T (or derived), not destroyed, in the order
    // added, without building a list. Components added during the visit are visited too.
    template <class T, class Visit>
    void ForEachComponent(const Visit& visit) const {
        for (std::size_t i = 0; i < m_Components.size(); ++i) {
            Component& c = *m_Components[i];
            if (!c.IsDestroyed()) {
                if (T* t = As<T>(c)) {
                    visit(*t);
                }
            }
        }
    }

    // The component as a T, or null. A final type or a listed family's root is recognised by
    // the keys AddComponent set, with no cast; other types fall back to dynamic_cast.
    template <class T>
    [[nodiscard]] static T* As(Component& component) {
        if constexpr (std::is_final_v<T> && std::is_base_of_v<Component, T>) {
            return component.m_TypeKey == &detail::kTypeKey<T> ? static_cast<T*>(&component)
                                                               : nullptr;
        } else if constexpr (requires { typename T::ListedAs; }) {
            if constexpr (std::is_same_v<typename T::ListedAs, T>) {
                return component.m_ListId == detail::ListIdOf<T>() ? static_cast<T*>(&component)
                                                                   : nullptr;
            } else {
                return dynamic_cast<T*>(&component);
            }
        } else {
            return dynamic_cast<T*>(&component);
        }
    }

    // Whether `a` comes before `b` in hierarchy order: roots in creation order, each object
    // before its children, siblings in child order, components of one object in the order added.
    [[nodiscard]] static bool HierarchyBefore(const Component& a, const Component& b);

    // Searches this object, then its descendants depth first.
    template <class T>
    [[nodiscard]] T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !ActiveInHierarchy()) {
            return nullptr;
        }
        if (T* own = GetComponent<T>()) {
            return own;
        }
        for (GameObject* child : m_Children) {
            if (T* found = child->GetComponentInChildren<T>(includeInactive)) {
                return found;
            }
        }
        return nullptr;
    }

    [[nodiscard]] std::vector<Component*> GetAllComponents() const;
    // The components in the order added, without building a list: ComponentAt is null for one
    // that is destroyed (its slot stays until the frame ends).
    [[nodiscard]] std::size_t ComponentCount() const { return m_Components.size(); }
    [[nodiscard]] Component* ComponentAt(std::size_t index) const {
        Component* c = index < m_Components.size() ? m_Components[index].get() : nullptr;
        return c != nullptr && !c->IsDestroyed() ? c : nullptr;
    }

    // OnDisable (if it was taking part) and OnDestroy (if it had woken) run at once.
    void DestroyComponent(Component& component);

private:
    friend class World;
    friend class Component;

    void Attach(std::unique_ptr<Component> component);
    void PropagateActivation(bool nowActive);
    void ActivateComponents();
    void DeactivateComponents();
    void DestroyNow();
    // Whether this object or one above it is being built from a template.
    [[nodiscard]] bool InBuilding() const;
    // Brings m_ActiveInTree up to date here and below, after this object's own flag or parent
    // changed; stops where nothing changes.
    void RefreshActiveInTree();

    World* m_World;
    std::string m_Name;
    std::string m_Tag = "Untagged";
    int m_Layer = 0;
    bool m_ActiveSelf = true;
    // This object and every one above it are active (kept up to date by RefreshActiveInTree
    // whenever an own flag or a parent changes).
    bool m_ActiveInTree = true;
    // True while a template's build function runs: hooks wait until the object is complete.
    bool m_Building = false;
    GameObject* m_Parent = nullptr;
    std::vector<GameObject*> m_Children;
    std::vector<std::unique_ptr<Component>> m_Components;
};

}  // namespace engine
