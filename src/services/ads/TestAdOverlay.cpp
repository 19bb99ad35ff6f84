/*
 * Counts a test ad down in Update and reports through the two callbacks given to Begin. The end of
 * the countdown fires the first and Close fires the second; closing early drops the first for
 * good, because Update does nothing once m_Closed is set.
 */
#include "services/ads/TestAdOverlay.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

void TestAdOverlay::Awake() {
    if (btnCloseAd != nullptr) {
        btnCloseAd->OnClick.AddListener([this] { Close(); });
    }
}

void TestAdOverlay::Begin(const std::string& title, float seconds, bool rewarded,
                          std::function<void()> onWatched, std::function<void()> onClosed) {
    m_SecondsLeft = std::max(0.0f, seconds);
    m_Rewarded = rewarded;
    m_Running = true;
    m_Watched = false;
    m_OnWatched = std::move(onWatched);
    m_OnClosed = std::move(onClosed);
    if (txtTitle != nullptr) {
        txtTitle->SetText(title);
    }
    ShowCountdown();
}

void TestAdOverlay::Update() {
    if (!m_Running || m_Closed) {
        return;
    }
    m_SecondsLeft -= GetTime().UnscaledDeltaTime;
    if (m_SecondsLeft > 0.0f) {
        ShowCountdown();
        return;
    }
    m_SecondsLeft = 0.0f;
    m_Running = false;
    m_Watched = true;
    ShowCountdown();
    // Called last and from a local, when the flags are already settled, so the callback may itself
    // call Close.
    if (std::function<void()> onWatched = std::move(m_OnWatched)) {
        onWatched();
    }
}

void TestAdOverlay::Close() {
    if (m_Closed) {
        return;
    }
    m_Closed = true;
    m_Running = false;
    // Taken out before Destroy, so the call below does not rely on this component's members.
    std::function<void()> onClosed = std::move(m_OnClosed);
    GetWorld().Destroy(GetGameObject());
    if (onClosed) {
        onClosed();
    }
}

void TestAdOverlay::ShowCountdown() {
    if (txtCountdown == nullptr) {
        return;
    }
    if (m_SecondsLeft > 0.0f) {
        // Rounds up: 4.2 seconds left reads 5, and 1 stays until the time is out.
        const int whole = static_cast<int>(std::ceil(m_SecondsLeft));
        txtCountdown->SetText((m_Rewarded ? "Reward in " : "Ad ends in ") + std::to_string(whole));
        return;
    }
    txtCountdown->SetText(m_Rewarded ? "Reward earned!" : "Thanks for watching");
}
