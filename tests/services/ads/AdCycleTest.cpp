#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/Log.h"
#include "engine/World.h"
#include "services/ads/AdTrace.h"
#include "services/ads/AdmobManager.h"
#include "support/TestWorld.h"

// The whole cycle of every ad kind, seen from outside the manager: the service calls it makes,
// the lines it logs and the trace steps it reports, in one journal in the order they happened.

namespace {

using engine::LogLevel;

// Everything the manager did, in order.
class Journal final : public engine::ILogSink, public IAdTraceListener {
public:
    Journal() {
        engine::Log::AddSink(this);
        AdTrace::AddListener(this);
    }
    ~Journal() override {
        AdTrace::RemoveListener(this);
        engine::Log::RemoveSink(this);
    }
    Journal(const Journal&) = delete;
    Journal& operator=(const Journal&) = delete;

    void Write(const engine::LogEntry& entry) override {
        Add((entry.Level == LogLevel::ERROR ? "error: " : "info: ") + entry.Message);
    }
    void OnAdTrace(std::string_view kind, std::string_view what) override {
        Add("trace: " + std::string(kind) + " " + std::string(what));
    }
    void Add(std::string line) { Lines.push_back(std::move(line)); }

    std::vector<std::string> Lines;
};

// A scripted service that writes every call into the journal. Loads wait until the test answers
// them; each served ad is named after its unit id and the order it was served in ("inter-B#2").
class JournalingAdsClient final : public IAdsClient {
public:
    struct ServedAd {
        std::string Name;
        FullScreenAdListener Listener;
        std::function<void(const Reward&)> OnReward;
    };

    explicit JournalingAdsClient(Journal& journal) : m_Journal(&journal) {}

    void Initialize(std::function<void()> /*onComplete*/) override {
        m_Journal->Add("service: initialize");
    }
    [[nodiscard]] bool IsNetworkReachable() const override {
        m_Journal->Add("service: network?");
        return Online;
    }
    void LoadInterstitial(const std::string& adUnitId, const AdRequest& /*request*/,
                          AdLoadCallback done) override {
        Begin("interstitial", adUnitId, std::move(done));
    }
    void LoadRewarded(const std::string& adUnitId, const AdRequest& /*request*/,
                      AdLoadCallback done) override {
        Begin("rewarded", adUnitId, std::move(done));
    }
    void LoadAppOpen(const std::string& adUnitId, const AdRequest& /*request*/,
                     AdLoadCallback done) override {
        Begin("appopen", adUnitId, std::move(done));
    }
    [[nodiscard]] AdSize AdaptiveBannerSize(int width) const override {
        m_Journal->Add("service: banner size " + std::to_string(width));
        return {width, 50};
    }
    [[nodiscard]] std::unique_ptr<IBannerView> CreateBanner(const std::string& adUnitId,
                                                            AdSize /*size*/,
                                                            AdPosition position) override {
        m_Journal->Add("service: create banner " + adUnitId +
                       (position == AdPosition::TOP ? " at the top" : " at the bottom"));
        return std::make_unique<View>(*this, adUnitId);
    }

    // Answers every waiting load, oldest first: each full-screen load with an ad or "No fill",
    // each banner load through the listener of the newest banner.
    void AnswerAll(bool fill) {
        std::deque<Load> loads;
        loads.swap(m_Loads);
        for (Load& load : loads) {
            if (!fill) {
                load.Done(AdLoadResult{nullptr, AdError{3, "No fill."}});
                continue;
            }
            auto ad = std::make_shared<ServedAd>();
            ad->Name = load.AdUnitId + "#" + std::to_string(++m_ServedCount);
            Served.push_back(ad);
            load.Done(AdLoadResult{std::make_unique<Ad>(*m_Journal, ad), {}});
        }
        const int bannerLoads = std::exchange(m_BannerLoads, 0);
        for (int i = 0; i < bannerLoads; ++i) {
            if (fill && BannerListener.OnBannerAdLoaded) {
                BannerListener.OnBannerAdLoaded();
            } else if (!fill && BannerListener.OnBannerAdLoadFailed) {
                BannerListener.OnBannerAdLoadFailed(AdError{3, "No fill."});
            }
        }
    }

    bool Online = true;
    std::vector<std::shared_ptr<ServedAd>> Served;
    ::BannerListener BannerListener;

private:
    struct Load {
        std::string AdUnitId;
        AdLoadCallback Done;
    };

    class Ad final : public IFullScreenAd {
    public:
        Ad(Journal& journal, std::shared_ptr<ServedAd> served)
            : m_Journal(&journal), m_Served(std::move(served)) {}
        [[nodiscard]] bool CanShowAd() const override {
            m_Journal->Add(m_Served->Name + ": can show?");
            return !m_Shown;
        }
        [[nodiscard]] std::string GetResponseInfo() const override {
            m_Journal->Add(m_Served->Name + ": response?");
            return "response of " + m_Served->Name;
        }
        void SetListener(FullScreenAdListener listener) override {
            m_Journal->Add(m_Served->Name + ": listen");
            m_Served->Listener = std::move(listener);
        }
        void Show(std::function<void(const Reward&)> onUserEarnedReward) override {
            m_Journal->Add(m_Served->Name + ": show" +
                           (onUserEarnedReward ? " with a reward" : ""));
            m_Shown = true;
            m_Served->OnReward = std::move(onUserEarnedReward);
        }
        void Destroy() override { m_Journal->Add(m_Served->Name + ": destroy"); }

    private:
        Journal* m_Journal;
        std::shared_ptr<ServedAd> m_Served;
        bool m_Shown = false;
    };

    class View final : public IBannerView {
    public:
        View(JournalingAdsClient& client, std::string adUnitId)
            : m_Client(&client), m_Name("banner " + std::move(adUnitId)) {}
        void SetListener(::BannerListener listener) override {
            m_Client->m_Journal->Add(m_Name + ": listen");
            m_Client->BannerListener = std::move(listener);
        }
        void LoadAd(const AdRequest& /*request*/) override {
            m_Client->m_Journal->Add(m_Name + ": load");
            ++m_Client->m_BannerLoads;
        }
        void Show() override { m_Client->m_Journal->Add(m_Name + ": show"); }
        void Hide() override { m_Client->m_Journal->Add(m_Name + ": hide"); }
        void Destroy() override { m_Client->m_Journal->Add(m_Name + ": destroy"); }
        [[nodiscard]] std::string GetResponseInfo() const override {
            m_Client->m_Journal->Add(m_Name + ": response?");
            return "response of " + m_Name;
        }

    private:
        JournalingAdsClient* m_Client;
        std::string m_Name;
    };

    void Begin(const char* kind, const std::string& adUnitId, AdLoadCallback done) {
        m_Journal->Add("service: load " + std::string(kind) + " " + adUnitId);
        m_Loads.push_back(Load{adUnitId, std::move(done)});
    }

    Journal* m_Journal;
    std::deque<Load> m_Loads;
    int m_BannerLoads = 0;
    int m_ServedCount = 0;
};

TestWorld::Options EmptyWorld() {
    TestWorld::Options options;
    options.BuildFirstWorld = false;
    return options;
}

// Lists the journals side by side from the first line where they part.
std::string FirstDifference(const std::vector<std::string>& actual,
                            const std::vector<std::string>& expected) {
    std::size_t same = 0;
    while (same < actual.size() && same < expected.size() && actual[same] == expected[same]) {
        ++same;
    }
    if (same == actual.size() && same == expected.size()) {
        return {};
    }
    std::string text = "the journals part at line " + std::to_string(same + 1) + "\n";
    const std::size_t from = same >= 2 ? same - 2 : 0;
    for (std::size_t i = from; i < std::max(actual.size(), expected.size()) && i < same + 6; ++i) {
        const std::string got = i < actual.size() ? actual[i] : std::string("(end)");
        const std::string wanted = i < expected.size() ? expected[i] : std::string("(end)");
        text += (got == wanted ? "    " : " != ") + got;
        text += got == wanted ? "\n" : "\n        wanted " + wanted + "\n";
    }
    return text;
}

// A manager with a journaling service in a world of its own.
struct Rig {
    Rig() : world(EmptyWorld()) {
        auto fake = std::make_unique<JournalingAdsClient>(journal);
        client = fake.get();
        manager = &world.World().CreateObject("AdmobManager").AddComponent<AdmobManager>();
        manager->ListInterId = {"inter-A", "inter-B", "inter-C"};
        manager->ListRewardId = {"reward-A", "reward-B", "reward-C"};
        manager->ListBannerId = {"banner-A", "banner-B", "banner-C"};
        manager->ListAppOpenId = {"open-A", "open-B", "open-C"};
        manager->SetClient(std::move(fake));
    }

    // The first frame, offline so that the game's two kinds load nothing by themselves.
    void StartOffline() {
        client->Online = false;
        world.Frame();
        client->Online = true;
        journal.Lines.clear();
    }

    // Delivers notifications to the newest ad: the banner when there is one, else the newest
    // full-screen ad.
    template <class Deliver>
    void Showing(Deliver deliver) {
        if (client->BannerListener.OnAdClicked) {
            deliver(client->BannerListener);
        } else if (!client->Served.empty()) {
            deliver(client->Served.back()->Listener);
        }
    }

    Journal journal;  // declared first: it hears the world's teardown too
    TestWorld world;
    JournalingAdsClient* client = nullptr;
    AdmobManager* manager = nullptr;
};

// One kind of ad: how the game loads and shows it, and the journal of the script below.
struct KindCase {
    const char* Name;
    std::function<void(Rig&)> Load;
    std::function<void(Rig&)> Show;
    std::vector<std::string> Expected;
};

// The script every kind goes through. A banner has no reward and no failed opening.
void RunScript(Rig& rig, const KindCase& c) {
    rig.StartOffline();
    rig.journal.Add("== load, which fails");
    c.Load(rig);
    rig.client->AnswerAll(false);
    rig.world.Frame();
    rig.journal.Add("== a second and a half later, a load asked for");
    rig.world.Advance(1.5f);
    c.Load(rig);
    rig.journal.Add("== every load fills");
    rig.client->AnswerAll(true);
    rig.world.Frame();
    rig.journal.Add("== shown, then every notification of a showing");
    c.Show(rig);
    rig.Showing([](auto& listener) {
        listener.OnAdPaid(AdValue{1250, "EUR"});
        listener.OnAdImpressionRecorded();
        listener.OnAdClicked();
        listener.OnAdFullScreenContentOpened();
    });
    if (!rig.client->Served.empty() && rig.client->Served.back()->OnReward) {
        rig.client->Served.back()->OnReward(Reward{"coins", 10.0});
    }
    rig.Showing([](auto& listener) { listener.OnAdFullScreenContentClosed(); });
    rig.world.Frame();
    rig.journal.Add("== every load fills, then the new ad fails to open");
    rig.client->AnswerAll(true);
    rig.world.Frame();
    rig.Showing([](auto& listener) {
        if constexpr (requires { listener.OnAdFullScreenContentFailed; }) {
            listener.OnAdFullScreenContentFailed(AdError{1, "busy"});
        }
    });
    rig.world.Frame();
    rig.journal.Add("== every load fills, then the manager goes");
    rig.client->AnswerAll(true);
    rig.world.Frame();
    rig.world.World().Destroy(rig.manager->GetGameObject());
    rig.world.Frame();
}

TEST(AdCycleTest, EveryKindGoesThroughItsWholeCycle) {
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
        Rig rig;
        RunScript(rig, c);
        EXPECT_EQ(FirstDifference(rig.journal.Lines, c.Expected), "");
    }
}

// One kind with an ad loaded, its list then emptied and a load asked for.
struct EmptyListCase {
    const char* Name;
    std::function<void(Rig&)> Load;
    std::function<void(AdmobManager&)> EmptyList;
    std::vector<std::string> Expected;
};

TEST(AdCycleTest, AnEmptyListLogsAndSkipsTheLoadOfEveryKind) {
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
        rig.journal.Lines.clear();
        c.Load(rig);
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
    AdKind Kind;
    std::function<void(Rig&)> Load;
    // The pauses before each retry, in seconds; empty for a kind that waits for a request.
    std::vector<double> Pauses;
};

TEST(AdCycleTest, EveryKindThatRetriesWaitsTheSameGrowingPauseResetBySuccess) {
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
        while (pauses.size() < growing.size()) {
            rig.client->AnswerAll(false);
            rig.world.Frame();
            const std::optional<double> pause = rig.manager->RetryIn(c.Kind);
            if (!pause) {
                break;
            }
            pauses.push_back(*pause);
            // Past the pause, the retry has asked the service again.
            rig.world.Advance(static_cast<float>(*pause) + 0.05f);
        }
        ASSERT_EQ(pauses.size(), c.Pauses.size());
        for (std::size_t i = 0; i < pauses.size(); ++i) {
            EXPECT_NEAR(pauses[i], c.Pauses[i], 0.02) << "retry " << i + 1;
        }

        // A success sets the pause back to the first one.
        if (c.Pauses.empty()) {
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
            EXPECT_NEAR(*pause, c.Pauses.front(), 0.02);
        }
    }
}

}  // namespace
