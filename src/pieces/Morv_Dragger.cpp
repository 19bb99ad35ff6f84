#include "pieces/Morv_Dragger.h"

#include "board/GridController.h"
#include "board/MapManager.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "flow/GameManager.h"
#include "foundation/CreateController.h"
#include "foundation/EventHandler.h"
#include "foundation/EventID.h"
#include "meta/SoundManager.h"
#include "pieces/BaseMonsterController.h"

namespace {
constexpr std::string_view kMonsterTag = "Monster";
constexpr std::string_view kBinTag = "Bin";
}  // namespace

void Morv_Dragger::Awake() {
    camMain = engine::Camera::Main(GetWorld());
    if (baseMonsterController == nullptr) {
        baseMonsterController = GetGameObject().GetComponent<BaseMonsterController>();
    }
}

void Morv_Dragger::OnDisable() {
    canMerge = false;
    isRemove = false;
    CanMergeObj = nullptr;
}

void Morv_Dragger::OnTouchDown() {
    // An ended level's board stays as it was left: nothing more is picked up.
    const GameManager* levelManager = GameManager::Existing();
    if (levelManager != nullptr && levelManager->GetGAME_STATE() == ::GAME_STATE::END) {
        return;
    }
    if (SoundManager* sound = SoundManager::Instance()) {
        sound->PlayAudioClip(SoundType::PICK, true);
    }
    oldPosition = GetGameObject().transform.GetPosition();
    // The marks describe this drag only. A drag can end while the monster is still inside
    // another volume (it is put back on its cell or sent to its pool from there), and leaves
    // reported outside a drag are ignored: what it was over then must not decide this drop.
    canMerge = false;
    isRemove = false;
    CanMergeObj = nullptr;
    dragging = true;
}

void Morv_Dragger::Update() {
    if (!dragging) {
        return;
    }
    if (camMain == nullptr) {
        camMain = engine::Camera::Main(GetWorld());
        if (camMain == nullptr) {
            return;
        }
    }
    engine::World& world = GetWorld();
    const engine::Ray ray =
        camMain->ScreenPointToRay(world.GetInput().LastPosition(), world.ScreenSize());
    if (const auto onGround = ray.HitGround()) {
        GetGameObject().transform.SetPosition(*onGround + offsetPos);
    }
}

void Morv_Dragger::OnTriggerEnter(engine::GameObject& other) {
    if (!dragging) {
        return;
    }
    if (other.CompareTag(kMonsterTag)) {
        auto* monster = other.GetComponent<BaseMonsterController>();
        if (monster == nullptr || baseMonsterController == nullptr) {
            return;
        }
        if (monster->IsSameMonster(baseMonsterController->CurrentStat)) {
            CanMergeObj = monster;
            canMerge = true;
            EventHandler::ExecuteEvent<BaseMonsterController*>(EventID::m_showCanMerge, monster);
        } else {
            EventHandler::ExecuteEvent<BaseMonsterController*>(EventID::m_show_cannnot_merge,
                                                               monster);
        }
    } else if (other.CompareTag(kBinTag)) {
        isRemove = true;
    }
}

void Morv_Dragger::OnTriggerExit(engine::GameObject& other) {
    if (!dragging) {
        return;
    }
    if (other.CompareTag(kMonsterTag)) {
        const auto* monster = other.GetComponent<BaseMonsterController>();
        if (monster != nullptr && monster == CanMergeObj) {
            canMerge = false;
            OnReset();
        }
    } else if (other.CompareTag(kBinTag)) {
        isRemove = false;
    }
}

void Morv_Dragger::OnTouchUp() {
    GetGameObject().transform.SetPosition(oldPosition);
    // The drop is decided by what the monster is over now. Pieces leave their pools and volumes
    // while it runs; those leaves belong to no drag and must not clear marks half-way through.
    dragging = false;
    if (isRemove) {
        OnRemoveMonster();
        return;
    }
    if (canMerge && CanMergeObj != nullptr && baseMonsterController != nullptr) {
        BaseMonsterController* partner = CanMergeObj;
        GridController* mergeCell = partner->CurrentGridController;
        // The dragged monster leaves its cell for good: free, with no piece left on it.
        if (GridController* ownCell = baseMonsterController->CurrentGridController) {
            ownCell->isEmpty = true;
            if (ownCell->BaseObj == baseMonsterController) {
                ownCell->BaseObj = nullptr;
            }
        }
        const GameManager* manager = GameManager::Instance();
        MapManager* map = manager != nullptr ? manager->MapManager : nullptr;
        if (baseMonsterController->CurrentStat.isLevelMax) {
            if (map != nullptr) {
                map->Explode(partner);
            }
        } else {
            partner->MergeObjSameLevel();
        }
        if (mergeCell != nullptr) {
            mergeCell->Downgrade();
        }
        if (CreateController* pool = CreateController::Instance()) {
            pool->Despawn(GetGameObject());
        }
    }
    OnReset();
    dragging = false;
}

void Morv_Dragger::OnRemoveMonster() {
    EventHandler::ExecuteEvent(EventID::m_delete_monster);
    if (baseMonsterController != nullptr) {
        baseMonsterController->Dead();
    }
    OnReset();
    dragging = false;
}

void Morv_Dragger::OnReset() {
    EventHandler::ExecuteEvent(EventID::m_disable_show_canmerge);
    CanMergeObj = nullptr;
}

bool Morv_Dragger::EnableDrag(bool b) {
    dragging = b;
    return b;
}
