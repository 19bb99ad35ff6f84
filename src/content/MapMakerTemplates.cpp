#include "content/MapMakerTemplates.h"

#include <iterator>
#include <string>

#include "content/ArtLookup.h"
#include "content/UiKit.h"
#include "editor/DrawItem.h"
#include "editor/DrawMapTool.h"
#include "editor/LevelEditor.h"
#include "editor/MapMakerGrid.h"
#include "editor/MapMakerPointer.h"
#include "editor/MapMakerSettings.h"
#include "editor/pfb_MapMaker.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextField.h"
#include "flow/AssetsManager.h"
#include "flow/Facade.h"

using UiKit::Backdrop;
using UiKit::Label;
using UiKit::MakeButton;
using UiKit::Picture;

namespace {

constexpr const char* kBrushTemplate = "MapMakerDrawItem";
constexpr const char* kCellTemplate = "MapMakerGrid";

// Above every screen of the game, the tutorial overlay included.
constexpr int kMapMakerOrder = 40;

// Rows of the screen from the top, as the centre of each, in reference pixels.
constexpr float kHeaderY = 40.0f;
constexpr float kTitleY = 98.0f;
constexpr float kHintY = 148.0f;
constexpr float kSettingCaptionY = 186.0f;
constexpr float kSettingY = 232.0f;
constexpr float kBoardTop = 280.0f;
constexpr float kPaletteY = 1428.0f;
constexpr float kBrushLineY = 1598.0f;
constexpr float kToolY = 1690.0f;
constexpr float kStatusY = 1800.0f;
constexpr float kCheckY = 1876.0f;

constexpr glm::vec2 kBoardSize{1000.0f, 1000.0f};
constexpr float kBoardMargin = 22.0f;
// Two rows of five: the targets, then the cell types and the hole.
constexpr int kPaletteColumns = 5;
constexpr glm::vec2 kBrushSize{200.0f, 130.0f};
constexpr glm::vec2 kToolButtonSize{164.0f, 110.0f};
constexpr float kToolButtonStep = 176.0f;
// A setting: its caption over a minus button, the number field and a plus button; five side by
// side across the screen.
constexpr float kSettingStep = 212.0f;
constexpr glm::vec2 kStepButtonSize{56.0f, 60.0f};
constexpr glm::vec2 kSettingFieldSize{92.0f, 60.0f};
constexpr float kStepButtonOffset = 76.0f;
constexpr glm::vec2 kSettingCaptionSize{208.0f, 34.0f};

constexpr glm::vec4 kLevelFieldBack{0.05f, 0.06f, 0.12f, 0.62f};
constexpr glm::vec4 kMarkerTint{1.0f, 1.0f, 1.0f, 0.85f};

// A rectangle spanning the part of its parent between two anchor points (fractions of the
// parent, from its top-left corner), so it grows with whatever size the parent is given.
engine::GameObject& Span(engine::GameObject& parent, std::string name, glm::vec2 anchorMin,
                         glm::vec2 anchorMax) {
    engine::GameObject& object = parent.GetWorld().CreateObject(std::move(name), &parent);
    auto& rect = object.AddComponent<engine::ui::RectTransform>();
    rect.SetAnchors(anchorMin, anchorMax);
    rect.SizeDelta = {0.0f, 0.0f};
    rect.SetAnchoredPosition({0.0f, 0.0f});
    return object;
}

// Makes `field` a number box: a dark patch with white digits centred on it, at most `digits`
// long.
engine::ui::TextField& MakeNumberField(engine::GameObject& field, int fontSize, int digits) {
    field.AddComponent<engine::ui::Image>().Color = kLevelFieldBack;
    auto& input = field.AddComponent<engine::ui::TextField>();
    input.CharacterLimit = digits;
    engine::GameObject& shown = Span(field, "Text", {0.0f, 0.0f}, {1.0f, 1.0f});
    auto& text = shown.AddComponent<engine::ui::Text>();
    text.FontSize = fontSize;
    text.HorizontalAlign = engine::ui::HorizontalAlignment::CENTER;
    text.VerticalAlign = engine::ui::VerticalAlignment::MIDDLE;
    text.Color = UiKit::White;
    text.RaycastTarget = false;
    input.TextComponent = &text;
    return input;
}

// The row of the level's numbers under the title: for each, its caption over a minus button,
// its number field and a plus button. Names: "fieldSummons", "btnSummonsMinus",
// "btnSummonsPlus", and the same for Width, Height, TwoStars and ThreeStars.
void BuildSettings(engine::GameObject& root, pfb_MapMaker& mapMaker) {
    using Setting = MapMakerSettings::Setting;
    auto& settings = root.AddComponent<MapMakerSettings>();
    settings.MapMaker = &mapMaker;
    constexpr Setting kRows[] = {Setting::SUMMONS, Setting::WIDTH, Setting::HEIGHT,
                                 Setting::TWO_STARS, Setting::THREE_STARS};
    float x = -2.0f * kSettingStep;
    for (const Setting setting : kRows) {
        const std::string name(MapMakerSettings::Name(setting));
        const bool stars = setting == Setting::TWO_STARS || setting == Setting::THREE_STARS;
        // The star counts are summons left at the win; the others show their range.
        const std::string caption =
            stars ? std::string(MapMakerSettings::Label(setting)) + ": left"
                  : name + " " + std::to_string(MapMakerSettings::Least(setting)) + "-" +
                        std::to_string(MapMakerSettings::Most(setting));
        Label(root, "caption" + name, caption, 24, {0.5f, 0.0f}, kSettingCaptionSize,
              {x, kSettingCaptionY}, UiKit::Ink);
        MapMakerSettings::Row& row = settings.RowOf(setting);
        engine::GameObject& field =
            UiKit::Node(root, "field" + name, {0.5f, 0.0f}, kSettingFieldSize, {x, kSettingY});
        row.Field = &MakeNumberField(field, 36, 3);
        row.Minus = &MakeButton(root, "btn" + name + "Minus", "ButtonBlue", "-", {0.5f, 0.0f},
                                kStepButtonSize, {x - kStepButtonOffset, kSettingY});
        row.Plus = &MakeButton(root, "btn" + name + "Plus", "ButtonBlue", "+", {0.5f, 0.0f},
                               kStepButtonSize, {x + kStepButtonOffset, kSettingY});
        x += kSettingStep;
    }
}

// One brush: a button with the brush's picture above its name. The palette's layout sizes it.
void BuildBrush(engine::GameObject& root) {
    root.AddComponent<engine::ui::RectTransform>().SizeDelta = kBrushSize;
    auto& face = root.AddComponent<engine::ui::Image>();
    face.SetSprite(InterfaceSprite("Button"));
    auto& button = root.AddComponent<engine::ui::Button>();
    button.SetTargetGraphic(&face);

    auto& item = root.AddComponent<DrawItem>();
    item.btnOnclick = &button;
    item.icon = &Picture(root, "icon", "", {0.5f, 0.0f}, {72.0f, 72.0f}, {0.0f, 48.0f});
    item.icon->PreserveAspect = true;
    item.icon->RaycastTarget = false;
    item.txtName =
        &Label(root, "txtName", "", 21, {0.5f, 1.0f}, {194.0f, 36.0f}, {0.0f, -28.0f}, UiKit::Ink);
}

// One cell button: the cell picture filling it, the target picture over it, and the target's
// level in a small field in its lower right corner. The board's layout sizes it.
void BuildCell(engine::GameObject& root) {
    root.AddComponent<engine::ui::RectTransform>();
    // The board is drawn upside down so that row 1 lies at the bottom, as the game's camera
    // shows it; each cell turns its own contents the right way up again.
    root.transform.LocalScale = {1.0f, -1.0f, 1.0f};
    auto& tile = root.AddComponent<engine::ui::Image>();
    auto& button = root.AddComponent<engine::ui::Button>();
    button.SetTargetGraphic(&tile);

    auto& cell = root.AddComponent<MapMakerGrid>();
    cell.imgGrid = &tile;
    cell.btnOnClick = &button;

    engine::GameObject& target = Span(root, "imgTarget", {0.1f, 0.06f}, {0.9f, 0.86f});
    cell.imgTarget = &target.AddComponent<engine::ui::Image>();
    cell.imgTarget->PreserveAspect = true;
    cell.imgTarget->RaycastTarget = false;
    target.SetActive(false);

    engine::GameObject& field = Span(root, "LevelField", {0.56f, 0.64f}, {0.98f, 0.98f});
    cell.LevelField = &MakeNumberField(field, 28, 3);
}

void BuildMapMaker(engine::GameObject& root) {
    UiKit::MakeScreen(root, kMapMakerOrder);
    auto& mapMaker = root.AddComponent<pfb_MapMaker>();
    auto& editor = root.AddComponent<LevelEditor>();
    engine::Resources& resources = root.GetWorld().GetResources();
    mapMaker.DrawItemPref = resources.FindPrefab(kBrushTemplate);
    mapMaker.MapMakerGridPref = resources.FindPrefab(kCellTemplate);
    if (const Facade* facade = Facade::Existing(); facade != nullptr && facade->AssetsManager) {
        mapMaker.SourceUI = facade->AssetsManager->SourceUI;
        mapMaker.SourceGameplay = facade->AssetsManager->SourceGameplay;
    }

    // Opaque: the world behind stays out of sight while a level is drawn.
    Backdrop(root, "Background", "Backdrop");
    UiKit::ShadowedLabel(root, "Header", "MAP MAKER", 44, {0.5f, 0.0f}, {1000.0f, 60.0f},
                         {0.0f, kHeaderY}, UiKit::Orange);
    editor.txtTitle = &Label(root, "txtTitle", "", 44, {0.5f, 0.0f}, {1040.0f, 60.0f},
                             {0.0f, kTitleY}, UiKit::Ink);
    Label(root, "Hint",
          "Pick a brush, tap or drag over the cells; a box sets a level. Ctrl+Z undoes.", 26,
          {0.5f, 0.0f}, {1070.0f, 40.0f}, {0.0f, kHintY}, UiKit::Ink);
    BuildSettings(root, mapMaker);

    // The board: its panel is the touch surface, the cells lie on it.
    auto& boardPanel = Picture(root, "DrawMapTool", "Panel", {0.5f, 0.0f}, kBoardSize,
                               {0.0f, kBoardTop + kBoardSize.y * 0.5f});
    engine::GameObject& board = boardPanel.GetGameObject();
    auto& tool = board.AddComponent<DrawMapTool>();
    mapMaker.DrawMapTool = &tool;
    engine::GameObject& cells = UiKit::Fill(board, "MapParent", kBoardMargin);
    cells.transform.LocalScale = {1.0f, -1.0f, 1.0f};  // row 1 at the bottom (see BuildCell)
    auto& cellLayout = cells.AddComponent<engine::ui::GridLayoutGroup>();
    cellLayout.Constraint = engine::ui::GridLayoutGroup::ConstraintType::FIXED_ROW_COUNT;
    cellLayout.StartAxis = engine::ui::GridLayoutGroup::Axis::HORIZONTAL;
    cellLayout.ChildAlignment = engine::ui::LayoutAlignment::MIDDLE_CENTER;
    cellLayout.Spacing = {6.0f, 6.0f};
    mapMaker.MapParent = &cells;
    mapMaker.GridLayoutGroup = &cellLayout;

    // The palette: the target brushes on the first row, the cell brushes and the hole on the
    // second.
    engine::GameObject& palette =
        UiKit::Node(root, "Content", {0.5f, 0.0f}, {1040.0f, 272.0f}, {0.0f, kPaletteY});
    auto& paletteLayout = palette.AddComponent<engine::ui::GridLayoutGroup>();
    paletteLayout.Constraint = engine::ui::GridLayoutGroup::ConstraintType::FIXED_COLUMN_COUNT;
    paletteLayout.ConstraintCount = kPaletteColumns;
    paletteLayout.CellSize = kBrushSize;
    paletteLayout.Spacing = {10.0f, 12.0f};
    paletteLayout.ChildAlignment = engine::ui::LayoutAlignment::MIDDLE_CENTER;
    mapMaker.Content = &palette;

    editor.txtBrush = &Label(root, "txtBrush", "Brush: ERASER", 34, {0.5f, 0.0f}, {1000.0f, 48.0f},
                             {0.0f, kBrushLineY}, UiKit::Ink);

    struct Tool {
        const char* Name;
        const char* Sprite;
        const char* Caption;
        engine::ui::Button** Field;
    };
    const Tool tools[] = {
        {"btnDelete", "ButtonRed", "ERASE", &mapMaker.btnDelete},
        {"btnResetMap", "ButtonBlue", "RESET", &mapMaker.btnResetMap},
        {"btnLoadMap", "ButtonBlue", "LOAD", &mapMaker.btnLoadMap},
        {"btnSave", "ButtonGreen", "SAVE", &mapMaker.btnSave},
        {"btnPlay", "ButtonGreen", "PLAY", &editor.btnPlay},
        {"btnCheck", "ButtonBlue", "CHECK", &editor.btnCheck},
    };
    // The row is centred on the screen.
    float x = -kToolButtonStep * static_cast<float>(std::size(tools) - 1) * 0.5f;
    for (const Tool& entry : tools) {
        *entry.Field = &MakeButton(root, entry.Name, entry.Sprite, entry.Caption, {0.5f, 0.0f},
                                   kToolButtonSize, {x, kToolY});
        x += kToolButtonStep;
    }

    // Two lines: the last thing said, and the goal warning while it holds.
    editor.txtStatus = &Label(root, "txtStatus", "", 30, {0.5f, 0.0f}, {1070.0f, 84.0f},
                              {0.0f, kStatusY}, UiKit::Ink);
    // The check's progress, then its result.
    editor.txtCheck = &Label(root, "txtCheck", "", 28, {0.5f, 0.0f}, {1060.0f, 44.0f},
                             {0.0f, kCheckY}, UiKit::Ink);

    // The marker, last so that it is drawn over everything; it never catches touches itself.
    auto& marker =
        Picture(root, "Pointer", "", {0.0f, 0.0f}, {96.0f, 96.0f}, {0.0f, 0.0f}, kMarkerTint);
    marker.RaycastTarget = false;
    marker.PreserveAspect = true;
    auto& pointer = marker.GetGameObject().AddComponent<MapMakerPointer>();
    pointer.imgPointer = &marker;
    tool.MapMakerPointer = &pointer;
    tool.Pointer = &marker.GetGameObject();
    marker.GetGameObject().SetActive(false);
}

}  // namespace

void RegisterMapMakerTemplates(engine::World& world) {
    engine::Resources& resources = world.GetResources();
    resources.RegisterPrefab(kBrushTemplate, BuildBrush);
    resources.RegisterPrefab(kCellTemplate, BuildCell);
    resources.RegisterPrefab(std::string(LevelEditor::TemplateName), BuildMapMaker);
}
