#pragma once

namespace engine {
class World;
}

// Registers the four screen templates, "pfb_GamePlay", "pfb_Home", "pfb_Result" and
// "pfb_TutorialPanel", each building its layout with every control named after the field it is
// wired to. Sprites come from the interface atlas when the copy is made.
void RegisterScreenTemplates(engine::World& world);
