#pragma once

#include <cstdint>
#include <glm/vec3.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Resources.h"
#include "foundation/MonoSingleton.h"

// One template of ObjectPooling's flat list.
struct ObjectPoolItems {
    // Given to every copy of this record.
    std::string name;
    // Copies made when ObjectPooling wakes.
    int32_t poolAmount = 0;
    engine::Weak<engine::Prefab> poolObject;
    // Authored with the data; nothing reads it.
    bool shouldExpand = false;
};

// A second, independent pool: a flat list of copies found by name. Copies are made (inactive)
// when it wakes and on demand; it never takes them back, a copy is free again once it is no
// longer active in the hierarchy. Built from the "ObjectPooling" template, which carries
// itemsToPool.
class ObjectPooling final : public MonoSingleton<ObjectPooling> {
public:
    std::vector<ObjectPoolItems> itemsToPool;
    // Every copy made for the list, in creation order; destroyed ones read as empty.
    std::vector<engine::Weak<engine::GameObject>> pooledObjects;

    // The first listed copy named `name` that is not active in the hierarchy, as it is.
    // Otherwise a new inactive copy of the first record whose template (not record) is named
    // `name`, named after the record, listed and placed under this object. Null when neither.
    [[nodiscard]] engine::GameObject* GetPooledObject(std::string_view name);
    // The same; a new copy goes under `parent` (a root object when null).
    [[nodiscard]] engine::GameObject* GetPooledObject(std::string_view name,
                                                      engine::GameObject* parent);
    // The same; a new copy goes under `parent`, at world position `position`, with local scale
    // `scale`. A listed copy is returned where it is.
    [[nodiscard]] engine::GameObject* GetPooledObject(std::string_view name,
                                                      engine::GameObject* parent,
                                                      const glm::vec3& position,
                                                      const glm::vec3& scale);
    // A new inactive copy of the first record whose template is named `name`, named after the
    // record and placed under this object, but not listed. Null when no record matches.
    [[nodiscard]] engine::GameObject* InstantiateByName(std::string_view name);

protected:
    // Single-instance step, then poolAmount inactive copies of each record, in order.
    void Awake() override;

private:
    [[nodiscard]] engine::GameObject* FindFree(std::string_view name) const;
    [[nodiscard]] const ObjectPoolItems* FindByTemplateName(std::string_view name) const;
    // An inactive copy of the record under `parent`.
    engine::GameObject& MakeCopy(const ObjectPoolItems& item, engine::GameObject* parent);
    struct Placement {
        glm::vec3 Position;
        glm::vec3 Scale;
    };
    // The first free copy of that name, or a new one under `parent` (placed when asked).
    engine::GameObject* TakeOrCreate(std::string_view name, engine::GameObject* parent,
                                     const Placement* placement);
};
