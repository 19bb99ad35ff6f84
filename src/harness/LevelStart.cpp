/*
 * Puts the level flow into START and then swaps the home screen for the gameplay screen; an
 * override is stored first, because entering START already prepares the level.
 */
#include "harness/LevelStart.h"

#include "flow/GameEnums.h"
#include "flow/GameManager.h"
#include "meta/pfb_Home.h"
#include "ui/UIManager.h"
#include "ui/pfb_GamePlay.h"

bool LevelStart::Play(GameManager& manager, std::optional<int> level) {
    if (level) {
        manager.LevelOverride = *level;
    }
    manager.SetGAME_STATE(::GAME_STATE::START);
    const UIManager* screens = UIManager::Existing();
    if (screens == nullptr || screens->pfb_Home == nullptr || screens->pfb_GamePlay == nullptr) {
        return false;
    }
    screens->SwitchScreen(screens->pfb_Home, screens->pfb_GamePlay);
    return true;
}
