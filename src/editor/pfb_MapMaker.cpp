#include "editor/pfb_MapMaker.h"

#include <algorithm>

#include "editor/DrawItem.h"
#include "editor/DrawMapTool.h"
#include "editor/MapMakerGrid.h"
#include "editor/MapMakerPointer.h"
#include "engine/Atlas.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "foundation/EnumUtil.h"

namespace {
// Target kinds below this one (NONE, ROCK, TREE) get no brush.
constexpr TARGET_TYPE kFirstPaintableTarget = TARGET_TYPE::SMALL_FLAME;
}  // namespace

void pfb_MapMaker::Awake() {
    SingletonAwake();
}

void pfb_MapMaker::Start() {
    Initialize();
    InitMap();
    if (btnDelete != nullptr) {
        btnDelete->OnClick.AddListener([this] { OnDelete(); });
    }
    if (btnSave != nullptr) {
        btnSave->OnClick.AddListener([this] { OnSave(); });
    }
    if (btnResetMap != nullptr) {
        btnResetMap->OnClick.AddListener([this] { OnResetMap(); });
    }
    if (btnLoadMap != nullptr) {
        btnLoadMap->OnClick.AddListener([this] { OnLoadMap(); });
    }
}

const engine::Sprite* pfb_MapMaker::GetSpriteUI(std::string_view key) const {
    return SourceUI != nullptr ? SourceUI->Find(key) : nullptr;
}

const engine::Sprite* pfb_MapMaker::GetSpriteGameplay(std::string_view key) const {
    return SourceGameplay != nullptr ? SourceGameplay->Find(key) : nullptr;
}

void pfb_MapMaker::Initialize() {
    const engine::Prefab* brush = DrawItemPref.Get();
    if (Content == nullptr || brush == nullptr) {
        engine::Log::Error("The map maker has no brush template or palette: no brush is made");
        return;
    }
    const auto makeBrush = [this, brush]() -> DrawItem* {
        engine::GameObject& copy = GetWorld().Instantiate(*brush, Content);
        DrawItem* item = copy.GetComponent<DrawItem>();
        if (item == nullptr) {
            engine::Log::Error("The map maker's brush template has no DrawItem");
            GetWorld().Destroy(copy);
            return nullptr;
        }
        m_Palette.push_back(item);
        return item;
    };
    for (const TARGET_TYPE type : EnumUtil::FromEnumToArray<TARGET_TYPE>()) {
        if (static_cast<int>(type) < static_cast<int>(kFirstPaintableTarget)) {
            continue;
        }
        if (DrawItem* item = makeBrush()) {
            item->Init(type);
        }
    }
    for (const GRID_TYPE type : EnumUtil::FromEnumToArray<GRID_TYPE>()) {
        if (type == GRID_TYPE::NONE) {
            continue;
        }
        if (DrawItem* item = makeBrush()) {
            item->Init(type);
        }
    }
}

void pfb_MapMaker::InitMap() {
    const engine::Prefab* cellTemplate = MapMakerGridPref.Get();
    if (LevelConfig == nullptr || MapParent == nullptr || cellTemplate == nullptr) {
        engine::Log::Error(
            "The map maker has no level, cell template or board to lay out: no cell is made");
        return;
    }
    const LevelData& level = LevelConfig->LevelData;
    if (GridLayoutGroup != nullptr) {
        GridLayoutGroup->ConstraintCount = level.Height;
    }
    FitCellsToBoard(level.Width, level.Height);
    for (int z = 1; z <= level.Height; ++z) {
        for (int x = 1; x <= level.Width; ++x) {
            engine::GameObject& copy = GetWorld().Instantiate(*cellTemplate, MapParent);
            MapMakerGrid* cell = copy.GetComponent<MapMakerGrid>();
            if (cell == nullptr) {
                engine::Log::Error("The map maker's cell template has no MapMakerGrid");
                GetWorld().Destroy(copy);
                return;
            }
            cell->Init(GridPosition(x, z));
            ListMapMakerGrid.push_back(cell);
        }
    }
}

void pfb_MapMaker::FitCellsToBoard(int width, int height) {
    if (GridLayoutGroup == nullptr || MapParent == nullptr || width < 1 || height < 1) {
        return;
    }
    const auto* area = MapParent->GetComponent<engine::ui::RectTransform>();
    if (area == nullptr) {
        return;
    }
    const glm::vec2 free =
        area->GetRect().Size() -
        glm::vec2(GridLayoutGroup->Padding.Left + GridLayoutGroup->Padding.Right,
                  GridLayoutGroup->Padding.Top + GridLayoutGroup->Padding.Bottom);
    const glm::vec2 spacing = GridLayoutGroup->Spacing;
    const float across =
        (free.x - spacing.x * static_cast<float>(width - 1)) / static_cast<float>(width);
    const float down =
        (free.y - spacing.y * static_cast<float>(height - 1)) / static_cast<float>(height);
    const float side = std::max(1.0f, std::min(across, down));
    GridLayoutGroup->CellSize = glm::vec2(side, side);
}

void pfb_MapMaker::OnDelete() {
    if (MapMakerPointer* pointer = GetPointer()) {
        pointer->CurrentDrawItem = nullptr;
    }
    if (DrawMapTool != nullptr) {
        DrawMapTool->SetCursor(nullptr);
    }
}

void pfb_MapMaker::OnSave() {
    if (LevelConfig == nullptr) {
        engine::Log::Error("The map maker has no level to save into");
        return;
    }
    std::vector<MapTargetData>& records = LevelConfig->LevelData.ListMapTargetData;
    records.clear();
    for (const MapMakerGrid* cell : ListMapMakerGrid) {
        const MapTargetData& record = cell->MapTargetData;
        if (record.GRID_TYPE != GRID_TYPE::NORMAL || record.TARGET_TYPE != TARGET_TYPE::NONE) {
            records.push_back(record);  // a copy, with its own position
        }
    }
    SaveWinTarget();
    engine::Log::Error("Save Successful");
    Saved.Invoke();
}

void pfb_MapMaker::SaveWinTarget() {
    if (LevelConfig == nullptr) {
        return;
    }
    LevelData& level = LevelConfig->LevelData;
    if (!level.WinTargetData) {
        level.WinTargetData.emplace();  // a level new to the editor has no goal list yet
    }
    std::vector<CollectItem>& goals = level.WinTargetData->ListCollectItem;
    goals = WinTargetData::GoalsOf(level.ListMapTargetData);
    if (goals.size() > static_cast<std::size_t>(MaxGoals)) {
        goals.resize(static_cast<std::size_t>(MaxGoals));
        engine::Log::Error("Target lớn hơn 4");
    }
}

void pfb_MapMaker::OnResetMap() {
    for (MapMakerGrid* cell : ListMapMakerGrid) {
        cell->OnReset();
    }
}

void pfb_MapMaker::OnLoadMap() {
    OnResetMap();
    if (LevelConfig == nullptr) {
        return;
    }
    for (const MapTargetData& record : LevelConfig->LevelData.ListMapTargetData) {
        if (!record.GridPosition) {
            continue;  // a record never placed lies on no board
        }
        if (MapMakerGrid* cell =
                FindCell(record.GridPosition->PosX(), record.GridPosition->PosZ())) {
            cell->Init(record);
        }
    }
}

MapMakerGrid* pfb_MapMaker::FindCell(int posX, int posZ) const {
    const auto it = std::find_if(ListMapMakerGrid.begin(), ListMapMakerGrid.end(),
                                 [posX, posZ](const MapMakerGrid* cell) {
                                     return cell->MapTargetData.GridPosition &&
                                            cell->MapTargetData.GridPosition->Equal(posX, posZ);
                                 });
    return it != ListMapMakerGrid.end() ? *it : nullptr;
}

MapMakerPointer* pfb_MapMaker::GetPointer() const {
    return DrawMapTool != nullptr ? DrawMapTool->MapMakerPointer : nullptr;
}
