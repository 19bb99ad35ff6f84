#pragma once

#include <optional>

class GameManager;

// Starts a level the way the home screen's start button does, for runs that play levels without
// a finger on that button (tests, the level bot).
class LevelStart final {
public:
    LevelStart() = delete;

    // Plays `level` once in place of the profile's level (the profile's own without one; the
    // profile's number is left as it is): the level flow enters START, which prepares the level
    // and publishes "start_game", then the gameplay screen replaces the home screen. No frame
    // passes. False when the home or gameplay screen is missing; the level is prepared all the
    // same.
    static bool Play(GameManager& manager, std::optional<int> level = std::nullopt);
};
