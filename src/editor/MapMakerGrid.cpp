/*
 * Keeps one board cell's record and its pictures in step: changes of type or target go into
 * MapTargetData, and UpdateUI redraws the images from it. Paint arrives through Draw, called by
 * the cell's click listener or by the marker when it enters the cell, and a false result is passed
 * to the map maker. Typed levels go into the record as the text changes, while the undo step waits
 * for the end of the edit. The map maker is looked up at each use, so a cell also works with none
 * open.
 */
#include "editor/MapMakerGrid.h"

#include <algorithm>
#include <charconv>
#include <glm/vec4.hpp>

#include "editor/DrawItem.h"
#include "editor/DrawMapTool.h"
#include "editor/MapMakerPointer.h"
#include "editor/pfb_MapMaker.h"
#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextField.h"
#include "foundation/EnumUtil.h"

namespace {
// A hole shows the board's panel through a dark patch: nothing stands there.
constexpr glm::vec4 kHoleTint{0.05f, 0.06f, 0.12f, 0.55f};
constexpr glm::vec4 kCellTint{1.0f, 1.0f, 1.0f, 1.0f};

::DrawMapTool* TouchSurface() {
    // Null both when no map maker is open and when it has no touch surface, so callers need one
    // test only.
    pfb_MapMaker* mapMaker = pfb_MapMaker::Existing();
    return mapMaker != nullptr ? mapMaker->DrawMapTool : nullptr;
}
}  // namespace

void MapMakerGrid::Awake() {
    // The template must have set both members by now: one that is null here is skipped and not
    // bound later.
    if (btnOnClick != nullptr) {
        btnOnClick->OnClick.AddListener([this] { DrawWithCurrentBrush(); });
    }
    if (LevelField != nullptr) {
        LevelField->OnValueChanged.AddListener(
            [this](const std::string& text) { OnLevelEdited(text); });
        LevelField->OnEndEdit.AddListener([this](const std::string&) { OnLevelEditEnded(); });
    }
}

void MapMakerGrid::Init(const GridPosition& position) {
    // Starts from a fresh record so that nothing of an earlier use of the cell survives.
    MapTargetData = ::MapTargetData{};
    MapTargetData.GridPosition = position;
    MapTargetData.GRID_TYPE = ::GRID_TYPE::NORMAL;
    MapTargetData.TARGET_TYPE = ::TARGET_TYPE::NONE;
    MapTargetData.LevelTarget = 1;
    ShowLevel();
    UpdateUI();
}

void MapMakerGrid::Init(const ::MapTargetData& record) {
    MapTargetData = record;
    ShowLevel();
    UpdateUI();
}

void MapMakerGrid::Init(::TARGET_TYPE type) {
    MapTargetData.TARGET_TYPE = type;
    UpdateUI();
}

void MapMakerGrid::Init(::GRID_TYPE type) {
    MapTargetData.GRID_TYPE = type;
    UpdateUI();
}

void MapMakerGrid::OnReset() {
    MapTargetData.GRID_TYPE = ::GRID_TYPE::NORMAL;
    MapTargetData.TARGET_TYPE = ::TARGET_TYPE::NONE;
    UpdateUI();
}

void MapMakerGrid::UpdateUI() {
    const pfb_MapMaker* mapMaker = pfb_MapMaker::Existing();
    // Tested first because a hole needs no sprite, and so no map maker to fetch one from.
    if (imgGrid != nullptr && IsHole()) {
        imgGrid->SetSprite(nullptr);
        imgGrid->Color = kHoleTint;
    } else if (imgGrid != nullptr && mapMaker != nullptr) {
        imgGrid->SetSprite(mapMaker->GetSpriteGameplay(EnumUtil::ToName(MapTargetData.GRID_TYPE)));
        // Undoes the dark tint a hole left on the same image; without it a refilled cell would
        // stay dark.
        imgGrid->Color = kCellTint;
    }
    if (LevelField != nullptr) {
        LevelField->GetGameObject().SetActive(!IsHole());  // a hole has no target to level
    }
    if (imgTarget == nullptr) {
        return;
    }
    if (MapTargetData.TARGET_TYPE == ::TARGET_TYPE::NONE) {
        imgTarget->GetGameObject().SetActive(false);
        return;
    }
    if (mapMaker != nullptr) {
        // Without a map maker the image keeps the sprite it had, but is still shown.
        imgTarget->SetSprite(mapMaker->GetSpriteUI(EnumUtil::ToName(MapTargetData.TARGET_TYPE)));
    }
    imgTarget->GetGameObject().SetActive(true);
}

bool MapMakerGrid::Draw(const DrawItem* brush) {
    if (brush == nullptr) {
        OnReset();
        return true;
    }
    // The order of the tests decides what a brush does: the hole flag wins, then a target, then a
    // cell type. A brush with both a target and a cell type places only the target, and one with
    // neither changes nothing yet returns true.
    if (brush->IsHole) {
        MapTargetData.GRID_TYPE = ::GRID_TYPE::NONE;
        MapTargetData.TARGET_TYPE = ::TARGET_TYPE::NONE;
    } else if (brush->TARGET_TYPE != ::TARGET_TYPE::NONE) {
        // Refusing before the record is touched keeps the rule that a painted hole has no target.
        if (IsHole()) {
            return false;
        }
        MapTargetData.TARGET_TYPE = brush->TARGET_TYPE;
    } else if (brush->GRID_TYPE != ::GRID_TYPE::NONE) {
        MapTargetData.GRID_TYPE = brush->GRID_TYPE;
    }
    UpdateUI();
    return true;
}

void MapMakerGrid::DrawWithCurrentBrush() {
    const ::DrawMapTool* tool = TouchSurface();
    if (tool == nullptr || tool->MapMakerPointer == nullptr) {
        return;  // no map maker around: nothing says what to paint
    }
    if (!Draw(tool->MapMakerPointer->CurrentDrawItem)) {
        if (pfb_MapMaker* mapMaker = pfb_MapMaker::Existing()) {
            mapMaker->OnHoleRefusedTarget();
        }
    }
}

void MapMakerGrid::OnPointerDown(const engine::ui::PointerData& pointer) {
    if (::DrawMapTool* tool = TouchSurface()) {
        tool->OnPointerDown(pointer);
    }
}

void MapMakerGrid::OnDrag(const engine::ui::PointerData& pointer) {
    if (::DrawMapTool* tool = TouchSurface()) {
        tool->OnDrag(pointer);
    }
}

void MapMakerGrid::OnPointerUp(const engine::ui::PointerData& pointer) {
    if (::DrawMapTool* tool = TouchSurface()) {
        tool->OnPointerUp(pointer);
    }
}

void MapMakerGrid::OnLevelEdited(const std::string& text) {
    // The digit test also keeps out "-5", which from_chars would accept for an int. An emptied
    // field leaves the last level in the record.
    if (text.empty() ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return;
    }
    int level = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), level);
    // Digits can still overflow: "99999999999" gives an error and the record keeps its level,
    // while "007" is stored as 7.
    if (error == std::errc() && end == text.data() + text.size()) {
        MapTargetData.LevelTarget = level;
    }
}

void MapMakerGrid::OnLevelEditEnded() {
    // The record already holds the level from OnLevelEdited, so only the undo step remains to be
    // made.
    if (pfb_MapMaker* mapMaker = pfb_MapMaker::Existing()) {
        mapMaker->CommitStep(pfb_MapMaker::Step::LEVEL);
    }
}

void MapMakerGrid::ShowLevel() {
    if (LevelField != nullptr) {
        LevelField->SetText(std::to_string(MapTargetData.LevelTarget));
    }
}
