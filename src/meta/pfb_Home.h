#pragma once

#include <cstdint>

#include "ui/UIBehavior.h"

namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui

class PopupGuide;
class PopupBuyMoreLife;

// The first screen: the next level, coins, lives and the start button.
class pfb_Home : public UIBehavior {
public:
    engine::ui::Button* btnStart = nullptr;
    engine::ui::Button* btnGuide = nullptr;
    engine::ui::Button* btnPlusLife = nullptr;
    engine::ui::Text* txtLevel = nullptr;
    engine::ui::Text* txtLife = nullptr;
    engine::ui::Text* txtTimeLifeRemain = nullptr;
    engine::ui::Text* txtCoin = nullptr;
    ::PopupGuide* PopupGuide = nullptr;
    ::PopupBuyMoreLife* PopupBuyMoreLife = nullptr;
    // Seconds left until the countdown grants the next life.
    int32_t totalSecondRemain = 0;

    // Both refresh the texts after showing the screen.
    void ActivePopup(bool active) override;
    void ActiveNormalPopup(bool active) override;
    // "LEVEL " and the level number, the coins and the lives.
    void UpdateUI() override;
    void UpdateUICoin();
    // "lives/max"; the countdown text shows only while lives are below the maximum.
    void UpdateUILife();
};

// A life for coins or two for a rewarded ad.
class PopupBuyMoreLife : public engine::Component {
public:
    engine::ui::Button* btnClose = nullptr;
    engine::ui::Button* btnBuyByCoin = nullptr;
    engine::ui::Button* btnWatchAds = nullptr;
    engine::ui::Text* txt_BuyCoin = nullptr;
};

// A static help page.
class PopupGuide : public engine::Component {
public:
    engine::ui::Button* btnClose = nullptr;
};
