#include "ui/PauseVeil.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/World.h"

void PauseVeil::Awake() {
    ShowPanel(false);
}

void PauseVeil::Update() {
    // The world ends the pause at the first press; the veil follows on the same frame.
    if (m_Shown && GetWorld().IsPaused() && IsCoveredByAd && IsCoveredByAd()) {
        GetWorld().EndPause();
    }
    if (m_Shown && !GetWorld().IsPaused()) {
        ShowPanel(false);
        engine::Log::Info("Game continues");
        if (Resumed) {
            Resumed();
        }
    }
}

void PauseVeil::OnApplicationFocus(bool hasFocus) {
    if (!hasFocus) {
        Hold();
    }
}

void PauseVeil::OnApplicationPause(bool pauseStatus) {
    if (pauseStatus) {
        Hold();
    }
}

void PauseVeil::Hold() {
    if (GetWorld().IsPaused()) {
        return;  // lost the focus and went to the background: one pause
    }
    GetWorld().PauseUntilTouch();
    ShowPanel(true);
    engine::Log::Info("Game paused");
}

void PauseVeil::ShowPanel(bool shown) {
    m_Shown = shown;
    if (Panel != nullptr) {
        Panel->SetActive(shown);
    }
}
