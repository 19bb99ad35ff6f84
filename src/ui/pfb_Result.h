#pragma once

#include <cstdint>

#include "ui/UIBehavior.h"

namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui

class PopupWin;
class PopupLose;

// The end-of-level screen; shows one of its two popups (a popup is shown by activating it).
class pfb_Result : public UIBehavior {
public:
    ::PopupWin* PopupWin = nullptr;
    ::PopupLose* PopupLose = nullptr;
};

class PopupWin : public engine::Component {
public:
    engine::ui::Button* btnNextLevel = nullptr;
    engine::ui::Button* btnHome = nullptr;
    engine::ui::Text* txtGoldReward = nullptr;
    // Coins paid for the level just won.
    int32_t GoldRewardNum = 0;
};

class PopupLose : public engine::Component {
public:
    engine::ui::Button* btnBuy = nullptr;
    engine::ui::Button* btnWatchAds = nullptr;
    engine::ui::Button* btnPlayAgain = nullptr;
    engine::ui::Button* btnHome = nullptr;
    engine::ui::Text* txtLife = nullptr;
    engine::ui::Text* txtPriceLife = nullptr;
};
