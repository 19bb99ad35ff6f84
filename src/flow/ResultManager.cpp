/*
 * Moves the profile on after a win and announces the result; SetWin ends through SetEndGame, which
 * also serves other results.
 */
#include "flow/ResultManager.h"

#include "engine/Log.h"
#include "flow/Facade.h"
#include "flow/GameManager.h"
#include "flow/PlayerData.h"
#include "foundation/EventHandler.h"
#include "foundation/EventID.h"
#include "foundation/SaturatingAdd.h"

void ResultManager::SetWin() {
    Facade* root = Facade::Existing();
    if (root != nullptr && root->PlayerData != nullptr) {
        const int32_t won = root->PlayerData->GetCurrentLevel();
        // Noted before the raise: after winning level 3 the profile already says 4 when the event
        // goes out.
        m_LevelBeingWon = won;
        root->PlayerData->SetCurrentLevel(SaturatingAdd(won, 1));
    }
    SetEndGame(::END_STATE::WIN);
    m_LevelBeingWon.reset();
    engine::Log::Error("Win");
}

void ResultManager::SetEndGame(::END_STATE state) {
    EventHandler::ExecuteEvent<::END_STATE>(EventID::m_end_game, state);
    if (gameManager != nullptr) {
        gameManager->SetGAME_STATE(::GAME_STATE::END);
    }
}
