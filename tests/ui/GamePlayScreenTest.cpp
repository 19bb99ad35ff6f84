/*
 * Drives the gameplay screen, its leave question and its buy-more popup, and checks what a player
 * would notice: lives, coins, summons left, game state and which screens are shown. A test builds
 * a LevelScreens from a Profile, acts through taps or events, and reads the results back from that
 * same object. EndEvents listens beside the game on the shared EventHandler, so it is declared
 * after the LevelScreens and is destroyed, and unregistered, before it. Popups are opened either
 * by the player's own route or by activating their object directly, when the test is about the
 * popup and not about what opens it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Delegate.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "flow/GameEnums.h"
#include "flow/ResultManager.h"
#include "foundation/EnumUtil.h"
#include "foundation/EventHandler.h"
#include "foundation/EventID.h"
#include "meta/pfb_Home.h"
#include "ui/LevelScreens.h"
#include "ui/PopupAskHome.h"
#include "ui/PopupBuyMore.h"
#include "ui/pfb_GamePlay.h"
#include "ui/pfb_Result.h"

namespace {

using levelscreens::LevelScreens;
using levelscreens::Profile;

// "end_game LOSE" and "despawn" as they go out.
class EndEvents {
public:
    // The delegates hold the address of this object, so it has to stay in one place until the
    // destructor takes them out again.
    EndEvents() {
        EventHandler::RegisterEvent<::END_STATE>(EventID::m_end_game, End());
        EventHandler::RegisterEvent<>(EventID::m_despawn, Despawn());
    }
    // Unregisters with delegates built anew by the same two helpers, so removal depends on
    // delegates with the same method and object matching. Leaving them registered would keep
    // pointers to a destroyed object in the static handler.
    ~EndEvents() {
        EventHandler::UnregisterEvent<::END_STATE>(EventID::m_end_game, End());
        EventHandler::UnregisterEvent<>(EventID::m_despawn, Despawn());
    }
    // A copy would have no registration of its own, yet its destructor would still run the
    // unregistering calls.
    EndEvents(const EndEvents&) = delete;
    EndEvents& operator=(const EndEvents&) = delete;

    // Filled in order of arrival, so comparing the whole vector checks the order of the events as
    // well as their number.
    std::vector<std::string> Entries;

private:
    // The binding is kept in one helper so that the constructor and the destructor cannot drift
    // apart.
    engine::Delegate<void(::END_STATE)> End() {
        return engine::Delegate<void(::END_STATE)>::Bind<&EndEvents::OnEnd>(this);
    }
    engine::Delegate<void()> Despawn() {
        return engine::Delegate<void()>::Bind<&EndEvents::OnDespawn>(this);
    }
    // The state's enum name goes into the entry, so a loss is recorded as "end_game LOSE" and a
    // win would read differently.
    void OnEnd(::END_STATE state) {
        Entries.push_back("end_game " + std::string(EnumUtil::ToName(state)));
    }
    void OnDespawn() { Entries.emplace_back("despawn"); }
};

// Null counts as closed. ActiveInHierarchy also looks at the parents, so a popup that is active
// itself but sits under an inactive object is closed too. Transparency plays no part: a popup on a
// faded-out screen can still be open here, as the last test relies on.
[[nodiscard]] bool IsOpen(const engine::Component* popup) {
    return popup != nullptr && popup->GetGameObject().ActiveInHierarchy();
}

// A finger down and up on the summoning well, through the pointer path.
void TouchWell(LevelScreens& game) {
    // The well lives in world space while pointer events carry screen positions, so its position
    // is converted first.
    const glm::vec2 at = game.World().ScreenOf(game.Well().GetGameObject().transform.GetPosition());
    engine::InputQueue& input = game.World().World().GetInput();
    // Press and release get a frame of their own, so the game handles the finger going down before
    // it sees it lifted.
    input.Push({engine::PointerPhase::DOWN, at, 0});
    game.World().Frame();
    input.Push({engine::PointerPhase::UP, at, 0});
    game.World().Frame();
}

// Uses level 7 and not the first level, so a label stuck on a default number would fail. The
// second check compares the full list of shown screens, so a leftover home or result screen fails
// it as well.
TEST(GamePlayScreenTest, LevelLabelShowsTheProfilesLevelWhenTheLevelStarts) {
    LevelScreens game(Profile{.Level = 7});
    EXPECT_EQ(game.GamePlay().txtLevel->GetText(), "Level 7");
    EXPECT_EQ(game.Shown(), (std::vector<UIBehavior*>{&game.GamePlay()}));
}

// The life is taken before the popup is filled: with 2 lives the text reads "1/5" and play again
// is offered, while with 1 life it reads "0/5" and the two ways of getting a life take that
// button's place.
TEST(GamePlayScreenTest, SurrenderTakesALifeAndOpensTheLosePopupForTheLivesLeft) {
    struct Case {
        const char* Name;
        int Lives;
        const char* LifeText;
        bool PlayAgain;  // buy and watch-ad are shown exactly when play again is not
    };
    const Case cases[] = {
        {"full stock", 5, "4/5", true},
        {"two lives", 2, "1/5", true},
        {"last life", 1, "0/5", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // A fresh game per case, because the sound and ad counts below add up over the life of one
        // game and are expected to be exactly 1.
        LevelScreens game(Profile{.Lives = c.Lives});
        game.Surrender();

        EXPECT_EQ(game.Player().GetCurrentLife(), c.Lives - 1);
        EXPECT_EQ(game.Manager().GetGAME_STATE(), ::GAME_STATE::END);
        EXPECT_EQ(game.Shown(), (std::vector<UIBehavior*>{&game.Result()}));
        PopupLose& lose = *game.Result().PopupLose;
        // Fatal, since texts and buttons of a popup that never opened would say nothing about the
        // case.
        ASSERT_TRUE(IsOpen(&lose));
        EXPECT_FALSE(IsOpen(game.Result().PopupWin));
        EXPECT_EQ(lose.txtLife->GetText(), c.LifeText);
        // The price text is expected in the cases where the buy button is hidden too.
        EXPECT_EQ(lose.txtPriceLife->GetText(), "500");
        EXPECT_EQ(IsOpen(lose.btnPlayAgain), c.PlayAgain);
        EXPECT_EQ(IsOpen(lose.btnBuy), !c.PlayAgain);
        EXPECT_EQ(IsOpen(lose.btnWatchAds), !c.PlayAgain);
        EXPECT_TRUE(IsOpen(lose.btnHome));
        EXPECT_EQ(game.SoundCount("LEVEL_LOSE"), 1);
        EXPECT_EQ(game.Ads->Count("interstitial"), 1);
    }
}

// Dropping from 5 lives to 4 leaves the stock no longer full, which starts the countdown at 1800
// seconds, thirty minutes.
TEST(GamePlayScreenTest, SurrenderFromAFullStockStartsTheThirtyMinuteLifeCountdown) {
    LevelScreens game(Profile{.Lives = 5});
    game.Surrender();
    EXPECT_EQ(game.Player().GetCurrentLife(), 4);
    // The countdown may already have taken its first second during the tap.
    const int remain = game.Screens().pfb_Home->totalSecondRemain;
    EXPECT_GE(remain, 1799);
    EXPECT_LE(remain, 1800);
    // Measured from the value read above and not from 1800, so the first second that may have gone
    // already does not matter: 1799 has to become 1739.
    game.World().Advance(60.0f);
    EXPECT_EQ(game.Screens().pfb_Home->totalSecondRemain, remain - 60);
}

// Leaving by the home button is a loss first and a departure second. The event order matters: the
// loss goes out while the board still stands, and "despawn" follows.
TEST(GamePlayScreenTest, HomeButtonLosesTheLevelThenDespawnsAndLeavesOnlyTheHomeScreen) {
    LevelScreens game(Profile{.Lives = 3});
    EndEvents events;
    // A tap on the button alone just opens the question, so the helper that also confirms is used
    // here.
    game.TapAndConfirm(*game.GamePlay().btnHome);

    EXPECT_EQ(events.Entries, (std::vector<std::string>{"end_game LOSE", "despawn"}));
    EXPECT_EQ(game.Player().GetCurrentLife(), 2);
    EXPECT_EQ(game.Manager().GetGAME_STATE(), ::GAME_STATE::END);
    // The result screen ran its loss sequence before the home screen covered everything.
    EXPECT_EQ(game.SoundCount("LEVEL_LOSE"), 1);
    EXPECT_EQ(game.Ads->Count("interstitial"), 1);
    // Equality with a one-element list also proves that the gameplay screen and the result screen
    // are gone.
    EXPECT_EQ(game.Shown(), (std::vector<UIBehavior*>{game.Screens().pfb_Home}));
}

// Checks both halves of the lock: the two buttons do nothing after "start_turn", and the same
// surrender works once the turn is over, so the first half cannot pass merely because the buttons
// are dead.
TEST(GamePlayScreenTest, ButtonsIgnoreTapsFromStartTurnUntilNextTurn) {
    LevelScreens game(Profile{.Lives = 3});
    // The event is raised by hand with no move on the board, so what follows is a turn in which
    // nothing happens.
    EventHandler::ExecuteEvent(EventID::m_start_turn);
    game.Tap(*game.GamePlay().btnSurrender);
    game.Tap(*game.GamePlay().btnHome);
    EXPECT_FALSE(IsOpen(game.GamePlay().PopupAskHome));
    EXPECT_EQ(game.Player().GetCurrentLife(), 3);
    EXPECT_EQ(game.Manager().GetGAME_STATE(), ::GAME_STATE::START);
    EXPECT_TRUE(game.GamePlay().IsShown());

    // The turn counter ends the quiet turn with "next_turn".
    game.World().Advance(2.0f);
    game.Surrender();
    EXPECT_EQ(game.Player().GetCurrentLife(), 2);
    EXPECT_EQ(game.Manager().GetGAME_STATE(), ::GAME_STATE::END);
}

// Asks through the static AskHome instead of a button. "No" must leave the level running at 3
// lives, and the second question on the same popup must still accept "yes", which brings them to
// 2.
TEST(GamePlayScreenTest, AskHomeYesGoesHomeForALifeAndNoClosesTheQuestion) {
    LevelScreens game(Profile{.Lives = 3});
    PopupAskHome& ask = *game.GamePlay().PopupAskHome;
    ASSERT_FALSE(IsOpen(&ask));

    pfb_GamePlay::AskHome();
    ASSERT_TRUE(IsOpen(&ask));
    EXPECT_EQ(ask.txtQuestion->GetText(), "Go home? It costs a life.");
    game.Tap(*ask.btnNo);
    EXPECT_FALSE(IsOpen(&ask));
    EXPECT_EQ(game.Player().GetCurrentLife(), 3);
    EXPECT_EQ(game.Manager().GetGAME_STATE(), ::GAME_STATE::START);
    EXPECT_TRUE(game.GamePlay().IsShown());

    // Asked again on the same popup object, so closing it with "no" must not have used it up.
    pfb_GamePlay::AskHome();
    game.Tap(*ask.btnYes);
    EXPECT_FALSE(IsOpen(&ask));
    EXPECT_EQ(game.Player().GetCurrentLife(), 2);
    EXPECT_EQ(game.Manager().GetGAME_STATE(), ::GAME_STATE::END);
    EXPECT_EQ(game.Shown(), (std::vector<UIBehavior*>{game.Screens().pfb_Home}));
}

// Runs both buttons through the same script: ask, refuse, ask again, accept. Refusing comes first
// on the same game, so a life or an event spent by "no" would also spoil the counts checked after
// "yes".
TEST(GamePlayScreenTest, HomeAndFlagAskFirstAndOnlyYesSpendsALifeAndLeaves) {
    struct Case {
        const char* Name;
        // A pointer to member, because the table is built before a game exists; it is applied to
        // the screen of the current case's game.
        engine::ui::Button* pfb_GamePlay::*Button;
        const char* Title;
        const char* Question;
        // Going home adds "despawn" after the loss, while giving up stops at the loss and stays
        // with the result screen.
        std::vector<std::string> EventsOnYes;
        bool HomeAfterYes;  // else the result screen's lose popup
    };
    const Case cases[] = {
        {"home",
         &pfb_GamePlay::btnHome,
         "GO HOME",
         "Go home? It costs a life.",
         {"end_game LOSE", "despawn"},
         true},
        {"flag",
         &pfb_GamePlay::btnSurrender,
         "GIVE UP",
         "Give up this level?\nIt costs a life.",
         {"end_game LOSE"},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        LevelScreens game(Profile{.Lives = 3});
        EndEvents events;
        PopupAskHome& ask = *game.GamePlay().PopupAskHome;
        // The member is itself a pointer, so the inner expression picks it from this game's screen
        // and the outer star yields the button.
        engine::ui::Button& button = *(game.GamePlay().*c.Button);

        game.Tap(button);
        ASSERT_TRUE(IsOpen(&ask));
        EXPECT_EQ(ask.txtTitle->GetText(), c.Title);
        EXPECT_EQ(ask.txtQuestion->GetText(), c.Question);
        EXPECT_EQ(game.Player().GetCurrentLife(), 3) << "asking costs nothing";
        // Opening the question must not announce the loss ahead of the answer.
        EXPECT_TRUE(events.Entries.empty());

        game.Tap(*ask.btnNo);
        EXPECT_FALSE(IsOpen(&ask));
        EXPECT_EQ(game.Player().GetCurrentLife(), 3);
        EXPECT_EQ(game.Manager().GetGAME_STATE(), ::GAME_STATE::START);
        EXPECT_EQ(game.Shown(), (std::vector<UIBehavior*>{&game.GamePlay()}));
        EXPECT_TRUE(events.Entries.empty());
        // The loss sound would show that the result screen had started its sequence in spite of
        // the refusal.
        EXPECT_EQ(game.SoundCount("LEVEL_LOSE"), 0);

        game.Tap(button);
        game.Tap(*ask.btnYes);
        EXPECT_FALSE(IsOpen(&ask));
        EXPECT_EQ(game.Player().GetCurrentLife(), 2);
        EXPECT_EQ(game.Manager().GetGAME_STATE(), ::GAME_STATE::END);
        EXPECT_EQ(events.Entries, c.EventsOnYes);
        // The two screens are of different classes, so both are cast to their common base to give
        // the conditional one type.
        UIBehavior* after = c.HomeAfterYes ? static_cast<UIBehavior*>(game.Screens().pfb_Home)
                                           : static_cast<UIBehavior*>(&game.Result());
        EXPECT_EQ(game.Shown(), (std::vector<UIBehavior*>{after}));
    }
}

// One popup object serves both questions, so a stale title or reason from the earlier one is the
// risk. The second half checks that the open question also shields the board, by sending the same
// touch with it open and with it closed.
TEST(GamePlayScreenTest, QuestionsSwapTheirWordingAndTheOpenOneKeepsTheBoardFromTouches) {
    LevelScreens game(Profile{.Lives = 3});
    PopupAskHome& ask = *game.GamePlay().PopupAskHome;
    const int32_t summons = game.Well().GetCurrentCreateNumber();
    // The last check needs a number that can still go down. With no summons left, a touch on the
    // well opens the buy-more popup instead, as a later test uses.
    ASSERT_GT(summons, 0);

    // Escape's question, then the flag's: the one on show is the last asked.
    pfb_GamePlay::AskHome();
    game.Tap(*ask.btnNo);
    game.Tap(*game.GamePlay().btnSurrender);
    ASSERT_TRUE(IsOpen(&ask));
    EXPECT_EQ(ask.Asked(), PopupAskHome::Leave::SURRENDER);
    EXPECT_EQ(ask.txtQuestion->GetText(), "Give up this level?\nIt costs a life.");

    // A touch on the well under the question's veil summons nothing.
    TouchWell(game);
    // A second of play gives a summon time to show up, so a late one would be caught too.
    game.World().Advance(1.0f);
    EXPECT_EQ(game.Well().GetCurrentCreateNumber(), summons);
    EXPECT_TRUE(IsOpen(&ask));

    // Once it is closed the same touch summons.
    game.Tap(*ask.btnNo);
    TouchWell(game);
    game.World().Advance(1.0f);
    // Asks for fewer summons and not for an exact number, because the price of a single touch is
    // not the point here. Without this half, a touch that missed the well would make the check
    // above pass.
    EXPECT_LT(game.Well().GetCurrentCreateNumber(), summons);
}

// Both popups are left open and the same screen object is used for the next level, so the start of
// a level has to close them itself.
TEST(GamePlayScreenTest, QuestionLeftOpenWhenALevelEndsIsClosedWhenTheNextStarts) {
    // The map maker ends a level under the question when Escape takes it back to the editor.
    LevelScreens game(Profile{.Lives = 3});
    pfb_GamePlay::AskHome();
    game.GamePlay().PopupBuyMore->GetGameObject().SetActive(true);
    // Sets the state directly and skips the loss, which is why the player still has 3 lives at the
    // end.
    game.Manager().SetGAME_STATE(::GAME_STATE::END);

    game.StartLevel();

    EXPECT_FALSE(IsOpen(game.GamePlay().PopupAskHome));
    EXPECT_FALSE(IsOpen(game.GamePlay().PopupBuyMore));
    EXPECT_EQ(game.Player().GetCurrentLife(), 3);
}

// Covers two moments after the end: the lose popup on show and the home screen reached from it.
// The life count ends at 2, so the one surrender is paid for once and the late questions cost
// nothing.
TEST(GamePlayScreenTest, AskHomeDoesNothingOnceTheLevelHasEnded) {
    LevelScreens game(Profile{.Lives = 3});
    game.Surrender();
    pfb_GamePlay::AskHome();
    EXPECT_FALSE(IsOpen(game.GamePlay().PopupAskHome));

    game.Tap(*game.Result().PopupLose->btnHome);
    pfb_GamePlay::AskHome();
    EXPECT_FALSE(IsOpen(game.GamePlay().PopupAskHome));
    EXPECT_EQ(game.Player().GetCurrentLife(), 2);
}

// The boundary is inclusive: 100 coins buy 5 summons and leave 0, while 99 buy nothing and keep
// the popup open. 350 become 250, so a tap makes a single purchase.
TEST(GamePlayScreenTest, BuyMoreForCoinsNeedsAHundredCoins) {
    struct Case {
        const char* Name;
        int Coins;
        bool Offered;  // the coin button is on and does not look disabled
        int CoinsAfter;
        int SummonsAdded;
        bool StaysOpen;
    };
    const Case cases[] = {
        {"exactly the price", 100, true, 0, 5, false},
        {"one coin short", 99, false, 99, 0, true},
        {"plenty", 350, true, 250, 5, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        LevelScreens game(Profile{.Coins = c.Coins});
        PopupBuyMore& popup = *game.GamePlay().PopupBuyMore;
        popup.GetGameObject().SetActive(true);
        const int summons = game.Well().GetCurrentCreateNumber();
        // Read straight after activation with no frame in between, so opening the popup must set
        // the button itself. Reacting to taps and looking disabled are separate properties and
        // have to agree.
        EXPECT_EQ(popup.btnBuyByCoin->Interactable, c.Offered);
        EXPECT_EQ(popup.btnBuyByCoin->IsShowingDisabled(), !c.Offered);

        // Tapped in the short case as well, to show that the tap has no effect on a button that is
        // switched off.
        game.Tap(*popup.btnBuyByCoin);
        EXPECT_EQ(game.Player().GetCoin(), c.CoinsAfter);
        EXPECT_EQ(game.Well().GetCurrentCreateNumber(), summons + c.SummonsAdded);
        EXPECT_EQ(IsOpen(&popup), c.StaysOpen);
    }
}

// The offer must be worked out anew at each opening: 99 coins refuse it, 100 allow it, and the 0
// left after buying refuse it again. A button disabled once and not restored would fail at the
// second step.
TEST(GamePlayScreenTest, BuyMoreOffersTheCoinPurchaseAgainWhenOpenedWithEnoughCoins) {
    LevelScreens game(Profile{.Coins = 99});
    PopupBuyMore& popup = *game.GamePlay().PopupBuyMore;
    popup.GetGameObject().SetActive(true);
    ASSERT_TRUE(popup.btnBuyByCoin->IsShowingDisabled());
    game.Tap(*popup.btnClose);

    // Changed while the popup is closed, so the next opening is what has to pick up the new
    // balance.
    game.Player().SetCoin(100);
    popup.GetGameObject().SetActive(true);
    EXPECT_TRUE(popup.btnBuyByCoin->Interactable);
    EXPECT_FALSE(popup.btnBuyByCoin->IsShowingDisabled());
    game.Tap(*popup.btnBuyByCoin);
    EXPECT_EQ(game.Player().GetCoin(), 0);

    popup.GetGameObject().SetActive(true);
    EXPECT_TRUE(popup.btnBuyByCoin->IsShowingDisabled()) << "spent: short again";
}

// The reward depends on the ad being watched, not on the tap. An ad closed early and a missing ad
// both add nothing and leave the popup open for another choice.
TEST(GamePlayScreenTest, BuyMoreByAdAddsSummonsOnlyForAWatchedAd) {
    struct Case {
        const char* Name;
        bool Fill;
        bool Watched;
        int SummonsAdded;
        bool StaysOpen;
    };
    const Case cases[] = {
        {"watched to the end", true, true, 5, false},
        {"closed early", true, false, 0, true},
        {"no ad ready", false, false, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // The second argument decides whether an ad is ready. With 0 coins, the summons cannot
        // have come from a purchase.
        LevelScreens game(Profile{.Coins = 0}, c.Fill);
        PopupBuyMore& popup = *game.GamePlay().PopupBuyMore;
        popup.GetGameObject().SetActive(true);
        const int summons = game.Well().GetCurrentCreateNumber();

        game.Tap(*popup.btnWatchAds);
        EXPECT_EQ(game.Ads->Count("rewarded"), c.Fill ? 1 : 0);
        // With no ad ready none was started, so there is nothing to finish.
        if (c.Fill) {
            game.FinishRewardedAd(c.Watched);
        }
        // Leaves time for the outcome to arrive, and for a reward granted wrongly in the other two
        // cases to show.
        game.World().Advance(0.5f);
        EXPECT_EQ(game.Well().GetCurrentCreateNumber(), summons + c.SummonsAdded);
        EXPECT_EQ(IsOpen(&popup), c.StaysOpen);
        EXPECT_EQ(game.Player().GetCoin(), 0);
    }
}

// 500 coins would pay for a purchase, so an unchanged balance and summon count show that closing
// does not buy.
TEST(GamePlayScreenTest, BuyMoreCloseButtonOnlyClosesThePopup) {
    LevelScreens game(Profile{.Coins = 500});
    PopupBuyMore& popup = *game.GamePlay().PopupBuyMore;
    popup.GetGameObject().SetActive(true);
    const int summons = game.Well().GetCurrentCreateNumber();
    game.Tap(*popup.btnClose);
    EXPECT_FALSE(IsOpen(&popup));
    EXPECT_EQ(game.Player().GetCoin(), 500);
    EXPECT_EQ(game.Well().GetCurrentCreateNumber(), summons);
    EXPECT_EQ(game.Manager().GetGAME_STATE(), ::GAME_STATE::START);
}

// The bar's buttons are locked during a turn, yet the popup opened in that turn must keep working,
// or the player could neither buy nor close it. The lock must also survive the popup closing, so
// the bar is tried again afterwards.
TEST(GamePlayScreenTest, BuyMoreOpenedByTheWellDuringATurnWorksWhileTheBarRests) {
    enum class Press { CLOSE, COINS, AD };
    struct Case {
        const char* Name;
        Press Button;
        int CoinsAfter;
        int SummonsAfter;
    };
    const Case cases[] = {
        {"close", Press::CLOSE, 300, 0},
        {"buy for coins", Press::COINS, 200, 5},
        {"watch an ad", Press::AD, 300, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        LevelScreens game(Profile{.Coins = 300, .Lives = 3});
        // With summons left, the touch would use one up instead of opening the popup.
        game.Well().SetCurrentCreateNumber(0);
        EventHandler::ExecuteEvent(EventID::m_start_turn);
        TouchWell(game);
        PopupBuyMore& popup = *game.GamePlay().PopupBuyMore;
        ASSERT_TRUE(IsOpen(&popup));

        switch (c.Button) {
            case Press::CLOSE:
                game.Tap(*popup.btnClose);
                break;
            case Press::COINS:
                game.Tap(*popup.btnBuyByCoin);
                break;
            case Press::AD:
                game.Tap(*popup.btnWatchAds);
                // The ad is reported as watched, so 0 summons become 5 while the 300 coins stay.
                game.FinishRewardedAd(true);
                break;
        }
        EXPECT_FALSE(IsOpen(&popup));
        EXPECT_EQ(game.Player().GetCoin(), c.CoinsAfter);
        EXPECT_EQ(game.Well().GetCurrentCreateNumber(), c.SummonsAfter);

        // Still within the turn: the bar's own buttons rest as before.
        ASSERT_FALSE(game.GamePlay().CanvasComponent->Interactable);
        game.Tap(*game.GamePlay().btnSurrender);
        EXPECT_FALSE(IsOpen(game.GamePlay().PopupAskHome));
        EXPECT_EQ(game.Player().GetCurrentLife(), 3);
        EXPECT_EQ(game.Manager().GetGAME_STATE(), ::GAME_STATE::START);
    }
}

// The popup's object stays active when the level ends, so IsOpen cannot tell that the player no
// longer sees it. The test therefore looks at the alpha and touch blocking that reach one of its
// buttons.
TEST(GamePlayScreenTest, BuyMoreLeftOpenWhenTheLevelEndsHidesWithTheScreen) {
    LevelScreens game(Profile{.Coins = 300, .Lives = 3});
    PopupBuyMore& popup = *game.GamePlay().PopupBuyMore;
    popup.GetGameObject().SetActive(true);
    // The turn still playing out meets the last goal.
    game.Manager().ResultManager->SetWin();
    game.World().Frame();
    ASSERT_FALSE(game.GamePlay().IsShown());
    // Guards the premise: if the popup were closed here, the checks below would no longer be about
    // one left open.
    ASSERT_TRUE(IsOpen(&popup));

    // Taken at a button inside the popup, so what the groups above it impose is included.
    const engine::ui::GroupState seen =
        engine::ui::CanvasGroup::EffectiveOf(popup.btnBuyByCoin->GetGameObject());
    EXPECT_LE(seen.Alpha, 0.0f) << "not drawn";
    EXPECT_FALSE(seen.BlocksRaycasts) << "touches go through to the screens above and below";
}

}  // namespace
