#pragma once

#include <string_view>
#include <vector>

#include "engine/Object.h"
#include "engine/Resources.h"
#include "engine/ui/UiEvent.h"
#include "flow/level/LevelConfig.h"
#include "foundation/MonoSingleton.h"

namespace engine {
class Atlas;
class GameObject;
class Sprite;
namespace ui {
class Button;
class GridLayoutGroup;
}  // namespace ui
}  // namespace engine

class DrawItem;
class DrawMapTool;
class MapMakerGrid;
class MapMakerPointer;

// The map maker: an authoring screen on which the board of one level is painted cell by cell
// (cell types, targets and their levels) and saved into that level's description as its list of
// special cells and its goals.
//
// It edits the LevelConfig it is given and writes no file; keeping the description is the job of
// whoever opened the screen (see Saved). The board's Width and Height are read when the screen
// starts; Level, CreateNumber and the rest of LevelData are never changed here. Loading, painting
// and resetting touch only the cell buttons; OnSave alone writes into the description.
class pfb_MapMaker : public MonoSingleton<pfb_MapMaker> {
public:
    // Most goals a level keeps; a save that finds more keeps the first ones.
    static constexpr int MaxGoals = 4;

    // The level being edited. Not owned: it must outlive the screen.
    ::LevelConfig* LevelConfig = nullptr;
    // Holds the palette's brushes.
    engine::GameObject* Content = nullptr;
    // Holds the cell buttons, placed by GridLayoutGroup.
    engine::GameObject* MapParent = nullptr;
    engine::ui::GridLayoutGroup* GridLayoutGroup = nullptr;
    engine::Weak<engine::Prefab> DrawItemPref;
    engine::Weak<engine::Prefab> MapMakerGridPref;
    // Target pictures by TARGET_TYPE name, and cell pictures by GRID_TYPE name. Not owned.
    engine::Atlas* SourceUI = nullptr;
    engine::Atlas* SourceGameplay = nullptr;
    ::DrawMapTool* DrawMapTool = nullptr;
    // The cell buttons in creation order: row by row from row 1, column fastest.
    std::vector<MapMakerGrid*> ListMapMakerGrid;
    engine::ui::Button* btnDelete = nullptr;
    engine::ui::Button* btnSave = nullptr;
    engine::ui::Button* btnResetMap = nullptr;
    engine::ui::Button* btnLoadMap = nullptr;

    // Called at the end of every OnSave, once LevelConfig holds the saved layout and goals.
    engine::ui::UiEvent<> Saved;

    // Sprites by name from SourceUI / SourceGameplay; null when the atlas or the name is missing.
    [[nodiscard]] const engine::Sprite* GetSpriteUI(std::string_view key) const;
    [[nodiscard]] const engine::Sprite* GetSpriteGameplay(std::string_view key) const;

    // The palette: a brush per target kind from SMALL_FLAME up, then per cell type but NONE.
    void Initialize();
    // The cell buttons of the board, Height rows of Width cells, all plain NORMAL cells.
    void InitMap();
    // The eraser becomes the brush; the marker's picture is cleared.
    void OnDelete();
    // Stores every cell that is not a plain NORMAL cell into ListMapTargetData (in cell order),
    // rebuilds the goals from them and logs "Save Successful" at error level.
    void OnSave();
    // The goals of the records just saved: one per cell type other than NORMAL and per target
    // kind, counted, in order of first appearance; more than MaxGoals are cut, with the error
    // "Target lớn hơn 4".
    void SaveWinTarget();
    // Every cell back to NORMAL without a target (levels stay).
    void OnResetMap();
    // Resets the cells, then shows the saved records on the cells at their positions; records
    // that lie outside this board are skipped.
    void OnLoadMap();

    // The cell button at (posX, posZ); null when the board has none there.
    [[nodiscard]] MapMakerGrid* FindCell(int posX, int posZ) const;
    // The marker, through the touch surface; null when either is missing.
    [[nodiscard]] MapMakerPointer* GetPointer() const;
    // The brushes in palette order.
    [[nodiscard]] const std::vector<DrawItem*>& Palette() const { return m_Palette; }

protected:
    void Awake() override;
    // Builds the palette and the board and binds the four buttons.
    void Start() override;

private:
    // Cells as large as fit MapParent's rectangle, square.
    void FitCellsToBoard(int width, int height);

    std::vector<DrawItem*> m_Palette;
};
