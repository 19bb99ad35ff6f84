#pragma once

#include <functional>

#include "engine/Component.h"

namespace engine::ui {
class Button;
}  // namespace engine::ui

// The picture of the local test banner: a strip across the top of the screen, marked as a test
// ad. Tapping it counts as a click on the banner (OnClicked). The test ad service shows and hides
// it by activating its object.
class TestBannerStrip : public engine::Component {
public:
    engine::ui::Button* btnBanner = nullptr;
    // Called on every tap of the strip; may be empty.
    std::function<void()> OnClicked;

protected:
    void Awake() override;
};
