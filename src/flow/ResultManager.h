#pragma once

#include <cstdint>
#include <optional>

#include "engine/Component.h"
#include "flow/GameEnums.h"

class GameManager;

// Ends a level: a win when the goal tracker finds every goal done, a loss when the player gives
// up. Running out of summons never ends a level.
class ResultManager : public engine::Component {
public:
    // Whose GAME_STATE the end of a level changes; wired with the world.
    ::GameManager* gameManager = nullptr;

    // Raises the player's saved level by one (the largest level number stays as it is), ends the
    // level with WIN and writes the error-level line "Win". The tracker calls it at most once per
    // level; nothing here checks that again.
    void SetWin();
    // Publishes "end_game" with `state`, then puts the level flow in END, so the listeners of
    // "end_game" still see START.
    void SetEndGame(::END_STATE state);
    // Nothing: the tracker decides a win.
    void CheckWin() {}
    // While the "end_game" of a SetWin goes out: the profile's level before the win raised it
    // (the level won). None at any other time.
    [[nodiscard]] std::optional<int32_t> LevelBeingWon() const { return m_LevelBeingWon; }

private:
    std::optional<int32_t> m_LevelBeingWon;
};
