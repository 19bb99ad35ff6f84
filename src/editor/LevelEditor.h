#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "editor/LevelCheckProcess.h"
#include "engine/Component.h"
#include "flow/level/LevelConfig.h"

namespace engine {
class World;
namespace ui {
class Button;
class Text;
}  // namespace ui
}  // namespace engine

class DrawItem;
class pfb_MapMaker;

// What to open the map maker on.
struct LevelEditorSettings {
    // The level's number: its file is Levels/<Level>.json in the data folder.
    int Level = 1;
    // The board and the summons of a level that has no file yet.
    int NewWidth = 8;
    int NewHeight = 8;
    int NewSummons = 10;
};

// The authoring environment around the map maker: it opens the screen on one stored level,
// keeps that level's description, writes it back to its file on every save and lets the
// designer play it and come back.
//
// - The file is always Levels/<n>.json under the world's data root, for the positive number n
//   it was opened with; nothing else is ever written (the Levels folder is made if missing).
//   A missing file starts a new level of the settings' size and summons; a malformed one starts
//   a new level too and says so, and a save then replaces it.
// - Save: the map maker updates the description, then the file is written atomically (see
//   LevelConfigJson::SaveFile); the status line says "Saved Levels/<n>.json" or why not, and
//   a failed write leaves the old file as it was. Nothing else writes the file: an undo after a
//   save changes the drawing, not the file, until the next save.
// - The status line shows the last thing said: by the editor, or by the map maker (a refused
//   value, an undo, cells dropped). Under it, the map maker's goal warning while it holds.
// - Play saves first and, once the file is written, hides the editor and starts that level in
//   the game (the level manager's LevelOverride), on the gameplay screen, whose header then
//   names the level the editor has open (the player's profile is left alone). Escape leaves the
//   level as the game does (END, then "despawn" returns the board to its pools), hides the
//   game's screens and shows the editor again, with the drawing as it was.
// - Check plays the drawing CheckRuns times with the level bot's tool in a child process (see
//   LevelCheckProcess), without writing the level's own file: the check line shows the runs
//   done while it runs, then the win rate, the median summons left and the label, or why the
//   check failed. Check again while one runs changes nothing; closing the editor stops it.
//
// It lives on the map maker's screen root (the "pfb_MapMaker" template adds it) and is made
// only through Open.
class LevelEditor : public engine::Component {
public:
    static constexpr std::string_view TemplateName = "pfb_MapMaker";

    engine::ui::Button* btnPlay = nullptr;
    engine::ui::Text* txtTitle = nullptr;
    engine::ui::Text* txtStatus = nullptr;
    engine::ui::Text* txtBrush = nullptr;
    engine::ui::Button* btnCheck = nullptr;
    engine::ui::Text* txtCheck = nullptr;

    // The runs of a check.
    static constexpr int CheckRuns = 200;
    // The tool a check runs: FindLevelCheckTool() unless set otherwise before a check.
    std::filesystem::path CheckTool;

    // Opens the map maker on `settings.Level` over the game's screens, which it hides. The
    // screen builds its palette and board on the next frame. Null, with an error line, when a
    // setting is out of range, the screen template is missing or a map maker is already open.
    static LevelEditor* Open(engine::World& world, const LevelEditorSettings& settings);

    [[nodiscard]] int Level() const { return m_LevelNumber; }
    // "Levels/3.json": the level's resource path, as shown to the designer.
    [[nodiscard]] const std::string& FileName() const { return m_FileName; }
    [[nodiscard]] const std::filesystem::path& FilePath() const { return m_FilePath; }
    // The description being edited (what the last save put into it).
    [[nodiscard]] const ::LevelConfig& EditedLevel() const { return *m_Level; }
    [[nodiscard]] pfb_MapMaker& MapMaker() const { return *m_MapMaker; }
    [[nodiscard]] bool IsPlaying() const { return m_Playing; }
    // The last thing said, without the goal warning.
    [[nodiscard]] const std::string& StatusLine() const { return m_Status; }
    [[nodiscard]] const std::string& CheckLine() const { return m_CheckLine; }
    [[nodiscard]] bool IsChecking() const { return m_Check.IsRunning(); }

    // Writes the description to the level's file and reports it on the status line; false
    // when it could not be written. Runs after every save of the map maker.
    bool WriteLevelFile();
    // Saves, then plays the level if the file was written.
    void Play();
    // Leaves the level being played and shows the editor again.
    void BackToEditor();
    // Saves the drawing into the description and starts checking it, unless a check runs.
    void Check();

    void Update() override;
    void OnDestroy() override;

private:
    void SetStatus(std::string line);
    // The status line on screen: the last thing said, and the goal warning under it.
    void ShowStatus();
    void ShowEditor(bool shown);
    // "Level 5   8 x 8   10 summons": the level, and the board and summons being edited.
    void ShowTitle();
    // The brush line, when the brush changed since it was last shown.
    void ShowBrush();
    // The check line for where the check is; written to the screen only when it changes, unless
    // `always`.
    void ShowCheck(bool always = false);

    std::unique_ptr<::LevelConfig> m_Level;
    pfb_MapMaker* m_MapMaker = nullptr;
    int m_LevelNumber = 0;
    std::string m_FileName;
    std::filesystem::path m_FilePath;
    std::string m_Status;
    // Whether the drawing starts from the file (shown once the board is built).
    bool m_ShowStoredLayout = false;
    bool m_LayoutShown = false;
    bool m_LastWriteSucceeded = false;
    bool m_Playing = false;
    LevelCheckProcess m_Check;
    std::string m_CheckLine;
    // What the check line shows now, so a frame rewrites it only when the check moved on.
    LevelCheckProcess::State m_CheckShownState = LevelCheckProcess::State::IDLE;
    int m_CheckShownRuns = -1;
    // OnSave for a check: the level's own file is left alone.
    bool m_SavingForCheck = false;
    // The brush the brush line names; m_BrushShown is false until it names one.
    const DrawItem* m_ShownBrush = nullptr;
    bool m_BrushShown = false;
};
