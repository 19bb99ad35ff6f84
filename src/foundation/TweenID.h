#pragma once

#include <string_view>

// Keys of the tween groups in `TweenHandler`.
class TweenID final {
public:
    TweenID() = delete;

    // The joystick's tweens.
    static constexpr std::string_view tw_Joystick = "tw_Joystick";
    // Tweens that belong to the level being played; killed when its board is despawned.
    static constexpr std::string_view tw_Level = "tw_Level";
};
