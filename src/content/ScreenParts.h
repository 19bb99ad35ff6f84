#pragma once

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <string>

#include "content/UiKit.h"

namespace engine {
class GameObject;
namespace ui {
class Text;
}
}  // namespace engine

// What the screen templates share: their draw order, the popup frame, and one builder per screen
// (each in its own file).
namespace ScreenParts {

// The authoring helpers every screen builder uses.
using UiKit::Backdrop;
using UiKit::Label;
using UiKit::MakeButton;
using UiKit::Node;
using UiKit::Picture;

// Draw order of the screens: the tutorial overlay above everything, popups above the board UI.
inline constexpr int GamePlayOrder = 0;
inline constexpr int HomeOrder = 10;
inline constexpr int ResultOrder = 20;
inline constexpr int TutorialOrder = 30;

// The dark veil behind popups.
inline constexpr glm::vec4 Dim{0.05f, 0.06f, 0.12f, 0.72f};

// The colour of a line that says why an offer is off: a muted red that reads on the panels.
inline constexpr glm::vec4 ReasonInk{0.72f, 0.16f, 0.16f, 1.0f};

// Template of one goal of the gameplay screen's goal row.
inline constexpr const char* GoalItemTemplate = "UIWinTargetItem";

// A darkened full-screen backdrop with a centred panel (a child named "Panel") and its title:
// the frame of every popup.
engine::GameObject& PopupFrame(engine::GameObject& parent, std::string name, glm::vec2 panelSize,
                               const std::string& title);

// The short line under an offer's button that says why the offer is off ("Not enough coins");
// made hidden and empty, as wide as the button.
engine::ui::Text& ReasonLine(engine::GameObject& parent, std::string name, glm::vec2 anchor,
                             float width, glm::vec2 position);

void BuildHome(engine::GameObject& root);
void BuildGamePlay(engine::GameObject& root);
void BuildGoalItem(engine::GameObject& root);
void BuildResult(engine::GameObject& root);
void BuildTutorialPanel(engine::GameObject& root);

}  // namespace ScreenParts
