/*
 * Holds what one palette brush paints, keeps its face in step with that, and makes it the map
 * maker's current brush when tapped. Both Init overloads write the three selection fields
 * together, then refresh the face. Picture and Name read them back, testing IsHole first because
 * the hole has both enums at NONE.
 */
#include "editor/DrawItem.h"

#include <string>

#include "editor/DrawMapTool.h"
#include "editor/MapMakerPointer.h"
#include "editor/pfb_MapMaker.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/EnumUtil.h"

void DrawItem::Awake() {
    if (btnOnclick != nullptr) {
        btnOnclick->OnClick.AddListener([this] { OnClick(); });
    }
}

void DrawItem::Init(::TARGET_TYPE type) {
    TARGET_TYPE = type;
    GRID_TYPE = ::GRID_TYPE::NONE;
    IsHole = false;
    ShowFace();
}

void DrawItem::Init(::GRID_TYPE type) {
    GRID_TYPE = type;
    TARGET_TYPE = ::TARGET_TYPE::NONE;
    // Init(GRID_TYPE::NONE) is the hole, so GRID_TYPE NONE with IsHole false means a target brush
    // or one not yet set up.
    IsHole = type == ::GRID_TYPE::NONE;
    ShowFace();
}

void DrawItem::InitHole() {
    Init(::GRID_TYPE::NONE);
}

void DrawItem::ShowFace() {
    if (icon != nullptr) {
        icon->SetSprite(Picture());
    }
    if (txtName != nullptr) {
        txtName->SetText(std::string(Name()));
    }
}

void DrawItem::OnClick() {
    pfb_MapMaker* mapMaker = pfb_MapMaker::Existing();
    if (mapMaker == nullptr || mapMaker->DrawMapTool == nullptr ||
        mapMaker->DrawMapTool->MapMakerPointer == nullptr) {
        return;
    }
    mapMaker->DrawMapTool->MapMakerPointer->CurrentDrawItem = this;
    // SetCursor(nullptr) would blank the marker, so a brush without a sprite becomes current but
    // leaves the marker's picture alone.
    if (const engine::Sprite* sprite = Picture()) {
        mapMaker->DrawMapTool->SetCursor(sprite);
    }
}

const engine::Sprite* DrawItem::Picture() const {
    const pfb_MapMaker* mapMaker = pfb_MapMaker::Existing();
    if (mapMaker == nullptr) {
        return nullptr;
    }
    if (IsHole) {
        return mapMaker->GetSpriteUI(EnumUtil::ToName(::TARGET_TYPE::NONE));
    }
    if (TARGET_TYPE != ::TARGET_TYPE::NONE) {
        return mapMaker->GetSpriteUI(EnumUtil::ToName(TARGET_TYPE));
    }
    if (GRID_TYPE != ::GRID_TYPE::NONE) {
        return mapMaker->GetSpriteGameplay(EnumUtil::ToName(GRID_TYPE));
    }
    return nullptr;
}

std::string_view DrawItem::Name() const {
    if (IsHole) {
        return HoleName;
    }
    return TARGET_TYPE != ::TARGET_TYPE::NONE ? EnumUtil::ToName(TARGET_TYPE)
                                              : EnumUtil::ToName(GRID_TYPE);
}
