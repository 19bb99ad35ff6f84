/*
 * Keeps one goal's count, picture and done mark. Each item hears the collections of targets and
 * cells and filters them by its own kind; a match lowers the count, publishes a follow-up event,
 * then updates the display and asks the goal tracker for a win check. The item does not decide the
 * win, as other events of the same board change may still follow.
 */
#include "ui/UIWinTargetItem.h"

#include <string>

#include "board/GridController.h"
#include "engine/Delegate.h"
#include "engine/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "flow/Facade.h"
#include "foundation/EnumUtil.h"
#include "foundation/EventHandler.h"
#include "foundation/EventID.h"
#include "pieces/BaseTargetController.h"
#include "services/SoundManager.h"
#include "ui/UIManager.h"
#include "ui/UITargetWinZone.h"
#include "ui/pfb_GamePlay.h"

namespace {
using TargetHandler = engine::Delegate<void(BaseTargetController*)>;
using CellHandler = engine::Delegate<void(GridController*)>;

// OnCollectItem is overloaded, so its bare address would be ambiguous as a template argument; each
// cast selects one overload.
constexpr auto kOnTarget =
    static_cast<void (UIWinTargetItem::*)(BaseTargetController*)>(&UIWinTargetItem::OnCollectItem);
constexpr auto kOnCell =
    static_cast<void (UIWinTargetItem::*)(GridController*)>(&UIWinTargetItem::OnCollectItem);
}  // namespace

void UIWinTargetItem::Awake() {
    m_Events.Add<BaseTargetController*>(EventID::m_collect_target,
                                        TargetHandler::Bind<kOnTarget>(this));
    m_Events.Add<GridController*>(EventID::m_collect_grid, CellHandler::Bind<kOnCell>(this));
}

void UIWinTargetItem::OnDestroy() {
    m_Events.RemoveAll();
}

void UIWinTargetItem::Init(const ::CollectItem& Data) {
    CollectItem = Data;
    UpdateIcon();
    UpdateNumber();
}

void UIWinTargetItem::UpdateUI() {
    UpdateIcon();
    UpdateNumber();
}

void UIWinTargetItem::UpdateIcon() {
    const Facade* root = Facade::Existing();
    if (imgIcon == nullptr || root == nullptr) {
        return;
    }
    // The two kinds are tested separately and take their sprites from different sets. If both were
    // set, the cell's sprite would remain, being assigned last.
    if (CollectItem.TARGET_TYPE != ::TARGET_TYPE::NONE) {
        imgIcon->SetSprite(root->GetSpriteUI(EnumUtil::ToName(CollectItem.TARGET_TYPE)));
    }
    if (CollectItem.GRID_TYPE != ::GRID_TYPE::NONE) {
        imgIcon->SetSprite(root->GetSpriteGameplay(EnumUtil::ToName(CollectItem.GRID_TYPE)));
    }
}

void UIWinTargetItem::UpdateNumber() {
    // A negative count leaves the last text in place: going from 0 to -1 still reads 0.
    if (txtNum != nullptr && CollectItem.Number >= 0) {
        txtNum->SetText(std::to_string(CollectItem.Number));
    }
    const bool done = IsComplete();
    if (imgTick != nullptr) {
        imgTick->GetGameObject().SetActive(done);
    }
    // Takes the opposite state of the tick, so one replaces the other. Without a badge the
    // number's own object is switched instead.
    engine::GameObject* count = NumberBadge != nullptr
                                    ? NumberBadge
                                    : (txtNum != nullptr ? &txtNum->GetGameObject() : nullptr);
    if (count != nullptr) {
        count->SetActive(!done);
    }
}

void UIWinTargetItem::OnCollectItem(BaseTargetController* BaseTarget) {
    // NONE is refused separately, or an item without a target kind would match a target whose type
    // is NONE.
    if (BaseTarget == nullptr || CollectItem.TARGET_TYPE == ::TARGET_TYPE::NONE ||
        CollectItem.TARGET_TYPE != BaseTarget->CurrentStat.TARGET_TYPE) {
        return;
    }
    // Lowered before the event goes out, so a listener that reads this item sees the units still
    // left.
    --CollectItem.Number;
    EventHandler::ExecuteEvent<BaseTargetController*>(EventID::m_collect_one_target, BaseTarget);
    OnCounted();
}

void UIWinTargetItem::OnCollectItem(GridController* gridController) {
    // The type is read from the cell at this moment, so the event has to be sent while the cell
    // still carries the type being collected.
    if (gridController == nullptr || !gridController->GridData.GridProperties ||
        CollectItem.GRID_TYPE == ::GRID_TYPE::NONE ||
        CollectItem.GRID_TYPE != gridController->GridData.GridProperties->GRID_TYPE) {
        return;
    }
    --CollectItem.Number;
    EventHandler::ExecuteEvent<GridController*>(EventID::m_collect_one_target_grid, gridController);
    OnCounted();
}

// Expects the count to be lowered already: going from 2 to 1 only redraws and requests the check,
// going from 1 to 0 also plays the sound.
void UIWinTargetItem::OnCounted() {
    // The goal is done with this unit: it chimes once (more units than asked stay quiet).
    if (CollectItem.Number == 0) {
        if (SoundManager* sound = SoundManager::Instance()) {
            sound->PlayAudioClip(SoundType::GOAL_DONE, true);
        }
    }
    UpdateNumber();
    RequestCheckWinOnScreen();
}

void UIWinTargetItem::RequestCheckWinOnScreen() {
    const UIManager* screens = UIManager::Existing();
    // The tracker is looked up on each call, and if a link in the chain is null no check is
    // requested.
    if (screens != nullptr && screens->pfb_GamePlay != nullptr &&
        screens->pfb_GamePlay->UITargetWinZone != nullptr) {
        screens->pfb_GamePlay->UITargetWinZone->RequestCheckWin();
    }
}
