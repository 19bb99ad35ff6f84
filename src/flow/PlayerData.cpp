/*
 * Mirrors the preference store in memory fields. Awake fills the fields, and until it has run the
 * getters return the built-in defaults. After that the setters change field and store together,
 * most of them through StoreInt, while the plain getters read the field alone. Level stars and the
 * window place have no field, so those calls go to the store each time. Losing focus, pausing and
 * quitting all end in SaveSystemTime.
 */
#include "flow/PlayerData.h"

#include <algorithm>

#include "engine/IPreferenceStore.h"
#include "engine/World.h"
#include "flow/Constant.h"
#include "foundation/SaturatingAdd.h"
#include "foundation/SysTime.h"

#ifndef SLIMEWELL_VERSION
#define SLIMEWELL_VERSION "0.0.0"
#endif

namespace {
// These strings are the names under which values are already saved. Changing one leaves the old
// value unread, and Awake then falls back to the default.
constexpr const char* kCoin = "Coin";
constexpr const char* kCurrentLevel = "CurrentLevel";
constexpr const char* kCurrentLife = "CurrentLife";
constexpr const char* kSoundState = "SoundState";
constexpr const char* kMusicState = "MusicState";
constexpr const char* kVibrateState = "VibrateState";
constexpr const char* kDoTut01 = "DoTut01";
constexpr const char* kSysTime = "SysTime";
constexpr const char* kLifeTotalSecondRemain = "LTSR";
constexpr const char* kBundleVersion = "BundleVersion";
constexpr const char* kHintState = "HintState";
constexpr const char* kReducedMotion = "ReducedMotion";
constexpr const char* kTotalStars = "TotalStars";
constexpr const char* kWindowX = "WindowX";
constexpr const char* kWindowY = "WindowY";
constexpr const char* kWindowW = "WindowW";
constexpr const char* kWindowH = "WindowH";

std::string StarsKey(int32_t level) {
    return "Stars" + std::to_string(level);
}
}  // namespace

engine::IPreferenceStore& PlayerData::Store() const {
    return GetWorld().GetPreferences();
}

void PlayerData::Awake() {
    engine::IPreferenceStore& store = Store();
    // Written only when absent, so a later build leaves the version stored here first.
    if (!store.HasKey(kBundleVersion)) {
        store.SetString(kBundleVersion, SLIMEWELL_VERSION);
    }
    // Taken as stored: lives are not clamped on loading.
    m_coin = store.GetInt(kCoin, DefaultCoin);
    m_CurrentLevel = store.GetInt(kCurrentLevel, DefaultCurrentLevel);
    m_CurrentLife = store.GetInt(kCurrentLife, DefaultCurrentLife);
    m_SoundState = store.GetInt(kSoundState, DefaultSwitch);
    m_MusicState = store.GetInt(kMusicState, DefaultSwitch);
    m_VibrateState = store.GetInt(kVibrateState, DefaultSwitch);
    m_DoTut01 = store.GetInt(kDoTut01, DefaultDoTut01);
    // Without a stored stamp the field holds the moment of loading, kept in the field only.
    m_systime = store.HasKey(kSysTime) ? store.GetString(kSysTime, "") : SysTime::Now();
    m_LifeTotalSecondRemain = store.GetInt(kLifeTotalSecondRemain, DefaultLifeTotalSecondRemain);
    m_HintState = store.GetInt(kHintState, DefaultHintState);
    m_ReducedMotionState = store.GetInt(kReducedMotion, DefaultReducedMotionState);
    // The total is its own stored number, not summed again from the level keys; a negative one is
    // read as 0.
    m_TotalStars = std::max(0, store.GetInt(kTotalStars, 0));
}

// The caller must pass a key and field that belong together, since nothing here checks the pair.
void PlayerData::StoreInt(const char* key, int32_t& field, int32_t value) {
    field = value;
    Store().SetInt(key, value);
}

void PlayerData::SetCoin(int32_t value) {
    StoreInt(kCoin, m_coin, value);
    // Field and store already hold the new balance, so a listener calling GetCoin sees it. The
    // test is needed because calling an empty std::function throws.
    if (CoinsChanged) {
        CoinsChanged();
    }
}
void PlayerData::SetCurrentLevel(int32_t value) {
    StoreInt(kCurrentLevel, m_CurrentLevel, value);
}

void PlayerData::SetCurrentLife(int32_t value) {
    const int32_t before = m_CurrentLife;
    // Set before LivesChanged runs, so a listener reading GetCurrentLife gets the new count. A
    // value of -1 becomes 0.
    m_CurrentLife = std::clamp(value, 0, static_cast<int32_t>(Constant::MaxLife));
    if (LivesChanged) {
        LivesChanged(before, m_CurrentLife);
    }
    // Stores the field, not the argument: the clamped count is saved, and if a listener sets the
    // lives again, its later value stays.
    Store().SetInt(kCurrentLife, m_CurrentLife);
}

void PlayerData::SetSoundState(int32_t value) {
    StoreInt(kSoundState, m_SoundState, value);
}
void PlayerData::SetMusicState(int32_t value) {
    StoreInt(kMusicState, m_MusicState, value);
}
void PlayerData::SetVibrateState(int32_t value) {
    StoreInt(kVibrateState, m_VibrateState, value);
}
void PlayerData::SetDoTut01(int32_t value) {
    StoreInt(kDoTut01, m_DoTut01, value);
}

void PlayerData::SetLifeTotalSecondRemain(int32_t value) {
    StoreInt(kLifeTotalSecondRemain, m_LifeTotalSecondRemain, value);
}

void PlayerData::SetHintState(int32_t value) {
    StoreInt(kHintState, m_HintState, value);
}
void PlayerData::SetReducedMotionState(int32_t value) {
    StoreInt(kReducedMotion, m_ReducedMotionState, value);
}

int32_t PlayerData::GetLevelStars(int32_t level) const {
    // The clamp also covers what was stored: a saved 7 reads as 3.
    return std::clamp(Store().GetInt(StarsKey(level), 0), 0, MaxStars);
}

bool PlayerData::RecordLevelStars(int32_t level, int32_t stars) {
    // Read before the new rating is written, because the gain is measured against it.
    const int32_t best = GetLevelStars(level);
    const int32_t earned = std::clamp(stars, 0, MaxStars);
    if (earned <= best) {
        return false;
    }
    Store().SetInt(StarsKey(level), earned);
    // Only the gain is added: going from 1 star to 3 adds 2, so replaying a level never counts its
    // stars twice.
    StoreInt(kTotalStars, m_TotalStars, SaturatingAdd(m_TotalStars, earned - best));
    return true;
}

std::optional<PlayerData::WindowPlace> PlayerData::ReadWindowPlace(
    const engine::IPreferenceStore& store) {
    // Width and height decide whether a place was kept; a missing X or Y alone reads as 0.
    if (!store.HasKey(kWindowW) || !store.HasKey(kWindowH)) {
        return std::nullopt;
    }
    return WindowPlace{store.GetInt(kWindowX, 0), store.GetInt(kWindowY, 0),
                       store.GetInt(kWindowW, 0), store.GetInt(kWindowH, 0)};
}

void PlayerData::SetWindowPlace(const WindowPlace& place) {
    engine::IPreferenceStore& store = Store();
    store.SetInt(kWindowX, place.X);
    store.SetInt(kWindowY, place.Y);
    store.SetInt(kWindowW, place.Width);
    store.SetInt(kWindowH, place.Height);
}

void PlayerData::SetSysTime(const std::string& value) {
    m_systime = value;
    Store().SetString(kSysTime, value);
}

void PlayerData::SaveSystemTime() {
    SetSysTime(SysTime::Now());
}

void PlayerData::OnApplicationFocus(bool hasFocus) {
    if (!hasFocus) {
        SaveSystemTime();
    }
}

void PlayerData::OnApplicationPause(bool pauseStatus) {
    if (pauseStatus) {
        SaveSystemTime();
    }
}
