/*
 * Checks that a coin or ad offer on the buy-life, lose and buy-more popups is greyed out, with a
 * reason under it, exactly when it cannot be taken. Each test builds a fresh game from a profile
 * of coins and lives and brings the popup up through the game's own screens. It then compares
 * button and reason line in one shared check. That check can be repeated while the popup stays
 * open, which is how the tests follow changes of coins and lives.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "flow/Constant.h"
#include "flow/PlayerData.h"
#include "meta/pfb_Home.h"
#include "ui/LevelScreens.h"
#include "ui/PopupBuyMore.h"
#include "ui/PopupLose.h"
#include "ui/PriceOffer.h"
#include "ui/pfb_Result.h"

namespace {

using levelscreens::LevelScreens;
using levelscreens::Profile;

// The three popups that sell for coins.
enum class Popup { BUY_LIFE, LOSE, BUY_MORE };

// One offer as the player sees it: its button and the line under it.
struct Offer {
    engine::ui::Button* Button = nullptr;
    engine::ui::Text* Reason = nullptr;
};

// Opens `popup` the way the game does (the lose popup by giving up the level on its last life)
// and hands back its coin offer.
Offer OpenCoinOffer(LevelScreens& game, Popup popup) {
    switch (popup) {
        // Leaving the level by the home button costs a life, so a profile of 5 lives arrives here
        // with 4. At 5 the offer would be greyed for full lives and the coin cases would not be
        // testing the price.
        case Popup::BUY_LIFE: {
            PopupBuyMoreLife& buyLife = *game.Screens().pfb_Home->PopupBuyMoreLife;
            game.TapAndConfirm(*game.GamePlay().btnHome);
            game.Tap(*game.Screens().pfb_Home->btnPlusLife);
            return {buyLife.btnBuyByCoin, buyLife.txtBuyReason};
        }
        case Popup::LOSE: {
            game.Surrender();
            PopupLose& lose = *game.Result().PopupLose;
            return {lose.btnBuy, lose.txtBuyReason};
        }
        case Popup::BUY_MORE: {
            PopupBuyMore& buyMore = *game.GamePlay().PopupBuyMore;
            game.GamePlay().OpenBuyMore();
            game.World().Frame();
            return {buyMore.btnBuyByCoin, buyMore.txtBuyReason};
        }
    }
    return {};
}

// The reason line's text while it is shown; empty while it is hidden.
std::string ShownReason(const Offer& offer) {
    // Reads through the pointer unchecked, so ExpectOffer tests both pointers for null before it
    // calls this.
    const bool shown = offer.Reason->GetGameObject().ActiveInHierarchy();
    return shown ? offer.Reason->GetText() : std::string();
}

// An empty `reason` means the offer can be taken: the button is interactable, does not look
// disabled, and the reason line is hidden or blank. Any other text demands the opposite of all
// three. At 499 coins against a price of 500, the button must be dead, look dead, and show
// NotEnoughCoins.
void ExpectOffer(const Offer& offer, std::string_view reason) {
    ASSERT_NE(offer.Button, nullptr);
    ASSERT_NE(offer.Reason, nullptr);
    EXPECT_TRUE(offer.Button->GetGameObject().ActiveInHierarchy()) << "the offer is on show";
    EXPECT_EQ(offer.Button->Interactable, reason.empty());
    EXPECT_EQ(offer.Button->IsShowingDisabled(), !reason.empty()) << "and looks it";
    EXPECT_EQ(ShownReason(offer), reason);
}

TEST(PriceOfferTest, CoinOffersThatCannotBeTakenAreGreyedAndSayWhy) {
    struct Case {
        const char* Name;
        Popup Where;
        int Coins;
        int Lives;  // before the popup opens (the home button and the flag each take one)
        std::string_view Reason;
    };
    const Case cases[] = {
        {"buy-life, exactly the price", Popup::BUY_LIFE, 500, 5, ""},
        {"buy-life, one coin short", Popup::BUY_LIFE, 499, 5, PriceOffer::NotEnoughCoins},
        {"buy-life, no coins", Popup::BUY_LIFE, 0, 5, PriceOffer::NotEnoughCoins},
        {"lose, exactly the price", Popup::LOSE, 500, 1, ""},
        {"lose, one coin short", Popup::LOSE, 499, 1, PriceOffer::NotEnoughCoins},
        {"buy-more, exactly the price", Popup::BUY_MORE, 100, 3, ""},
        {"buy-more, one coin short", Popup::BUY_MORE, 99, 3, PriceOffer::NotEnoughCoins},
        {"buy-more, rich", Popup::BUY_MORE, 5000, 3, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        LevelScreens game(Profile{.Coins = c.Coins, .Lives = c.Lives});
        const Offer offer = OpenCoinOffer(game, c.Where);
        ExpectOffer(offer, c.Reason);

        // A greyed offer takes nothing when tapped.
        game.Tap(*offer.Button);
        // Rows with an empty reason are left out because their tap is a real purchase and changes
        // the coins.
        if (!c.Reason.empty()) {
            EXPECT_EQ(game.Player().GetCoin(), c.Coins);
        }
    }
}

TEST(PriceOfferTest, BuyLifeAtFullLivesGreysBothOffersAndShowsNoAd) {
    struct Case {
        const char* Name;
        int Coins;
    };
    const Case cases[] = {{"rich", 5000}, {"poor", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        LevelScreens game(Profile{.Coins = c.Coins, .Lives = 5});
        game.TapAndConfirm(*game.GamePlay().btnHome);
        // The level's life back: full again on the home screen.
        game.Player().SetCurrentLife(5);
        PopupBuyMoreLife& popup = *game.Screens().pfb_Home->PopupBuyMoreLife;
        game.Tap(*game.Screens().pfb_Home->btnPlusLife);
        ASSERT_TRUE(popup.GetGameObject().ActiveInHierarchy());

        ExpectOffer({popup.btnBuyByCoin, popup.txtBuyReason}, PriceOffer::LivesFull);
        ExpectOffer({popup.btnWatchAds, popup.txtAdReason}, PriceOffer::LivesFull);

        const int rewardedBefore = game.Ads->Count("rewarded");
        game.Tap(*popup.btnWatchAds);
        // The handlers are called directly as well, since a tap on a greyed button may stop at the
        // button. Each handler has to refuse by itself when lives are full.
        popup.OnWatchAds();
        popup.OnBuyByCoin();
        EXPECT_EQ(game.Ads->Count("rewarded"), rewardedBefore) << "no ad for lives clamped away";
        EXPECT_EQ(game.Player().GetCoin(), c.Coins);

        // A life spent: the ad is on again, the coin price by the coins.
        game.Player().SetCurrentLife(4);
        // The popup stays open and no frame is run here, so both offers must already answer to the
        // new life count. With 5000 coins the coin offer opens too; with 0 it changes its reason
        // from full lives to missing coins.
        ExpectOffer({popup.btnWatchAds, popup.txtAdReason}, "");
        ExpectOffer({popup.btnBuyByCoin, popup.txtBuyReason},
                    PriceOffer::CoinReason(c.Coins, Constant::LifePrice));
    }
}

TEST(PriceOfferTest, OpenCoinOffersFollowTheCoins) {
    struct Case {
        const char* Name;
        Popup Where;
        int Lives;
        int Price;
    };
    const Case cases[] = {
        {"buy-life", Popup::BUY_LIFE, 5, Constant::LifePrice},
        {"lose", Popup::LOSE, 1, Constant::LifePrice},
        {"buy-more", Popup::BUY_MORE, 3, PopupBuyMore::PriceCoin},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        LevelScreens game(Profile{.Coins = c.Price - 1, .Lives = c.Lives});
        const Offer offer = OpenCoinOffer(game, c.Where);
        ExpectOffer(offer, PriceOffer::NotEnoughCoins);

        // Crosses the price in both directions with the popup open, for example 99, 100, then 99
        // again for buy-more. A frame runs after each change before the offer is read.
        game.Player().SetCoin(c.Price);
        game.World().Frame();
        ExpectOffer(offer, "");

        game.Player().SetCoin(c.Price - 1);
        game.World().Frame();
        ExpectOffer(offer, PriceOffer::NotEnoughCoins);
    }
}

}  // namespace
