#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/Component.h"
#include "foundation/EventSubscriptions.h"

namespace engine {
class Camera;
}

// Frames the board for the main camera. On every "start_game" it places the summoning well and
// the bin centred below the first row of the level's board (the well right of the middle, the
// bin left of it), then moves the camera so that every cell, the well and the bin fit the screen
// with a margin on each side. The camera keeps looking down at the board from behind the first
// row at a fixed angle; only where it stands and how far away it is change. When the screen size
// changes, the last board is framed again.
//
// Sits on the object carrying the main engine::Camera. Subscribes to "start_game" when it wakes
// and removes the subscription when destroyed.
class BoardCamera : public engine::Component {
public:
    // The direction the camera looks in: down at the board and towards its far rows.
    static constexpr glm::vec3 ViewDirection{0.0f, -56.0f, 35.0f};
    // Pixels left free on every edge of the screen, as a fraction of its shorter side.
    static constexpr float MarginFraction = 0.04f;
    // How far below the centre of the first row the well and the bin stand (world units, -z).
    static constexpr float BesideBoardDistance = 4.5f;
    // Columns from the middle of the board: the well to the right, the bin to the left.
    static constexpr float WellColumnOffset = 1.0f;
    static constexpr float BinColumnOffset = -1.0f;

    // Places the well and the bin for the current level and frames its board. False (and a
    // warning) when there is no level, or no camera on this object; nothing moves then.
    bool FrameCurrentBoard();
    // Frames a board of `width` x `height` cells with the well and the bin where they stand now.
    void FrameBoard(int width, int height);

    // Where the well and the bin stand for a board `width` columns wide (ground, y = 0).
    [[nodiscard]] static glm::vec3 WellPosition(int width);
    [[nodiscard]] static glm::vec3 BinPosition(int width);
    // The free border for a screen of `screen` pixels.
    [[nodiscard]] static float MarginPixels(glm::ivec2 screen);

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void OnStartGame();

    // Its event subscriptions, all removed when it is destroyed.
    EventSubscriptions m_Events;
    // The last board framed and the screen it was framed for; zero until the first frame.
    glm::ivec2 m_FramedBoard{0, 0};
    glm::ivec2 m_FramedScreen{0, 0};
};
