#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "editor/MapMakerHistory.h"
#include "engine/Object.h"
#include "engine/Resources.h"
#include "engine/ui/UiEvent.h"
#include "flow/level/LevelConfig.h"
#include "flow/level/StarThresholds.h"
#include "foundation/MonoSingleton.h"

namespace engine {
class Atlas;
class GameObject;
class Sprite;
namespace ui {
class Button;
class CanvasGroup;
class GridLayoutGroup;
}  // namespace ui
}  // namespace engine

class DrawItem;
class DrawMapTool;
class MapMakerGrid;
class MapMakerPointer;

// The map maker: an authoring screen on which the board of one level is painted cell by cell
// (cell types, targets and their levels, holes) and saved into that level's description as its
// list of special cells, its goals, its board size and its summons.
//
// It edits the LevelConfig it is given and writes no file; keeping the description is the job of
// whoever opened the screen (see Saved). The board's Width and Height and the CreateNumber are
// read when the screen starts and may then be changed on the screen (SetBoardSize, SetSummons);
// Level and the rest of LevelData are never changed here. Loading, painting, resetting and
// resizing touch only the cell buttons and the screen's own numbers; OnSave alone writes into the
// description.
//
// Undo (UndoKey, or Undo) goes back one step at a time through the steps since the level was
// opened: a stroke, a level typed into a cell's box, a reset, a load, a change of the board's
// size. The summons are not part of the drawing and are not undone.
class pfb_MapMaker : public MonoSingleton<pfb_MapMaker> {
public:
    // Most goals a level keeps; a save that finds more keeps the first ones.
    static constexpr int MaxGoals = 4;
    // What the designer may set: the summons, and the board's sides (the largest board the game
    // frames; a stored level may be larger, and keeps its size until it is changed here).
    static constexpr int MinSummons = 1;
    static constexpr int MaxSummons = 150;
    static constexpr int MinBoardSide = 1;
    static constexpr int MaxBoardSide = 10;
    // The key of undo, as the keyboard names it.
    static constexpr std::string_view UndoKey = "Ctrl+Z";

    // What a step of the undo was.
    enum class Step { STROKE, LEVEL, RESET, LOAD, BOARD_SIZE };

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
    // A line for the designer: a value refused, a step undone, cells dropped by a smaller board.
    engine::ui::UiEvent<const std::string&> Said;
    // The board's size, the summons or the star counts changed (by an edit, a load or an undo).
    engine::ui::UiEvent<> SettingsChanged;
    // The goal warning appeared, changed or went (see GoalWarning).
    engine::ui::UiEvent<> GoalWarningChanged;

    // Sprites by name from SourceUI / SourceGameplay; null when the atlas or the name is missing.
    [[nodiscard]] const engine::Sprite* GetSpriteUI(std::string_view key) const;
    [[nodiscard]] const engine::Sprite* GetSpriteGameplay(std::string_view key) const;

    // The palette: a brush per target kind a level can hold (ROCK, then SMALL_FLAME up: no tree),
    // then one per cell type but NONE, then the hole.
    void Initialize();
    // The cell buttons of the board, Height rows of Width cells, all plain NORMAL cells.
    void InitMap();
    // The eraser becomes the brush; the marker's picture is cleared.
    void OnDelete();
    // Stores every cell that is not a plain NORMAL cell into ListMapTargetData (in cell order),
    // rebuilds the goals from them, stores the board's size, the summons and the star counts
    // (none when the level follows its summons), and logs "Save
    // Successful" at error level. More than MaxGoals kinds of goal raise the goal warning.
    void OnSave();
    // The goals of the records just saved: one per cell type other than NORMAL and NONE and per
    // target kind, counted, in order of first appearance; more than MaxGoals are cut, with the
    // error "Target lớn hơn 4".
    void SaveWinTarget();
    // Every cell back to NORMAL without a target (levels stay). One step of the undo.
    void OnResetMap();
    // Goes back to the saved description: its board size, summons and star counts, its records on the cells
    // at their positions (records outside the board are skipped). One step of the undo.
    void OnLoadMap();

    // The board now shown, and the summons to be saved.
    [[nodiscard]] int Width() const { return m_Width; }
    [[nodiscard]] int Height() const { return m_Height; }
    [[nodiscard]] int Summons() const { return m_Summons; }
    // Sets the summons; out of MinSummons..MaxSummons it is refused, with a line said.
    bool SetSummons(int summons);
    // The summons left at the win that earn two and three stars: the level's own counts, or
    // those that follow from the summons while it has none.
    [[nodiscard]] StarThresholds StarSummons() const;
    // Whether the level keeps counts of its own (saved as "StarSummons").
    [[nodiscard]] bool HasOwnStarSummons() const { return m_StarSummons.has_value(); }
    // Sets the counts; refused, with a line said, when one is negative or above the summons, or
    // three stars would need fewer summons left than two. Counts equal to those that follow
    // from the summons are kept as none, so the level goes on following its summons.
    bool SetStarSummons(StarThresholds counts);
    // Relays the board as `width` x `height` cells: the cells inside keep what they hold, the
    // ones outside are dropped, and a line says how many painted ones went. One step of the undo.
    // Out of MinBoardSide..MaxBoardSide either way it is refused, with a line said.
    bool SetBoardSize(int width, int height);

    // Takes back the newest step; says which, or that there is none.
    void Undo();
    // Makes the drawing's changes since the last step one step named after `step`; nothing when
    // it did not change. Clears the goal warning once the drawing is back to MaxGoals kinds.
    void CommitStep(Step step);
    // Forgets every step: the drawing as it is is where undo stops.
    void ClearHistory();
    [[nodiscard]] const MapMakerHistory& History() const { return m_History; }
    // The drawing as undo keeps it.
    [[nodiscard]] MapMakerSnapshot Snapshot() const;

    // A target brush met a hole, which kept no target: said once at the end of the stroke.
    void OnHoleRefusedTarget();
    // Raises Said with `line` (and keeps it as LastLine).
    void Say(std::string line);
    [[nodiscard]] const std::string& LastLine() const { return m_LastLine; }

    // The kinds of goal the cells on the board make now.
    [[nodiscard]] int GoalKinds() const;
    // "Only the first 4 kinds of goal are kept: remove 1 kind" from a save that cut the goals
    // until the drawing is back to MaxGoals kinds or fewer; empty otherwise.
    [[nodiscard]] const std::string& GoalWarning() const { return m_GoalWarning; }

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
    // Undo on UndoKey while the screen takes input.
    void Update() override;

private:
    // Cells as large as fit MapParent's rectangle, square.
    void FitCellsToBoard(int width, int height);
    // Drops every cell button and builds width x height plain ones; then shows `records` on the
    // cells at their positions. The number of painted records that found no cell.
    int Relayout(int width, int height, const std::vector<MapTargetData>& records);
    // Every cell back to NORMAL without a target, as no step of its own.
    void ResetCells();
    // Shows the records on the cells at their positions; the painted ones that found no cell.
    int ShowRecords(const std::vector<MapTargetData>& records);
    // Recounts the goal kinds: `raise` sets the warning when there are too many; without it the
    // warning is only kept up to date or cleared.
    void UpdateGoalWarning(bool raise);
    void OnStrokeStarted();
    void OnStrokeEnded();

    std::vector<DrawItem*> m_Palette;
    engine::ui::CanvasGroup* m_Group = nullptr;
    int m_Width = 0;
    int m_Height = 0;
    int m_Summons = 0;
    std::optional<StarThresholds> m_StarSummons;
    MapMakerHistory m_History;
    bool m_InStroke = false;
    bool m_HoleRefusedInStroke = false;
    std::string m_LastLine;
    std::string m_GoalWarning;
};
