/*
 * Spends and refunds the player's summons. A touch starts a coroutine that asks the game manager
 * for one monster at a time and lowers the count after each success. Collection events work the
 * other way: a delayed check of the cell, then a flying slime that adds one on landing. Every
 * change of the count goes through SetCurrentCreateNumber, which keeps the text in step.
 */
#include "pieces/CreatorWellController.h"

#include <string>

#include "board/GridController.h"
#include "board/MapManager.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Tweens.h"
#include "engine/WorldText.h"
#include "flow/GameManager.h"
#include "flow/level/LevelData.h"
#include "foundation/CreateController.h"
#include "foundation/EventHandler.h"
#include "foundation/EventID.h"
#include "foundation/LevelScope.h"
#include "foundation/WaitForSecondCache.h"
#include "pieces/BaseTargetController.h"
#include "pieces/LevelParts.h"
#include "services/SoundManager.h"

namespace {
using TargetHandler = engine::Delegate<void(BaseTargetController*)>;
using CellHandler = engine::Delegate<void(GridController*)>;
using NoArgument = engine::Delegate<void()>;
using EndHandler = engine::Delegate<void(::END_STATE)>;

// The handler name is overloaded, so the cast picks one overload; Bind needs a single member
// pointer as its template argument.
constexpr auto kOnTarget = static_cast<void (CreatorWellController::*)(BaseTargetController*)>(
    &CreatorWellController::OnComplelteOneTarget);
constexpr auto kOnCell = static_cast<void (CreatorWellController::*)(GridController*)>(
    &CreatorWellController::OnComplelteOneTarget);

// Without a game manager the level counts as not played, so touches and collections are ignored.
[[nodiscard]] bool LevelIsPlayed() {
    const GameManager* manager = GameManager::Instance();
    return manager != nullptr && manager->GetGAME_STATE() == ::GAME_STATE::START;
}

void PlayCompleteSound() {
    if (SoundManager* sound = SoundManager::Instance()) {
        sound->PlayAudioClip(SoundType::ONE_TARGET_COMPLETE, true);
    }
}
}  // namespace

void CreatorWellController::Awake() {
    m_Events.Add<>(EventID::m_start_turn,
                   NoArgument::Bind<&CreatorWellController::StartTurn>(this));
    m_Events.Add<>(EventID::m_next_turn, NoArgument::Bind<&CreatorWellController::NextTurn>(this));
    m_Events.Add<>(EventID::m_start_game,
                   NoArgument::Bind<&CreatorWellController::OnStartGame>(this));
    m_Events.Add<::END_STATE>(EventID::m_end_game,
                              EndHandler::Bind<&CreatorWellController::EndState>(this));
    m_Events.Add<BaseTargetController*>(EventID::m_collect_one_target,
                                        TargetHandler::Bind<kOnTarget>(this));
    m_Events.Add<GridController*>(EventID::m_collect_one_target_grid,
                                  CellHandler::Bind<kOnCell>(this));
}

void CreatorWellController::OnDestroy() {
    m_Events.RemoveAll();
}

void CreatorWellController::SetCurrentCreateNumber(int value) {
    m_CurrentCreateNumber = value;
    OnUpdateCreateNumber();
}

void CreatorWellController::OnUpdateCreateNumber() {
    if (txtCreateNumber != nullptr) {
        txtCreateNumber->SetText(std::to_string(m_CurrentCreateNumber));
    }
}

void CreatorWellController::OnStartGame() {
    const GameManager* manager = GameManager::Instance();
    // Without level data the count keeps its earlier value and only the text is redrawn.
    if (manager == nullptr || manager->CurrentLevelData == nullptr) {
        OnUpdateCreateNumber();
        return;
    }
    SetCurrentCreateNumber(manager->CurrentLevelData->CreateNumber);
}

void CreatorWellController::OnTouchDown() {
    if (!isInteractable || !LevelIsPlayed()) {
        return;
    }
    if (m_CurrentCreateNumber > 0) {
        OnCreateAll();
        return;
    }
    // Calling an empty std::function throws, so a well with no popup wired ignores the touch.
    if (AskForMoreSummons) {
        AskForMoreSummons();
    }
}

void CreatorWellController::OnCreateAll() {
    // Two fills running side by side would both draw on the same count, so the old one is stopped
    // before the new one starts.
    StopAllRoutines();
    LevelScope::Start(*this, CreateFullMapRoutine());
}

void CreatorWellController::EndState(::END_STATE /*state*/) {
    // The well stops with the level: a fill still running must not go on summoning onto a board
    // nobody plays any more (or, after a quick play again, onto the next one).
    StopAllRoutines();
}

engine::Routine CreatorWellController::CreateFullMapRoutine() {
    while (true) {
        // Board and count are read afresh on every pass, because both can change during the wait.
        // With a count of 2 and room on the board: summon, 1 left, wait; summon, 0 left, wait;
        // then the loop ends.
        const MapManager* map = LevelParts::Board();
        if (map == nullptr || map->IsFullGrid() || m_CurrentCreateNumber <= 0) {
            break;
        }
        if (!OnClickCreate()) {
            break;  // nothing could be summoned: waiting would only try again in vain
        }
        co_await WaitForSecondCache::WAIT_TIME_ZERO_POINT_ONE;
    }
    co_await engine::NextFrame{};
    OnUpdateCreateNumber();
}

bool CreatorWellController::OnClickCreate() {
    GameManager* manager = GameManager::Instance();
    if (manager == nullptr || !manager->TryCreateANewRandomMonster(1)) {
        return false;
    }
    // Reached only after the manager reports a monster, so a refused summon costs nothing. Nothing
    // here stops the count from going below 0: the fill checks it first, and a direct caller must
    // do the same.
    SetCurrentCreateNumber(m_CurrentCreateNumber - 1);
    return true;
}

void CreatorWellController::OnComplelteOneTarget(BaseTargetController* baseTargetController) {
    if (!LevelIsPlayed()) {
        return;
    }
    PlayCompleteSound();
    CheckClearGrid(baseTargetController != nullptr ? baseTargetController->CurrentGridController
                                                   : nullptr);
}

void CreatorWellController::OnComplelteOneTarget(GridController* gridController) {
    if (!LevelIsPlayed()) {
        return;
    }
    PlayCompleteSound();
    CheckClearGrid(gridController);
}

void CreatorWellController::CheckClearGrid(GridController* Grid) {
    if (Grid == nullptr) {
        return;
    }
    // The cell may be destroyed during the delay, so the callback holds a weak reference and gives
    // up when it is gone.
    const engine::Weak<GridController> cell(Grid);
    LevelScope::Keep(engine::Tweens::DelayedCall(
                         RewardDelay,
                         [this, cell] {
                             GridController* grid = cell.Get();
                             // Tested after the delay as well as at the collection, so a cell
                             // filled again or a level ended in the meantime earns nothing.
                             if (grid == nullptr || !LevelIsPlayed() || !grid->isClear()) {
                                 return;
                             }
                             SendRewardSlime(grid->GetGameObject().transform.GetPosition());
                         })
                         .SetRealTime(true)
                         .SetTarget(*this));  // a well that is gone gives nothing
}

void CreatorWellController::SendRewardSlime(const glm::vec3& from) {
    CreateController* pool = CreateController::Instance();
    engine::GameObject* slime = pool != nullptr ? pool->GetPoolObject("VFXSlime", false) : nullptr;
    if (slime == nullptr) {
        // Without the effect's template the player still gets the summon.
        SetCurrentCreateNumber(m_CurrentCreateNumber + 1);
        return;
    }
    slime->transform.SetPosition(from);
    slime->SetActive(true);
    const engine::Weak<CreatorWellController> well(this);
    engine::Tweens::Move(*slime, GetGameObject().transform.GetPosition(), RewardFlightSeconds)
        .OnComplete([well, slime] {
            if (CreateController* controller = CreateController::Instance()) {
                controller->Despawn(*slime);
            }
            // The slime goes back to its pool first, whether or not the well still exists. The
            // count is read on landing, not at launch, so two slimes in the air add two.
            if (CreatorWellController* self = well.Get()) {
                self->SetCurrentCreateNumber(self->GetCurrentCreateNumber() + 1);
            }
        });
}
