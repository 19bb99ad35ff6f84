#pragma once

#include <string_view>

// Keys of the tween groups in `TweenHandler`.
class TweenID final {
public:
    TweenID() = delete;

    // The joystick's tweens.
    static constexpr std::string_view tw_Joystick = "tw_Joystick";
};
