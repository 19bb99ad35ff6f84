/*
 * Opens the map maker for one numbered level and ties it to the level file, to test play and to
 * the background check. Open validates, loads or creates the level, builds the screen and connects
 * the map maker's events; the buttons then lead to Play and Check. Both save through the map
 * maker's OnSave, whose Saved event writes the file unless a check asked for the save. Update
 * drives whatever takes more than one frame: polling the check, showing the stored layout once
 * cells exist, the brush line and the way back from playing.
 */
#include "editor/LevelEditor.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <system_error>
#include <utility>

#include "editor/DrawItem.h"
#include "editor/MapMakerPointer.h"
#include "editor/pfb_MapMaker.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "flow/GameEnums.h"
#include "flow/GameManager.h"
#include "flow/LevelConfigJson.h"
#include "foundation/EventHandler.h"
#include "foundation/EventID.h"
#include "ui/UIManager.h"
#include "ui/pfb_GamePlay.h"

namespace {
bool InBoardRange(int size) {
    return size >= 1 && size <= LevelConfigJson::MaxBoardSize;
}

// The reason the settings cannot open a level; empty when they can.
std::string SettingsProblem(const LevelEditorSettings& settings) {
    if (settings.Level < 1) {
        return "the level number " + std::to_string(settings.Level) + " is not a positive number";
    }
    if (!InBoardRange(settings.NewWidth) || !InBoardRange(settings.NewHeight)) {
        return "a new board of " + std::to_string(settings.NewWidth) + " x " +
               std::to_string(settings.NewHeight) + " is outside 1.." +
               std::to_string(LevelConfigJson::MaxBoardSize) + " each way";
    }
    if (settings.NewSummons < 0) {
        return "the summons " + std::to_string(settings.NewSummons) + " are negative";
    }
    return {};
}

// "64 %", "7.5 %": whole percents unless the rate falls between them.
std::string PercentText(double rate) {
    char text[32];
    const double percent = rate * 100.0;
    // The cut-off matches what one decimal can show: 0.6404 gives 64.04, within 0.05 of 64, so "64
    // %"; 0.075 gives "7.5 %". The format's %% prints one percent sign.
    std::snprintf(text, sizeof text,
                  std::fabs(percent - std::round(percent)) < 0.05 ? "%.0f %%" : "%.1f %%", percent);
    return text;
}

// "3", "2.5": the median of an even count falls between two.
std::string NumberText(double value) {
    char text[32];
    std::snprintf(text, sizeof text, value == std::floor(value) ? "%.0f" : "%.1f", value);
    return text;
}

std::string ResultLine(const LevelCheckProcess::Result& result) {
    std::string line = "Check: " + PercentText(result.WinRate) + " won of " +
                       std::to_string(result.Runs) + " runs, ";
    // The median is empty when no run was won, which is why the other wording speaks of no win.
    line += result.MedianSummonsLeft
                ? "median " + NumberText(*result.MedianSummonsLeft) + " summons left"
                : "no win to count summons left on";
    if (!result.Label.empty()) {
        line += ", " + result.Label;
    }
    return line;
}

// "Checking: 57 of 200 runs [####......]".
std::string ProgressLine(int done, int runs) {
    constexpr int kBarWidth = 20;
    // Integer division rounds down: 57 of 200 gives 57 * 20 / 200 = 5 marks and 15 dots. The cap
    // keeps the dot count from going negative if done exceeds runs, and zero runs gives an empty
    // bar without dividing.
    const int filled = runs > 0 ? std::min(kBarWidth, done * kBarWidth / runs) : 0;
    return "Checking: " + std::to_string(done) + " of " + std::to_string(runs) + " runs [" +
           std::string(static_cast<std::size_t>(filled), '#') +
           std::string(static_cast<std::size_t>(kBarWidth - filled), '.') + "]";
}

// Sets the number, board size and summons; everything else keeps LevelConfig's defaults.
std::unique_ptr<LevelConfig> NewLevel(const LevelEditorSettings& settings) {
    auto config = std::make_unique<LevelConfig>();
    config->LevelData.Level = settings.Level;
    config->LevelData.Width = settings.NewWidth;
    config->LevelData.Height = settings.NewHeight;
    config->LevelData.CreateNumber = settings.NewSummons;
    return config;
}
}  // namespace

// Settings, an already open map maker, the path and the template are all checked before anything
// is instantiated, so those refusals leave the world as it was. Returns null on each refusal, with
// the reason in the log.
LevelEditor* LevelEditor::Open(engine::World& world, const LevelEditorSettings& settings) {
    if (const std::string problem = SettingsProblem(settings); !problem.empty()) {
        engine::Log::Error("The map maker cannot open: " + problem);
        return nullptr;
    }
    if (pfb_MapMaker::Existing() != nullptr) {
        engine::Log::Error("The map maker cannot open: it is open already");
        return nullptr;
    }
    const std::string fileName = "Levels/" + std::to_string(settings.Level) + ".json";
    const auto filePath = world.GetResources().DataPath(fileName);
    if (!filePath) {
        engine::Log::Error("The map maker cannot open: no data folder holds " + fileName);
        return nullptr;
    }
    const engine::Prefab* screen = world.GetResources().FindPrefab(TemplateName);
    if (screen == nullptr) {
        engine::Log::Error("The map maker cannot open: its screen template \"" +
                           std::string(TemplateName) + "\" is missing");
        return nullptr;
    }

    std::error_code error;
    // Existence is asked separately because level is null both for an absent file and for an
    // unreadable one, and the two need different status lines.
    const bool fileExists = std::filesystem::exists(*filePath, error);
    std::unique_ptr<LevelConfig> level =
        fileExists ? LevelConfigJson::LoadFile(*filePath) : nullptr;
    std::string status;
    const bool fromFile = level != nullptr;
    if (fromFile) {
        status = "Editing " + fileName;
    } else if (fileExists) {
        // The loader has logged what is wrong with it.
        level = NewLevel(settings);
        status = fileName + " could not be read (see the log): a save replaces it";
    } else {
        level = NewLevel(settings);
        status = "New level: " + fileName + " is written on the first save";
    }

    engine::GameObject& copy = world.Instantiate(*screen);
    auto* editor = copy.GetComponent<LevelEditor>();
    auto* mapMaker = copy.GetComponent<pfb_MapMaker>();
    if (editor == nullptr || mapMaker == nullptr) {
        engine::Log::Error("The map maker cannot open: its screen template lacks the editor");
        // The copy already exists at this point, so this refusal has to take it down again.
        world.Destroy(copy);
        return nullptr;
    }
    editor->m_Level = std::move(level);
    editor->m_MapMaker = mapMaker;
    editor->m_LevelNumber = settings.Level;
    editor->m_FileName = fileName;
    editor->m_FilePath = *filePath;
    // Only a level read from the file has a layout to show; Update uses this to decide whether to
    // call OnLoadMap.
    editor->m_ShowStoredLayout = fromFile;
    editor->CheckTool = FindLevelCheckTool();
    // A bare pointer into the editor's own m_Level: the editor keeps ownership, so m_Level must
    // not be replaced while the map maker uses it.
    mapMaker->LevelConfig = editor->m_Level.get();
    // The listeners hold the bare editor pointer. This one skips the file while Check is saving,
    // so a check leaves the level's file on disk untouched.
    mapMaker->Saved.AddListener([editor] {
        if (!editor->m_SavingForCheck) {
            editor->WriteLevelFile();
        }
    });
    mapMaker->Said.AddListener([editor](const std::string& line) { editor->SetStatus(line); });
    mapMaker->GoalWarningChanged.AddListener([editor] { editor->ShowStatus(); });
    mapMaker->SettingsChanged.AddListener([editor] { editor->ShowTitle(); });
    if (editor->btnPlay != nullptr) {
        editor->btnPlay->OnClick.AddListener([editor] { editor->Play(); });
    }
    if (editor->btnCheck != nullptr) {
        editor->btnCheck->OnClick.AddListener([editor] { editor->Check(); });
    }
    if (UIManager* screens = UIManager::Existing()) {
        screens->DeactivateAllPopup();
    }
    editor->ShowTitle();
    editor->SetStatus(status);
    return editor;
}

bool LevelEditor::WriteLevelFile() {
    std::string reason;
    std::error_code error;
    const std::filesystem::path folder = m_FilePath.parent_path();
    if (!std::filesystem::is_directory(folder, error)) {
        // create_directory makes a single folder, so the data folder above it must already exist.
        // On failure reason is set, and the write below is not tried.
        std::filesystem::create_directory(folder, error);
        if (error) {
            reason = "could not make the folder Levels: " + error.message();
        }
    }
    // Kept in a member because Play calls OnSave and learns the outcome only through this flag.
    m_LastWriteSucceeded =
        reason.empty() && LevelConfigJson::SaveFile(m_FilePath, *m_Level, &reason);
    SetStatus(m_LastWriteSucceeded ? "Saved " + m_FileName
                                   : "Could not save " + m_FileName + ": " + reason);
    return m_LastWriteSucceeded;
}

void LevelEditor::Play() {
    if (m_Playing) {
        return;
    }
    GameManager* levelManager = GameManager::Existing();
    UIManager* screens = UIManager::Existing();
    if (levelManager == nullptr || screens == nullptr || screens->pfb_GamePlay == nullptr) {
        SetStatus("Cannot play here: the game's level manager or gameplay screen is missing");
        return;
    }
    // Cleared first so that an old success cannot count: if OnSave ends without raising Saved, the
    // flag stays false and play does not start.
    m_LastWriteSucceeded = false;
    m_MapMaker->OnSave();  // writes the file through Saved
    if (!m_LastWriteSucceeded) {
        return;  // the status line says why
    }
    ShowEditor(false);
    // Set before the state change, so the override is in place when START is handled.
    levelManager->LevelOverride = m_LevelNumber;
    levelManager->SetGAME_STATE(GAME_STATE::START);
    screens->pfb_GamePlay->ActiveNormalPopup(true);
    // The screen's header names the profile's level when the level starts; this one is the
    // editor's.
    if (screens->pfb_GamePlay->txtLevel != nullptr) {
        screens->pfb_GamePlay->txtLevel->SetText("Level " + std::to_string(m_LevelNumber));
    }
    m_Playing = true;
    engine::Log::Info("Playing " + m_FileName + " from the map maker; Escape comes back");
}

void LevelEditor::BackToEditor() {
    if (!m_Playing) {
        return;
    }
    // Cleared at once, so a second call during the steps below returns at the guard.
    m_Playing = false;
    if (GameManager* levelManager = GameManager::Existing()) {
        levelManager->SetGAME_STATE(GAME_STATE::END);
    }
    EventHandler::ExecuteEvent(EventID::m_despawn);
    if (UIManager* screens = UIManager::Existing()) {
        screens->DeactivateAllPopup();
    }
    ShowEditor(true);
    SetStatus("Back from playing " + m_FileName);
}

void LevelEditor::Check() {
    if (m_Check.IsRunning()) {
        return;  // the check line already shows how far it is
    }
    // The flag is up only around OnSave, to tell the Saved listener that this save is for the
    // check. OnSave comes before Start because Start writes *m_Level to its scratch folder.
    m_SavingForCheck = true;
    m_MapMaker->OnSave();
    m_SavingForCheck = false;
    // The data folder the level's file lies in: Levels/<n>.json under it.
    const std::filesystem::path dataRoot = m_FilePath.parent_path().parent_path();
    m_Check.Start(CheckTool, *m_Level, CheckRuns, dataRoot);
    // Forced, because a check can fail inside Start: after an earlier failure the state would
    // still be FAILED, and the new reason would not be shown.
    ShowCheck(true);
}

void LevelEditor::ShowCheck(bool always) {
    const LevelCheckProcess::State state = m_Check.GetState();
    const int runs = m_Check.RunsDone();
    // Called each frame of a run, so the text is rebuilt only when the state changes or, while
    // running, when the count moves.
    if (!always && state == m_CheckShownState &&
        (state != LevelCheckProcess::State::RUNNING || runs == m_CheckShownRuns)) {
        return;
    }
    m_CheckShownState = state;
    m_CheckShownRuns = runs;
    switch (state) {
        case LevelCheckProcess::State::IDLE:
            m_CheckLine.clear();
            break;
        case LevelCheckProcess::State::RUNNING:
            m_CheckLine = ProgressLine(runs, m_Check.Runs());
            break;
        case LevelCheckProcess::State::DONE:
            m_CheckLine = ResultLine(m_Check.GetResult());
            break;
        case LevelCheckProcess::State::FAILED:
            m_CheckLine = "Check failed: " + m_Check.Error();
            break;
    }
    if (txtCheck != nullptr) {
        txtCheck->SetText(m_CheckLine);
    }
}

void LevelEditor::OnDestroy() {
    // Stop waits for the child to end, so no check outlives the editor.
    m_Check.Stop();
}

void LevelEditor::Update() {
    if (m_Check.IsRunning()) {
        m_Check.Poll();
        // Still reached in the frame where Poll ends the run, so the result or the error is shown
        // then; from the next frame on this block is skipped.
        ShowCheck();
    }
    // The cells are not there yet when Open returns, so the layout waits for the first frame with
    // a filled grid. It happens once; a new level only sets the flag.
    if (!m_LayoutShown && m_MapMaker != nullptr && !m_MapMaker->ListMapMakerGrid.empty()) {
        m_LayoutShown = true;
        if (m_ShowStoredLayout) {
            m_MapMaker->OnLoadMap();
            m_MapMaker->ClearHistory();  // undo stops at the level as it was opened
        }
    }
    ShowBrush();
    if (m_Playing && GetWorld().GetInput().WasPressed("Escape")) {
        BackToEditor();
    }
}

void LevelEditor::ShowBrush() {
    if (txtBrush == nullptr || m_MapMaker == nullptr) {
        return;
    }
    const MapMakerPointer* pointer = m_MapMaker->GetPointer();
    const DrawItem* brush = pointer != nullptr ? pointer->CurrentDrawItem : nullptr;
    // No brush is a real choice here, shown as ERASER, so a null m_ShownBrush cannot also mean
    // that nothing has been written; m_BrushShown records that.
    if (m_BrushShown && brush == m_ShownBrush) {
        return;
    }
    m_BrushShown = true;
    m_ShownBrush = brush;
    txtBrush->SetText("Brush: " +
                      (brush != nullptr ? std::string(brush->Name()) : std::string("ERASER")));
}

void LevelEditor::SetStatus(std::string line) {
    // Stored without the goal warning, so ShowStatus can join the two afresh when only the warning
    // changes.
    m_Status = std::move(line);
    engine::Log::Info("Map maker: " + m_Status);
    ShowStatus();
}

void LevelEditor::ShowStatus() {
    if (txtStatus == nullptr) {
        return;
    }
    if (m_MapMaker == nullptr || m_MapMaker->GoalWarning().empty()) {
        txtStatus->SetText(m_Status);
        return;
    }
    txtStatus->SetText(m_Status + "\n" + m_MapMaker->GoalWarning());
}

void LevelEditor::ShowEditor(bool shown) {
    // Hidden through the canvas group and not by deactivating the object, since Update has to go
    // on watching for Escape and polling the check during play.
    if (auto* group = GetGameObject().GetComponent<engine::ui::CanvasGroup>()) {
        group->Alpha = shown ? 1.0f : 0.0f;
        group->BlocksRaycasts = shown;
        group->Interactable = shown;
    }
}

void LevelEditor::ShowTitle() {
    if (txtTitle == nullptr || m_Level == nullptr) {
        return;
    }
    // Until the map maker has started, its numbers are the description's.
    const LevelData& level = m_Level->LevelData;
    // A width above 0 is the sign that the map maker has started. From then on the title shows its
    // live numbers, which may differ from m_Level until a save.
    const bool started = m_MapMaker != nullptr && m_MapMaker->Width() > 0;
    const int width = started ? m_MapMaker->Width() : level.Width;
    const int height = started ? m_MapMaker->Height() : level.Height;
    const int summons = started ? m_MapMaker->Summons() : level.CreateNumber;
    txtTitle->SetText("Level " + std::to_string(m_LevelNumber) + "   " + std::to_string(width) +
                      " x " + std::to_string(height) + "   " + std::to_string(summons) +
                      " summons");
}
