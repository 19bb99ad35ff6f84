#pragma once

#include <string>

#include "engine/Component.h"

namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui

// The home screen's settings: sound effects, music, vibration, the hint after idling in a level
// and reduced motion, each a button that flips the setting. A setting is stored through the
// profile (SoundState, MusicState, VibrateState, HintState, ReducedMotion: 1 on, 0 off); sound and
// music are applied to what is heard at once through the sound manager, the other three are read
// where they matter (a vibration, the next hint, the next win).
class PopupSettings : public engine::Component {
public:
    engine::ui::Button* btnClose = nullptr;
    engine::ui::Button* btnSound = nullptr;
    engine::ui::Button* btnMusic = nullptr;
    engine::ui::Button* btnVibrate = nullptr;
    engine::ui::Button* btnHints = nullptr;
    engine::ui::Button* btnReducedMotion = nullptr;
    // The captions of the buttons: "SOUND: ON", "MUSIC: OFF", "VIBRATION: ON", "HINTS: ON",
    // "REDUCED MOTION: OFF".
    engine::ui::Text* txtSound = nullptr;
    engine::ui::Text* txtMusic = nullptr;
    engine::ui::Text* txtVibrate = nullptr;
    engine::ui::Text* txtHints = nullptr;
    engine::ui::Text* txtReducedMotion = nullptr;

    // Each stores the setting and applies it. Usable without the popup (the mute key).
    static void SetSound(bool on);
    static void SetMusic(bool on);
    static void SetVibrate(bool on);
    static void SetHints(bool on);
    static void SetReducedMotion(bool on);
    // Whether the profile has the setting on (its value is 1); on when there is no profile.
    [[nodiscard]] static bool IsSoundOn();
    [[nodiscard]] static bool IsMusicOn();
    [[nodiscard]] static bool IsVibrateOn();
    [[nodiscard]] static bool AreHintsOn();
    // Off when there is no profile: full motion is the default.
    [[nodiscard]] static bool IsReducedMotionOn();
    // The mute key: with sound or music on, both go off; with both off, both come back on.
    static void ToggleMuteAll();

    void OnClickSound();
    void OnClickMusic();
    void OnClickVibrate();
    void OnClickHints();
    void OnClickReducedMotion();
    // Deactivates the popup's own object.
    void OnClose();
    // The captions from the profile.
    void UpdateUI();

    // "SOUND: ON" and the like.
    [[nodiscard]] static std::string Caption(const std::string& label, bool on);

protected:
    void Awake() override;
    void OnEnable() override { UpdateUI(); }
};
