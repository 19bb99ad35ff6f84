// The desktop keys: M mutes everything, Escape closes the topmost popup or asks to go home.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "content/UiKit.h"
#include "engine/AudioSource.h"
#include "engine/ui/TextField.h"
#include "flow/GameManager.h"
#include "flow/ResultManager.h"
#include "foundation/EventHandler.h"
#include "foundation/EventID.h"
#include "meta/HomeScreen.h"
#include "meta/KeyboardShortcuts.h"
#include "meta/PopupSettings.h"
#include "meta/pfb_TutorialPanel.h"
#include "services/SoundManager.h"
#include "ui/PopupAskHome.h"
#include "ui/pfb_GamePlay.h"
#include "ui/pfb_Result.h"

namespace {

using hometest::HomeScreen;
using hometest::Saved;

// Sends key presses to a running game and checks what M and Escape do in each situation. M is
// judged by the stored settings and the audio sources together. Escape is judged by which popup
// closes, whether the question about going home appears, or whether nothing happens at all.
// Several tests also call the static functions of KeyboardShortcuts, to learn what is topmost
// before a press or whether there was anything to act on.
TEST(MuteKeyTest, MutesEverythingOrBringsBothBack) {
    // One setting that is on is enough for the key to switch both off, so sound 1 with music 0
    // ends as 0 and 0. Both come back on only when both were off, so the key does not simply flip
    // each setting.
    struct Case {
        const char* name;
        int32_t sound;
        int32_t music;
        int32_t after;  // both settings after the key
    } cases[] = {
        {"both on", 1, 1, 0},
        {"music already off", 1, 0, 0},
        {"sound already off", 0, 1, 0},
        {"both off", 0, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Saved saved;
        saved.SoundState = c.sound;
        saved.MusicState = c.music;
        HomeScreen game(saved);

        game.Press("M");

        // The fallback of -1 matches neither 0 nor 1, so a setting missing from the store fails
        // the check.
        EXPECT_EQ(game.World().Preferences().GetInt("SoundState", -1), c.after);
        EXPECT_EQ(game.World().Preferences().GetInt("MusicState", -1), c.after);
        const SoundManager& sound = *SoundManager::Instance();
        EXPECT_EQ(sound.SoundProcessor->GetMute(), c.after == 0);
        EXPECT_EQ(sound.BackgroundProcessor->GetMute(), c.after == 0);
        // Playing and unmuted are tested together because a game opened with music off has not
        // started the music. In the last case the key must start playback as well as lift the
        // mute.
        EXPECT_EQ(sound.BackgroundProcessor->IsPlaying() && !sound.BackgroundProcessor->GetMute(),
                  c.after == 1)
            << "music is heard exactly when switched on";
    }
}

TEST(MuteKeyTest, OpenSettingsFollowTheKey) {
    HomeScreen game;
    game.Tap(*game.Home().btnSettings);
    game.Press("M");
    EXPECT_EQ(game.Home().PopupSettings->txtSound->GetText(), "SOUND: OFF");
    EXPECT_EQ(game.Home().PopupSettings->txtMusic->GetText(), "MUSIC: OFF");
}

TEST(MuteKeyTest, LetterTypedIntoATextFieldIsNotAShortcut) {
    HomeScreen game;
    auto& field = UiKit::Node(game.Home().GetGameObject(), "Field", {0.5f, 0.5f}, {400.0f, 100.0f})
                      .AddComponent<engine::ui::TextField>();
    // The focus must be taken before the key goes down, as it is what turns the M into typed text.
    // Had the shortcut run, both settings would have gone from 1 to 0.
    field.Focus();
    ASSERT_TRUE(field.IsFocused());

    game.Press("M");

    EXPECT_EQ(game.Profile().GetSoundState(), 1);
    EXPECT_EQ(game.Profile().GetMusicState(), 1);
}

// An object named like a popup on `screen`.
engine::GameObject& PopupOn(HomeScreen& game, UIBehavior& screen, const std::string& name) {
    // The object gets a name and a parent but no popup component, so the search has nothing but
    // its name and place to know it by.
    return game.World().World().CreateObject(name, &screen.GetGameObject());
}

TEST(BackKeyTest, ClosesTheTopmostOpenPopupFirst) {
    // closingOrder lists the popups as Escape should close them. The first two cases open the same
    // pair in opposite order and expect the same result, so what counts is the place among the
    // siblings, not the time of opening.
    struct Case {
        const char* name;
        std::function<void(HomeScreen&)> open;
        std::vector<std::string> closingOrder;
    } cases[] = {
        {"the later of two siblings",
         [](HomeScreen& game) {
             game.Home().PopupGuide->GetGameObject().SetActive(true);
             game.Home().PopupBuyMoreLife->GetGameObject().SetActive(true);
         },
         {"PopupBuyMoreLife", "PopupGuide"}},
        {"whatever the order they opened in",
         [](HomeScreen& game) {
             game.Home().PopupBuyMoreLife->GetGameObject().SetActive(true);
             game.Home().PopupGuide->GetGameObject().SetActive(true);
         },
         {"PopupBuyMoreLife", "PopupGuide"}},
        {"the screen drawn above",
         [](HomeScreen& game) {
             pfb_TutorialPanel& above = *UIManager::Existing()->pfb_TutorialPanel;
             PopupOn(game, above, "PopupProbe");
             above.ActiveNormalPopup(true);
             game.Home().PopupGuide->GetGameObject().SetActive(true);
         },
         {"PopupProbe", "PopupGuide"}},
        {"not under a hidden screen",
         [](HomeScreen& game) {
             pfb_Result& hidden = *UIManager::Existing()->pfb_Result;
             // The probe's own object is not switched off, but its screen is, so it must be passed
             // over and leave the settings popup as the only one to close.
             PopupOn(game, hidden, "PopupProbe");
             hidden.ActiveNormalPopup(false);
             game.Home().PopupSettings->GetGameObject().SetActive(true);
         },
         {"PopupSettings"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HomeScreen game;
        c.open(game);

        std::vector<std::string> closed;
        // The loop presses once more than there are names, so two expected popups get three
        // presses. A popup closed beyond the list would then show up as an extra entry.
        for (std::size_t i = 0; i <= c.closingOrder.size(); ++i) {
            // The topmost popup is noted before the press, since afterwards the search would
            // already return the next one down.
            engine::GameObject* top = KeyboardShortcuts::TopmostOpenPopup();
            game.Press("Escape");
            if (top != nullptr && !top->ActiveInHierarchy()) {
                closed.push_back(top->GetName());
            }
        }
        EXPECT_EQ(closed, c.closingOrder);
        EXPECT_EQ(KeyboardShortcuts::TopmostOpenPopup(), nullptr);
        EXPECT_FALSE(KeyboardShortcuts::Back()) << "nothing left to close on the home screen";
    }
}

TEST(BackKeyTest, DuringALevelAsksToGoHomeAndThenClosesTheQuestion) {
    HomeScreen game;
    game.Tap(*game.Home().btnStart);
    const pfb_GamePlay& gamePlay = *UIManager::Existing()->pfb_GamePlay;
    ASSERT_TRUE(gamePlay.IsShown());

    game.Press("Escape");
    // The popup pointer is checked first because the lines below dereference it.
    ASSERT_NE(gamePlay.PopupAskHome, nullptr);
    EXPECT_TRUE(HomeScreen::IsOpen(*gamePlay.PopupAskHome));

    game.Press("Escape");
    EXPECT_FALSE(HomeScreen::IsOpen(*gamePlay.PopupAskHome));
    EXPECT_TRUE(gamePlay.IsShown());
    EXPECT_EQ(game.Profile().GetCurrentLife(), 5) << "asking costs nothing";
}

TEST(BackKeyTest, LeavesTheResultScreenAndItsPopupsAlone) {
    struct Case {
        const char* name;
        bool win;
        // The win popup comes with a delay, so 1.0 second falls before it and 3.1 seconds after
        // it. The lose popup is there at once and needs no wait.
        float pressAfter;  // seconds after the level ended
    } cases[] = {
        {"win popup", true, 3.1f},
        {"before the win popup shows", true, 1.0f},
        {"lose popup", false, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Saved saved;
        saved.Coins = 40;
        HomeScreen game(saved);
        game.Tap(*game.Home().btnStart);
        if (c.win) {
            // The win is set directly, without playing the level; the loss below goes through the
            // surrender button and its question instead.
            game.World().LevelManager()->ResultManager->SetWin();
            game.World().Frame();
        } else {
            game.Tap(*UIManager::Existing()->pfb_GamePlay->btnSurrender);
            game.Tap(*UIManager::Existing()->pfb_GamePlay->PopupAskHome->btnYes);
        }
        game.World().Advance(c.pressAfter);
        pfb_Result& result = *UIManager::Existing()->pfb_Result;

        game.Press("Escape");
        EXPECT_FALSE(KeyboardShortcuts::Back());

        EXPECT_TRUE(result.IsShown());
        game.World().Advance(3.1f);  // a win popup on its way still comes
        // The two popups are different classes, so one side is cast to the shared base to give the
        // conditional a common type.
        const engine::Component& popup =
            c.win ? static_cast<const engine::Component&>(*result.PopupWin) : *result.PopupLose;
        ASSERT_TRUE(HomeScreen::IsOpen(popup));
        game.Press("Escape");
        EXPECT_TRUE(HomeScreen::IsOpen(popup));
        EXPECT_EQ(game.Profile().GetCoin(), 40) << "nothing paid or spent by the key";

        // The popup is still the way out of the level.
        game.Tap(c.win ? *result.PopupWin->btnHome : *result.PopupLose->btnHome);
        EXPECT_TRUE(game.Home().IsShown());
        // The win pays its 104 coins only when Home is tapped: 40 until then, 144 afterwards. A
        // loss leaves the 40.
        EXPECT_EQ(game.Profile().GetCoin(), c.win ? 40 + 104 : 40);
    }
}

// With the lesson not done, the fixture opens straight into level one, so the case using this
// needs no tap on the start button.
Saved FirstRun() {
    Saved saved;
    saved.DoTut01 = -1;
    return saved;
}

TEST(BackKeyTest, DoesNotAskWhileTheHomeButtonCannotBeUsed) {
    struct Case {
        const char* name;
        Saved saved;
        std::function<void(HomeScreen&)> during;
    } cases[] = {
        {"during a turn", Saved{},
         [](HomeScreen& game) {
             game.Tap(*game.Home().btnStart);
             // Only the event is raised and no move is played. Nothing in the test ends the turn,
             // so it is still running when Escape comes.
             EventHandler::ExecuteEvent(EventID::m_start_turn);
         }},
        {"during the first lesson", FirstRun(),
         [](HomeScreen& game) {
             game.World().Advance(1.0f);
             // A failed ASSERT leaves only this lambda, not the test, so the loop body would still
             // go on to its own checks.
             ASSERT_TRUE(UIManager::Existing()->pfb_TutorialPanel->IsShown());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HomeScreen game(c.saved);
        c.during(game);
        const pfb_GamePlay& gamePlay = *UIManager::Existing()->pfb_GamePlay;
        ASSERT_TRUE(gamePlay.IsShown());

        game.Press("Escape");

        EXPECT_FALSE(HomeScreen::IsOpen(*gamePlay.PopupAskHome));
    }
}

}  // namespace
