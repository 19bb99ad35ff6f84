/*
 * Holds the state of one board cell: its position and type, the piece on it, its ground texture
 * and its preview marks. Init resets a pooled copy and fills it for a new board. After that the
 * type changes through Downgrade or TransformByType, which both report the old type as collected,
 * swap the properties, redraw and then announce the new type. A droplet fired at the cell ends in
 * the same path: its landing callback hits the piece first and the ground second. When the level
 * is left, the cell clears itself and returns to the pool.
 */
#include "board/GridController.h"

#include <string>

#include "board/VFXMove.h"
#include "engine/Delegate.h"
#include "engine/GameObject.h"
#include "engine/GroundQuad.h"
#include "engine/Log.h"
#include "engine/Sprite.h"
#include "flow/ConfigController.h"
#include "flow/Facade.h"
#include "flow/GameManager.h"
#include "flow/GridConfig.h"
#include "foundation/CreateController.h"
#include "foundation/EnumUtil.h"
#include "foundation/EventHandler.h"
#include "foundation/EventID.h"
#include "foundation/PoolIdentify.h"
#include "pieces/BaseMainController.h"
#include "services/SoundManager.h"

namespace {
// The cell type table of the running game; null when it is missing.
const GridConfig* CellTable() {
    Facade* facade = Facade::Instance();
    if (facade == nullptr || facade->ConfigController == nullptr) {
        return nullptr;
    }
    return facade->ConfigController->GridConfig.get();
}
}  // namespace

void GridController::Awake() {
    // A copy that already holds its subscriptions must not add them again, or its handlers would
    // be registered twice.
    if (!m_Events.Empty()) {
        return;
    }
    m_Events.Add<::END_STATE>(
        EventID::m_end_game,
        engine::Delegate<void(::END_STATE)>::Bind<&GridController::EndState>(this));
    m_Events.Add<>(EventID::m_despawn,
                   engine::Delegate<void()>::Bind<&GridController::LeaveLevel>(this));
}

void GridController::OnDestroy() {
    m_Events.RemoveAll();
}

void GridController::Init(const ::GridData& gridData, const glm::vec3& newPos) {
    // A pooled copy starts its new board clean: nothing of its last level (a piece, a mark of
    // the preview, a small flame's transform) carries over.
    isEmpty = true;
    BaseObj = nullptr;
    isTransformed = false;
    DisableShowCan();
    GetGameObject().transform.SetPosition(newPos);
    // Visualize and CheckTransformNewTargetGrid both read GridData, so it is set before them;
    // listeners to the new-grid event also find the cell already in place and drawn.
    GridData = gridData;
    Visualize();
    CheckTransformNewTargetGrid();
}

// The sprite is looked up by the name of the cell type, and offset and scale narrow the texture to
// that sprite's rectangle. When the renderer, the properties or the sprite is missing, the texture
// stays as it was.
void GridController::Visualize() {
    if (MeshRenderer == nullptr || !GridData.GridProperties) {
        return;
    }
    Facade* facade = Facade::Instance();
    const engine::Sprite* sprite =
        facade != nullptr
            ? facade->GetSpriteGameplay(EnumUtil::ToName(GridData.GridProperties->GRID_TYPE))
            : nullptr;
    if (sprite == nullptr) {
        return;
    }
    MeshRenderer->SetTexture(sprite->GetTexture());
    MeshRenderer->TextureOffset = UVToOffset(sprite->Uvs());
    MeshRenderer->TextureScale = UVToScale(sprite->Uvs());
}

glm::vec2 GridController::UVToOffset(const std::array<glm::vec2, 4>& uv) {
    return uv[2];
}

// The span from corner uv[2], which is also the offset, to corner uv[1]. With uv[2] = (0.25, 0.5)
// and uv[1] = (0.5, 0.75) the offset is (0.25, 0.5) and the scale (0.25, 0.25).
glm::vec2 GridController::UVToScale(const std::array<glm::vec2, 4>& uv) {
    return uv[1] - uv[2];
}

// Raises the event for types other than NORMAL. Call it once the new properties are in place,
// since listeners receive the cell itself and read its current type.
void GridController::CheckTransformNewTargetGrid() {
    if (GridData.GridProperties && GridData.GridProperties->GRID_TYPE != ::GRID_TYPE::NORMAL) {
        EventHandler::ExecuteEvent<GridController*>(EventID::m_create_new_grid, this);
    }
}

void GridController::ShowCanMerge() {
    if (canMergeObj != nullptr) {
        canMergeObj->SetActive(true);
    }
}

void GridController::ShowCanDamage() {
    if (canDamageObj != nullptr) {
        canDamageObj->SetActive(true);
    }
}

void GridController::ShowCannotMergeGrid() {
    if (cannotMergeGrid != nullptr) {
        cannotMergeGrid->SetActive(true);
    }
}

void GridController::DisableShowCan() {
    for (engine::GameObject* mark : {canMergeObj, canDamageObj, cannotMergeGrid}) {
        if (mark != nullptr) {
            mark->SetActive(false);
        }
    }
}

// An empty cell is clear only on NORMAL ground, while an occupied one is clear only when its piece
// is a monster, whatever the ground. A cell marked occupied but without a piece is not clear.
bool GridController::isClear() const {
    if (isEmpty) {
        return GridData.GridProperties && GridData.GridProperties->GRID_TYPE == ::GRID_TYPE::NORMAL;
    }
    return BaseObj != nullptr && BaseObj->MAIN_TYPE() == ::MAIN_TYPE::MONSTER;
}

// A cell without properties does not count as a hole.
bool GridController::IsHole() const {
    return GridData.GridProperties && GridData.GridProperties->GRID_TYPE == ::GRID_TYPE::NONE;
}

// Moves the cell one step down the type table, keyed by Hp: a cell with Hp 2 takes the entry for
// Hp 1. Hp 0 is the bottom and stays.
void GridController::Downgrade() {
    // A cell without properties (its type was missing from the table) cannot be lowered.
    if (!GridData.GridProperties || GridData.GridProperties->Hp == 0) {
        return;
    }
    // Must run before the swap below, so that listeners still see the type being removed.
    CollectItem();
    const GridConfig* table = CellTable();
    // Without a table the properties become null; redraw and announcement then do nothing, and
    // later calls return at the check above.
    GridData.GridProperties =
        table != nullptr ? table->GetGridProperty(GridData.GridProperties->Hp - 1) : nullptr;
    Visualize();
    CheckTransformNewTargetGrid();
}

// Sets the type directly instead of stepping down by Hp. The isTransformed mark makes the next
// ground hit in CheckDoEffectGrid spare the new type once.
void GridController::TransformByType(::GRID_TYPE gridType) {
    isTransformed = true;
    CollectItem();
    const GridConfig* table = CellTable();
    GridData.GridProperties = table != nullptr ? table->GetGridProperty(gridType) : nullptr;
    Visualize();
    CheckTransformNewTargetGrid();
}

// Reports the cell only while the game state is START, so type changes made in other states are
// not collected.
void GridController::CollectItem() {
    GameManager* levelManager = GameManager::Instance();
    if (levelManager != nullptr && levelManager->GetGAME_STATE() == ::GAME_STATE::START) {
        EventHandler::ExecuteEvent<GridController*>(EventID::m_collect_grid, this);
    }
}

void GridController::EndState(::END_STATE /*state*/) {}

// The piece is only forgotten here, not despawned; the cell itself goes back to the pool.
void GridController::Dead() {
    isEmpty = true;
    BaseObj = nullptr;
    if (CreateController* pools = CreateController::Instance()) {
        pools->Despawn(GetGameObject());
    }
}

void GridController::LeaveLevel() {
    // Every copy hears the level end, those resting in the pool too: they have no board to leave.
    if (PoolIdentify::IsStored(GetGameObject())) {
        return;
    }
    Dead();
}

void GridController::FireDroplet(BaseMainController* Obj) {
    CreateController* pools = CreateController::Instance();
    engine::GameObject* droplet =
        pools != nullptr ? pools->GetPoolObject("Droplets", false) : nullptr;
    VFXMove* move = droplet != nullptr ? droplet->GetComponent<VFXMove>() : nullptr;
    if (move == nullptr) {
        // Without the effect the hit still has to happen, or the skill would be lost.
        engine::Log::Warning("No \"Droplets\" effect in the pools: the droplet lands at once");
        if (droplet != nullptr && pools != nullptr) {
            pools->Despawn(*droplet);
        }
        CheckDoEffectBaseObj(Obj);
        CheckDoEffectGrid(Obj);
        return;
    }
    // Without a source piece the droplet starts from the world origin.
    const glm::vec3 start =
        Obj != nullptr ? Obj->GetGameObject().transform.GetPosition() : glm::vec3(0.0f);
    // Init comes before activation and DoAction, so the flight has its end points and callback
    // when it starts. The callback captures plain pointers: this cell, the droplet and Obj must
    // still exist when it lands.
    move->Init(start, GetGameObject().transform.GetPosition(),
               [this, droplet, Obj] { OnDropletLanded(*droplet, Obj); });
    droplet->SetActive(true);
    move->DoAction();
}

void GridController::OnDropletLanded(engine::GameObject& droplet, BaseMainController* Obj) {
    if (auto* move = droplet.GetComponent<VFXMove>()) {
        move->Dead();
    }
    if (SoundManager* sound = SoundManager::Instance()) {
        sound->PlayAudioClip(SoundType::DROPLET_HIT, true);
    }
    // The piece reacts before the ground, so if its reaction transforms this cell, the mark set
    // there already shields the new type from this same hit.
    CheckDoEffectBaseObj(Obj);
    CheckDoEffectGrid(Obj);
}

void GridController::CheckDoEffectBaseObj(BaseMainController* Obj) {
    if (!isEmpty && BaseObj != nullptr) {
        BaseObj->OnProcessBullet(Obj);
    }
}

// A hit from a TARGET piece leaves the ground alone. Otherwise a freshly transformed cell uses up
// its mark instead of being lowered: transformed to a type with Hp 2, it keeps 2 after the first
// hit and drops to 1 on the second.
void GridController::CheckDoEffectGrid(BaseMainController* Obj) {
    if (Obj != nullptr && Obj->MAIN_TYPE() == ::MAIN_TYPE::TARGET) {
        return;
    }
    if (!isTransformed) {
        Downgrade();
    } else {
        isTransformed = false;
    }
}
