/*
 * Places the level's pieces and keeps them in two lists. CreateANewMonster() and
 * CreateANewTarget(), the latter also called by InitMap() for the level's stored records, share
 * PlacePiece(), which takes a copy from the pool by template name, ties it to its cell and
 * activates it. GetNearestTarget() searches ListTarget, and the end-of-game event empties both
 * lists. SummonCircleEffect runs on its own once enabled: it grows, waits and goes back to the
 * pool.
 */
#include "pieces/SpawnerManager.h"

#include <algorithm>

#include "board/GridController.h"
#include "board/MapManager.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Tweens.h"
#include "flow/Constant.h"
#include "flow/GameManager.h"
#include "flow/level/LevelData.h"
#include "foundation/CreateController.h"
#include "foundation/EnumUtil.h"
#include "foundation/EventHandler.h"
#include "foundation/EventID.h"
#include "pieces/BaseMonsterController.h"
#include "pieces/BaseTargetController.h"
#include "services/SoundManager.h"

namespace {
// Distance reported for a missing target; nothing at or beyond it is ever the nearest.
constexpr float kNoTargetDistance = 1000.0f;
// Height of the summoning circle above the monster's feet.
constexpr float kSummonCircleHeight = 1.0f;

// The pool finds templates by this exact text, so a type name "ROCK" at level 2 must have a
// template called "ROCK_2".
std::string LevelName(std::string_view typeName, int level) {
    return std::string(typeName) + "_" + std::to_string(level);
}
}  // namespace

std::string SpawnerManager::GetMonsterTemplateName(::MONSTER_TYPE type, int level) {
    return LevelName(EnumUtil::ToName(type), level);
}

std::string SpawnerManager::GetTargetTemplateName(::TARGET_TYPE type, int level) {
    return LevelName(EnumUtil::ToName(type), level);
}

void SpawnerManager::Awake() {
    // The delegate is bound to this object, so OnDestroy() has to remove it before the object is
    // gone.
    m_Events.Add<::END_STATE>(
        EventID::m_end_game,
        engine::Delegate<void(::END_STATE)>::Bind<&SpawnerManager::EndState>(this));
}

void SpawnerManager::OnDestroy() {
    m_Events.RemoveAll();
}

void SpawnerManager::InitMap(const LevelData& levelData) {
    for (const MapTargetData& record : levelData.ListMapTargetData) {
        if (!record.GridPosition) {
            continue;  // a record never placed on the board has no cell to stand on
        }
        CreateANewTarget(record.TARGET_TYPE, record.LevelTarget, *record.GridPosition);
    }
}

// Returns null, with an error logged, when there is no pool, no copy or no T on the copy. A
// missing cell is no failure: the piece is still placed at the position's world point, with a null
// CurrentGridController.
template <class T>
T* SpawnerManager::PlacePiece(const std::string& templateName, const GridPosition& gridPosition) {
    CreateController* pool = CreateController::Instance();
    engine::GameObject* copy = pool != nullptr ? pool->GetPoolObject(templateName, false) : nullptr;
    T* piece = copy != nullptr ? copy->GetComponent<T>() : nullptr;
    if (piece == nullptr) {
        engine::Log::Error("Khong load dc: " + templateName);
        if (copy != nullptr) {
            pool->Despawn(*copy);  // a copy of the wrong kind goes straight back
        }
        return nullptr;
    }
    ::MapManager* map = GameManager != nullptr ? GameManager->MapManager : nullptr;
    GridController* cell = map != nullptr ? map->GetGridById(gridPosition) : nullptr;
    // The piece knows its cell, and the cell counts as occupied, before activation, because code
    // run by the enable hook may already need both.
    piece->CurrentGridController = cell;
    if (cell != nullptr) {
        cell->isEmpty = false;
    }
    copy->transform.LocalPosition =
        Constant::GridWorldPosition(gridPosition.PosX(), gridPosition.PosZ());
    // Activated before it becomes the cell's piece: its enable hook resets it from its template,
    // and an ally target already at its top level is harvested right here.
    copy->SetActive(true);
    if (cell != nullptr) {
        cell->BaseObj = piece;
    }
    return piece;
}

BaseMonsterController* SpawnerManager::CreateANewMonster(::MONSTER_TYPE _MONSTER_TYPE, int level,
                                                         const GridPosition& gridPosition) {
    BaseMonsterController* monster = PlacePiece<BaseMonsterController>(
        GetMonsterTemplateName(_MONSTER_TYPE, level), gridPosition);
    if (monster == nullptr) {
        return nullptr;
    }
    ListMonster.push_back(monster);
    // The circle takes the monster's position before Appear() runs, since an entrance may move the
    // monster away to fly it in.
    DoFxSummon(monster->GetGameObject().transform.GetPosition());
    if (level == 1) {
        monster->Appear();
    }
    return monster;
}

BaseTargetController* SpawnerManager::CreateANewTarget(::TARGET_TYPE _TARGET_TYPE, int level,
                                                       const GridPosition& gridPosition) {
    // NONE is an ordinary "no target" answer; stopping here keeps it from being looked up as a
    // template and logged as an error.
    if (_TARGET_TYPE == ::TARGET_TYPE::NONE) {
        return nullptr;
    }
    BaseTargetController* target =
        PlacePiece<BaseTargetController>(GetTargetTemplateName(_TARGET_TYPE, level), gridPosition);
    if (target == nullptr) {
        return nullptr;
    }
    ListTarget.push_back(target);
    // Published after the target is listed and on its cell, so listeners can already find it; a
    // target created at level 2 or above is not announced.
    if (level == 1) {
        EventHandler::ExecuteEvent<BaseTargetController*>(EventID::m_create_new_target, target);
    }
    return target;
}

void SpawnerManager::DoFxSummon(const glm::vec3& position) {
    if (SoundManager* sound = SoundManager::Instance()) {
        sound->PlayAudioClip(SoundType::SUMMON, true);
    }
    CreateController* pool = CreateController::Instance();
    engine::GameObject* circle =
        pool != nullptr ? pool->GetPoolObject("SummonCircle", false) : nullptr;
    if (circle == nullptr) {
        return;
    }
    circle->transform.SetPosition({position.x, position.y + kSummonCircleHeight, position.z});
    circle->SetActive(true);
}

// Walks the whole list and keeps the best cell so far; null means that no target qualified.
GridController* SpawnerManager::GetNearestTarget(
    const GridPosition& CurrentPos, const std::vector<const GridPosition*>& ExcludePositions) {
    float bestDistance = kNoTargetDistance;
    GridController* bestCell = nullptr;
    for (BaseTargetController* target : ListTarget) {
        GridController* cell = target != nullptr ? target->CurrentGridController : nullptr;
        // Being listed does not prove that a target is in play: its cell may have been freed, or
        // its object may be inactive in the pool.
        if (cell == nullptr || cell->isEmpty || !target->GetGameObject().ActiveInHierarchy()) {
            continue;
        }
        const GridPosition* own = &cell->GridData.GridPosition;
        // Compares addresses, not coordinates: a caller must pass pointers to the cells' own
        // GridPosition objects, as a copy with equal values excludes nothing.
        if (std::find(ExcludePositions.begin(), ExcludePositions.end(), own) !=
            ExcludePositions.end()) {
            continue;
        }
        const float distance = CheckExistAndCalculateDistanceGrid(target, CurrentPos);
        // With distances 3, 2 and 2 in list order, the second target wins and the third does not
        // replace it.
        if (distance < bestDistance) {  // strictly: ties keep the earlier target
            bestDistance = distance;
            bestCell = cell;
        }
    }
    return bestCell;
}

float SpawnerManager::CheckExistAndCalculateDistanceGrid(const BaseTargetController* BTC,
                                                         const GridPosition& Pos02) const {
    if (BTC == nullptr || BTC->CurrentGridController == nullptr) {
        return kNoTargetDistance;
    }
    return ::GameManager::CalculateDistanceGrid(BTC->CurrentGridController->GridData.GridPosition,
                                                Pos02);
}

// Drops only the pointers, whatever the end state; the pieces themselves are not despawned here.
// Until new targets are created, GetNearestTarget() returns null.
void SpawnerManager::EndState(::END_STATE /*state*/) {
    ListMonster.clear();
    ListTarget.clear();
}

void SummonCircleEffect::OnEnable() {
    engine::GameObject& circle = GetGameObject();
    // Pooled circles are reused, so a tween left from the last use is stopped before the scale
    // restarts at 0.2. Growth to full size takes half of LifeSeconds, and the circle stays at that
    // size for the other half.
    engine::Tweens::Kill(&circle);
    circle.transform.LocalScale = glm::vec3(0.2f);
    engine::Tweens::Scale(circle, 1.0f, LifeSeconds * 0.5f);
    StartRoutine(RemoveLater());
}

engine::Routine SummonCircleEffect::RemoveLater() {
    co_await engine::WaitForSeconds(LifeSeconds);
    Dead();
}

void SummonCircleEffect::Dead() {
    if (CreateController* pool = CreateController::Existing()) {
        pool->Despawn(GetGameObject());
    }
}
