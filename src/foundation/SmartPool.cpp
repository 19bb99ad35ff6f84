#include "foundation/SmartPool.h"

#include <algorithm>
#include <utility>

#include "engine/Log.h"
#include "engine/Tween.h"
#include "foundation/PoolIdentify.h"

namespace Core::Pool {

namespace {

std::string CopyName(const std::string& templateName, int32_t id) {
    return templateName + (id < 10 ? "_0" : "_") + std::to_string(id);
}

glm::vec3 SafeDivide(const glm::vec3& value, const glm::vec3& by) {
    return {by.x != 0.0f ? value.x / by.x : 0.0f, by.y != 0.0f ? value.y / by.y : 0.0f,
            by.z != 0.0f ? value.z / by.z : 0.0f};
}

}  // namespace

engine::GameObject& InstantiateInPlace(engine::World& world, const engine::Prefab& prefab,
                                       engine::GameObject* parent) {
    engine::GameObject& copy = world.Instantiate(prefab, parent);
    if (copy.GetParent() == nullptr) {
        return copy;
    }
    // The build sets local values as for a root object; re-express them relative to the parent.
    engine::Transform& transform = copy.transform;
    const glm::vec3 position = transform.LocalPosition;
    const glm::quat rotation = transform.LocalRotation;
    const glm::vec3 scale = transform.LocalScale;
    transform.SetPosition(position);
    transform.SetRotation(rotation);
    transform.LocalScale = SafeDivide(scale, copy.GetParent()->transform.GetLossyScale());
    return copy;
}

// --- Pool ---

Pool::Pool(const engine::Prefab& poolObject, int32_t initQuantify, engine::GameObject& poolRoot)
    : m_World(&poolRoot.GetWorld()),
      m_Template(&poolObject),
      m_Name(poolObject.GetName() + "_pool"),
      m_Container(&m_World->CreateObject(m_Name, &poolRoot)) {
    _inactive.reserve(static_cast<std::size_t>(std::max(initQuantify, 0)));
}

engine::GameObject* Pool::CreateCopy() {
    const engine::Prefab* poolObject = m_Template.Get();
    if (poolObject == nullptr) {
        return nullptr;
    }
    // A pool whose container went with its world still hands out copies, as root objects, until
    // the next world load drops it.
    engine::GameObject& copy = InstantiateInPlace(*m_World, *poolObject, m_Container.Get());
    copy.SetName(CopyName(poolObject->GetName(), _nextId));
    ++_nextId;
    PoolIdentify* identify = copy.GetComponent<PoolIdentify>();
    if (identify == nullptr) {
        identify = &copy.AddComponent<PoolIdentify>();
    }
    identify->pool = this;
    return &copy;
}

engine::GameObject* Pool::PopStored(bool skipActive) {
    while (!_inactive.empty()) {
        engine::GameObject* top = _inactive.back().Get();
        _inactive.pop_back();
        if (top == nullptr) {
            continue;  // destroyed while it waited
        }
        if (PoolIdentify* identify = top->GetComponent<PoolIdentify>()) {
            identify->m_Stored = false;
        }
        // A copy switched on by hand while it waited is someone's already: it leaves the store
        // without being handed out, and its next return stores it again.
        if (!skipActive || !top->ActiveSelf()) {
            return top;
        }
    }
    return nullptr;
}

engine::GameObject* Pool::GetPoolObject(bool active) {
    engine::GameObject* copy = PopStored(true);
    if (copy == nullptr) {
        copy = CreateCopy();
        if (copy == nullptr) {
            return nullptr;
        }
    }
    // Deactivating a copy that returns itself when disabled (DespawnAuto) must not store it
    // again while it is being handed out.
    const engine::Weak<engine::GameObject> handedOut(copy);
    engine::GameObject* const outerHandOut = m_HandingOut;
    m_HandingOut = copy;
    const engine::Weak<Pool> self(this);
    copy->SetActive(active);
    if (self) {
        m_HandingOut = outerHandOut;
    }
    return handedOut.Get();
}

engine::GameObject* Pool::Spawn(const glm::vec3& position, const glm::quat& rotation,
                                const glm::vec3& localScale) {
    engine::GameObject* copy = PopStored(false);
    if (copy == nullptr) {
        copy = CreateCopy();
        if (copy == nullptr) {
            return nullptr;
        }
    }
    copy->transform.SetPosition(position);
    copy->transform.SetRotation(rotation);
    copy->transform.LocalScale = localScale;
    const engine::Weak<engine::GameObject> spawned(copy);
    copy->SetActive(true);
    return spawned.Get();
}

void Pool::Despawn(engine::GameObject& object) {
    if (&object == m_HandingOut || &object == m_Returning) {
        return;  // the take or the return under way sets its state itself
    }
    PoolIdentify* identify = object.GetComponent<PoolIdentify>();
    const engine::Weak<Pool> self(this);
    const engine::Weak<engine::GameObject> returned(&object);
    engine::GameObject* const outerReturn = m_Returning;
    m_Returning = &object;
    const bool alreadyStored = identify != nullptr && identify->m_Stored;
    if (alreadyStored) {
        WarnReturnedTwice();
    } else if (identify != nullptr) {
        identify->m_Stored = true;
    }
    // A copy back in its store is done with what it was doing: a flight, a growth, a delayed
    // call of its last use must not reach its next one. Its routines stop with the deactivation.
    m_World->GetTweens().Kill(&object);
    object.SetActive(false);
    if (!self) {
        return;
    }
    m_Returning = outerReturn;
    if (returned && !alreadyStored) {
        _inactive.push_back(returned);
    }
}

void Pool::WarnReturnedTwice() {
#ifndef NDEBUG
    if (!m_WarnedReturnedTwice) {
        m_WarnedReturnedTwice = true;
        engine::Log::Warning("Pool " + m_Name +
                             ": a copy was returned while it waited in the store; the return "
                             "is ignored");
    }
#endif
}

void Pool::ReturnPool() {
    const engine::Weak<Pool> self(this);
    // By index and re-read each step: a copy's OnDisable may change the container's children.
    for (std::size_t i = 0; self; ++i) {
        engine::GameObject* container = m_Container.Get();
        if (container == nullptr || i >= container->ChildCount()) {
            break;
        }
        engine::GameObject* child = container->GetChild(i);
        if (child->ActiveSelf()) {
            Despawn(*child);
        }
    }
}

void Pool::SetParentToPool(engine::GameObject& object) {
    if (engine::GameObject* container = m_Container.Get()) {
        object.SetParent(container);
    }
}

void Pool::DestroyAll() {
    m_Template.Reset();
    ForgetStore();
    if (engine::GameObject* container = m_Container.Get()) {
        const std::vector<engine::Weak<engine::GameObject>> children(
            container->GetChildren().begin(), container->GetChildren().end());
        for (const auto& child : children) {
            if (engine::GameObject* alive = child.Get()) {
                m_World->Destroy(*alive);
            }
        }
        if (engine::GameObject* stillThere = m_Container.Get()) {
            m_World->Destroy(*stillThere);
        }
    }
    // Copies that returned themselves while being destroyed.
    ForgetStore();
}

void Pool::ForgetStore() {
    // Copies that survive (moved under other parents) are nobody's store any more.
    for (const auto& stored : _inactive) {
        if (engine::GameObject* copy = stored.Get()) {
            if (PoolIdentify* identify = copy->GetComponent<PoolIdentify>()) {
                identify->m_Stored = false;
            }
        }
    }
    _inactive.clear();
}

// --- SmartPool ---

void SmartPool::Awake() {
    SingletonAwake();
}

Pool* SmartPool::FindPool(const engine::Prefab* poolObject) const {
    if (poolObject == nullptr) {
        return nullptr;
    }
    const auto found = _pools.find(poolObject);
    if (found == _pools.end() || found->second->GetTemplate() != poolObject) {
        return nullptr;
    }
    return found->second.get();
}

void SmartPool::Init(const engine::Prefab* poolObject, int32_t count) {
    if (poolObject == nullptr || poolObject->IsDestroyed() || FindPool(poolObject) != nullptr) {
        return;
    }
    // Either no entry or a stale one; a stale pool is dropped, its copies stay in the world.
    _pools[poolObject] = std::make_unique<Pool>(*poolObject, count, GetGameObject());
}

void SmartPool::Preload(const engine::Prefab* poolObject, int32_t count) {
    Init(poolObject, count);
    if (count <= 0) {
        return;
    }
    // Nothing goes back until every take is done, so the takes empty the store first and only
    // the shortfall is created.
    std::vector<engine::Weak<engine::GameObject>> taken;
    taken.reserve(static_cast<std::size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        taken.emplace_back(GetPoolObject(poolObject, false));
    }
    for (const auto& copy : taken) {
        if (engine::GameObject* alive = copy.Get()) {
            Despawn(*alive);
        }
    }
}

engine::GameObject* SmartPool::GetPoolObject(const engine::Prefab* poolObject, bool active) {
    if (poolObject == nullptr || poolObject->IsDestroyed()) {
        return nullptr;
    }
    Init(poolObject, DefaultPoolSize);
    Pool* pool = FindPool(poolObject);
    return pool != nullptr ? pool->GetPoolObject(active) : nullptr;
}

engine::GameObject* SmartPool::Spawn(const engine::Prefab* poolObject, const glm::vec3& position,
                                     const glm::quat& rotation, const glm::vec3& localScale) {
    if (poolObject == nullptr || poolObject->IsDestroyed()) {
        return nullptr;
    }
    Init(poolObject, DefaultPoolSize);
    Pool* pool = FindPool(poolObject);
    return pool != nullptr ? pool->Spawn(position, rotation, localScale) : nullptr;
}

engine::GameObject* SmartPool::Spawn(const engine::Prefab* poolObject, const glm::vec3& position,
                                     const glm::quat& rotation) {
    return Spawn(poolObject, position, rotation, glm::vec3(1.0f));
}

namespace {
Pool* PoolOf(const engine::GameObject& object) {
    const PoolIdentify* identify = object.GetComponent<PoolIdentify>();
    return identify != nullptr ? identify->pool.Get() : nullptr;
}
}  // namespace

void SmartPool::Despawn(engine::GameObject& object) {
    if (Pool* pool = PoolOf(object)) {
        pool->Despawn(object);
    } else {
        object.SetActive(false);
    }
}

void SmartPool::SetParentToPool(engine::GameObject& object) {
    if (Pool* pool = PoolOf(object)) {
        pool->SetParentToPool(object);
    } else {
        object.SetActive(false);
    }
}

void SmartPool::DestroyPool(const engine::Prefab* poolObject) {
    if (FindPool(poolObject) == nullptr) {
        return;
    }
    // Out of the map first: the copies' hooks may ask for pools while they are destroyed.
    const auto found = _pools.find(poolObject);
    std::unique_ptr<Pool> pool = std::move(found->second);
    _pools.erase(found);
    pool->DestroyAll();
}

void SmartPool::ReturnPool(const engine::Prefab* poolObject) {
    if (Pool* pool = FindPool(poolObject)) {
        pool->ReturnPool();
    }
}

void SmartPool::ReturnPoolAll() {
    const std::vector<PoolIdentify*> found = GetWorld().FindObjectsOfType<PoolIdentify>();
    const std::vector<engine::Weak<PoolIdentify>> copies(found.begin(), found.end());
    for (const auto& identify : copies) {
        if (PoolIdentify* alive = identify.Get()) {
            Despawn(alive->GetGameObject());
        }
    }
}

void SmartPool::OnWorldLoaded() {
    std::vector<const engine::Prefab*> gone;
    for (const auto& [key, pool] : _pools) {
        if (!pool->CheckPoolExist()) {
            gone.push_back(key);
        }
    }
    for (const engine::Prefab* key : gone) {
        const auto found = _pools.find(key);
        if (found != _pools.end() && !found->second->CheckPoolExist()) {
            const std::unique_ptr<Pool> dropped = std::move(found->second);
            _pools.erase(found);
        }
    }
}

}  // namespace Core::Pool
