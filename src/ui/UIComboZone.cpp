/*
 * Counts effects into combo steps with a cooldown between them. A do_effect event raises the step
 * only while canGrowCombo is set; SetCombo then clears that flag and starts a count-down routine
 * that sets it again. Reaching SpecialStep resets the meter through a nested SetCombo and summons
 * a monster.
 */
#include "ui/UIComboZone.h"

#include "board/MapManager.h"
#include "engine/Camera.h"
#include "engine/Delegate.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/ui/RectTransform.h"
#include "flow/Facade.h"
#include "flow/GameManager.h"
#include "foundation/EventHandler.h"
#include "foundation/EventID.h"
#include "foundation/WaitForSecondCache.h"
#include "pieces/LevelParts.h"
#include "services/SoundManager.h"
#include "ui/UIComboItem.h"

namespace {
using NoArgument = engine::Delegate<void()>;
constexpr float kStepSeconds = 0.1f;
constexpr int32_t kFirstSoundStep = 3;
constexpr int32_t kLastSoundStep = 10;
}  // namespace

void UIComboZone::Awake() {
    m_Events.Add<>(EventID::m_next_turn, NoArgument::Bind<&UIComboZone::NextTurn>(this));
    m_Events.Add<>(EventID::m_pre_start_game, NoArgument::Bind<&UIComboZone::OnReset>(this));
    m_Events.Add<>(EventID::m_do_effect, NoArgument::Bind<&UIComboZone::OnCheckRaiseCombo>(this));
}

void UIComboZone::OnDestroy() {
    m_Events.RemoveAll();
}

void UIComboZone::SetCombo(int32_t value) {
    m_Combo = value;
    canGrowCombo = false;
    StartComboCounter();
    OnCheckSpawnSpecialMonster();
    // The board's meter, which is this one once the screens are wired.
    const MapManager* board = LevelParts::Board();
    UIComboZone* shown =
        board != nullptr && board->UIComboZone != nullptr ? board->UIComboZone : this;
    // Reads m_Combo, not value, because the check above may have reset it: SetCombo(5) ends up
    // showing 0, so the fifth mark is not lit on this path.
    shown->UpdateCombo(m_Combo);
}

void UIComboZone::OnCheckRaiseCombo() {
    if (canGrowCombo) {
        SetCombo(m_Combo + 1);
    }
}

void UIComboZone::StartComboCounter() {
    timeCheckCombo = WindowSeconds;
    // The old routine has to stop first, since two would both subtract from timeCheckCombo and end
    // the window early. The time is refilled before the start because the routine tests it at
    // once.
    StopRoutine(m_Window);
    m_Window = StartRoutine(CountDownWindow());
}

engine::Routine UIComboZone::CountDownWindow() {
    while (timeCheckCombo > 0.0f) {
        co_await WaitForSecondCache::WAIT_TIME_ZERO_POINT_ONE;
        timeCheckCombo -= kStepSeconds;
    }
    canGrowCombo = true;
}

void UIComboZone::OnCheckSpawnSpecialMonster() {
    if (m_Combo < SpecialStep) {
        return;
    }
    // Emptying comes first: the nested call sees step 0, returns early from this check and so ends
    // the recursion after one level.
    SetCombo(0);
    // The entrance point is placed before the summon, so it is up to date when the monster is
    // created.
    PlaceSlimeSpecialTransform();
    if (GameManager* levelManager = GameManager::Instance()) {
        (void)levelManager->TryCreateANewMonster(::MONSTER_TYPE::SLIME_TYPE5, 1);
    }
}

void UIComboZone::UpdateCombo(int32_t combo) {
    if (combo == 0) {
        for (UIComboItem* mark : ListUIComboItem) {
            mark->Active(false);
        }
        return;
    }
    if (combo > SpecialStep) {
        return;
    }
    PlaySoundCombo(combo);
    for (UIComboItem* mark : ListUIComboItem) {
        if (mark->id == combo) {
            mark->Active(true);
            return;
        }
    }
}

void UIComboZone::PlaySoundCombo(int32_t combo) {
    if (combo < kFirstSoundStep || combo > kLastSoundStep) {
        return;
    }
    // COMBO_3 .. COMBO_10 carry the numbers 3 .. 10.
    if (SoundManager* sound = SoundManager::Instance()) {
        sound->PlayAudioClip(static_cast<SoundType>(combo), true);
    }
}

void UIComboZone::NextTurn() {
    SetCombo(0);
    // Has to come after SetCombo, which closes the window. The count-down started there keeps
    // running and merely sets the flag again, unless a counted effect replaces it first.
    canGrowCombo = true;
    timeCheckCombo = WindowSeconds;
}

void UIComboZone::OnReset() {
    NextTurn();
}

void UIComboZone::PlaceSlimeSpecialTransform() {
    const Facade* root = Facade::Existing();
    if (SlimeSpecialTransform == nullptr || root == nullptr || root->CAM_Main == nullptr) {
        return;
    }
    const glm::vec2 screen =
        engine::ui::RectTransform::PlacementOf(GetGameObject()).Screen.Center();
    const engine::Ray ray = root->CAM_Main->ScreenPointToRay(screen, GetWorld().ScreenSize());
    // When the ray misses the ground the point stays where it was.
    if (const auto ground = ray.HitGround()) {
        SlimeSpecialTransform->transform.SetPosition(*ground);
    }
}
