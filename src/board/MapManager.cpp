/*
 * Fills a list with pooled cells for one level and answers position, free-cell and full-board
 * queries by scanning that list. Position lookups also depend on GameManager's current level,
 * whose width and height bound them. Events bound in Awake drive the merge preview and the
 * confetti, while an explosion starts with a direct call and runs on as a routine that reorders
 * the same list. The preview remembers which cells it marked, so the next preview or a disable
 * event can hide them first.
 */
#include "board/MapManager.h"

#include <algorithm>

#include "board/GridController.h"
#include "engine/Delegate.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ParticleBurst.h"
#include "engine/Random.h"
#include "flow/ConfigController.h"
#include "flow/Constant.h"
#include "flow/Facade.h"
#include "flow/GameManager.h"
#include "flow/GridConfig.h"
#include "flow/HapticFeedback.h"
#include "flow/PlayerData.h"
#include "flow/level/GridData.h"
#include "flow/level/LevelData.h"
#include "flow/level/MapTargetData.h"
#include "foundation/CreateController.h"
#include "foundation/EventHandler.h"
#include "foundation/EventID.h"
#include "foundation/LevelScope.h"
#include "foundation/Utils.h"
#include "pieces/BaseMonsterController.h"

// Pointing at the board's own list lets DisableShowCan dereference the pointer before any preview
// was shown. Only the address is taken here, so it does not matter that the member is constructed
// later.
MapManager::MapManager() : ListShowDamageObj(&m_OwnShowDamageObj) {}

MapManager::~MapManager() = default;

namespace {
using MonsterAction = engine::Delegate<void(BaseMonsterController*)>;
using PlainAction = engine::Delegate<void()>;
using EndAction = engine::Delegate<void(::END_STATE)>;
}  // namespace

void MapManager::Awake() {
    m_Events.Add<BaseMonsterController*>(EventID::m_showCanMerge,
                                         MonsterAction::Bind<&MapManager::ShowCanMerge>(this));
    m_Events.Add<BaseMonsterController*>(EventID::m_show_cannnot_merge,
                                         MonsterAction::Bind<&MapManager::ShowCannotMerge>(this));
    m_Events.Add<>(EventID::m_disable_show_canmerge,
                   PlainAction::Bind<&MapManager::DisableShowCan>(this));
    m_Events.Add<::END_STATE>(EventID::m_end_game, EndAction::Bind<&MapManager::EndState>(this));
    m_Events.Add<>(EventID::m_start_game, PlainAction::Bind<&MapManager::OnStartGame>(this));
}

void MapManager::OnDestroy() {
    m_Events.RemoveAll();
}

void MapManager::LoadLevel(const LevelData& levelData) {
    // Drops the pointers only; the cell objects belong to the pools.
    ListGridController.clear();
    LoadGridInMap(levelData);
}

void MapManager::LoadGridInMap(const LevelData& levelData) {
    CreateController* pools = CreateController::Instance();
    Facade* facade = Facade::Instance();
    const GridConfig* table = facade != nullptr && facade->ConfigController != nullptr
                                  ? facade->ConfigController->GridConfig.get()
                                  : nullptr;
    const engine::Transform& board = GetGameObject().transform;
    for (int c = 0; c < levelData.Width; ++c) {
        // Positions count from 1 while the loops count from 0, hence the + 1 below. Until a
        // shuffle, cell (x, z) sits at index (x - 1) * Height + (z - 1): with Height 4, cell (2,
        // 3) is at 1 * 4 + 2 = 6.
        for (int r = 0; r < levelData.Height; ++r) {
            engine::GameObject* copy =
                pools != nullptr ? pools->GetPoolObject("Grid", false) : nullptr;
            GridController* cell = copy != nullptr ? copy->GetComponent<GridController>() : nullptr;
            if (cell == nullptr) {
                engine::Log::Error("The pools have no \"Grid\" cell: the board is left incomplete");
                return;
            }
            ::GridData gridData;
            gridData.GridPosition.SetPosX(c + 1);
            gridData.GridPosition.SetPosZ(r + 1);
            const MapTargetData* record = nullptr;
            // A position without a record keeps the properties a new GridData starts with. A
            // record without a type table gives null properties, for which the cell draws nothing.
            if (TryGetTarget(gridData.GridPosition, levelData, record)) {
                gridData.GridProperties =
                    table != nullptr ? table->GetGridProperty(record->GRID_TYPE) : nullptr;
            }
            // The grid position is local to the board, so TransformPoint makes it the world
            // position Init expects. Init comes before SetActive so that the cell is placed and
            // drawn by the time it is active.
            cell->Init(gridData, board.TransformPoint(Constant::GridWorldPosition(c + 1, r + 1)));
            copy->SetActive(true);
            ListGridController.push_back(cell);
        }
    }
}

bool MapManager::TryGetTarget(const GridPosition& gridPosition, const LevelData& levelData,
                              const MapTargetData*& TargetData) {
    TargetData = nullptr;
    for (const MapTargetData& record : levelData.ListMapTargetData) {
        // Records without a position are skipped, and when two share a position the earlier one
        // wins.
        if (record.GridPosition && record.GridPosition->Equal(gridPosition)) {
            TargetData = &record;
            return true;
        }
    }
    return false;
}

GridController* MapManager::GetGridById(const ::GridData& gridData) const {
    return GetGridById(gridData.GridPosition.PosX(), gridData.GridPosition.PosZ());
}

GridController* MapManager::GetGridById(const GridPosition& gridPosition) const {
    return GetGridById(gridPosition.PosX(), gridPosition.PosZ());
}

GridController* MapManager::GetGridById(int PosX, int PosZ) const {
    const LevelData* level = GameManager != nullptr ? GameManager->CurrentLevelData : nullptr;
    if (level == nullptr || PosX < 1 || PosX > level->Width || PosZ < 1 || PosZ > level->Height) {
        return nullptr;
    }
    // A scan rather than a computed index, because an explosion shuffles the list and the layout
    // order is then gone.
    for (GridController* cell : ListGridController) {
        if (cell->GridData.GridPosition.Equal(PosX, PosZ)) {
            return cell;
        }
    }
    return nullptr;
}

GridController* MapManager::GetRandomEmptyGrid() const {
    if (IsFullGrid()) {
        return nullptr;
    }
    const auto empty =
        static_cast<int>(std::count_if(ListGridController.begin(), ListGridController.end(),
                                       [](const GridController* cell) { return cell->IsFree(); }));
    // The how-manieth empty cell, in board order.
    int left = engine::Rng().Range(0, empty);
    for (GridController* cell : ListGridController) {
        // The countdown moves only on free cells, since && skips it for the others. With 5 free
        // cells and a draw of 2, the first two free cells lower it to 0 and the third is returned.
        if (cell->IsFree() && left-- == 0) {
            return cell;
        }
    }
    return nullptr;
}

bool MapManager::IsFullGrid() const {
    for (const GridController* cell : ListGridController) {
        if (cell->IsFree()) {
            return false;
        }
    }
    return true;
}

void MapManager::ShowCanMerge(BaseMonsterController* BaseMonster) {
    // Must run before the two pointers below are replaced, or the previous preview's marks would
    // stay on the board with nothing left to find them by.
    DisableShowCan();
    if (BaseMonster == nullptr) {
        return;
    }
    ShowCanMergeObj = BaseMonster->CurrentGridController;
    if (ShowCanMergeObj != nullptr) {
        ShowCanMergeObj->ShowCanMerge();
    }
    // Empties the list of the preview before this one. It has to happen before the new list is
    // fetched: when the same monster is previewed twice, both are the same list and a later clear
    // would lose the new cells.
    ListShowDamageObj->clear();
    ListShowDamageObj = &BaseMonster->GetListToDoEffectForNextLevel();
    for (GridController* cell : *ListShowDamageObj) {
        if (cell != nullptr) {
            cell->ShowCanDamage();
        }
    }
}

void MapManager::ShowCannotMerge(BaseMonsterController* BaseMonster) {
    // The damage list is left as it was; only its marks are hidden, so hiding them again later
    // changes nothing.
    DisableShowCan();
    if (BaseMonster == nullptr) {
        return;
    }
    ShowCanMergeObj = BaseMonster->CurrentGridController;
    if (ShowCanMergeObj != nullptr) {
        ShowCanMergeObj->ShowCannotMergeGrid();
    }
}

// Both pointers are kept after hiding, so repeated calls are harmless.
void MapManager::DisableShowCan() {
    if (ShowCanMergeObj != nullptr) {
        ShowCanMergeObj->DisableShowCan();
    }
    for (GridController* cell : *ListShowDamageObj) {
        if (cell != nullptr) {
            cell->DisableShowCan();
        }
    }
}

void MapManager::Explode(BaseMonsterController* _BaseMonster) {
    if (_BaseMonster == nullptr) {
        return;
    }
    HapticFeedback::Pulse(HapticPulse::EXPLOSION);
    _BaseMonster->Giantize();
    CreateController* pools = CreateController::Instance();
    if (engine::GameObject* aura =
            pools != nullptr ? pools->GetPoolObject("VFXMagicAura", false) : nullptr) {
        glm::vec3 place =
            _BaseMonster->CurrentGridController != nullptr
                ? _BaseMonster->CurrentGridController->GetGameObject().transform.GetPosition()
                : _BaseMonster->GetGameObject().transform.GetPosition();
        // Only x and z come from the cell, or from the monster when it has none; y is replaced,
        // not added to.
        place.y = AuraHeight;
        aura->transform.SetPosition(place);
        aura->SetActive(true);
    }
    EventHandler::ExecuteEvent(EventID::m_start_turn);
    BeginExplosionRoutine(_BaseMonster);
}

void MapManager::BeginExplosionRoutine(BaseMainController* source) {
    // Work of the level: it fires at every cell even after a win, but never at the next board.
    LevelScope::Start(*this, ExplodeRoutine(source));
}

engine::Routine MapManager::ExplodeRoutine(BaseMainController* source) {
    // This reorders the board's own list, so later random draws and scans walk the shuffled order
    // too.
    Utils::Shuffle2(ListGridController);
    const engine::WaitForSeconds wait(ExplosionDropletInterval);
    // Over a copy: a droplet that lands meanwhile may change the board, yet this explosion still
    // fires at the cells it began with (the level's end stops it with the board).
    std::vector<GridController*> cells = m_ExplosionCells.Take();
    cells.assign(ListGridController.begin(), ListGridController.end());
    for (GridController* cell : cells) {
        cell->FireDroplet(source);
        // The wait follows each droplet, the last included. On 20 cells the first leaves at once,
        // the last after 19 * 0.08 = 1.52 s, and the routine ends at 1.6 s.
        co_await wait;
    }
    m_ExplosionCells.Give(std::move(cells));
}

void MapManager::EndState(::END_STATE state) {
    // Reduced motion: no burst flying over the board.
    const ::PlayerData* profile = Facade::CurrentPlayerData();
    // Without a profile, motion counts as not reduced and the confetti is shown.
    const bool stillScreen = profile != nullptr && profile->ReducedMotion();
    if (state != ::END_STATE::WIN || FXConfetti == nullptr) {
        return;
    }
    auto* burst = FXConfetti->GetComponent<engine::ParticleBurst>();
    if (!stillScreen) {
        // The object is activated before its burst is played, and also when it has no burst
        // component.
        FXConfetti->SetActive(true);
        if (burst != nullptr) {
            burst->Play();
        }
    } else if (burst != nullptr) {
        // The burst's flights come from the game's generator: made and dropped unseen, they
        // leave it where a shown burst would, so the boards after a win do not depend on how
        // the player likes the screen to move.
        burst->Play();
        burst->Stop();
    }
}

void MapManager::OnStartGame() {
    if (FXConfetti != nullptr) {
        FXConfetti->SetActive(false);
    }
}
