#include "ui/WinBanner.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "engine/Camera.h"
#include "engine/Ease.h"
#include "engine/GameObject.h"
#include "engine/ParticleBurst.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "services/SoundManager.h"

namespace {
// Mixed into the world's seed, so the sparkles differ from the game's own draws of the same run.
constexpr uint64_t kSparkleSeedMix = 0x5CA1AB1EULL;
}  // namespace

void WinBanner::Awake() {
    m_SparkleRandom.SetSeed(engine::Rng().Seed() ^ kSparkleSeedMix);
}

float WinBanner::ScaleAt(float seconds) {
    const float progress = std::clamp(seconds / ScaleInSeconds, 0.0f, 1.0f);
    return StartScale +
           (1.0f - StartScale) * engine::EvaluateEase(engine::Ease::OUT_BACK, progress);
}

float WinBanner::AlphaAt(float seconds) {
    const float progress = std::clamp((seconds - FadeStartSeconds) / FadeSeconds, 0.0f, 1.0f);
    return 1.0f - progress;
}

void WinBanner::Play(bool reducedMotion) {
    m_Elapsed = 0.0f;
    m_ReducedMotion = reducedMotion;
    GetGameObject().SetActive(true);
    Apply();
    if (SoundManager* sound = SoundManager::Instance()) {
        sound->PlayAudioClip(SoundType::LEVEL_COMPLETE, true);
    }
    if (!reducedMotion) {
        BurstBehindBanner();
    }
}

void WinBanner::Hide() {
    GetGameObject().SetActive(false);
}

bool WinBanner::IsShowing() const {
    return GetGameObject().ActiveInHierarchy();
}

void WinBanner::Update() {
    m_Elapsed += GetTime().UnscaledDeltaTime;
    if (m_Elapsed >= FadeStartSeconds + FadeSeconds) {
        Hide();
        return;
    }
    Apply();
    GetWorld().KeepAwake();  // it moves on its own: a sleeping window would freeze it
}

void WinBanner::Apply() {
    const float scale = m_ReducedMotion ? 1.0f : ScaleAt(m_Elapsed);
    GetGameObject().transform.LocalScale = {scale, scale, 1.0f};
    if (Group != nullptr) {
        Group->Alpha = AlphaAt(m_Elapsed);
    }
}

void WinBanner::BurstBehindBanner() {
    if (Burst == nullptr) {
        return;
    }
    engine::World& world = GetWorld();
    // Where the banner's centre is drawn, and the point at BurstHeight on the line of sight
    // through it; without a camera the burst stays where it was placed.
    if (const engine::Camera* camera = engine::Camera::Main(world)) {
        const glm::vec2 centre =
            engine::ui::RectTransform::PlacementOf(GetGameObject()).Screen.Center();
        const engine::Ray ray = camera->ScreenPointToRay(centre, world.ScreenSize());
        if (ray.Direction.y != 0.0f) {
            const float distance = (BurstHeight - ray.Origin.y) / ray.Direction.y;
            if (distance > 0.0f) {
                Burst->GetGameObject().transform.SetPosition(ray.At(distance));
            }
        }
    }
    Burst->GetGameObject().SetActive(true);
    std::swap(engine::Rng(), m_SparkleRandom);
    Burst->Play();
    std::swap(engine::Rng(), m_SparkleRandom);
}
