/*
 * Lets a test play the ads service by hand. A load request goes through Begin, which records it
 * and then parks it in Pending or answers it at once; Succeed and Fail take the oldest parked load
 * of a kind and run its callback on the calling thread. Served ads write what the game does to
 * them into a shared state, and the test calls the handlers stored there to play the service's
 * part. Nothing here is locked, so requests and answers belong on one thread.
 */
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "services/ads/IAdsClient.h"

// A scripted ads service. Loads wait until the test answers them (or answer at once with the
// outcome set in AutoAnswer); every ad it serves stays reachable through its Shared state, so a
// test can deliver any notification, from any thread, even after the game destroyed the ad.
class FakeAdsClient final : public IAdsClient {
public:
    enum class Answer { WAIT, SUCCEED, FAIL };

    struct AdState {
        AdKind Kind = AdKind::INTERSTITIAL;
        std::string AdUnitId;
        // Cleared by Show: an ad that was shown no longer reports itself as ready.
        bool CanShow = true;
        int Shows = 0;
        bool Destroyed = false;
        FullScreenAdListener Listener;
        // Empty until Show is called, and calling an empty std::function throws.
        std::function<void(const Reward&)> OnReward;
    };

    struct Load {
        AdKind Kind = AdKind::INTERSTITIAL;
        std::string AdUnitId;
        AdLoadCallback Done;
    };

    class FakeAd final : public IFullScreenAd {
    public:
        explicit FakeAd(std::shared_ptr<AdState> state) : m_State(std::move(state)) {}
        [[nodiscard]] bool CanShowAd() const override {
            return m_State->CanShow && !m_State->Destroyed;
        }
        [[nodiscard]] std::string GetResponseInfo() const override {
            return "fake response for " + m_State->AdUnitId;
        }
        void SetListener(FullScreenAdListener listener) override {
            m_State->Listener = std::move(listener);
        }
        void Show(std::function<void(const Reward&)> onUserEarnedReward) override {
            // Counts each call without asking CanShowAd, so a test sees a second showing as well.
            // No listener is called from here; opening and closing are left to the test.
            ++m_State->Shows;
            m_State->CanShow = false;
            m_State->OnReward = std::move(onUserEarnedReward);
        }
        // Only a mark: the state lives on in Served.
        void Destroy() override { m_State->Destroyed = true; }

    private:
        std::shared_ptr<AdState> m_State;
    };

    // --- IAdsClient ---
    void Initialize(std::function<void()> onComplete) override {
        ++Initializations;
        // Kept and not called, so the test decides when the service reports that it is ready.
        InitComplete = std::move(onComplete);
    }
    [[nodiscard]] bool IsNetworkReachable() const override { return Online; }
    void LoadInterstitial(const std::string& adUnitId, const AdRequest& /*request*/,
                          AdLoadCallback done) override {
        Begin(AdKind::INTERSTITIAL, adUnitId, std::move(done));
    }
    void LoadRewarded(const std::string& adUnitId, const AdRequest& /*request*/,
                      AdLoadCallback done) override {
        Begin(AdKind::REWARDED, adUnitId, std::move(done));
    }
    void LoadAppOpen(const std::string& adUnitId, const AdRequest& /*request*/,
                     AdLoadCallback done) override {
        Begin(AdKind::APPOPEN, adUnitId, std::move(done));
    }
    [[nodiscard]] AdSize AdaptiveBannerSize(int width) const override { return {width, 50}; }
    [[nodiscard]] std::unique_ptr<IBannerView> CreateBanner(const std::string& /*adUnitId*/,
                                                            AdSize /*size*/,
                                                            AdPosition /*position*/) override {
        // Banners are not scripted; the caller gets null.
        return nullptr;
    }

    // --- for the test ---

    // Ids asked for, per kind, in order.
    [[nodiscard]] std::vector<std::string> IdsRequested(AdKind kind) const {
        std::vector<std::string> ids;
        for (const auto& [requestKind, id] : History) {
            if (requestKind == kind) {
                ids.push_back(id);
            }
        }
        return ids;
    }
    // Counts answered and waiting loads alike, unlike Waiting.
    [[nodiscard]] std::size_t Requests(AdKind kind) const { return IdsRequested(kind).size(); }

    // Answers the oldest waiting load of `kind`; returns the served ad's state (null on failure
    // or when none waits).
    std::shared_ptr<AdState> Succeed(AdKind kind) {
        std::optional<Load> load = Take(kind);
        if (!load) {
            return nullptr;
        }
        return Serve(*load);
    }
    bool Fail(AdKind kind, AdError error = {3, "No fill."}) {
        std::optional<Load> load = Take(kind);
        if (!load) {
            return false;
        }
        load->Done(AdLoadResult{nullptr, std::move(error)});
        return true;
    }
    [[nodiscard]] std::size_t Waiting(AdKind kind) const {
        std::size_t count = 0;
        for (const Load& load : Pending) {
            count += load.Kind == kind ? 1U : 0U;
        }
        return count;
    }

    // Read through IsNetworkReachable only: a load made while it is false is still accepted here.
    bool Online = true;
    // What a new load of each kind gets at once; WAIT keeps it for Succeed / Fail.
    Answer AutoAnswer = Answer::WAIT;
    int Initializations = 0;
    std::function<void()> InitComplete;
    std::vector<std::pair<AdKind, std::string>> History;
    std::deque<Load> Pending;
    std::vector<std::shared_ptr<AdState>> Served;

private:
    void Begin(AdKind kind, const std::string& adUnitId, AdLoadCallback done) {
        // Recorded before any answer, since a callback may start another load and the history must
        // keep the order of the requests.
        History.emplace_back(kind, adUnitId);
        Load load{kind, adUnitId, std::move(done)};
        switch (AutoAnswer) {
            case Answer::WAIT:
                Pending.push_back(std::move(load));
                break;
            case Answer::SUCCEED:
                Serve(load);
                break;
            case Answer::FAIL:
                load.Done(AdLoadResult{nullptr, AdError{3, "No fill."}});
                break;
        }
    }

    std::optional<Load> Take(AdKind kind) {
        // New loads go in at the back, so the first match is the oldest of its kind.
        for (auto it = Pending.begin(); it != Pending.end(); ++it) {
            if (it->Kind == kind) {
                // Moved out and erased before the caller runs the callback, which may itself push
                // a new load into Pending.
                Load load = std::move(*it);
                Pending.erase(it);
                return load;
            }
        }
        return std::nullopt;
    }

    std::shared_ptr<AdState> Serve(Load& load) {
        auto state = std::make_shared<AdState>();
        state->Kind = load.Kind;
        state->AdUnitId = load.AdUnitId;
        // Stored before the callback runs, so the state stays reachable even if the game drops the
        // ad at once.
        Served.push_back(state);
        load.Done(AdLoadResult{std::make_unique<FakeAd>(state), {}});
        return state;
    }
};
