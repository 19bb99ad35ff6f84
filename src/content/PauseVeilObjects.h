#pragma once

namespace engine {
class World;
}

class PauseVeil;

// The pause veil over every screen (see PauseVeil), hidden until the window is left. Back from
// a pause, the home screen's lives catch up on the time away.
PauseVeil& BuildPauseVeil(engine::World& world);
