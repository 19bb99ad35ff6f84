#pragma once

#include "engine/Component.h"
#include "flow/PhaseInterfaces.h"
#include "foundation/EventSubscriptions.h"

class MapManager;

// The bin beside the board: every third monster thrown into it gives one summon back to the well.
class BinController : public engine::Component, public IStartGame {
public:
    static constexpr int DeletionsPerRefund = 3;

    // The board, through which the summoning well is reached. Wired when the bin is built.
    ::MapManager* mapManager = nullptr;
    // Deletions since the last refund, 0 to 2.
    int deleteNumber = 0;

    // "start_game": the count of deletions starts again from 0.
    void OnStartGame() override;
    // "delete_monster": the third deletion raises the well's count by one and starts again.
    void OnDeleteMonster();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    // Its event subscriptions, all removed when it is destroyed.
    EventSubscriptions m_Events;
};
