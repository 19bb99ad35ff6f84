#pragma once

#include <string>

#include "engine/Component.h"

namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui

// The home screen's settings: sound effects, music and vibration, each a button that flips the
// setting. A setting is stored through the profile (SoundState, MusicState, VibrateState: 1 on,
// 0 off) and applied to what is heard at once through the sound manager.
class PopupSettings : public engine::Component {
public:
    engine::ui::Button* btnClose = nullptr;
    engine::ui::Button* btnSound = nullptr;
    engine::ui::Button* btnMusic = nullptr;
    engine::ui::Button* btnVibrate = nullptr;
    // The captions of the three buttons: "SOUND: ON", "MUSIC: OFF", "VIBRATION: ON".
    engine::ui::Text* txtSound = nullptr;
    engine::ui::Text* txtMusic = nullptr;
    engine::ui::Text* txtVibrate = nullptr;

    // Each stores the setting and applies it. Usable without the popup (the mute key).
    static void SetSound(bool on);
    static void SetMusic(bool on);
    static void SetVibrate(bool on);
    // Whether the profile has the setting on (its value is 1); on when there is no profile.
    [[nodiscard]] static bool IsSoundOn();
    [[nodiscard]] static bool IsMusicOn();
    [[nodiscard]] static bool IsVibrateOn();
    // The mute key: with sound or music on, both go off; with both off, both come back on.
    static void ToggleMuteAll();

    void OnClickSound();
    void OnClickMusic();
    void OnClickVibrate();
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
