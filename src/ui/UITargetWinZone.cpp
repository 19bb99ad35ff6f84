/*
 * Counts goals up as the board publishes new cells and targets, with one item per kind, and
 * declares the win once no shown item has units left. The items count themselves down and then set
 * a flag here, which Update clears before it decides. The pre_start_game event must precede the
 * building of the board, because it zeroes the counts that the creation events raise.
 */
#include "ui/UITargetWinZone.h"

#include "board/GridController.h"
#include "engine/Delegate.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "flow/GameManager.h"
#include "flow/ResultManager.h"
#include "foundation/EventHandler.h"
#include "foundation/EventID.h"
#include "pieces/BaseTargetController.h"
#include "services/SoundManager.h"
#include "ui/UIWinTargetItem.h"

namespace {
using NoArgument = engine::Delegate<void()>;
using TargetHandler = engine::Delegate<void(BaseTargetController*)>;
using CellHandler = engine::Delegate<void(GridController*)>;
}  // namespace

void UITargetWinZone::Awake() {
    m_Events.Add<>(EventID::m_start_game, NoArgument::Bind<&UITargetWinZone::OnStartGame>(this));
    m_Events.Add<>(EventID::m_pre_start_game,
                   NoArgument::Bind<&UITargetWinZone::OnPreStartGame>(this));
    m_Events.Add<GridController*>(EventID::m_create_new_grid,
                                  CellHandler::Bind<&UITargetWinZone::OnCreateNewGrid>(this));
    m_Events.Add<BaseTargetController*>(
        EventID::m_create_new_target,
        TargetHandler::Bind<&UITargetWinZone::OnCreateNewTarget>(this));
}

void UITargetWinZone::OnDestroy() {
    m_Events.RemoveAll();
}

void UITargetWinZone::OnPreStartGame() {
    m_CheckWinRequested = false;
    for (UIWinTargetItem* item : ListUIWinTargetItem) {
        item->CollectItem.Number = 0;
        // Hidden items stay in the list, so a later level with the same kind finds and reuses
        // them; CountOneMore shows them again.
        item->GetGameObject().SetActive(false);
    }
}

void UITargetWinZone::OnStartGame() {
    // Until this runs, the flag left by a won level keeps OnCheckWin from declaring another win.
    isWin = false;
}

void UITargetWinZone::OnCreateNewGrid(GridController* gridController) {
    if (gridController == nullptr || !gridController->GridData.GridProperties) {
        return;
    }
    const ::GRID_TYPE type = gridController->GridData.GridProperties->GRID_TYPE;
    if (type == ::GRID_TYPE::NONE) {
        return;
    }
    for (UIWinTargetItem* item : ListUIWinTargetItem) {
        if (item->CollectItem.GRID_TYPE == type) {
            CountOneMore(*item);
            return;
        }
    }
    if (UIWinTargetItem* item = CreateItem()) {
        // Init replaces the whole CollectItem, Number included, so it must run before the count;
        // the other order would lose this unit.
        item->Init(::CollectItem(type));
        CountOneMore(*item);
    }
}

void UITargetWinZone::OnCreateNewTarget(BaseTargetController* baseTargetController) {
    if (baseTargetController == nullptr) {
        return;
    }
    const ::TARGET_TYPE type = baseTargetController->CurrentStat.TARGET_TYPE;
    for (UIWinTargetItem* item : ListUIWinTargetItem) {
        if (item->CollectItem.TARGET_TYPE == type) {
            CountOneMore(*item);
            return;
        }
    }
    if (UIWinTargetItem* item = CreateItem()) {
        item->Init(::CollectItem(type));
        CountOneMore(*item);
    }
}

void UITargetWinZone::Update() {
    if (!m_CheckWinRequested) {
        return;
    }
    // Cleared before the check, so a request raised while the check runs is kept for the next
    // Update.
    m_CheckWinRequested = false;
    OnCheckWin();
}

void UITargetWinZone::OnCheckWin() {
    const GameManager* levelManager = GameManager::Existing();
    // Update has already cleared the request, so one that arrives outside START is dropped, not
    // postponed.
    if (isWin || levelManager == nullptr || levelManager->GetGAME_STATE() != ::GAME_STATE::START) {
        return;
    }
    for (const UIWinTargetItem* item : ListUIWinTargetItem) {
        // Hidden items are no goals of this level, and a count below 0 is as good as done: shown
        // items at 0 and -1 pass, while 0 and 1 stop at the second. A row with no shown item
        // passes too.
        if (item->GetGameObject().ActiveSelf() && item->CollectItem.Number >= 1) {
            return;
        }
    }
    // Set before SetWin, so that a check made from within that call returns at once.
    isWin = true;
    if (levelManager->ResultManager != nullptr) {
        levelManager->ResultManager->SetWin();
    } else {
        engine::Log::Error("Every goal is done but there is no result manager to end the level");
    }
    if (SoundManager* sound = SoundManager::Instance()) {
        sound->PlayAudioClip(SoundType::CLEAR_MAP, true);
    }
}

void UITargetWinZone::CountOneMore(UIWinTargetItem& item) {
    item.GetGameObject().SetActive(true);
    // Raised before UpdateNumber, which draws the text from this value.
    ++item.CollectItem.Number;
    item.UpdateNumber();
}

UIWinTargetItem* UITargetWinZone::CreateItem() {
    if (UIWinTargetItemPref == nullptr) {
        engine::Log::Error("No goal item template: a new goal cannot be shown");
        return nullptr;
    }
    engine::GameObject& copy = GetWorld().Instantiate(
        *UIWinTargetItemPref, ContentParent != nullptr ? ContentParent : &GetGameObject());
    auto* item = copy.GetComponent<UIWinTargetItem>();
    if (item == nullptr) {
        engine::Log::Error("The goal item template has no UIWinTargetItem");
        return nullptr;
    }
    // Added only once the component is found, because the loops over the list use its entries
    // without a null test.
    ListUIWinTargetItem.push_back(item);
    return item;
}
