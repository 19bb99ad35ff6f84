#pragma once

#include <string_view>
#include <vector>

#include "engine/GameObject.h"
#include "foundation/MonoSingleton.h"
#include "foundation/ObjectPoolItem.h"

// The game's one way to get pooled objects: templates asked for by name, copies handed back
// through Despawn. Built from the "CreateController" template, which carries ListItemPool.
class CreateController final : public MonoSingleton<CreateController> {
public:
    // Authored with the template; searched first match first.
    std::vector<ObjectPoolItem> ListItemPool;

    // Fills the pools of every record with a template and a positive count, in list order. Runs
    // once, when the controller wakes.
    void Preload();
    // A copy of the first record named `name`, set to `active`. Null, silently, when no record
    // has that name or its template is missing.
    [[nodiscard]] engine::GameObject* GetPoolObject(std::string_view name, bool active);
    // Hands a copy back to its pool; anything else is only deactivated.
    void Despawn(engine::GameObject& object);
    // Renames every record after its template (a tool for whoever authors the list).
    void UpdateAllPoolItem();

protected:
    // Single-instance step, then a "SmartPool" object under this one if the world has no pool
    // service yet, then Preload.
    void Awake() override;
};
