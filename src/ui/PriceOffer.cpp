/*
 * Turns one reason string into the state of a button and its line, so both follow the same
 * decision.
 */
#include "ui/PriceOffer.h"

#include <string>

#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

void PriceOffer::Show(engine::ui::Button* button, engine::ui::Text* reasonLine,
                      std::string_view reason) {
    if (button != nullptr) {
        button->SetInteractable(reason.empty());
    }
    if (reasonLine == nullptr) {
        return;
    }
    // An empty reason leaves the old text in place, since the line is hidden below.
    if (!reason.empty() && reasonLine->GetText() != reason) {
        reasonLine->SetText(std::string(reason));
    }
    reasonLine->GetGameObject().SetActive(!reason.empty());
}
