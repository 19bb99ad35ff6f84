/*
 * Runs a screen on which a level is painted: it builds the brushes and cell buttons, keeps the
 * drawing in the cells while it is edited, and copies it into LevelConfig on save. The cells' own
 * MapTargetData records are the working drawing, so undo snapshots, goal counts and saves are all
 * read from them. A change of board size goes through Relayout, which rebuilds the cells with
 * InitMap and fills them with ShowRecords. Drawing edits end in CommitStep, which feeds the undo
 * history and refreshes the goal warning, while Said and SettingsChanged tell listeners what
 * happened.
 */
#include "editor/pfb_MapMaker.h"

#include <algorithm>

#include "editor/DrawItem.h"
#include "editor/DrawMapTool.h"
#include "editor/MapMakerGrid.h"
#include "editor/MapMakerPointer.h"
#include "engine/Atlas.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextField.h"
#include "flow/level/WinTargetData.h"
#include "foundation/EnumUtil.h"

namespace {
// Target kinds a level can hold get a brush: NONE is no target, and no target class plays a tree.
bool Paintable(TARGET_TYPE type) {
    return type != TARGET_TYPE::NONE && type != TARGET_TYPE::TREE;
}

// The two types alone decide; nothing else in the record makes a cell count as painted. OnSave
// leaves such records out and ShowRecords does not count them as lost, so both must share this
// test.
bool Plain(const MapTargetData& record) {
    return record.GRID_TYPE == GRID_TYPE::NORMAL && record.TARGET_TYPE == TARGET_TYPE::NONE;
}

// Both ends are allowed: 1 and 10 pass, 0 and 11 do not.
bool InBoard(int side) {
    return side >= pfb_MapMaker::MinBoardSide && side <= pfb_MapMaker::MaxBoardSide;
}

// The words end up in the line Undo says, such as "Undid the board size: ...". They are literals,
// so the returned view stays valid however long the history keeps it.
std::string_view StepName(pfb_MapMaker::Step step) {
    switch (step) {
        case pfb_MapMaker::Step::STROKE:
            return "stroke";
        case pfb_MapMaker::Step::LEVEL:
            return "level typed";
        case pfb_MapMaker::Step::RESET:
            return "reset";
        case pfb_MapMaker::Step::LOAD:
            return "load";
        case pfb_MapMaker::Step::BOARD_SIZE:
            return "board size";
    }
    // Reached only by a value outside the enumerators; the switch has no default, so a compiler
    // can point out a new Step that was given no name.
    return "step";
}

// Only a count of exactly 1 takes the singular: 1 gives "1 more step", 0 and 2 give "0 more steps"
// and "2 more steps".
std::string Counted(std::size_t count, std::string_view one, std::string_view many) {
    return std::to_string(count) + " " + std::string(count == 1 ? one : many);
}
}  // namespace

void pfb_MapMaker::Awake() {
    if (!SingletonAwake()) {
        return;
    }
    // May stay null; Update then treats the screen as one that takes input.
    m_Group = GetGameObject().GetComponent<engine::ui::CanvasGroup>();
}

void pfb_MapMaker::Start() {
    Initialize();
    // Without a level the numbers stay 0 and InitMap makes no cell, yet the buttons below are
    // still bound.
    if (LevelConfig != nullptr) {
        m_Width = LevelConfig->LevelData.Width;
        m_Height = LevelConfig->LevelData.Height;
        m_Summons = LevelConfig->LevelData.CreateNumber;
        m_StarSummons = LevelConfig->LevelData.StarSummons;
    }
    InitMap();
    // The first snapshot must follow InitMap, because it is the state undo stops at. Taken
    // earlier, it would hold no cells.
    m_History.Reset(Snapshot());
    if (DrawMapTool != nullptr) {
        DrawMapTool->StrokeStarted.AddListener([this] { OnStrokeStarted(); });
        DrawMapTool->StrokeEnded.AddListener([this] { OnStrokeEnded(); });
    }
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
    // Sent last, when the numbers, the board and the history all agree, so a listener may read any
    // of them.
    SettingsChanged.Invoke();
}

void pfb_MapMaker::Update() {
    if (!GetWorld().GetInput().WasPressed(UndoKey)) {
        return;
    }
    if (m_Group != nullptr && (!m_Group->Interactable || !m_Group->BlocksRaycasts)) {
        return;  // hidden while its level is played
    }
    Undo();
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
    // Makes one brush under Content and adds it to the palette, or returns null after removing a
    // copy that has no DrawItem. The caller still has to Init the brush, which is why every use
    // tests the result.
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
    // Brushes are appended as they are made, so the order of these two loops and the hole after
    // them is the order of Palette().
    for (const TARGET_TYPE type : EnumUtil::FromEnumToArray<TARGET_TYPE>()) {
        if (!Paintable(type)) {
            continue;
        }
        if (DrawItem* item = makeBrush()) {
            item->Init(type);
        }
    }
    for (const GRID_TYPE type : EnumUtil::FromEnumToArray<GRID_TYPE>()) {
        if (type == GRID_TYPE::NONE) {
            continue;  // the hole comes last, after every cell type
        }
        if (DrawItem* item = makeBrush()) {
            item->Init(type);
        }
    }
    if (DrawItem* item = makeBrush()) {
        item->InitHole();
    }
}

// Reads m_Width and m_Height and appends to ListMapMakerGrid, so a caller must set the size and
// empty the list first, as Relayout does. Any missing piece stops it before the first cell is
// made.
void pfb_MapMaker::InitMap() {
    const engine::Prefab* cellTemplate = MapMakerGridPref.Get();
    if (LevelConfig == nullptr || MapParent == nullptr || cellTemplate == nullptr) {
        engine::Log::Error(
            "The map maker has no level, cell template or board to lay out: no cell is made");
        return;
    }
    // The layout group is optional: without it the cells are still made, but nothing here sizes
    // them.
    if (GridLayoutGroup != nullptr) {
        GridLayoutGroup->ConstraintCount = m_Height;
        GridLayoutGroup->MarkDirty();
    }
    FitCellsToBoard(m_Width, m_Height);
    // Positions count from 1, not 0. On a board 3 wide, the cell at x 2, z 2 is the fifth one made
    // and has index 4 in the list; Snapshot and Undo rely on this order.
    for (int z = 1; z <= m_Height; ++z) {
        for (int x = 1; x <= m_Width; ++x) {
            engine::GameObject& copy = GetWorld().Instantiate(*cellTemplate, MapParent);
            MapMakerGrid* cell = copy.GetComponent<MapMakerGrid>();
            if (cell == nullptr) {
                engine::Log::Error("The map maker's cell template has no MapMakerGrid");
                GetWorld().Destroy(copy);
                // Every copy comes from the same template, so trying the other cells would only
                // repeat the error.
                return;
            }
            cell->Init(GridPosition(x, z));
            ListMapMakerGrid.push_back(cell);
        }
    }
}

// Takes padding and the gaps between cells off the rectangle, shares out the rest each way and
// uses the smaller share for both sides. With 500 x 400 free, spacing 10 and 5 x 4 cells, across
// is (500 - 40) / 5 = 92 and down is (400 - 30) / 4 = 92.5, so cells are 92 x 92. Sizes below 1
// return early, which also keeps the divisions from dividing by zero.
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
    // The floor of 1 keeps the size positive when padding and spacing use up the whole rectangle.
    const float side = std::max(1.0f, std::min(across, down));
    GridLayoutGroup->CellSize = glm::vec2(side, side);
}

// A null CurrentDrawItem is what stands for the eraser, so no brush object is needed for it.
void pfb_MapMaker::OnDelete() {
    if (MapMakerPointer* pointer = GetPointer()) {
        pointer->CurrentDrawItem = nullptr;
    }
    if (DrawMapTool != nullptr) {
        DrawMapTool->SetCursor(nullptr);
    }
}

// Replaces the stored records with the painted cells, then brings the size, summons and goals up
// to date. The order matters: SaveWinTarget counts goals from the records just stored, and Saved
// is raised only when the whole description is complete.
void pfb_MapMaker::OnSave() {
    if (LevelConfig == nullptr) {
        engine::Log::Error("The map maker has no level to save into");
        return;
    }
    LevelData& level = LevelConfig->LevelData;
    std::vector<MapTargetData>& records = level.ListMapTargetData;
    records.clear();
    for (const MapMakerGrid* cell : ListMapMakerGrid) {
        const MapTargetData& record = cell->MapTargetData;
        // Plain cells can be left out because InitMap and ResetCells already give a plain cell
        // wherever a load finds no record.
        if (!Plain(record)) {
            records.push_back(record);  // a copy, with its own position
        }
    }
    level.Width = m_Width;
    level.Height = m_Height;
    level.CreateNumber = m_Summons;
    level.StarSummons = m_StarSummons;
    SaveWinTarget();
    // The count comes from the cells rather than from the stored goals, which were cut to MaxGoals
    // just before and could no longer show an excess.
    UpdateGoalWarning(true);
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
    // The old goal list is replaced as a whole, so goals of cells that were painted over do not
    // linger.
    goals = WinTargetData::GoalsOf(level.ListMapTargetData);
    if (goals.size() > static_cast<std::size_t>(MaxGoals)) {
        goals.resize(static_cast<std::size_t>(MaxGoals));
        engine::Log::Error("Target lớn hơn 4");
    }
}

// The cells change first and the step is committed after, since CommitStep records the drawing as
// it finds it.
void pfb_MapMaker::OnResetMap() {
    ResetCells();
    CommitStep(Step::RESET);
}

void pfb_MapMaker::ResetCells() {
    for (MapMakerGrid* cell : ListMapMakerGrid) {
        cell->OnReset();
    }
}

// Brings the board to plain cells of the stored size, then lays the stored records over them. When
// the size is unchanged the cell buttons are kept and only reset; otherwise they are rebuilt.
// Unsaved painting is replaced, but the committed step lets undo bring it back.
void pfb_MapMaker::OnLoadMap() {
    if (LevelConfig == nullptr) {
        ResetCells();
        CommitStep(Step::LOAD);
        return;
    }
    const LevelData& level = LevelConfig->LevelData;
    // Compared before the members are overwritten below; afterwards no difference would be left to
    // see. Star counts of the level's own also differ from having none.
    const bool settingsChange = level.CreateNumber != m_Summons || level.Width != m_Width ||
                                level.Height != m_Height || level.StarSummons != m_StarSummons;
    m_Summons = level.CreateNumber;
    m_StarSummons = level.StarSummons;
    if (level.Width != m_Width || level.Height != m_Height) {
        // Passes no records because ShowRecords below fills the cells for both branches.
        Relayout(level.Width, level.Height, {});
    } else {
        ResetCells();
    }
    ShowRecords(level.ListMapTargetData);
    CommitStep(Step::LOAD);
    if (settingsChange) {
        SettingsChanged.Invoke();
    }
}

int pfb_MapMaker::ShowRecords(const std::vector<MapTargetData>& records) {
    int lost = 0;
    for (const MapTargetData& record : records) {
        MapMakerGrid* cell =
            record.GridPosition ? FindCell(record.GridPosition->PosX(), record.GridPosition->PosZ())
                                : nullptr;  // a record never placed lies on no board
        if (cell != nullptr) {
            // Init takes the whole record, so if two records share a position the later one is
            // what the cell is given last.
            cell->Init(record);
        } else if (!Plain(record)) {
            ++lost;
        }
    }
    return lost;
}

// The records must not depend on the current cells, which are gone before the records are shown;
// SetBoardSize therefore passes a snapshot.
int pfb_MapMaker::Relayout(int width, int height, const std::vector<MapTargetData>& records) {
    for (MapMakerGrid* cell : ListMapMakerGrid) {
        // Out of the layout at once; the object itself goes at the end of the frame.
        cell->GetGameObject().SetActive(false);
        GetWorld().Destroy(cell->GetGameObject());
    }
    // The old pointers have to leave the list before InitMap appends the new cells; otherwise
    // saves and lookups would still reach buttons about to be destroyed.
    ListMapMakerGrid.clear();
    m_Width = width;
    m_Height = height;
    InitMap();
    return ShowRecords(records);
}

bool pfb_MapMaker::SetSummons(int summons) {
    if (summons < MinSummons || summons > MaxSummons) {
        Say("Summons must be " + std::to_string(MinSummons) + " to " + std::to_string(MaxSummons) +
            ": " + std::to_string(summons) + " is refused");
        return false;
    }
    if (summons != m_Summons) {
        m_Summons = summons;
        SettingsChanged.Invoke();
    }
    // The value is accepted even when the level's own star counts now ask for more than it; the
    // line only warns. With 20 summons and 25 needed for three stars, the summons become 20 and
    // the result is still true.
    if (m_StarSummons && m_StarSummons->ThreeStars > m_Summons) {
        Say("Summons: " + std::to_string(m_Summons) + "; 3 stars still need " +
            std::to_string(m_StarSummons->ThreeStars) + " left, more than that");
        return true;
    }
    Say("Summons: " + std::to_string(m_Summons));
    return true;
}

StarThresholds pfb_MapMaker::StarSummons() const {
    return m_StarSummons.value_or(StarThresholds::FromCreateNumber(m_Summons));
}

bool pfb_MapMaker::SetStarSummons(StarThresholds counts) {
    const std::string asked =
        std::to_string(counts.TwoStars) + " and " + std::to_string(counts.ThreeStars);
    if (counts.TwoStars < 0 || counts.ThreeStars < 0) {
        Say("Summons left for stars cannot be negative: " + asked + " is refused");
        return false;
    }
    if (counts.ThreeStars < counts.TwoStars) {
        Say("3 stars need at least the summons left of 2 stars: " + asked + " is refused");
        return false;
    }
    // Testing three stars is enough: the check above has made sure that two stars need no more.
    // With 30 summons, 10 and 30 pass while 10 and 31 are refused.
    if (counts.ThreeStars > m_Summons) {
        Say("Stars cannot need more summons left than the level's " + std::to_string(m_Summons) +
            ": " + asked + " is refused");
        return false;
    }
    std::optional<StarThresholds> own = counts;
    if (counts == StarThresholds::FromCreateNumber(m_Summons)) {
        own.reset();  // what the summons give anyway: the level keeps following them
    }
    // Compares what would be stored, so entering the derived counts on a level without its own
    // raises no event.
    if (own != m_StarSummons) {
        m_StarSummons = own;
        SettingsChanged.Invoke();
    }
    Say("Stars: 2 with " + std::to_string(counts.TwoStars) + " summons left, 3 with " +
        std::to_string(counts.ThreeStars) + (own ? "" : " (from the summons)"));
    return true;
}

bool pfb_MapMaker::SetBoardSize(int width, int height) {
    if (!InBoard(width) || !InBoard(height)) {
        Say("A board is " + std::to_string(MinBoardSide) + " to " + std::to_string(MaxBoardSide) +
            " cells each way: " + std::to_string(width) + " x " + std::to_string(height) +
            " is refused");
        return false;
    }
    const std::string size = "Board " + std::to_string(width) + " x " + std::to_string(height);
    // Asking for the present size succeeds without rebuilding cells or adding an undo step.
    if (width == m_Width && height == m_Height) {
        Say(size + " already");
        return true;
    }
    // Must come before Relayout, which would remove the old cells and then, with no level, have
    // InitMap build none.
    if (LevelConfig == nullptr) {
        Say("The map maker has no level to size");
        return false;
    }
    // The snapshot is complete before Relayout starts, so the records outlive the cells they came
    // from. Going from 5 x 5 to 4 x 5 drops column 5, and only the painted cells in it are
    // counted.
    const int dropped = Relayout(width, height, Snapshot().Cells);
    CommitStep(Step::BOARD_SIZE);
    SettingsChanged.Invoke();
    Say(dropped == 0
            ? size + ": no painted cell was dropped"
            : size + ": " +
                  Counted(static_cast<std::size_t>(dropped), "painted cell", "painted cells") +
                  " dropped (Ctrl+Z brings them back)");
    return true;
}

// Records are copied in list order, plain cells included, so entry i belongs to cell i of a board
// of the same size.
MapMakerSnapshot pfb_MapMaker::Snapshot() const {
    MapMakerSnapshot drawing;
    drawing.Width = m_Width;
    drawing.Height = m_Height;
    drawing.Cells.reserve(ListMapMakerGrid.size());
    for (const MapMakerGrid* cell : ListMapMakerGrid) {
        drawing.Cells.push_back(cell->MapTargetData);
    }
    return drawing;
}

void pfb_MapMaker::CommitStep(Step step) {
    m_History.Commit(Snapshot(), StepName(step));
    // False, because an edit alone must not raise the warning; only a save does that.
    UpdateGoalWarning(false);
}

void pfb_MapMaker::ClearHistory() {
    m_History.Reset(Snapshot());
}

// Restores the drawing the history hands back. A different size needs a full Relayout; the same
// size refills the existing cells in place. Summons stay as they are, so SettingsChanged is raised
// only when the size changes.
void pfb_MapMaker::Undo() {
    // A level still being typed is a step of its own, and the first to go.
    if (engine::ui::TextField* field = engine::ui::TextInput::Focused(GetWorld())) {
        // Has to run before the history is asked, so that the typed level is already a step when
        // the newest one is taken back.
        field->EndEdit();
    }
    std::optional<MapMakerHistory::Undone> undone = m_History.Undo();
    if (!undone) {
        Say("Nothing to undo");
        return;
    }
    const MapMakerSnapshot& drawing = undone->Drawing;
    if (drawing.Width != m_Width || drawing.Height != m_Height) {
        Relayout(drawing.Width, drawing.Height, drawing.Cells);
        SettingsChanged.Invoke();
    } else {
        // Cells are matched by index, which holds because both lists follow the creation order.
        // The second bound covers a board on which InitMap stopped early.
        for (std::size_t i = 0; i < drawing.Cells.size() && i < ListMapMakerGrid.size(); ++i) {
            ListMapMakerGrid[i]->Init(drawing.Cells[i]);
        }
    }
    UpdateGoalWarning(false);
    const std::size_t left = m_History.Steps();
    Say("Undid the " + std::string(undone->Step) + ": " +
        (left == 0 ? std::string("nothing more to undo")
                   : Counted(left, "more step", "more steps") + " to undo"));
}

// Starts with a clean refusal flag, so a hole met in an earlier stroke is not reported again.
void pfb_MapMaker::OnStrokeStarted() {
    m_InStroke = true;
    m_HoleRefusedInStroke = false;
    CommitStep(Step::STROKE);  // whatever changed since the last step is not this stroke's
}

void pfb_MapMaker::OnStrokeEnded() {
    m_InStroke = false;
    CommitStep(Step::STROKE);
    // Said after the commit and at most once, however many holes the stroke crossed.
    if (m_HoleRefusedInStroke) {
        m_HoleRefusedInStroke = false;
        Say("A hole takes no target: paint a cell type on it first");
    }
}

// Outside a stroke there is no end to wait for, so the line is said at once.
void pfb_MapMaker::OnHoleRefusedTarget() {
    if (m_InStroke) {
        m_HoleRefusedInStroke = true;
        return;
    }
    Say("A hole takes no target: paint a cell type on it first");
}

// The line is stored before the event goes out, so a listener that reads LastLine gets the same
// text.
void pfb_MapMaker::Say(std::string line) {
    m_LastLine = std::move(line);
    Said.Invoke(m_LastLine);
}

int pfb_MapMaker::GoalKinds() const {
    return static_cast<int>(WinTargetData::GoalsOf(Snapshot().Cells).size());
}

// Counts the kinds and raises the event only when the text differs. With 6 kinds a save gives
// "remove 2 kinds"; taking one kind off the board turns it into "remove 1 kind", and the next
// clears it. Once cleared, painting a fifth kind stays silent until the next save.
void pfb_MapMaker::UpdateGoalWarning(bool raise) {
    const int kinds = GoalKinds();
    std::string warning;
    if (kinds > MaxGoals && (raise || !m_GoalWarning.empty())) {
        warning = "Only the first " + std::to_string(MaxGoals) +
                  " kinds of goal are kept: remove " +
                  Counted(static_cast<std::size_t>(kinds - MaxGoals), "kind", "kinds");
    }
    if (warning != m_GoalWarning) {
        m_GoalWarning = std::move(warning);
        GoalWarningChanged.Invoke();
    }
}

// Searches the list instead of computing an index, so a position outside the board simply finds
// nothing.
MapMakerGrid* pfb_MapMaker::FindCell(int posX, int posZ) const {
    const auto it = std::find_if(ListMapMakerGrid.begin(), ListMapMakerGrid.end(),
                                 [posX, posZ](const MapMakerGrid* cell) {
                                     // The position is optional and must be tested before it is
                                     // read.
                                     return cell->MapTargetData.GridPosition &&
                                            cell->MapTargetData.GridPosition->Equal(posX, posZ);
                                 });
    return it != ListMapMakerGrid.end() ? *it : nullptr;
}

MapMakerPointer* pfb_MapMaker::GetPointer() const {
    return DrawMapTool != nullptr ? DrawMapTool->MapMakerPointer : nullptr;
}
