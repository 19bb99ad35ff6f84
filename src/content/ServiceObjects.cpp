/*
 * Sets up the ads manager with its unit ids and test client, chooses where analytics events go,
 * and supplies the version code. The link to the home screen is a separate, later step, because it
 * needs both the manager made here and a finished screen.
 */
#include "content/ServiceObjects.h"

#include <memory>

#include "content/FirstWorld.h"
#include "content/TestAdTemplates.h"
#include "engine/GameObject.h"
#include "engine/PlayerDataFolder.h"
#include "engine/World.h"
#include "foundation/Utils.h"
#include "meta/pfb_Home.h"
#include "services/ads/AdmobManager.h"
#include "services/ads/TestAdService.h"
#include "services/analytics/FirebaseManager.h"
#include "services/analytics/JsonLinesAnalyticsClient.h"
#include "services/analytics/RecordingAnalyticsClient.h"
#include "services/analytics/VersionCodeManager.h"

namespace {

// The ad unit ids of the game. The desktop build runs in test mode, so they only have to be
// there (a list may not be empty); a store build replaces them with the account's own ids.
void AuthorAdUnits(AdmobManager& ads) {
    ads.IsTestMode = true;
    ads.ListBannerId = {"slimewell-banner-top-1", "slimewell-banner-top-2"};
    ads.ListInterId = {"slimewell-interstitial-1", "slimewell-interstitial-2",
                       "slimewell-interstitial-3"};
    ads.ListRewardId = {"slimewell-rewarded-1", "slimewell-rewarded-2", "slimewell-rewarded-3"};
    ads.ListAppOpenId = {"slimewell-appopen-1"};
}

}  // namespace

void BuildServiceObjects(engine::World& world, FirstWorld& /*built*/) {
    RegisterTestAdTemplates(world);
    auto& ads = world.CreateObject("AdmobManager").AddComponent<AdmobManager>();
    AuthorAdUnits(ads);
    ads.SetClient(std::make_unique<TestAdService>(world));

    if (JsonLinesAnalyticsClient::UsesPlayerFolder()) {
        // The client is set on the class, not on an object of this world.
        FirebaseManager::SetClient(std::make_unique<JsonLinesAnalyticsClient>(
            engine::PlayerDataFolder() / JsonLinesAnalyticsClient::FILE_NAME));
    } else {
        FirebaseManager::SetClient(std::make_unique<RecordingAnalyticsClient>());
    }

    // Passes a function, not a number, so the version code is not fixed at this point.
    Utils::SetVersionCodeProvider([] { return VersionCodeManager::GetVersionCode(); });
}

void WireAdsToHomeScreen(const pfb_Home& home) {
    AdmobManager* ads = AdmobManager::Existing();
    if (ads == nullptr) {
        return;
    }
    // The callback is kept by the ads manager and may outlive the screen, so it holds a weak
    // reference. Once the screen is gone Get() gives null and the answer is false.
    const engine::Weak<const pfb_Home> screen(&home);
    ads->IsHomeInFront = [screen] {
        const pfb_Home* shown = screen.Get();
        return shown != nullptr && shown->IsShown();
    };
}
