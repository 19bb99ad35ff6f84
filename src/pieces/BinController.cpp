/*
 * Keeps a running count that deletion events raise and a game start clears; when it fills, the
 * well reached through the board gains one summon.
 */
#include "pieces/BinController.h"

#include "board/MapManager.h"
#include "foundation/EventHandler.h"
#include "foundation/EventID.h"
#include "pieces/CreatorWellController.h"

namespace {
using NoArgument = engine::Delegate<void()>;
}

void BinController::Awake() {
    m_Events.Add<>(EventID::m_start_game, NoArgument::Bind<&BinController::OnStartGame>(this));
    m_Events.Add<>(EventID::m_delete_monster,
                   NoArgument::Bind<&BinController::OnDeleteMonster>(this));
}

void BinController::OnDestroy() {
    m_Events.RemoveAll();
}

void BinController::OnStartGame() {
    deleteNumber = 0;
}

void BinController::OnDeleteMonster() {
    ++deleteNumber;
    if (deleteNumber < DeletionsPerRefund) {
        return;
    }
    // Cleared before the well is looked up, so a missing board or well still uses up these three
    // deletions.
    deleteNumber = 0;
    ::CreatorWellController* well =
        mapManager != nullptr ? mapManager->CreatorWellController : nullptr;
    if (well != nullptr) {
        well->SetCurrentCreateNumber(well->GetCurrentCreateNumber() + 1);
    }
}
