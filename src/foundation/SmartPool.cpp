#include "foundation/SmartPool.h"

#include <algorithm>
#include <utility>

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
      m_Container(&m_World->CreateObject(poolObject.GetName() + "_pool", &poolRoot)) {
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

engine::GameObject* Pool::GetPoolObject(bool active) {
    engine::GameObject* copy = nullptr;
    while (copy == nullptr && !_inactive.empty()) {
        engine::GameObject* top = _inactive.back().Get();
        _inactive.pop_back();
        // A copy whose own flag is on has been handed out again since it was stored (it sat in
        // the store twice); a destroyed one is gone. Either way it is dropped.
        if (top != nullptr && !top->ActiveSelf()) {
            copy = top;
        }
    }
    if (copy == nullptr) {
        copy = CreateCopy();
        if (copy == nullptr) {
            return nullptr;
        }
    }
    // Deactivating a fresh copy that returns itself when disabled (DespawnAuto) would leave it in
    // the store while it is handed out, and a second take could give it to another caller.
    const engine::Weak<Pool> self(this);
    const engine::Weak<engine::GameObject> handedOut(copy);
    const std::size_t mark = _inactive.size();
    copy->SetActive(active);
    if (self && _inactive.size() > mark) {
        const auto pushedFrom = _inactive.begin() + static_cast<std::ptrdiff_t>(mark);
        _inactive.erase(std::remove(pushedFrom, _inactive.end(), handedOut), _inactive.end());
    }
    return handedOut.Get();
}

engine::GameObject* Pool::Spawn(const glm::vec3& position, const glm::quat& rotation,
                                const glm::vec3& localScale) {
    engine::GameObject* copy = nullptr;
    while (copy == nullptr && !_inactive.empty()) {
        copy = _inactive.back().Get();
        _inactive.pop_back();
    }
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
    const engine::Weak<Pool> self(this);
    const engine::Weak<engine::GameObject> returned(&object);
    // A copy back in its store is done with what it was doing: a flight, a growth, a delayed
    // call of its last use must not reach its next one. Its routines stop with the deactivation.
    m_World->GetTweens().Kill(&object);
    object.SetActive(false);
    if (self && returned) {
        _inactive.push_back(returned);
    }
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
    _inactive.clear();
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
