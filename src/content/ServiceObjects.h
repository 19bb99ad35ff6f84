#pragma once

namespace engine {
class World;
}
struct FirstWorld;
class pfb_Home;

// Objects of the first world beyond the board: the ads and analytics services, and the tutorial.
// Each is wired to the objects of `built`.
void BuildServiceObjects(engine::World& world, FirstWorld& built);
void BuildTutorialObjects(engine::World& world, FirstWorld& built);
// Tells the ads manager when `home` is the screen in front: the banner is shown there and only
// there, and an app-open ad opens only over it. Run once the screens exist.
void WireAdsToHomeScreen(const pfb_Home& home);
