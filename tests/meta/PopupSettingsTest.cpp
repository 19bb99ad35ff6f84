// The settings popup of the home screen.

#include <gtest/gtest.h>

#include <string>

#include "engine/AudioSource.h"
#include "engine/IHaptics.h"
#include "meta/HomeScreen.h"
#include "meta/PopupSettings.h"
#include "services/SoundManager.h"

namespace {

using hometest::HomeScreen;
using hometest::Saved;

PopupSettings& Settings(HomeScreen& game) {
    return *game.Home().PopupSettings;
}

TEST(PopupSettingsTest, OpensFromTheHomeScreenShowingTheStoredSettings) {
    Saved saved;
    saved.SoundState = 0;
    HomeScreen game(saved);
    game.Tap(*game.Home().btnSettings);

    PopupSettings& popup = Settings(game);
    ASSERT_TRUE(HomeScreen::IsOpen(popup));
    EXPECT_EQ(popup.txtSound->GetText(), "SOUND: OFF");
    EXPECT_EQ(popup.txtMusic->GetText(), "MUSIC: ON");
    EXPECT_EQ(popup.txtVibrate->GetText(), "VIBRATION: ON");

    game.Tap(*popup.btnClose);
    EXPECT_FALSE(HomeScreen::IsOpen(popup));
}

TEST(PopupSettingsTest, EachSwitchStoresItsSettingAndAppliesItAtOnce) {
    struct Case {
        const char* key;
        engine::ui::Button* PopupSettings::*button;
        engine::ui::Text* PopupSettings::*caption;
        const char* label;
        // The source the setting mutes; null member for vibration.
        engine::AudioSource* SoundManager::*source;
    } cases[] = {
        {"SoundState", &PopupSettings::btnSound, &PopupSettings::txtSound, "SOUND",
         &SoundManager::SoundProcessor},
        {"MusicState", &PopupSettings::btnMusic, &PopupSettings::txtMusic, "MUSIC",
         &SoundManager::BackgroundProcessor},
        {"VibrateState", &PopupSettings::btnVibrate, &PopupSettings::txtVibrate, "VIBRATION",
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        HomeScreen game;
        game.Tap(*game.Home().btnSettings);
        PopupSettings& popup = Settings(game);
        engine::AudioSource* source =
            c.source != nullptr ? SoundManager::Instance()->*c.source : nullptr;

        game.Tap(*(popup.*c.button));
        EXPECT_EQ(game.World().Preferences().GetInt(c.key, -1), 0);
        EXPECT_EQ((popup.*c.caption)->GetText(), std::string(c.label) + ": OFF");
        if (source != nullptr) {
            EXPECT_TRUE(source->GetMute());
        }

        game.Tap(*(popup.*c.button));
        EXPECT_EQ(game.World().Preferences().GetInt(c.key, -1), 1);
        EXPECT_EQ((popup.*c.caption)->GetText(), std::string(c.label) + ": ON");
        if (source != nullptr) {
            EXPECT_FALSE(source->GetMute());
        }
    }
}

TEST(PopupSettingsTest, MusicSwitchedOnStartsMusicThatWasOffAtStartUp) {
    Saved saved;
    saved.MusicState = 0;
    HomeScreen game(saved);
    engine::AudioSource& music = *SoundManager::Instance()->BackgroundProcessor;
    ASSERT_FALSE(music.IsPlaying());

    game.Tap(*game.Home().btnSettings);
    game.Tap(*Settings(game).btnMusic);

    EXPECT_TRUE(music.IsPlaying());
    EXPECT_FALSE(music.GetMute());
    EXPECT_EQ(game.Profile().GetMusicState(), 1);
}

TEST(PopupSettingsTest, VibrationFollowsTheSwitch) {
    HomeScreen game;
    auto& motor = dynamic_cast<engine::RecordingHaptics&>(game.World().World().GetHaptics());
    game.Tap(*game.Home().btnSettings);

    game.Tap(*Settings(game).btnVibrate);
    game.World().Root()->Vibrate();
    EXPECT_EQ(motor.Vibrations(), 0);

    game.Tap(*Settings(game).btnVibrate);
    game.World().Root()->Vibrate();
    EXPECT_EQ(motor.Vibrations(), 1);
}

}  // namespace
