#pragma once

namespace engine {
class GameObject;
class World;
}  // namespace engine

// Draw order of the local test ad: above every screen of the game.
inline constexpr int TestAdOrder = 100;
// Draw order of the banner: above the screens and their popups, below a full-screen ad.
inline constexpr int TestBannerOrder = 90;
// The band across the top of the screen the banner takes, in reference pixels: the test
// banner's height, and the room the home screen leaves free above its own top bar. A phone's
// adaptive banner (about 8 % of a portrait screen's height) fits in it.
inline constexpr float BannerHeight = 150.0f;

// The full-screen picture of the local test ad service, registered as its overlay template.
void BuildTestAdOverlay(engine::GameObject& root);
// The local test banner: a strip of BannerHeight across the top of the screen.
void BuildTestAdBanner(engine::GameObject& root);
void RegisterTestAdTemplates(engine::World& world);
