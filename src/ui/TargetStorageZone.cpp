/*
 * Turns each collected-target event into a flying icon. The handler finds the goal item for the
 * target's kind, measures the target's sprite through the main camera, takes an icon from the pool
 * and hands FX_Target the destination with a start and an end size. The item list is a pointer
 * into the goal tracker's own vector, so goals added there later are found here too.
 */
#include "ui/TargetStorageZone.h"

#include <string>

#include "engine/Camera.h"
#include "engine/Delegate.h"
#include "engine/GameObject.h"
#include "engine/SpriteRenderer.h"
#include "engine/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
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
    // Points at the vector itself, not at its elements, so it survives the reallocations that come
    // as the tracker appends items. It is valid only while the tracker lives.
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
    // Everything the flight depends on is checked before a pool object is taken, so this exit has
    // nothing to give back.
    if (destination == nullptr || root == nullptr || root->CAM_Main == nullptr ||
        pools == nullptr) {
        return;
    }
    const BoardPicture picture = PictureOnScreen(BaseTarget->GetGameObject(), *root->CAM_Main);
    engine::GameObject* icon =
        pools->GetPoolObject("FX_" + std::string(EnumUtil::ToName(type)), false);
    if (icon == nullptr) {
        return;
    }
    auto* flight = icon->GetComponent<FX_Target>();
    if (flight == nullptr || flight->rect == nullptr) {
        // The icon has already left the pool here, so it must be returned before giving up.
        pools->Despawn(*icon);
        return;
    }
    // The parent is set before scale and position, so the scale of 1 is relative to this layer
    // whatever the icon had before.
    icon->SetParent(&GetGameObject(), false);
    icon->transform.LocalScale = {1.0f, 1.0f, 1.0f};
    flight->rect->SetScreenPosition(picture.Centre);
    icon->SetActive(true);
    // Reference pixels of this screen, as the icon's rectangle counts them.
    const engine::ui::Canvas* canvas = engine::ui::Canvas::Of(GetGameObject());
    const float scale = canvas != nullptr ? canvas->ScaleFactor() : 1.0f;
    // Dividing screen pixels by the canvas scale gives reference pixels: a picture 180 pixels wide
    // at scale 1.5 starts 120 wide. A width of 0 means there is no measured picture, and the icon
    // keeps its own size.
    const glm::vec2 startSize =
        picture.Size.x > 0.0f ? picture.Size / scale : flight->rect->SizeDelta;
    const glm::vec2 endSize =
        destination->imgIcon != nullptr ? IconSize(*destination->imgIcon) : flight->rect->SizeDelta;
    flight->Init(type, destination->GetGameObject(), startSize, endSize);
}

TargetStorageZone::BoardPicture TargetStorageZone::PictureOnScreen(
    const engine::GameObject& target, const engine::Camera& camera) const {
    const glm::ivec2 viewport = GetWorld().ScreenSize();
    const glm::vec3 ground = camera.WorldToScreenPoint(target.transform.GetPosition(), viewport);
    BoardPicture picture{{ground.x, ground.y}, {0.0f, 0.0f}};
    const auto* renderer = target.GetComponent<engine::SpriteRenderer>();
    if (renderer == nullptr) {
        return picture;
    }
    // As the sprite is drawn: its world size at the target's distance, its pivot on the target's
    // place (the pivot's y counts up, the screen's down).
    const glm::vec3 scale = target.transform.GetLossyScale();
    // The z of the projected point serves as the distance at which one world unit is converted to
    // pixels, so the size follows the camera's perspective.
    picture.Size =
        renderer->Size * glm::vec2(scale.x, scale.y) * camera.PixelsPerUnit(ground.z, viewport);
    // Moves from the pivot to the middle of the picture. With pivot (0.5, 0) and a size of 100 by
    // 200 pixels the shift is (0, -100), which is 100 pixels up the screen.
    picture.Centre += glm::vec2((0.5f - renderer->Pivot.x) * picture.Size.x,
                                (renderer->Pivot.y - 0.5f) * picture.Size.y);
    return picture;
}

glm::vec2 TargetStorageZone::IconSize(const engine::ui::Image& icon) {
    const auto* rect = icon.GetGameObject().GetComponent<engine::ui::RectTransform>();
    return rect != nullptr ? rect->GetRect().Size() : glm::vec2(0.0f);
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
