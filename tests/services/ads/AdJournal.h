/*
 * Records what the ads manager does as plain text lines, so that a test can compare a run with a
 * list of strings. Rig ties the pieces together: the manager calls the scripted client, which
 * writes each call into the Journal, while the Journal also listens to the engine log and the ad
 * trace. Loads and notifications do not answer themselves; a test settles loads with AnswerAll and
 * reaches the newest listener through Showing. The client, its ads and its banner views hold plain
 * pointers back to the journal or the client, so the journal has to outlive them all.
 */
#pragma once

// A journal of everything the ads manager does (service calls, log lines, trace steps, in order),
// the scripted service that writes it, and a manager in a world of its own that uses them.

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

namespace adjournal {

using engine::LogLevel;

// Everything the manager did, in order.
class Journal final : public engine::ILogSink, public IAdTraceListener {
public:
    // Registers its own address with the log and the trace, which is why copying is deleted and
    // the destructor has to take both registrations back.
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
        // Only errors get a prefix of their own; an entry of another level, a warning included, is
        // written as "info: ".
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
    // Shared by the ad that the manager owns and the Served list, so a test can still reach the
    // listener and the reward callback after the manager has let the ad go.
    struct ServedAd {
        std::string Name;
        FullScreenAdListener Listener;
        std::function<void(const Reward&)> OnReward;
    };

    explicit JournalingAdsClient(Journal& journal) : m_Journal(&journal) {}

    // The completion callback is dropped and never called.
    void Initialize(std::function<void()> /*onComplete*/) override {
        m_Journal->Add("service: initialize");
    }
    [[nodiscard]] bool IsNetworkReachable() const override {
        // The question itself becomes a journal line, so asking once more or once less changes the
        // comparison even when the answer is the same.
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
        // Gives back the width it was asked for with a fixed 50, so the journal shows the width
        // the manager chose.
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
        // Empties the queue before the first callback runs. A load begun inside a callback then
        // waits for the next AnswerAll; pushed into the deque being walked, it would invalidate
        // the loop's iterators.
        loads.swap(m_Loads);
        for (Load& load : loads) {
            if (!fill) {
                load.Done(AdLoadResult{nullptr, AdError{3, "No fill."}});
                continue;
            }
            auto ad = std::make_shared<ServedAd>();
            // Counted up before use and shared by all full-screen kinds: the first fill for
            // inter-B is "inter-B#1". Refusals do not count.
            ad->Name = load.AdUnitId + "#" + std::to_string(++m_ServedCount);
            // Added before the callback runs, so the new ad is already the newest in Served when
            // the manager receives it.
            Served.push_back(ad);
            load.Done(AdLoadResult{std::make_unique<Ad>(*m_Journal, ad), {}});
        }
        // Taken and set to zero in one step for the same reason as the swap above: a banner load
        // asked for by a listener waits for the next call.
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
            // An ad can be shown once; after Show it answers false.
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
            // The line is built before the move below, while the callback can still be tested for
            // being empty.
            m_Journal->Add(m_Served->Name + ": show" +
                           (onUserEarnedReward ? " with a reward" : ""));
            m_Shown = true;
            m_Served->OnReward = std::move(onUserEarnedReward);
        }
        // Writes a line and nothing more, and there is no such line when the object is merely
        // deleted. A journal with "destroy" therefore proves that the manager called it.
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
        // The leading :: is needed because the client has a member of the same name, which would
        // hide the type here.
        void SetListener(::BannerListener listener) override {
            m_Client->m_Journal->Add(m_Name + ": listen");
            // Kept in the client and not in the view, so a newer banner replaces the listener and
            // destroying a view leaves it set.
            m_Client->BannerListener = std::move(listener);
        }
        void LoadAd(const AdRequest& /*request*/) override {
            m_Client->m_Journal->Add(m_Name + ": load");
            // Only counts the request; AnswerAll reports the result later through the listener.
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

inline TestWorld::Options EmptyWorld() {
    TestWorld::Options options;
    options.BuildFirstWorld = false;
    return options;
}

// Lists the journals side by side from the first line where they part.
inline std::string FirstDifference(const std::vector<std::string>& actual,
                                   const std::vector<std::string>& expected) {
    // Ends as the length of the common beginning, which is also the index of the first line that
    // differs.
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
        // The shorter journal is filled up with "(end)", so missing and surplus lines show as
        // differences too.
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
        // Taken before the client is moved into the manager, which owns it from then on. The
        // pointer is good only while the manager keeps the client.
        client = fake.get();
        manager = &world.World().CreateObject("AdmobManager").AddComponent<AdmobManager>();
        // Three ids per kind let a test see both a step to the next id and a wrap back to the
        // first.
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
        // Cleared last, so the lines of the first frame, such as network questions, stay out of
        // the comparison.
        journal.Lines.clear();
    }

    // Delivers notifications to the newest ad: the banner when there is one, else the newest
    // full-screen ad.
    template <class Deliver>
    void Showing(Deliver deliver) {
        // A set OnAdClicked is the sign that a banner has been given its listener. It stays set,
        // so a Rig that has made a banner sends every later notification there. Both branches are
        // compiled for each Deliver, which must therefore accept either listener type.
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

}  // namespace adjournal
