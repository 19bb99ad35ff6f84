#pragma once

// Real seconds one frame of a headless run lasts. Nothing measures real time there, so a run is a
// pure function of its seed and its input.
inline constexpr float HeadlessFrameSeconds = 1.0f / 60.0f;
