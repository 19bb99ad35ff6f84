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
    void SetTag(std::string tag) { m_Tag = std::move(tag); }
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
        Attach(std::move(component));
        return ref;
    }

    // First component of type T (or derived), not destroyed; null if none.
    template <class T>
    [[nodiscard]] T* GetComponent() const {
        for (const auto& c : m_Components) {
            if (!c->IsDestroyed()) {
                if (auto* t = dynamic_cast<T*>(c.get())) {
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
                if (auto* t = dynamic_cast<T*>(c.get())) {
                    result.push_back(t);
                }
            }
        }
        return result;
    }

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

    World* m_World;
    std::string m_Name;
    std::string m_Tag = "Untagged";
    int m_Layer = 0;
    bool m_ActiveSelf = true;
    // True while a template's build function runs: hooks wait until the object is complete.
    bool m_Building = false;
    GameObject* m_Parent = nullptr;
    std::vector<GameObject*> m_Children;
    std::vector<std::unique_ptr<Component>> m_Components;
};

}  // namespace engine
