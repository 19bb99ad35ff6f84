/*
 * Static setters write a switch into the current profile as 1 or 0, then refresh the captions of
 * the home screen's popup if it is open; sound and music also go to the sound manager. The click
 * handlers flip what the matching getter reports and go through the same setters. The captions are
 * rebuilt from the profile, so a setter must store its value before it refreshes.
 */
#include "meta/PopupSettings.h"

#include <functional>

#include "engine/AudioSource.h"
#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "flow/Facade.h"
#include "flow/PlayerData.h"
#include "meta/pfb_Home.h"
#include "services/SoundManager.h"
#include "ui/UIBehavior.h"
#include "ui/UIManager.h"

namespace {

constexpr int32_t On = 1;
constexpr int32_t Off = 0;

int32_t StateOf(bool on) {
    return on ? On : Off;
}

// The open popup, when the home screen has one, so its captions follow a change made elsewhere
// (the mute key).
void RefreshOpenPopup() {
    const UIManager* screens = UIManager::Existing();
    if (screens == nullptr || screens->pfb_Home == nullptr) {
        return;
    }
    // An inactive popup can be skipped: OnEnable rebuilds its captions when it is shown again.
    if (::PopupSettings* popup = screens->pfb_Home->PopupSettings;
        popup != nullptr && popup->GetGameObject().ActiveInHierarchy()) {
        popup->UpdateUI();
    }
}

}  // namespace

void PopupSettings::SetSound(bool on) {
    if (::PlayerData* profile = Facade::CurrentPlayerData()) {
        profile->SetSoundState(StateOf(on));
    }
    // Independent of the profile above: with no profile the change is still heard, but not stored.
    if (SoundManager* sound = SoundManager::Instance()) {
        sound->SwitchSound(on);
    }
    RefreshOpenPopup();
}

void PopupSettings::SetMusic(bool on) {
    if (::PlayerData* profile = Facade::CurrentPlayerData()) {
        profile->SetMusicState(StateOf(on));
    }
    if (SoundManager* sound = SoundManager::Instance()) {
        sound->SwitchMusic(on);
        // Music that was off when the game started never began playing: unmuting alone would
        // leave it silent.
        if (on && sound->BackgroundProcessor != nullptr &&
            !sound->BackgroundProcessor->IsPlaying()) {
            sound->BackgroundProcessor->Play();
        }
    }
    RefreshOpenPopup();
}

void PopupSettings::SetVibrate(bool on) {
    if (::PlayerData* profile = Facade::CurrentPlayerData()) {
        profile->SetVibrateState(StateOf(on));
    }
    RefreshOpenPopup();
}

void PopupSettings::SetHints(bool on) {
    if (::PlayerData* profile = Facade::CurrentPlayerData()) {
        profile->SetHintState(StateOf(on));
    }
    RefreshOpenPopup();
}

void PopupSettings::SetReducedMotion(bool on) {
    if (::PlayerData* profile = Facade::CurrentPlayerData()) {
        profile->SetReducedMotionState(StateOf(on));
    }
    RefreshOpenPopup();
}

bool PopupSettings::IsSoundOn() {
    const ::PlayerData* profile = Facade::CurrentPlayerData();
    return profile == nullptr || profile->GetSoundState() == On;
}

bool PopupSettings::IsMusicOn() {
    const ::PlayerData* profile = Facade::CurrentPlayerData();
    return profile == nullptr || profile->GetMusicState() == On;
}

bool PopupSettings::IsVibrateOn() {
    const ::PlayerData* profile = Facade::CurrentPlayerData();
    return profile == nullptr || profile->GetVibrateState() == On;
}

bool PopupSettings::AreHintsOn() {
    const ::PlayerData* profile = Facade::CurrentPlayerData();
    return profile == nullptr || profile->HintsOn();
}

bool PopupSettings::IsReducedMotionOn() {
    const ::PlayerData* profile = Facade::CurrentPlayerData();
    // Tested the other way round from the getters above, so that a missing profile gives false
    // here.
    return profile != nullptr && profile->ReducedMotion();
}

void PopupSettings::ToggleMuteAll() {
    // Decided once, before either setter runs. With both off this is true and both come on; were
    // it worked out again after SetSound(true), it would be false and music would stay off. With
    // only one on it is false, so the two end up equal.
    const bool on = !IsSoundOn() && !IsMusicOn();
    SetSound(on);
    SetMusic(on);
}

void PopupSettings::Awake() {
    // The handlers capture this, so the buttons must not call them once this component is gone.
    UIBehavior::WireButton(btnClose, [this] { OnClose(); });
    UIBehavior::WireButton(btnSound, [this] { OnClickSound(); });
    UIBehavior::WireButton(btnMusic, [this] { OnClickMusic(); });
    UIBehavior::WireButton(btnVibrate, [this] { OnClickVibrate(); });
    UIBehavior::WireButton(btnHints, [this] { OnClickHints(); });
    UIBehavior::WireButton(btnReducedMotion, [this] { OnClickReducedMotion(); });
}

void PopupSettings::OnClickSound() {
    SetSound(!IsSoundOn());
    // SetSound refreshes only the popup the home screen points to; this call covers this instance
    // even when it is not that one.
    UpdateUI();
}

void PopupSettings::OnClickMusic() {
    SetMusic(!IsMusicOn());
    UpdateUI();
}

void PopupSettings::OnClickVibrate() {
    SetVibrate(!IsVibrateOn());
    UpdateUI();
}

void PopupSettings::OnClickHints() {
    SetHints(!AreHintsOn());
    UpdateUI();
}

void PopupSettings::OnClickReducedMotion() {
    SetReducedMotion(!IsReducedMotionOn());
    UpdateUI();
}

// Nothing to save or undo here: each click has already gone through its setter.
void PopupSettings::OnClose() {
    GetGameObject().SetActive(false);
}

void PopupSettings::UpdateUI() {
    if (txtSound != nullptr) {
        txtSound->SetText(Caption("SOUND", IsSoundOn()));
    }
    if (txtMusic != nullptr) {
        txtMusic->SetText(Caption("MUSIC", IsMusicOn()));
    }
    if (txtVibrate != nullptr) {
        txtVibrate->SetText(Caption("VIBRATION", IsVibrateOn()));
    }
    if (txtHints != nullptr) {
        txtHints->SetText(Caption("HINTS", AreHintsOn()));
    }
    if (txtReducedMotion != nullptr) {
        txtReducedMotion->SetText(Caption("REDUCED MOTION", IsReducedMotionOn()));
    }
}

std::string PopupSettings::Caption(const std::string& label, bool on) {
    // The parentheses matter: + binds tighter than ?:, so without them label + on would become the
    // condition.
    return label + (on ? ": ON" : ": OFF");
}
