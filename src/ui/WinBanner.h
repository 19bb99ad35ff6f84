#pragma once

#include "engine/Component.h"
#include "engine/Random.h"

namespace engine {
class ParticleBurst;
namespace ui {
class CanvasGroup;
}  // namespace ui
}  // namespace engine

// The moment of a win: "LEVEL COMPLETE!" over the board, scaling in with a small overshoot and a
// burst of sparkles behind it, and the win sound, from the very frame the last goal is done; it
// fades out before the win popup comes. With reduced motion it stands still at full size and
// nothing bursts; it still fades. It runs on the interface's real-time clock, so a paused or
// slowed game clock does not hold it up.
//
// Its object is inactive while it is not showing.
class WinBanner : public engine::Component {
public:
    // Real seconds of the scale-in, from StartScale to full size.
    static constexpr float ScaleInSeconds = 0.45f;
    static constexpr float StartScale = 0.2f;
    // Real seconds from the start until the fade begins, and of the fade itself; the banner is
    // gone at the sum of the two.
    static constexpr float FadeStartSeconds = 2.2f;
    static constexpr float FadeSeconds = 0.5f;
    // World units above the ground at which the sparkles start, on the line of sight through the
    // banner's centre, so they seem to come out from behind it.
    static constexpr float BurstHeight = 2.5f;

    // The banner's own opacity.
    engine::ui::CanvasGroup* Group = nullptr;
    // The sparkles: a burst in the world, not on the screen. May be null (no sparkles).
    engine::ParticleBurst* Burst = nullptr;

    // Shows the banner from its start and plays LEVEL_COMPLETE once; with full motion it also
    // scales in and bursts. Showing it again starts it over.
    void Play(bool reducedMotion);
    // Takes it away at once (a new level end, the level left).
    void Hide();
    [[nodiscard]] bool IsShowing() const;
    // Real seconds since Play.
    [[nodiscard]] float ShownSeconds() const { return m_Elapsed; }

    // The banner's scale `seconds` after Play with full motion: StartScale up past 1 and back.
    [[nodiscard]] static float ScaleAt(float seconds);
    // Its opacity `seconds` after Play: 1 until the fade, then down to 0.
    [[nodiscard]] static float AlphaAt(float seconds);

protected:
    void Awake() override;
    // Advances the banner on real time; it hides itself once faded out.
    void Update() override;

private:
    void Apply();
    void BurstBehindBanner();

    float m_Elapsed = 0.0f;
    bool m_ReducedMotion = false;
    // The sparkles draw their random directions from here, never from the world's generator: a
    // cosmetic burst must not move the game's own draws (the next board would then depend on
    // the reduced-motion setting).
    engine::Random m_SparkleRandom;
};
