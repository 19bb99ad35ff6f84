#include "pieces/BaseMonsterController.h"

#include "board/GridController.h"
#include "board/MapManager.h"
#include "engine/GameObject.h"
#include "engine/Tweens.h"
#include "flow/Constant.h"
#include "flow/GameManager.h"
#include "flow/HapticFeedback.h"
#include "foundation/CreateController.h"
#include "foundation/EventHandler.h"
#include "foundation/EventID.h"
#include "pieces/CreatorWellController.h"
#include "pieces/LevelParts.h"
#include "pieces/MonsterAnimator.h"
#include "pieces/Morv_Dragger.h"
#include "pieces/SpawnerManager.h"
#include "pieces/StarMonster.h"
#include "services/SoundManager.h"

namespace {

// Height the entrance starts from, above the well or the combo meter.
constexpr float EntranceHeight = 1.2f;
constexpr float EntranceSeconds = 0.7f;
// Height of the level-up effect above the board, and how long it rises before it goes back.
constexpr float LevelUpHeight = 3.0f;
constexpr float LevelUpRise = 1.0f;
constexpr float LevelUpSeconds = 0.8f;
constexpr float GiantScale = 4.0f;
constexpr float GiantSeconds = 0.6f;
constexpr float GiantLeaveSeconds = 6.0f;
// Uniform local scale of a monster on the board.
constexpr float BoardScale = 2.0f;

}  // namespace

void BaseMonsterController::Init() {
    // Room for the largest pattern, so rebuilding the list and its copy during play never
    // allocates.
    ToDoEffect.reserve(kMostCellsHit);
    std::vector<GridController*> firedAt = m_FiredAt.Take();
    firedAt.reserve(kMostCellsHit);
    m_FiredAt.Give(std::move(firedAt));
    CurrentStat = ::MonsterData{};
    engine::GameObject& self = GetGameObject();
    Morv_Dragger = self.GetComponent<::Morv_Dragger>();
    StarMonster = self.GetComponentInChildren<::StarMonster>(true);
    animator = self.GetComponentInChildren<MonsterAnimator>(true);
    if (StarMonster != nullptr) {
        StarMonster->Init(MonsterData.Level);
    }
    m_Events.Add<>(EventID::m_next_turn, NextTurnHandler());
    m_Events.Add<>(EventID::m_start_turn, StartTurnHandler());
}

engine::Delegate<void()> BaseMonsterController::NextTurnHandler() {
    return engine::Delegate<void()>::Bind<&BaseMonsterController::NextTurn>(this);
}

engine::Delegate<void()> BaseMonsterController::StartTurnHandler() {
    return engine::Delegate<void()>::Bind<&BaseMonsterController::StartTurn>(this);
}

void BaseMonsterController::OnReset() {
    CurrentStat.MONSTER_TYPE = MonsterData.MONSTER_TYPE;
    CurrentStat.Level = MonsterData.Level;
    CurrentStat.isLevelMax = MonsterData.isLevelMax;
    // The growth and the 6 s leave of an earlier explosion went with the copy's return to its
    // pool; only the size it grew to is left.
    GetGameObject().transform.LocalScale = glm::vec3(BoardScale);
    PlayState(Constant::AnimationMonsterHashIdleState);
}

void BaseMonsterController::Appear() {
    ::CreatorWellController* well = LevelParts::Well();
    if (well == nullptr) {
        engine::Log::Warning("Appear: no summoning well, the monster enters from its cell.");
        PlayState(Constant::AnimationMonsterHashBounceState);
        return;
    }
    FlyInFrom(well->GetGameObject().transform.GetPosition());
}

void BaseMonsterController::FlyInFrom(const glm::vec3& start) {
    engine::GameObject& self = GetGameObject();
    self.transform.SetPosition({start.x, EntranceHeight, start.z});
    if (CurrentGridController == nullptr) {
        PlayState(Constant::AnimationMonsterHashBounceState);
        return;
    }
    const glm::vec3 cell = CurrentGridController->GetGameObject().transform.GetPosition();
    m_Entrance = engine::Tweens::Move(self, cell, EntranceSeconds).OnComplete([this] {
        PlayState(Constant::AnimationMonsterHashBounceState);
    });
}

void BaseMonsterController::FinishEntrance() {
    m_Entrance.Kill(true);
}

void BaseMonsterController::LoadObjToDoEffectByLevel(int /*Level*/) {
    ToDoEffect.clear();
}

void BaseMonsterController::LoadObjToDoEffect() {}

bool BaseMonsterController::IsSameMonster(const ::MonsterData& monsterData) const {
    return monsterData.MONSTER_TYPE == CurrentStat.MONSTER_TYPE &&
           monsterData.Level == MonsterData.Level;
}

void BaseMonsterController::MergeObjSameLevel() {
    if (SoundManager* sound = SoundManager::Instance()) {
        sound->PlayAudioClip(SoundType::MERGE, true);
    }
    HapticFeedback::Pulse(HapticPulse::MERGE);
    // Read everything needed before this copy goes back to the pool.
    const ::MONSTER_TYPE type = CurrentStat.MONSTER_TYPE;
    const int nextLevel = CurrentStat.Level + 1;
    GridController* cell = CurrentGridController;
    if (CreateController* pools = CreateController::Instance()) {
        pools->Despawn(GetGameObject());
    }

    BaseMonsterController* merged = nullptr;
    ::SpawnerManager* spawner = LevelParts::Spawner();
    if (spawner == nullptr) {
        engine::Log::Error("MergeObjSameLevel: no SpawnerManager to place the merged monster.");
    } else if (cell == nullptr) {
        engine::Log::Error("MergeObjSameLevel: the monster has no cell to merge on.");
    } else {
        merged = spawner->CreateANewMonster(type, nextLevel, cell->GridData.GridPosition);
    }
    if (merged != nullptr) {
        merged->ShowFxLevelup(merged->GetGameObject().transform.GetPosition());
        merged->DoEffect();
    } else if (cell != nullptr && cell->BaseObj == this) {
        // Nothing took the cell (the next level's template is missing): this copy has left it,
        // so the cell is free again instead of occupied by a piece in the pool.
        cell->isEmpty = true;
        cell->BaseObj = nullptr;
    }
    EventHandler::ExecuteEvent<>(EventID::m_start_turn);
}

void BaseMonsterController::ShowFxLevelup(const glm::vec3& Position) {
    CreateController* pools = CreateController::Instance();
    engine::GameObject* fx = pools != nullptr ? pools->GetPoolObject("VFXLevelUp", false) : nullptr;
    if (fx == nullptr) {
        return;
    }
    const glm::vec3 at{Position.x, LevelUpHeight, Position.z};
    fx->transform.SetPosition(at);
    fx->SetActive(true);
    // The arrow rises a little, then goes back to its pool.
    engine::Weak<engine::GameObject> handle(fx);
    engine::Tweens::Move(*fx, at + glm::vec3(0.0f, LevelUpRise, 0.0f), LevelUpSeconds)
        .OnComplete([handle] {
            CreateController* controller = CreateController::Existing();
            if (controller != nullptr && handle) {
                controller->Despawn(*handle);
            }
        });
}

void BaseMonsterController::NextTurn() {
    CanDoEffect = true;
}

void BaseMonsterController::StartTurn() {}

std::vector<GridController*>& BaseMonsterController::GetListToDoEffectForNextLevel() {
    LoadObjToDoEffectByLevel(MonsterData.Level + 1);
    return ToDoEffect;
}

void BaseMonsterController::Giantize() {
    engine::GameObject& self = GetGameObject();
    engine::Tweens::Scale(self, GiantScale, GiantSeconds);
    // Real time: the giant leaves the board 6 s after the explosion whatever the time scale.
    // Watched by the object so a world torn down meanwhile calls nothing.
    engine::Weak<BaseMonsterController> handle(this);
    engine::Tweens::DelayedCall(GiantLeaveSeconds,
                                [handle] {
                                    if (handle) {
                                        handle->Dead();
                                    }
                                })
        .SetRealTime()
        .SetTarget(self);
}

void BaseMonsterController::Damage() {
    CurrentStat.Level -= 1;
    if (CurrentStat.Level <= 0) {
        Dead();
    }
}

void BaseMonsterController::OnProcessBullet(BaseMainController* Obj) {
    if (Obj != nullptr && Obj->MAIN_TYPE() == ::MAIN_TYPE::MONSTER) {
        DoEffect();
    }
}

void BaseMonsterController::DoEffect() {
    if (!CanDoEffect) {
        return;
    }
    CanDoEffect = false;
    PlayState(Constant::AnimationMonsterHashBounceState);
    DoSkill();
    EventHandler::ExecuteEvent<>(EventID::m_do_effect);
}

void BaseMonsterController::EndState(::END_STATE state) {
    // A monster held when the level ends goes back to its cell: nothing is dropped any more.
    if (Morv_Dragger != nullptr) {
        Morv_Dragger->CancelDrag();
    }
    if (state == ::END_STATE::WIN && GetGameObject().ActiveInHierarchy()) {
        PlayState(Constant::AnimationMonsterHashWinState);
    }
}

void BaseMonsterController::FireAtToDoEffect() {
    // A copy: a landing may rebuild lists (the board's preview holds this very list).
    std::vector<GridController*> cells = m_FiredAt.Take();
    cells.assign(ToDoEffect.begin(), ToDoEffect.end());
    for (GridController* cell : cells) {
        if (cell != nullptr) {
            cell->FireDroplet(this);
        }
    }
    m_FiredAt.Give(std::move(cells));
}

void BaseMonsterController::PlayState(int stateHash) {
    if (animator != nullptr) {
        animator->Play(stateHash);
    }
}
