/*
 * Builds the popup frame and the reason line that screen builders share, and registers each
 * screen's builder under the name it is asked for by. Registration hands over functions, not
 * finished objects, so no layout is made at that point.
 */
#include "content/ScreenTemplates.h"

#include <string>

#include "content/ScreenParts.h"
#include "content/UiKit.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

engine::GameObject& ScreenParts::PopupFrame(engine::GameObject& parent, std::string name,
                                            glm::vec2 panelSize, const std::string& title) {
    engine::GameObject& popup = UiKit::Fill(parent, std::move(name));
    UiKit::Backdrop(popup, "Dim", "", Dim);
    // Builders look this child up by the name "Panel" to place their controls, so renaming it here
    // means changing them too.
    engine::GameObject& panel =
        UiKit::Picture(popup, "Panel", "Panel", {0.5f, 0.5f}, panelSize).GetGameObject();
    // The title is 80 narrower than the panel, a margin of 40 on each side: 840 wide on a 920
    // panel.
    UiKit::Label(panel, "Title", title, 84, {0.5f, 0.0f}, {panelSize.x - 80.0f, 120.0f},
                 {0.0f, 110.0f}, UiKit::Ink);
    return popup;
}

engine::ui::Text& ScreenParts::ReasonLine(engine::GameObject& parent, std::string name,
                                          glm::vec2 anchor, float width, glm::vec2 position) {
    engine::ui::Text& line =
        UiKit::Label(parent, std::move(name), "", 40, anchor, {width, 56.0f}, position, ReasonInk);
    line.GetGameObject().SetActive(false);
    return line;
}

void RegisterScreenTemplates(engine::World& world) {
    engine::Resources& resources = world.GetResources();
    resources.RegisterPrefab(ScreenParts::GoalItemTemplate, ScreenParts::BuildGoalItem);
    resources.RegisterPrefab("pfb_GamePlay", ScreenParts::BuildGamePlay);
    resources.RegisterPrefab("pfb_Home", ScreenParts::BuildHome);
    resources.RegisterPrefab("pfb_Result", ScreenParts::BuildResult);
    resources.RegisterPrefab("pfb_TutorialPanel", ScreenParts::BuildTutorialPanel);
}
