#include "foundation/CreateController.h"

#include "engine/World.h"
#include "foundation/SmartPool.h"

void CreateController::Awake() {
    if (!SingletonAwake()) {
        return;
    }
    // Made here so the pool service never has to be created as a temporary instance. As a child
    // it outlives every copy under it when the world is torn down.
    if (GetWorld().FindObjectOfType<Core::Pool::SmartPool>() == nullptr) {
        engine::GameObject& holder = GetWorld().CreateObject("SmartPool", &GetGameObject());
        holder.AddComponent<Core::Pool::SmartPool>();
    }
    Preload();
}

void CreateController::Preload() {
    Core::Pool::SmartPool* smartPool = Core::Pool::SmartPool::Instance();
    if (smartPool == nullptr) {
        return;
    }
    // By index: a copy waking during the preload may look records up.
    for (std::size_t i = 0; i < ListItemPool.size(); ++i) {
        const ObjectPoolItem& item = ListItemPool[i];
        if (item.poolAmount > 0 && item.poolObject) {
            smartPool->Preload(item.poolObject.Get(), item.poolAmount);
        }
    }
}

engine::GameObject* CreateController::GetPoolObject(std::string_view name, bool active) {
    for (const ObjectPoolItem& item : ListItemPool) {
        if (item._name == name) {
            Core::Pool::SmartPool* smartPool = Core::Pool::SmartPool::Instance();
            return smartPool != nullptr ? smartPool->GetPoolObject(item.poolObject.Get(), active)
                                        : nullptr;
        }
    }
    return nullptr;
}

void CreateController::Despawn(engine::GameObject& object) {
    if (Core::Pool::SmartPool* smartPool = Core::Pool::SmartPool::Instance()) {
        smartPool->Despawn(object);
    }
}

void CreateController::UpdateAllPoolItem() {
    for (ObjectPoolItem& item : ListItemPool) {
        if (const engine::Prefab* poolObject = item.poolObject.Get()) {
            item._name = poolObject->GetName();
        }
    }
}
