/*
 * Checks the ads manager by comparing the journal of a scripted run, line for line, with a
 * written-out list, and in further tests its answer to an emptied id list and the pauses between
 * its retries. Each test walks a table of cases with a Rig of its own per case, and lambdas supply
 * the calls that differ between kinds. Loads queue in the scripted client until AnswerAll settles
 * them, notifications are sent by hand through Showing, and Frame and Advance move the world on.
 * The order of steps therefore fixes the order of the lines, and a changed log text or an extra
 * service call in the manager fails a comparison.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AdJournal.h"
#include "services/ads/AdmobManager.h"

// The whole cycle of every ad kind, seen from outside the manager: the service calls it makes,
// the lines it logs and the trace steps it reports, in one journal in the order they happened.

namespace {

using namespace adjournal;
using engine::LogLevel;

// One kind of ad: how the game loads and shows it, and the journal of the script below.
struct KindCase {
    // Goes into SCOPED_TRACE, so a failed comparison tells which kind it belongs to. The cases
    // fill these fields by position, so their order must match the braces below.
    const char* Name;
    // Run twice by the script: for the load that is refused and for the one asked for after the
    // pause. The later loads in the journal are started by the manager itself, when an ad closes
    // or fails to open.
    std::function<void(Rig&)> Load;
    // Takes the Rig and not just the manager because the rewarded case also writes the game's
    // outcome into the journal.
    std::function<void(Rig&)> Show;
    // Holds the headings that RunScript adds as well, so rewording one there means rewording it in
    // all four lists.
    std::vector<std::string> Expected;
};

// The script every kind goes through. A banner has no reward and no failed opening.
void RunScript(Rig& rig, const KindCase& c) {
    // Leaves the client online and the journal empty, so the first heading is the first line of
    // every expected list.
    rig.StartOffline();
    rig.journal.Add("== load, which fails");
    c.Load(rig);
    // Refuses the waiting load with code 3. The frame after it keeps whatever the manager leaves
    // to the next frame under the same heading.
    rig.client->AnswerAll(false);
    rig.world.Frame();
    rig.journal.Add("== a second and a half later, a load asked for");
    // The first retry pause is 1 second and the next would be 2, so 1.5 seconds lets exactly one
    // retry through. The interstitial retry asks for inter-B, and the load requested right after
    // asks for inter-B again, because no answer has come in between. App open does not retry, so
    // it has only the requested load waiting.
    rig.world.Advance(1.5f);
    c.Load(rig);
    rig.journal.Add("== every load fills");
    // Where two full-screen loads wait, both are filled: the manager destroys the older ad, #1,
    // without asking for its response, and keeps #2. A banner has one view for both loads, so its
    // loaded lines come twice. The numbers count fills and not requests, so the refused load used
    // none.
    rig.client->AnswerAll(true);
    rig.world.Frame();
    rig.journal.Add("== shown, then every notification of a showing");
    c.Show(rig);
    // The lambda is generic because Showing hands over either a banner listener or a full-screen
    // one, and both have these four members.
    rig.Showing([](auto& listener) {
        listener.OnAdPaid(AdValue{1250, "EUR"});
        listener.OnAdImpressionRecorded();
        listener.OnAdClicked();
        listener.OnAdFullScreenContentOpened();
    });
    // Interstitial and app open ads are shown with an empty reward function, and a banner puts
    // nothing into Served; calling an empty std::function would throw. The reward is sent before
    // the closing, so the game's grant stands ahead of the close lines.
    if (!rig.client->Served.empty() && rig.client->Served.back()->OnReward) {
        rig.client->Served.back()->OnReward(Reward{"coins", 10.0});
    }
    // Sent apart from the notifications above because the reward has to fall between them. For the
    // full-screen kinds the closing also sets off the next load: the shown ad is destroyed and a
    // new request queued, which the following AnswerAll fills.
    rig.Showing([](auto& listener) { listener.OnAdFullScreenContentClosed(); });
    rig.world.Frame();
    rig.journal.Add("== every load fills, then the new ad fails to open");
    // The ad filled here is not passed to Show. The failure notification alone makes the manager
    // destroy it and load again, which is why this section has no "can show?" line.
    rig.client->AnswerAll(true);
    rig.world.Frame();
    rig.Showing([](auto& listener) {
        // A banner listener has no member for a failed opening. Because the type of listener
        // depends on the lambda's parameter, the requires expression is simply false for it and
        // the call is left out, where a plain call would not compile. The banner's section in the
        // journal stays empty.
        if constexpr (requires { listener.OnAdFullScreenContentFailed; }) {
            listener.OnAdFullScreenContentFailed(AdError{1, "busy"});
        }
    });
    rig.world.Frame();
    rig.journal.Add("== every load fills, then the manager goes");
    // Fills the load begun after the failed opening, so the manager holds an ad that was not shown
    // when it goes, and has to destroy it. A banner has no load waiting here and only its view to
    // give up.
    rig.client->AnswerAll(true);
    rig.world.Frame();
    // From here on rig.manager and rig.client must be treated as gone, since the manager owns the
    // client. Only the journal is read after the script.
    rig.world.World().Destroy(rig.manager->GetGameObject());
    rig.world.Frame();
}

// Interstitial and rewarded loads begin by asking whether the network is reachable, and on a
// reload they ask before the old ad is destroyed. App open and banner loads do not ask.
TEST(AdCycleTest, EveryKindGoesThroughItsWholeCycle) {
    // The ids show how each kind walks its list. Interstitial and app open move from the first id
    // to the second after the refusal and stay there through later fills. Rewarded moves on after
    // fills too: reward-B fills, the next load asks for reward-C, and the one after wraps round to
    // reward-A. The banner stays on banner-A, because its view is made once and then loads again.
    const KindCase cases[] = {
        {"interstitial",
         [](Rig& rig) { rig.manager->LoadInterstitialAd(); },
         [](Rig& rig) { rig.manager->ShowInterstitial(); },
         {
             "== load, which fails",
             "service: network?",
             "info: Loading the interstitial ad.",
             "service: load interstitial inter-A",
             "error: interstitial ad failed to load an ad with error : Code 3: No fill.",
             "trace: interstitial fail",
             "== a second and a half later, a load asked for",
             "service: network?",
             "info: Loading the interstitial ad.",
             "service: load interstitial inter-B",
             "service: network?",
             "info: Loading the interstitial ad.",
             "service: load interstitial inter-B",
             "== every load fills",
             "inter-B#1: destroy",
             "inter-B#2: response?",
             "info: Interstitial ad loaded with response : response of inter-B#2",
             "inter-B#2: listen",
             "trace: interstitial load",
             "== shown, then every notification of a showing",
             "inter-B#2: can show?",
             "trace: interstitial show",
             "inter-B#2: show",
             "info: Interstitial ad paid 1250 EUR.",
             "info: Interstitial ad recorded an impression.",
             "info: Interstitial ad was clicked.",
             "info: Interstitial ad full screen content opened.",
             "info: Interstitial Ad full screen content closed.",
             "trace: interstitial close",
             "service: network?",
             "inter-B#2: destroy",
             "info: Loading the interstitial ad.",
             "service: load interstitial inter-B",
             "== every load fills, then the new ad fails to open",
             "inter-B#3: response?",
             "info: Interstitial ad loaded with response : response of inter-B#3",
             "inter-B#3: listen",
             "trace: interstitial load",
             "error: Interstitial ad failed to open full screen content with error : Code 1: busy",
             "trace: interstitial fail",
             "service: network?",
             "inter-B#3: destroy",
             "info: Loading the interstitial ad.",
             "service: load interstitial inter-B",
             "== every load fills, then the manager goes",
             "inter-B#4: response?",
             "info: Interstitial ad loaded with response : response of inter-B#4",
             "inter-B#4: listen",
             "trace: interstitial load",
             "inter-B#4: destroy",
         }},
        {"rewarded",
         [](Rig& rig) { rig.manager->LoadRewardedAd(); },
         [](Rig& rig) {
             // Called when the reward notification arrives, after the trace step and before the ad
             // closes. In the list below, the two close lines that differ by a capital letter and
             // the repeated failed-to-open error are separate log lines, and both of each pair
             // must stay.
             rig.manager->ShowRewardAd([&rig](bool earned) {
                 rig.journal.Add(earned ? "game: reward granted" : "game: no reward");
             });
         },
         {
             "== load, which fails",
             "service: network?",
             "info: Loading the rewarded ad.",
             "service: load rewarded reward-A",
             "error: Rewarded ad failed to load an ad with error : Code 3: No fill.",
             "trace: rewarded fail",
             "== a second and a half later, a load asked for",
             "service: network?",
             "info: Loading the rewarded ad.",
             "service: load rewarded reward-B",
             "service: network?",
             "info: Loading the rewarded ad.",
             "service: load rewarded reward-B",
             "== every load fills",
             "reward-B#1: destroy",
             "reward-B#2: response?",
             "info: Rewarded ad loaded with response : response of reward-B#2",
             "reward-B#2: listen",
             "trace: rewarded load",
             "== shown, then every notification of a showing",
             "reward-B#2: can show?",
             "trace: rewarded show",
             "reward-B#2: show with a reward",
             "info: Rewarded ad paid 1250 EUR.",
             "info: Rewarded ad recorded an impression.",
             "info: Rewarded ad was clicked.",
             "info: Rewarded ad full screen content opened.",
             "trace: rewarded reward",
             "game: reward granted",
             "info: Rewarded ad full screen content closed.",
             "info: Rewarded Ad full screen content closed.",
             "trace: rewarded close",
             "service: network?",
             "reward-B#2: destroy",
             "info: Loading the rewarded ad.",
             "service: load rewarded reward-C",
             "== every load fills, then the new ad fails to open",
             "reward-C#3: response?",
             "info: Rewarded ad loaded with response : response of reward-C#3",
             "reward-C#3: listen",
             "trace: rewarded load",
             "error: Rewarded ad failed to open full screen content with error : Code 1: busy",
             "error: Rewarded ad failed to open full screen content with error : Code 1: busy",
             "trace: rewarded fail",
             "service: network?",
             "reward-C#3: destroy",
             "info: Loading the rewarded ad.",
             "service: load rewarded reward-A",
             "== every load fills, then the manager goes",
             "reward-A#4: response?",
             "info: Rewarded ad loaded with response : response of reward-A#4",
             "reward-A#4: listen",
             "trace: rewarded load",
             "reward-A#4: destroy",
         }},
        {"app open",
         [](Rig& rig) { rig.manager->LoadAppOpenAd(false); },
         [](Rig& rig) { rig.manager->ShowAppOpenAd(); },
         {
             "== load, which fails",
             "info: Loading the app open ad.",
             "service: load appopen open-A",
             "error: app open ad failed to load an ad with error : Code 3: No fill.",
             "trace: appopen fail",
             "== a second and a half later, a load asked for",
             "info: Loading the app open ad.",
             "service: load appopen open-B",
             "== every load fills",
             "open-B#1: response?",
             "info: App open ad loaded with response : response of open-B#1",
             "open-B#1: listen",
             "trace: appopen load",
             "== shown, then every notification of a showing",
             "open-B#1: can show?",
             "info: Showing app open ad.",
             "trace: appopen show",
             "open-B#1: show",
             "info: App open ad paid 1250 EUR.",
             "info: App open ad recorded an impression.",
             "info: App open ad was clicked.",
             "info: App open ad full screen content opened.",
             "info: App open ad full screen content closed.",
             "trace: appopen close",
             "open-B#1: destroy",
             "info: Loading the app open ad.",
             "service: load appopen open-B",
             "== every load fills, then the new ad fails to open",
             "open-B#2: response?",
             "info: App open ad loaded with response : response of open-B#2",
             "open-B#2: listen",
             "trace: appopen load",
             "error: App open ad failed to open full screen content with error : Code 1: busy",
             "trace: appopen fail",
             "open-B#2: destroy",
             "info: Loading the app open ad.",
             "service: load appopen open-B",
             "== every load fills, then the manager goes",
             "open-B#3: response?",
             "info: App open ad loaded with response : response of open-B#3",
             "open-B#3: listen",
             "trace: appopen load",
             "open-B#3: destroy",
         }},
        {"banner",
         [](Rig& rig) { rig.manager->LoadBannerAd(); },
         [](Rig& rig) { rig.manager->ShowBanner(); },
         {
             "== load, which fails",
             "info: Creating banner view",
             "service: banner size 540",
             "service: create banner banner-A at the top",
             "banner banner-A: listen",
             "info: Loading banner ad.",
             "banner banner-A: load",
             "error: Banner view failed to load an ad with error : Code 3: No fill.",
             "trace: banner fail",
             "== a second and a half later, a load asked for",
             "info: Loading banner ad.",
             "banner banner-A: load",
             "info: Loading banner ad.",
             "banner banner-A: load",
             "== every load fills",
             "banner banner-A: response?",
             "info: Banner view loaded an ad with response : response of banner banner-A",
             "trace: banner load",
             "banner banner-A: response?",
             "info: Banner view loaded an ad with response : response of banner banner-A",
             "trace: banner load",
             "== shown, then every notification of a showing",
             "banner banner-A: show",
             "info: Banner view paid 1250 EUR.",
             "info: Banner view recorded an impression.",
             "info: Banner view was clicked.",
             "info: Banner view full screen content opened.",
             "info: Banner view full screen content closed.",
             "== every load fills, then the new ad fails to open",
             "== every load fills, then the manager goes",
             "banner banner-A: destroy",
         }},
    };
    for (const KindCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // A new Rig per kind starts with a fresh manager, list position and ad numbering, so no
        // case depends on the one before.
        Rig rig;
        RunScript(rig, c);
        // Equal journals give an empty string; otherwise the text printed by the failure shows the
        // lines around the first difference. The comparison runs before the Rig is torn down, so
        // nothing logged by the teardown counts.
        EXPECT_EQ(FirstDifference(rig.journal.Lines, c.Expected), "");
    }
}

// One kind with an ad loaded, its list then emptied and a load asked for.
struct EmptyListCase {
    const char* Name;
    std::function<void(Rig&)> Load;
    // Runs before the journal is cleared, so the lines it causes itself are not compared.
    std::function<void(AdmobManager&)> EmptyList;
    std::vector<std::string> Expected;
};

TEST(AdCycleTest, AnEmptyListLogsAndSkipsTheLoadOfEveryKind) {
    // The interstitial gives up the ad it holds before it looks at the list, so inter-A#1 is
    // destroyed ahead of the error. Rewarded and app open report the empty list and keep their ad
    // until the manager goes, so their destroy line comes after the heading.
    const EmptyListCase cases[] = {
        {"interstitial",
         [](Rig& rig) { rig.manager->LoadInterstitialAd(); },
         [](AdmobManager& ads) { ads.ListInterId.clear(); },
         {
             "service: network?",
             "inter-A#1: destroy",
             "error: AdmobManager.ListInterId is empty: the ad is not loaded.",
             "== the manager goes",
         }},
        {"rewarded",
         [](Rig& rig) { rig.manager->LoadRewardedAd(); },
         [](AdmobManager& ads) { ads.ListRewardId.clear(); },
         {
             "service: network?",
             "error: AdmobManager.ListRewardId is empty: the ad is not loaded.",
             "== the manager goes",
             "reward-A#1: destroy",
         }},
        {"app open",
         [](Rig& rig) { rig.manager->LoadAppOpenAd(false); },
         [](AdmobManager& ads) { ads.ListAppOpenId.clear(); },
         {
             "error: AdmobManager.ListAppOpenId is empty: the ad is not loaded.",
             "== the manager goes",
             "open-A#1: destroy",
         }},
        // The banner loads through the view it has; its list is read only to make one.
        {"banner with a view",
         [](Rig& rig) { rig.manager->LoadBannerAd(); },
         [](AdmobManager& ads) { ads.ListBannerId.clear(); },
         {
             "info: Loading banner ad.",
             "banner banner-A: load",
             "== the manager goes",
             "banner banner-A: destroy",
         }},
        {"banner without a view",
         [](Rig& rig) { rig.manager->LoadBannerAd(); },
         [](AdmobManager& ads) {
             // Takes away the view made by the first load. The next load then needs an id to make
             // another and stops at the empty list, and with no view left the manager's going adds
             // no line.
             ads.DestroyBannerAd();
             ads.ListBannerId.clear();
         },
         {
             "error: AdmobManager.ListBannerId is empty: the ad is not loaded.",
             "== the manager goes",
         }},
    };
    for (const EmptyListCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Rig rig;
        rig.StartOffline();
        c.Load(rig);
        rig.client->AnswerAll(true);
        rig.world.Frame();
        c.EmptyList(*rig.manager);
        // Drops the lines of the first load and of emptying the list, so the expected lists begin
        // with the second load.
        rig.journal.Lines.clear();
        c.Load(rig);
        // Longer than the first retry pause of 1 second, so a retry started by the empty list
        // would show up before the next heading.
        rig.world.Advance(2.0f);
        rig.journal.Add("== the manager goes");
        rig.world.World().Destroy(rig.manager->GetGameObject());
        rig.world.Frame();
        EXPECT_EQ(FirstDifference(rig.journal.Lines, c.Expected), "");
    }
}

// One kind, every load of which fails.
struct RetryCase {
    const char* Name;
    // Tells RetryIn which kind to report on, so it must be the kind that Load asks for.
    AdKind Kind;
    std::function<void(Rig&)> Load;
    // The pauses before each retry, in seconds; empty for a kind that waits for a request.
    std::vector<double> Pauses;
};

TEST(AdCycleTest, EveryKindThatRetriesWaitsTheSameGrowingPauseResetBySuccess) {
    // Doubles from 1 second up to a cap: 32 would be followed by 64, which becomes 60, and the
    // second 60 shows that the pause stays there.
    const std::vector<double> growing = {1, 2, 4, 8, 16, 32, 60, 60};
    const RetryCase cases[] = {
        {"interstitial", AdKind::INTERSTITIAL, [](Rig& rig) { rig.manager->LoadInterstitialAd(); },
         growing},
        {"rewarded", AdKind::REWARDED, [](Rig& rig) { rig.manager->LoadRewardedAd(); }, growing},
        {"banner", AdKind::BANNER, [](Rig& rig) { rig.manager->LoadBannerAd(); }, growing},
        {"app open", AdKind::APPOPEN, [](Rig& rig) { rig.manager->LoadAppOpenAd(false); }, {}},
    };
    for (const RetryCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Rig rig;
        rig.StartOffline();
        c.Load(rig);
        std::vector<double> pauses;
        // Each pass refuses the waiting load, reads the pause and lets it run out, so the retry
        // has queued a load for the next pass. The bound ends the loop for kinds that keep
        // retrying, after pauses of about 183 seconds of world time in all.
        while (pauses.size() < growing.size()) {
            rig.client->AnswerAll(false);
            rig.world.Frame();
            const std::optional<double> pause = rig.manager->RetryIn(c.Kind);
            // App open leaves here in the first pass with no pause collected, which matches its
            // empty list.
            if (!pause) {
                break;
            }
            pauses.push_back(*pause);
            // Past the pause, the retry has asked the service again.
            rig.world.Advance(static_cast<float>(*pause) + 0.05f);
        }
        // An ASSERT because the loop below uses positions in pauses to index c.Pauses. A mismatch
        // ends the whole test, so the cases after it do not run.
        ASSERT_EQ(pauses.size(), c.Pauses.size());
        for (std::size_t i = 0; i < pauses.size(); ++i) {
            // The pause is read a frame after the refusal, hence a tolerance and not an exact
            // match.
            EXPECT_NEAR(pauses[i], c.Pauses[i], 0.02) << "retry " << i + 1;
        }

        // A success sets the pause back to the first one.
        if (c.Pauses.empty()) {
            // A retrying kind leaves the loop with a load queued by its last retry. App open has
            // none waiting, so one is requested here to give the success something to fill.
            c.Load(rig);
        }
        rig.client->AnswerAll(true);
        rig.world.Frame();
        c.Load(rig);
        rig.client->AnswerAll(false);
        rig.world.Frame();
        const std::optional<double> pause = rig.manager->RetryIn(c.Kind);
        if (c.Pauses.empty()) {
            EXPECT_FALSE(pause.has_value());
        } else {
            ASSERT_TRUE(pause.has_value());
            // After eight refusals a pause that was not reset would read 60, so a value near 1
            // shows that the success in between reset it.
            EXPECT_NEAR(*pause, c.Pauses.front(), 0.02);
        }
    }
}

}  // namespace
