/*
 * Forwards button taps to OnClicked, read at each tap, so assigning it after Awake works.
 */
#include "services/ads/TestBannerStrip.h"

#include "engine/ui/Button.h"

void TestBannerStrip::Awake() {
    if (btnBanner != nullptr) {
        btnBanner->OnClick.AddListener([this] {
            if (OnClicked) {
                OnClicked();
            }
        });
    }
}
