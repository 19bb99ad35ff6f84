#pragma once

#include <array>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/Component.h"
#include "flow/GameEnums.h"
#include "flow/PhaseInterfaces.h"
#include "flow/level/GridData.h"
#include "foundation/EffectInterfaces.h"
#include "foundation/EventSubscriptions.h"
#include "foundation/IDead.h"

namespace engine {
class GameObject;
class GroundQuad;
}  // namespace engine
class BaseMainController;

// One cell of the board: its position and type, the piece standing on it, its surface and the
// three marks of the merge preview. Droplets land here: the piece on the cell is hit first, then
// the cell is lowered one step towards a plain cell.
//
// Subscribes, the first time its object becomes active, "end_game" (EndState) and "despawn"
// (Dead); the subscriptions stay for the life of the object, pooled or not.
class GridController : public engine::Component,
                       public ICollectItem,
                       public IEndState,
                       public IDead {
public:
    // Position and properties. The properties are a shared entry of the cell type table (or the
    // cell's private default); the cell swaps the reference when its type changes and never
    // writes to the entry.
    ::GridData GridData;
    // No piece stands on the cell.
    bool isEmpty = true;
    // The piece on the cell; meaningful only while isEmpty is false.
    BaseMainController* BaseObj = nullptr;
    // Marks of the merge preview: merge, damage, no merge. Inactive at rest.
    engine::GameObject* canMergeObj = nullptr;
    engine::GameObject* canDamageObj = nullptr;
    engine::GameObject* cannotMergeGrid = nullptr;
    // The cell's surface.
    engine::GroundQuad* MeshRenderer = nullptr;
    // The type was changed by TransformByType since the last droplet: the next droplet from a
    // monster only clears this flag instead of lowering the cell.
    bool isTransformed = false;

    // Starts the cell on a new board: empty, no marks, not transformed; places it at `newPos`
    // (world position), stores the data, draws it and announces it as a goal cell when it is not
    // NORMAL.
    void Init(const ::GridData& gridData, const glm::vec3& newPos);
    // Shows the sprite of the cell's GRID_TYPE on the surface. Nothing without properties.
    void Visualize();
    // Texture offset and scale that show exactly a sprite's rectangle: its lowest corner and its
    // size, from the corners in engine::Sprite::Uvs() order.
    [[nodiscard]] static glm::vec2 UVToOffset(const std::array<glm::vec2, 4>& uv);
    [[nodiscard]] static glm::vec2 UVToScale(const std::array<glm::vec2, 4>& uv);
    // Publishes "create_new_grid" with this cell when its type is not NORMAL.
    void CheckTransformNewTargetGrid();

    void ShowCanMerge();
    void ShowCanDamage();
    void ShowCannotMergeGrid();
    // Hides all three marks.
    void DisableShowCan();

    // Empty: the cell is NORMAL. Occupied: the piece is a monster.
    [[nodiscard]] bool isClear() const;
    // A hole in the board (type NONE): no piece ever stands on it, so the well and every other
    // summons pass it by.
    [[nodiscard]] bool IsHole() const;
    // Empty and not a hole: a piece may be put here.
    [[nodiscard]] bool IsFree() const { return isEmpty && !IsHole(); }
    // One step down the type table by hit points; nothing at Hp 0 (or without properties).
    void Downgrade();
    // Takes the table's entry for `gridType` and marks the cell transformed.
    void TransformByType(::GRID_TYPE gridType);

    // "collect_grid" with this cell, only while the level is being played (GAME_STATE START).
    void CollectItem() override;
    // Nothing: a cell does not react to the level's result.
    void EndState(::END_STATE state) override;
    // Empties the cell and returns its object to the pool.
    void Dead() override;
    // "despawn" (the level is left): Dead, unless the cell is resting in its pool.
    void LeaveLevel();

    // Sends a droplet from `Obj` to this cell; on landing the piece then on the cell is hit, with
    // the state at landing time.
    virtual void FireDroplet(BaseMainController* Obj);
    void DoEffectToBaseObj(BaseMainController* Obj) { FireDroplet(Obj); }
    // Lowers the cell unless `Obj` is a target; a transformed cell only loses its flag.
    virtual void CheckDoEffectGrid(BaseMainController* Obj);
    // Hits the piece standing on the cell, if any.
    virtual void CheckDoEffectBaseObj(BaseMainController* Obj);

protected:
    void Awake() override;
    // A cell destroyed with its pool must not hear a later "despawn" or "end_game".
    void OnDestroy() override;

private:
    // The landing of one droplet fired by `Obj`; `droplet` is the flying effect's object.
    void OnDropletLanded(engine::GameObject& droplet, BaseMainController* Obj);
    // Its event subscriptions, all removed when it is destroyed.
    EventSubscriptions m_Events;
};
