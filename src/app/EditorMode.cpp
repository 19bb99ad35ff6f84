/*
 * Opens the map maker over a running world: Start fills the editor settings, registers the
 * templates, steps one frame and only then opens the editor, whose null result becomes false.
 */
#include "app/EditorMode.h"

#include "content/MapMakerTemplates.h"
#include "editor/LevelEditor.h"
#include "engine/Log.h"
#include "engine/World.h"

namespace EditorMode {

bool Start(engine::World& world, int level, std::optional<glm::ivec2> board,
           std::optional<int> summons, float firstFrameSeconds) {
    LevelEditorSettings settings;
    settings.Level = level;
    if (board) {
        settings.NewWidth = board->x;
        settings.NewHeight = board->y;
    }
    // Without a value the setting keeps its own default.
    settings.NewSummons = summons.value_or(settings.NewSummons);

    RegisterMapMakerTemplates(world);
    world.Step(firstFrameSeconds);
    const LevelEditor* editor = LevelEditor::Open(world, settings);
    if (editor == nullptr) {
        return false;
    }
    engine::Log::Info("Map maker open on " + editor->FilePath().string());
    return true;
}

}  // namespace EditorMode
