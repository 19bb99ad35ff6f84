/*
 * Fills a flat list with inactive copies on waking, then answers requests by name. A request scans
 * that list for a resting copy first; failing that, it looks for a matching template, copies it
 * and lists the result. Both searches are linear and take the first match, so the order of records
 * and copies matters. Entries are weak, so destroyed copies stay listed as empty ones that the
 * scan skips.
 */
#include "foundation/ObjectPooling.h"

#include "engine/World.h"
#include "foundation/SmartPool.h"

void ObjectPooling::Awake() {
    if (!SingletonAwake()) {
        return;
    }
    pooledObjects.clear();
    // By index: a copy waking here may reach back into the lists.
    for (std::size_t i = 0; i < itemsToPool.size(); ++i) {
        const int32_t amount = itemsToPool[i].poolAmount;
        for (int32_t n = 0; n < amount && i < itemsToPool.size(); ++n) {
            // Tested before each copy, since waking the previous one may have removed the
            // template; the next record is still tried.
            if (!itemsToPool[i].poolObject) {
                break;
            }
            pooledObjects.emplace_back(&MakeCopy(itemsToPool[i], &GetGameObject()));
        }
    }
}

engine::GameObject& ObjectPooling::MakeCopy(const ObjectPoolItems& item,
                                            engine::GameObject* parent) {
    // Copy what is needed first: waking the copy may change itemsToPool.
    const std::string name = item.name;
    // The template must be alive here: Awake tests it first, and the other callers pass a record
    // from FindByTemplateName, which skips missing templates.
    engine::GameObject& copy =
        Core::Pool::InstantiateInPlace(GetWorld(), *item.poolObject.Get(), parent);
    copy.SetName(name);
    copy.SetActive(false);
    return copy;
}

engine::GameObject* ObjectPooling::FindFree(std::string_view name) const {
    for (const auto& pooled : pooledObjects) {
        engine::GameObject* copy = pooled.Get();
        // A copy not yet activated still counts as free, so asking twice for one name without
        // activating the first result gives the same object.
        if (copy != nullptr && !copy->ActiveInHierarchy() && copy->GetName() == name) {
            return copy;
        }
    }
    return nullptr;
}

const ObjectPoolItems* ObjectPooling::FindByTemplateName(std::string_view name) const {
    for (const ObjectPoolItems& item : itemsToPool) {
        if (const engine::Prefab* poolObject = item.poolObject.Get();
            poolObject != nullptr && poolObject->GetName() == name) {
            return &item;
        }
    }
    return nullptr;
}

engine::GameObject* ObjectPooling::GetPooledObject(std::string_view name) {
    return GetPooledObject(name, &GetGameObject());
}

engine::GameObject* ObjectPooling::GetPooledObject(std::string_view name,
                                                   engine::GameObject* parent) {
    return TakeOrCreate(name, parent, nullptr);
}

engine::GameObject* ObjectPooling::GetPooledObject(std::string_view name,
                                                   engine::GameObject* parent,
                                                   const glm::vec3& position,
                                                   const glm::vec3& scale) {
    const Placement placement{position, scale};
    return TakeOrCreate(name, parent, &placement);
}

engine::GameObject* ObjectPooling::TakeOrCreate(std::string_view name, engine::GameObject* parent,
                                                const Placement* placement) {
    if (engine::GameObject* stored = FindFree(name)) {
        return stored;  // handed out as it rests: parent, position and scale unchanged
    }
    const ObjectPoolItems* item = FindByTemplateName(name);
    if (item == nullptr) {
        return nullptr;
    }
    engine::GameObject& copy = MakeCopy(*item, parent);
    if (placement != nullptr) {
        copy.transform.SetPosition(placement->Position);
        copy.transform.LocalScale = placement->Scale;
    }
    // The record is not read after MakeCopy, since waking the copy may have changed itemsToPool.
    // Listing comes last, so a request made while the copy wakes cannot be handed it.
    pooledObjects.emplace_back(&copy);
    return &copy;
}

engine::GameObject* ObjectPooling::InstantiateByName(std::string_view name) {
    const ObjectPoolItems* item = FindByTemplateName(name);
    return item != nullptr ? &MakeCopy(*item, &GetGameObject()) : nullptr;
}
