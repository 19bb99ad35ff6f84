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

// Opens the settings popup from the home screen and taps its switches, checking that each tap
// reaches the caption, the stored value and the part of the game it controls. The tests follow a
// setting in both directions: from the store into the captions when the game opens, and from a tap
// back into the store and on to the next opening. Sound, music and vibration are also checked at
// the audio sources and the haptics recorder.
PopupSettings& Settings(HomeScreen& game) {
    return *game.Home().PopupSettings;
}

TEST(PopupSettingsTest, OpensFromTheHomeScreenShowingTheStoredSettings) {
    Saved saved;
    saved.SoundState = 0;
    saved.HintState = 0;
    saved.ReducedMotion = 1;
    HomeScreen game(saved);
    game.Tap(*game.Home().btnSettings);

    PopupSettings& popup = Settings(game);
    ASSERT_TRUE(HomeScreen::IsOpen(popup));
    EXPECT_EQ(popup.txtSound->GetText(), "SOUND: OFF");
    EXPECT_EQ(popup.txtMusic->GetText(), "MUSIC: ON");
    // The fixture stores no value for vibration, so ON here is the default for a setting that was
    // never saved.
    EXPECT_EQ(popup.txtVibrate->GetText(), "VIBRATION: ON");
    EXPECT_EQ(popup.txtHints->GetText(), "HINTS: OFF");
    EXPECT_EQ(popup.txtReducedMotion->GetText(), "REDUCED MOTION: ON");

    game.Tap(*popup.btnClose);
    EXPECT_FALSE(HomeScreen::IsOpen(popup));
}

TEST(PopupSettingsTest, EachSwitchStoresItsSettingAndAppliesItAtOnce) {
    // Pointers to members let one loop drive all five switches, each resolved against the popup
    // and sound manager of the game built for that case. A new switch needs only a new row.
    struct Case {
        const char* key;
        engine::ui::Button* PopupSettings::*button;
        engine::ui::Text* PopupSettings::*caption;
        const char* label;
        // The source the setting mutes; null member for the others.
        engine::AudioSource* SoundManager::*source;
        // On a fresh profile.
        bool onAtFirst;
    } cases[] = {
        {"SoundState", &PopupSettings::btnSound, &PopupSettings::txtSound, "SOUND",
         &SoundManager::SoundProcessor, true},
        {"MusicState", &PopupSettings::btnMusic, &PopupSettings::txtMusic, "MUSIC",
         &SoundManager::BackgroundProcessor, true},
        {"VibrateState", &PopupSettings::btnVibrate, &PopupSettings::txtVibrate, "VIBRATION",
         nullptr, true},
        {"HintState", &PopupSettings::btnHints, &PopupSettings::txtHints, "HINTS", nullptr, true},
        {"ReducedMotion", &PopupSettings::btnReducedMotion, &PopupSettings::txtReducedMotion,
         "REDUCED MOTION", nullptr, false},
    };
    const auto caption = [](const Case& c, bool on) {
        return std::string(c.label) + (on ? ": ON" : ": OFF");
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        HomeScreen game;
        game.Tap(*game.Home().btnSettings);
        PopupSettings& popup = Settings(game);
        // Hints, motion and vibration mute nothing, so their null member must not be applied to
        // the sound manager; the mute check below is skipped for them.
        engine::AudioSource* source =
            c.source != nullptr ? SoundManager::Instance()->*c.source : nullptr;
        EXPECT_EQ((popup.*c.caption)->GetText(), caption(c, c.onAtFirst));

        // Two taps make a round trip. Sound goes off and then on, while reduced motion, which
        // starts off, goes on and then off.
        for (const bool on : {!c.onAtFirst, c.onAtFirst}) {
            game.Tap(*(popup.*c.button));
            EXPECT_EQ(game.World().Preferences().GetInt(c.key, -1), on ? 1 : 0);
            EXPECT_EQ((popup.*c.caption)->GetText(), caption(c, on));
            if (source != nullptr) {
                EXPECT_EQ(source->GetMute(), !on);
            }
        }
    }
}

TEST(PopupSettingsTest, HintAndMotionSwitchesReachTheProfileTheGameReads) {
    Saved saved;
    {
        // The inner block ends the first game before the second opens. The fixture's destructor
        // resets the shared clock, so overlapping games would take the clock away from the later
        // one.
        HomeScreen game;
        game.Tap(*game.Home().btnSettings);
        PopupSettings& popup = Settings(game);
        ASSERT_TRUE(game.Profile().HintsOn());
        ASSERT_FALSE(game.Profile().ReducedMotion());

        game.Tap(*popup.btnHints);
        game.Tap(*popup.btnReducedMotion);
        EXPECT_FALSE(game.Profile().HintsOn());
        EXPECT_TRUE(game.Profile().ReducedMotion());
        // Each fixture fills its own store from Saved, so the values have to be carried over by
        // hand for the second opening to find them.
        saved.HintState = game.World().Preferences().GetInt("HintState", -1);
        saved.ReducedMotion = game.World().Preferences().GetInt("ReducedMotion", -1);
    }
    // The next start of the game reads them back from what was stored.
    HomeScreen again(saved);
    EXPECT_FALSE(again.Profile().HintsOn());
    EXPECT_TRUE(again.Profile().ReducedMotion());
}

TEST(PopupSettingsTest, MusicSwitchedOnStartsMusicThatWasOffAtStartUp) {
    Saved saved;
    saved.MusicState = 0;
    HomeScreen game(saved);
    engine::AudioSource& music = *SoundManager::Instance()->BackgroundProcessor;
    ASSERT_FALSE(music.IsPlaying());

    game.Tap(*game.Home().btnSettings);
    game.Tap(*Settings(game).btnMusic);

    // Lifting the mute would not be enough, because playback had not begun when the game opened
    // with music off; the switch has to start it too.
    EXPECT_TRUE(music.IsPlaying());
    EXPECT_FALSE(music.GetMute());
    EXPECT_EQ(game.Profile().GetMusicState(), 1);
}

TEST(PopupSettingsTest, VibrationFollowsTheSwitch) {
    HomeScreen game;
    // The cast to a reference throws if the world's haptics are of another kind, so the test
    // cannot go on without a recorder to count with.
    auto& motor = dynamic_cast<engine::RecordingHaptics&>(game.World().World().GetHaptics());
    game.Tap(*game.Home().btnSettings);

    game.Tap(*Settings(game).btnVibrate);
    game.World().Root()->Vibrate();
    // The count runs on over the whole test: the call with the switch off adds nothing, and the
    // one after switching back on brings it to 1.
    EXPECT_EQ(motor.Vibrations(), 0);

    game.Tap(*Settings(game).btnVibrate);
    game.World().Root()->Vibrate();
    EXPECT_EQ(motor.Vibrations(), 1);
}

}  // namespace
