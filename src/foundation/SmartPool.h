#pragma once

#include <cstddef>
#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Resources.h"
#include "engine/World.h"
#include "foundation/MonoSingleton.h"

namespace Core::Pool {

// A copy of `prefab` placed under `parent` (a root object when null) at the template's own
// world place: the position, rotation and scale its build gives it are kept in world space
// whatever transform the parent has. Its components wake as World::Instantiate says.
engine::GameObject& InstantiateInPlace(engine::World& world, const engine::Prefab& prefab,
                                       engine::GameObject* parent);

// Ready-made copies of one template. Returned copies wait, deactivated, in a last-in-first-out
// store; every copy carries a PoolIdentify pointing back here and is made under the pool's
// container object. Owned by SmartPool; copies hold it weakly, so dropping a pool leaves them
// valid objects that are merely deactivated when returned.
class Pool final : public engine::Object {
public:
    // Makes the container ("<template>_pool") under `poolRoot` and an empty store with room for
    // `initQuantify` copies. No copy is made here.
    Pool(const engine::Prefab& poolObject, int32_t initQuantify, engine::GameObject& poolRoot);

    // Pops the most recently returned copy, dropping any that is active again or destroyed; when
    // none is left, makes a new one. Sets it to `active`. Null only when a copy is needed and the
    // template is gone.
    [[nodiscard]] engine::GameObject* GetPoolObject(bool active);
    // As GetPoolObject, but only destroyed copies are dropped; the copy is put at this world
    // place and local scale and activated.
    engine::GameObject* Spawn(const glm::vec3& position, const glm::quat& rotation,
                              const glm::vec3& localScale);
    // Stops the object's tweens, deactivates it (which stops its routines) and stores it, where
    // it is in the hierarchy. A copy already in the store is only deactivated, never stored a
    // second time (debug builds warn once per pool); a return from inside this one (a copy whose
    // deactivation returns it) or from inside the take handing the copy out does nothing.
    void Despawn(engine::GameObject& object);
    // Despawns every active child of the container, first to last. Copies moved elsewhere are
    // left alone.
    void ReturnPool();
    void SetParentToPool(engine::GameObject& object);
    // True while the container object exists.
    [[nodiscard]] bool CheckPoolExist() const { return static_cast<bool>(m_Container); }
    // Forgets the template and the store, destroys the copies under the container and then the
    // container. Copies moved elsewhere survive.
    void DestroyAll();

    // The template, or null once it is removed (or DestroyAll ran).
    [[nodiscard]] const engine::Prefab* GetTemplate() const { return m_Template.Get(); }
    [[nodiscard]] engine::GameObject* GetContainer() const { return m_Container.Get(); }
    // Entries in the store, destroyed copies included until a take drops them; never more than
    // the copies made.
    [[nodiscard]] std::size_t StoredCount() const { return _inactive.size(); }
    // Copies made so far; the id of the next copy.
    [[nodiscard]] int32_t NextId() const { return _nextId; }

private:
    [[nodiscard]] engine::GameObject* CreateCopy();
    // Pops the most recent live copy off the store and marks it taken; with `skipActive`, a copy
    // found active is dropped and the next one tried. Null when the store runs out.
    [[nodiscard]] engine::GameObject* PopStored(bool skipActive);
    // Empties the store, marking what was in it as no longer stored.
    void ForgetStore();
    void WarnReturnedTwice();

    engine::World* m_World;
    engine::Weak<const engine::Prefab> m_Template;
    // "<template>_pool", the container's name; kept for messages after the container is gone.
    std::string m_Name;
    engine::Weak<engine::GameObject> m_Container;
    int32_t _nextId = 0;
    // Top of the stack is the back. Each copy at most once: its PoolIdentify says it is here.
    std::vector<engine::Weak<engine::GameObject>> _inactive;
    // The copy a take is handing out and the copy a return is storing, while their activation
    // change runs (it may return them again from a hook). Non-owning, cleared when done.
    engine::GameObject* m_HandingOut = nullptr;
    engine::GameObject* m_Returning = nullptr;
    bool m_WarnedReturnedTwice = false;
};

// The pool service: one Pool per template, keyed by the template's identity. Containers live
// under this component's object, so the pools last as long as it does.
class SmartPool final : public MonoSingleton<SmartPool> {
public:
    // Store capacity of a pool made on first use instead of by a preload.
    static constexpr int32_t DefaultPoolSize = 3;

    // Makes the template's pool with a store of `count` if it has none; an existing pool is left
    // as it is. A null template does nothing.
    void Init(const engine::Prefab* poolObject, int32_t count);
    // Init, then `count` takes of inactive copies, all returned afterwards in take order: the
    // store ends up holding at least `count` copies, and only the shortfall is created.
    void Preload(const engine::Prefab* poolObject, int32_t count);
    // A copy from the template's pool (made on first use), set to `active`. Null for a missing
    // template.
    [[nodiscard]] engine::GameObject* GetPoolObject(const engine::Prefab* poolObject, bool active);
    // A copy put at this world place and local scale and activated. Null for a missing template.
    engine::GameObject* Spawn(const engine::Prefab* poolObject, const glm::vec3& position,
                              const glm::quat& rotation, const glm::vec3& localScale);
    engine::GameObject* Spawn(const engine::Prefab* poolObject, const glm::vec3& position,
                              const glm::quat& rotation);
    // Returns the copy to the pool that made it; an object no live pool made is only
    // deactivated.
    void Despawn(engine::GameObject& object);
    // Moves a copy back under its pool's container, leaving its active state; an object no live
    // pool made is only deactivated.
    void SetParentToPool(engine::GameObject& object);
    // Destroys the template's pool, its container and the copies in it.
    void DestroyPool(const engine::Prefab* poolObject);
    // Returns the active copies still under the template's container.
    void ReturnPool(const engine::Prefab* poolObject);
    // Returns every copy that is active in the world, wherever it sits.
    void ReturnPoolAll();
    // To be called once a new world has finished loading: drops the pools whose container went
    // with the old one, so the next request for their templates starts afresh.
    void OnWorldLoaded();

    // The template's pool, or null when it has none.
    [[nodiscard]] Pool* FindPool(const engine::Prefab* poolObject) const;

protected:
    void Awake() override;

private:
    // Keyed by address; an entry whose pool no longer holds that template is stale (its template
    // was removed and the address reused) and counts as no pool.
    std::unordered_map<const engine::Prefab*, std::unique_ptr<Pool>> _pools;
};

}  // namespace Core::Pool
