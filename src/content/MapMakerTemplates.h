#pragma once

namespace engine {
class World;
}

// Registers the map maker's templates: the screen "pfb_MapMaker" (palette, board, the four
// tool buttons, the level's number fields with their step buttons, and the editor's play and
// check buttons, title, brush, status and check lines), its
// brush "MapMakerDrawItem" and its cell button "MapMakerGrid". Only the level editor registers
// them: a game run never shows the map maker.
void RegisterMapMakerTemplates(engine::World& world);
