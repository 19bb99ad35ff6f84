#pragma once

#include "ui/UIBehavior.h"

namespace engine {
class GameObject;
namespace ui {
class Button;
class Text;
}  // namespace ui
}  // namespace engine

class PopupBuyMore;
class UIComboZone;
class UITargetWinZone;

// The screen over the board while a level is played: level label, goals, combo meter,
// surrender and home.
class pfb_GamePlay : public UIBehavior {
public:
    engine::ui::Button* btnSurrender = nullptr;
    engine::ui::Button* btnHome = nullptr;
    engine::ui::Text* txtLevel = nullptr;
    // The level's goals; the items reach it to check for a win.
    ::UITargetWinZone* UITargetWinZone = nullptr;
    // The combo meter; the board reaches it too.
    ::UIComboZone* UIComboZone = nullptr;
    // Opened by the summoning well when no summons are left; inactive until then.
    ::PopupBuyMore* PopupBuyMore = nullptr;

    // "Level " and the profile's level number.
    void UpdateUI() override;
};

// Five more summons for coins or a rewarded ad.
class PopupBuyMore : public engine::Component {
public:
    engine::ui::Button* btnClose = nullptr;
    engine::ui::Button* btnBuyByCoin = nullptr;
    engine::ui::Button* btnWatchAds = nullptr;
};
