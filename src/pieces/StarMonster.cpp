#include "pieces/StarMonster.h"

#include <string>

#include "engine/GameObject.h"
#include "engine/SpriteRenderer.h"
#include "engine/Tweens.h"
#include "flow/Facade.h"

namespace {

// The badge swells by half its size at most: it is big enough to read, and a bigger punch would
// cover the neighbouring cells.
constexpr float PunchStrength = 0.5f;
constexpr float PunchSeconds = 1.0f;
constexpr int PunchVibrato = 2;
constexpr float PunchElasticity = 1.0f;

}  // namespace

void StarMonster::Awake() {
    if (imgStar == nullptr) {
        imgStar = GetGameObject().GetComponent<engine::SpriteRenderer>();
    }
}

void StarMonster::Init(int Level) {
    // The monster may set its badge while it wakes, before this component has.
    if (imgStar == nullptr) {
        imgStar = GetGameObject().GetComponent<engine::SpriteRenderer>();
    }
    if (imgStar == nullptr) {
        return;
    }
    const Facade* root = Facade::Instance();
    const std::string key = "Star" + std::to_string(Level);
    imgStar->SetSprite(root != nullptr ? root->GetSpriteUI(key) : nullptr);
}

void StarMonster::OnEnable() {
    DoAnim();
}

void StarMonster::DoAnim() {
    engine::GameObject& badge = GetGameObject();
    // A punch starts from the current scale: begin from rest so a badge shown again while its
    // last punch still ran does not keep a swollen size.
    engine::Tweens::Kill(&badge, true);
    engine::Tweens::PunchScale(badge, glm::vec3(PunchStrength), PunchSeconds, PunchVibrato,
                               PunchElasticity);
}
