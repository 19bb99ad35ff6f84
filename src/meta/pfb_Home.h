#pragma once

#include <cstdint>
#include <string>

#include "engine/Routine.h"
#include "ui/UIBehavior.h"

namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui

class PopupGuide;
class PopupBuyMoreLife;
class PopupSettings;

// The first screen and the one every level returns to: the next level, coins, lives with the
// countdown to the next free life, start, and its popups. It owns the life countdown, which keeps
// ticking (in game seconds) while other screens are shown, and the catch-up of the lives earned
// while the game was closed.
class pfb_Home : public UIBehavior {
public:
    // Seconds of one life's countdown.
    static constexpr int32_t LifeCountdownSeconds = 1800;

    engine::ui::Button* btnStart = nullptr;
    engine::ui::Button* btnGuide = nullptr;
    engine::ui::Button* btnPlusLife = nullptr;
    engine::ui::Button* btnSettings = nullptr;
    engine::ui::Text* txtLevel = nullptr;
    engine::ui::Text* txtLife = nullptr;
    engine::ui::Text* txtTimeLifeRemain = nullptr;
    engine::ui::Text* txtCoin = nullptr;
    // The stars of every level's best rating together.
    engine::ui::Text* txtStars = nullptr;
    ::PopupGuide* PopupGuide = nullptr;
    ::PopupBuyMoreLife* PopupBuyMoreLife = nullptr;
    ::PopupSettings* PopupSettings = nullptr;
    // Seconds left until the countdown grants the next life. The screen keeps it within 0 to
    // LifeCountdownSeconds wherever it sets it, and a countdown run brings a value written from
    // outside back into that range.
    int32_t totalSecondRemain = 0;

    // Both refresh the texts after showing the screen.
    void ActivePopup(bool active) override;
    void ActiveNormalPopup(bool active) override;
    // With lives left: logs "play_level_<n>", starts the profile's level, hides this screen and
    // shows the gameplay screen (no life is taken). With none: opens the buy-life popup only.
    void OnClickStart();
    // Before the first lesson is done: starts the level and hands over to the tutorial.
    void CheckDoTut01();
    // "LEVEL " and the level number, the coins, the lives and the stars.
    void UpdateUI() override;
    // The profile's total of stars.
    void UpdateUIStars();
    // The coins, and the coin purchase of an open buy-life popup (the profile calls this on every
    // change of the coins).
    void UpdateUICoin();
    // "lives/max"; the countdown text shows only while lives are below the maximum.
    void UpdateUILife();
    // The profile's lives went from `before` to `after`: a life spent from a full stock starts
    // the countdown to the next one (1800 s, its first tick at once); at the maximum the
    // countdown is set to 0; the lives are redrawn either way.
    void OnLivesChanged(int32_t before, int32_t after);
    // Adds the lives earned while the game was closed (the real time from the profile's SysTime
    // to now, on UTC, so zone and daylight-saving changes cost nothing) and resumes the
    // countdown. A clock turned back counts as no time away. Runs when the screen is created and
    // when the game comes back after losing the focus.
    void LoadLife();
    // One run of the countdown: ticks once a second of game time on totalSecondRemain (storing
    // each new value in the profile), and grants a life when it reaches 0. While lives stay below
    // the maximum after a grant, the next 1800 s begin at once. Start it with
    // StartLifeTimeRoutine: a screen runs one countdown at a time.
    engine::Routine LifeTimeRoutine();
    // Starts a new run of the countdown in place of any running one; its first tick is at once.
    void StartLifeTimeRoutine();
    // totalSecondRemain = `time` (clamped to one life's countdown); with `b` a new run starts,
    // otherwise the lives are redrawn and a running countdown sees the new value at its next tick
    // (with 0 it ends there, granting nothing beyond the maximum).
    void ActiveRoutineLifeTime(int32_t time, bool b);
    // Whether a countdown run is going.
    [[nodiscard]] bool IsLifeTimeRunning() const { return m_LifeTime.IsRunning(); }
    // txtTimeLifeRemain = "MM : SS" of totalSecondRemain.
    void UpdateTimeUI();
    // Whole minutes of totalSecondRemain, two digits at least ("09", "29").
    [[nodiscard]] std::string GetMinutes() const;
    // Seconds past the minute, two digits ("05", "59").
    [[nodiscard]] std::string GetSeconds() const;

protected:
    // First frame after the screen is created: wires the buttons, then LoadLife, UpdateUI and
    // CheckDoTut01, in this order.
    void Start() override;

private:
    void RefreshBuyLife();

    engine::RoutineHandle m_LifeTime;
};

// A life for coins or two for a rewarded ad. Both are offered only below full lives, and the
// coin purchase only to a player who holds the price: an offer not on is greyed, takes no touch
// and says why under its button ("Your lives are full", "Not enough coins"; the price still
// shows), and OnBuyByCoin and OnWatchAds take nothing then.
class PopupBuyMoreLife : public engine::Component {
public:
    static constexpr int32_t LivesPerRewardAd = 2;

    engine::ui::Button* btnClose = nullptr;
    engine::ui::Button* btnBuyByCoin = nullptr;
    engine::ui::Button* btnWatchAds = nullptr;
    engine::ui::Text* txt_BuyCoin = nullptr;
    // The lines under the two offers that say why they are off; hidden while they are on.
    engine::ui::Text* txtBuyReason = nullptr;
    engine::ui::Text* txtAdReason = nullptr;

    // The price, and whether each offer is on. The home screen calls it again when the coins or
    // the lives change while the popup is open.
    void UpdateUI();
    // Deactivates the popup's own object.
    void OnClose();
    // Coin -= LifePrice and one more life, then closes; nothing when coins are short or lives
    // are full.
    void OnBuyByCoin();
    // Below full lives, asks for a rewarded ad; only an earned reward gives two lives (clamped)
    // and closes.
    void OnWatchAds();

protected:
    void Awake() override;
    void OnEnable() override { UpdateUI(); }
};

// A static help page.
class PopupGuide : public engine::Component {
public:
    engine::ui::Button* btnClose = nullptr;

protected:
    void Awake() override;
};
