#include "meta/KeyboardShortcuts.h"

#include <string_view>
#include <vector>

#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/TextField.h"
#include "meta/PopupSettings.h"
#include "meta/pfb_TutorialPanel.h"
#include "ui/PopupAskHome.h"
#include "ui/UIManager.h"
#include "ui/pfb_GamePlay.h"
#include "ui/pfb_Result.h"

namespace {

constexpr std::string_view PopupPrefix = "Popup";

// Active objects named "Popup..." under `object`, depth first: the drawing order, later on top.
void CollectOpenPopups(engine::GameObject& object, std::vector<engine::GameObject*>& out) {
    if (!object.ActiveInHierarchy()) {
        return;
    }
    if (object.GetName().starts_with(PopupPrefix)) {
        out.push_back(&object);
    }
    for (engine::GameObject* child : object.GetChildren()) {
        CollectOpenPopups(*child, out);
    }
}

// Whether `a` is drawn over `b`: a later canvas, or later in the same canvas's hierarchy order
// (`aLater` says the latter, from the collection order).
bool DrawnOver(const engine::GameObject& a, const engine::GameObject& b, bool aLater) {
    const engine::ui::Canvas* canvasA = engine::ui::Canvas::Of(a);
    const engine::ui::Canvas* canvasB = engine::ui::Canvas::Of(b);
    if (canvasA == nullptr || canvasB == nullptr || canvasA == canvasB) {
        return aLater;
    }
    return engine::ui::Canvas::DrawsBefore(*canvasB, *canvasA);
}

// During a level the player could leave by the home button: the gameplay screen shown and taking
// input (not between "start_turn" and "next_turn"), no lesson over it.
bool CanAskHome(const UIManager& screens) {
    const pfb_GamePlay* gamePlay = screens.pfb_GamePlay;
    if (gamePlay == nullptr || !gamePlay->IsShown() ||
        (gamePlay->CanvasComponent != nullptr && !gamePlay->CanvasComponent->Interactable)) {
        return false;
    }
    return screens.pfb_TutorialPanel == nullptr || !screens.pfb_TutorialPanel->IsShown();
}

}  // namespace

engine::GameObject* KeyboardShortcuts::TopmostOpenPopup() {
    const UIManager* screens = UIManager::Existing();
    if (screens == nullptr) {
        return nullptr;
    }
    std::vector<engine::GameObject*> open;
    for (UIBehavior* screen : screens->listPopup) {
        if (screen != nullptr && screen->IsShown()) {
            CollectOpenPopups(screen->GetGameObject(), open);
        }
    }
    engine::GameObject* topmost = nullptr;
    for (engine::GameObject* candidate : open) {
        if (topmost == nullptr || DrawnOver(*candidate, *topmost, true)) {
            topmost = candidate;
        }
    }
    return topmost;
}

bool KeyboardShortcuts::Back() {
    const UIManager* screens = UIManager::Existing();
    if (screens == nullptr) {
        return false;
    }
    // Also during the empty wait before the win popup: the level is over, nothing to go back to.
    if (screens->pfb_Result != nullptr && screens->pfb_Result->IsShown()) {
        return false;
    }
    if (engine::GameObject* popup = TopmostOpenPopup()) {
        popup->SetActive(false);
        return true;
    }
    if (!CanAskHome(*screens)) {
        return false;
    }
    pfb_GamePlay::AskHome();
    const ::PopupAskHome* ask = screens->pfb_GamePlay->PopupAskHome;
    return ask != nullptr && ask->GetGameObject().ActiveInHierarchy();
}

void KeyboardShortcuts::Update() {
    const engine::InputQueue& input = GetWorld().GetInput();
    // A letter typed into a text field is the field's, not a shortcut.
    if (input.WasPressed(MuteKey) && engine::ui::TextInput::Focused(GetWorld()) == nullptr) {
        PopupSettings::ToggleMuteAll();
    }
    if (input.WasPressed(BackKey)) {
        Back();
    }
}
