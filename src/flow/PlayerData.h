#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "engine/Component.h"

namespace engine {
class IPreferenceStore;
}

// The player's profile: every value lives in a field and is written to the preference store,
// under its fixed key, on every change. Loaded when the component wakes.
class PlayerData : public engine::Component {
public:
    static constexpr int32_t DefaultCoin = 100;
    static constexpr int32_t DefaultCurrentLevel = 1;
    static constexpr int32_t DefaultCurrentLife = 5;
    static constexpr int32_t DefaultSwitch = 1;  // sound, music and vibration on
    static constexpr int32_t DefaultDoTut01 = -1;
    static constexpr int32_t DefaultLifeTotalSecondRemain = 0;
    static constexpr int32_t DefaultHintState = 1;           // hints after idling on
    static constexpr int32_t DefaultReducedMotionState = 0;  // full motion
    // The most stars a won level earns.
    static constexpr int32_t MaxStars = 3;

    // Told after the coins changed. The home screen listens (wired with the first world).
    std::function<void()> CoinsChanged;
    // Told when the lives change, with the count before and the new, clamped count, before the
    // new count is stored. The home screen listens: its countdown and its lives text.
    std::function<void(int32_t before, int32_t after)> LivesChanged;

    [[nodiscard]] int32_t GetCoin() const { return m_coin; }
    // No lower bound: callers check the balance before spending. Then CoinsChanged.
    void SetCoin(int32_t value);
    [[nodiscard]] int32_t GetCurrentLevel() const { return m_CurrentLevel; }
    void SetCurrentLevel(int32_t value);
    [[nodiscard]] int32_t GetCurrentLife() const { return m_CurrentLife; }
    // Clamped to 0..Constant::MaxLife, told to LivesChanged, then stored. What the home screen
    // does with it is the lives rules: spending from a full stock starts its countdown at 1800 s
    // (its first tick at once); reaching the maximum sets the countdown to 0 (a running one ends
    // at its next tick without granting anything); the lives are redrawn after every change.
    void SetCurrentLife(int32_t value);
    [[nodiscard]] int32_t GetSoundState() const { return m_SoundState; }
    void SetSoundState(int32_t value);
    [[nodiscard]] int32_t GetMusicState() const { return m_MusicState; }
    void SetMusicState(int32_t value);
    [[nodiscard]] int32_t GetVibrateState() const { return m_VibrateState; }
    void SetVibrateState(int32_t value);
    [[nodiscard]] int32_t GetDoTut01() const { return m_DoTut01; }
    void SetDoTut01(int32_t value);
    // Time stamp of the last time the application quit (see SysTime).
    [[nodiscard]] const std::string& GetSysTime() const { return m_systime; }
    void SetSysTime(const std::string& value);
    [[nodiscard]] int32_t GetLifeTotalSecondRemain() const { return m_LifeTotalSecondRemain; }
    void SetLifeTotalSecondRemain(int32_t value);
    // The hint after idling in a level: 1 on, anything else off (stored under "HintState").
    [[nodiscard]] int32_t GetHintState() const { return m_HintState; }
    void SetHintState(int32_t value);
    // Reduced motion: 1 turns off screen shake and confetti and stills the hint's pulse; anything
    // else is full motion (stored under "ReducedMotion").
    [[nodiscard]] int32_t GetReducedMotionState() const { return m_ReducedMotionState; }
    void SetReducedMotionState(int32_t value);
    [[nodiscard]] bool HintsOn() const { return m_HintState == 1; }
    [[nodiscard]] bool ReducedMotion() const { return m_ReducedMotionState == 1; }

    // The best star rating won on `level` (0 to MaxStars; 0 for a level never won), stored under
    // "Stars" followed by the level in decimal.
    [[nodiscard]] int32_t GetLevelStars(int32_t level) const;
    // Keeps `stars` (clamped to 0..MaxStars) for `level` when it beats the best so far, and adds
    // the gain to the total. True when it was a new best.
    bool RecordLevelStars(int32_t level, int32_t stars);
    // The stars of every level's best rating together (stored under "TotalStars").
    [[nodiscard]] int32_t GetTotalStars() const { return m_TotalStars; }

    // The desktop window's place when the game last closed, in window points ("WindowX",
    // "WindowY", "WindowW", "WindowH"). Read straight from the store: the window opens before
    // the profile wakes. None until a place was kept.
    struct WindowPlace {
        int32_t X = 0;
        int32_t Y = 0;
        int32_t Width = 0;
        int32_t Height = 0;
    };
    [[nodiscard]] static std::optional<WindowPlace> ReadWindowPlace(
        const engine::IPreferenceStore& store);
    void SetWindowPlace(const WindowPlace& place);

    // SysTime = the stamp of the current local time, stored.
    void SaveSystemTime();

protected:
    void Awake() override;
    void OnApplicationQuit() override { SaveSystemTime(); }
    // Also stamped when the window loses the focus or the game goes to the background: a process
    // the system ends there never sees a quit, and the lives catch-up needs the stamp.
    void OnApplicationFocus(bool hasFocus) override;
    void OnApplicationPause(bool pauseStatus) override;

private:
    [[nodiscard]] engine::IPreferenceStore& Store() const;
    void StoreInt(const char* key, int32_t& field, int32_t value);

    int32_t m_coin = DefaultCoin;
    int32_t m_CurrentLevel = DefaultCurrentLevel;
    int32_t m_CurrentLife = DefaultCurrentLife;
    int32_t m_SoundState = DefaultSwitch;
    int32_t m_MusicState = DefaultSwitch;
    int32_t m_VibrateState = DefaultSwitch;
    int32_t m_DoTut01 = DefaultDoTut01;
    std::string m_systime;
    int32_t m_LifeTotalSecondRemain = DefaultLifeTotalSecondRemain;
    int32_t m_HintState = DefaultHintState;
    int32_t m_ReducedMotionState = DefaultReducedMotionState;
    int32_t m_TotalStars = 0;
};
