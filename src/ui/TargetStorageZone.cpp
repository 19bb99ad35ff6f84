#include "ui/TargetStorageZone.h"

#include <string>

#include "engine/Camera.h"
#include "engine/Delegate.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/ui/RectTransform.h"
#include "flow/Facade.h"
#include "foundation/CreateController.h"
#include "foundation/EnumUtil.h"
#include "foundation/EventHandler.h"
#include "foundation/EventID.h"
#include "pieces/BaseTargetController.h"
#include "ui/FX_Target.h"
#include "ui/UITargetWinZone.h"
#include "ui/UIWinTargetItem.h"

namespace {
using TargetHandler = engine::Delegate<void(BaseTargetController*)>;
}  // namespace

void TargetStorageZone::Awake() {
    if (UITargetWinZone != nullptr) {
        ListUITargetItem = &UITargetWinZone->ListUIWinTargetItem;
    }
    m_Events.Add<BaseTargetController*>(
        EventID::m_collect_target, TargetHandler::Bind<&TargetStorageZone::OnCollectItem>(this));
}

void TargetStorageZone::OnDestroy() {
    m_Events.RemoveAll();
}

void TargetStorageZone::OnCollectItem(BaseTargetController* BaseTarget) {
    ShowFXTarget(BaseTarget);
}

void TargetStorageZone::ShowFXTarget(BaseTargetController* BaseTarget) {
    if (BaseTarget == nullptr) {
        return;
    }
    const ::TARGET_TYPE type = BaseTarget->CurrentStat.TARGET_TYPE;
    UIWinTargetItem* destination = GetParentByType(type);
    const Facade* root = Facade::Existing();
    CreateController* pools = CreateController::Instance();
    if (destination == nullptr || root == nullptr || root->CAM_Main == nullptr ||
        pools == nullptr) {
        return;
    }
    const glm::vec3 screen = root->CAM_Main->WorldToScreenPoint(
        BaseTarget->GetGameObject().transform.GetPosition(), GetWorld().ScreenSize());
    engine::GameObject* icon =
        pools->GetPoolObject("FX_" + std::string(EnumUtil::ToName(type)), false);
    if (icon == nullptr) {
        return;
    }
    auto* flight = icon->GetComponent<FX_Target>();
    if (flight == nullptr || flight->rect == nullptr) {
        pools->Despawn(*icon);
        return;
    }
    icon->SetParent(&GetGameObject(), false);
    icon->transform.LocalScale = {1.0f, 1.0f, 1.0f};
    flight->rect->SetScreenPosition({screen.x, screen.y});
    icon->SetActive(true);
    flight->Init(type, destination->GetGameObject());
}

bool TargetStorageZone::IsExistWinTarget(::TARGET_TYPE _type) const {
    return GetParentByType(_type) != nullptr;
}

UIWinTargetItem* TargetStorageZone::GetParentByType(::TARGET_TYPE Type) const {
    if (ListUITargetItem == nullptr) {
        return nullptr;
    }
    for (UIWinTargetItem* item : *ListUITargetItem) {
        if (item->CollectItem.TARGET_TYPE == Type) {
            return item;
        }
    }
    return nullptr;
}
