#include "pieces/Morv_Dragger.h"

#include <algorithm>
#include <optional>

#include "board/GridController.h"
#include "board/MapManager.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/StaticTables.h"
#include "engine/World.h"
#include "flow/GameManager.h"
#include "foundation/CreateController.h"
#include "foundation/EventHandler.h"
#include "foundation/EventID.h"
#include "pieces/BaseMonsterController.h"
#include "pieces/LevelParts.h"
#include "services/SoundManager.h"

namespace {
constexpr std::string_view kMonsterTag = "Monster";
constexpr std::string_view kBinTag = "Bin";

// The level's board stays as it was left once the level has ended: nothing more is moved.
[[nodiscard]] bool LevelHasEnded() {
    const GameManager* levelManager = GameManager::Existing();
    return levelManager != nullptr && levelManager->GetGAME_STATE() == ::GAME_STATE::END;
}

[[nodiscard]] float GroundDistanceSquared(const glm::vec3& a, const glm::vec3& b) {
    const float dx = a.x - b.x;
    const float dz = a.z - b.z;
    return dx * dx + dz * dz;
}

// The monster of the last drag begun: the one held while its dragging is set. One at a time;
// reset with the world.
engine::Weak<Morv_Dragger> g_Held;

void ForgetHeld() {
    g_Held.Reset();
}
}  // namespace

void Morv_Dragger::Awake() {
    engine::RegisterStaticReset(&ForgetHeld);
    camMain = engine::Camera::Main(GetWorld());
    if (baseMonsterController == nullptr) {
        baseMonsterController = GetGameObject().GetComponent<BaseMonsterController>();
    }
}

void Morv_Dragger::OnDisable() {
    dragging = false;
    canMerge = false;
    isRemove = false;
    CanMergeObj = nullptr;
    ForgetPartners();
}

void Morv_Dragger::OnTouchDown() {
    if (LevelHasEnded()) {
        return;
    }
    // One monster is held at a time, by the finger that picked it up: another finger touching
    // the board meanwhile, on this monster or another, picks nothing up.
    const engine::InputQueue& input = GetWorld().GetInput();
    const int pointer = input.TouchingPointer();
    if (Morv_Dragger* held = g_Held.Get(); held != nullptr && held->dragging) {
        if (held->m_Pointer != pointer && input.IsDown(held->m_Pointer)) {
            return;
        }
        // Its finger went up without the drop reaching it: that drag ends where it began.
        if (held != this || held->m_Pointer != pointer) {
            held->CancelDrag();
        }
    }
    if (SoundManager* sound = SoundManager::Instance()) {
        sound->PlayAudioClip(SoundType::PICK, true);
    }
    // A slime still flying in from the well lands at once, so the drag starts from its cell and
    // every drop puts it back there.
    if (baseMonsterController != nullptr) {
        baseMonsterController->FinishEntrance();
    }
    oldPosition = GetGameObject().transform.GetPosition();
    // The marks describe this drag only. A drag can end while the monster is still inside
    // another volume (it is put back on its cell or sent to its pool from there), and leaves
    // reported outside a drag are ignored: what it was over then must not decide this drop.
    canMerge = false;
    isRemove = false;
    CanMergeObj = nullptr;
    ForgetPartners();
    m_Pointer = pointer;
    g_Held = this;
    dragging = true;
}

void Morv_Dragger::Update() {
    if (!dragging) {
        return;
    }
    if (camMain == nullptr) {
        camMain = engine::Camera::Main(GetWorld());
        if (camMain == nullptr) {
            return;
        }
    }
    engine::World& world = GetWorld();
    // The finger holding the monster, whatever other fingers do.
    if (const std::optional<glm::vec2> finger = world.GetInput().PointerPosition(m_Pointer)) {
        const engine::Ray ray = camMain->ScreenPointToRay(*finger, world.ScreenSize());
        if (const auto onGround = ray.HitGround()) {
            GetGameObject().transform.SetPosition(*onGround + offsetPos);
        }
    }
    // Between two equal monsters the nearer one is the partner, as the finger moves.
    if (m_PartnerCount > 1) {
        ChoosePartner();
    }
}

void Morv_Dragger::OnTriggerEnter(engine::GameObject& other) {
    if (!dragging) {
        return;
    }
    if (other.CompareTag(kMonsterTag)) {
        auto* monster = other.GetComponent<BaseMonsterController>();
        if (monster == nullptr || baseMonsterController == nullptr ||
            monster == baseMonsterController) {
            return;
        }
        if (monster->IsSameMonster(baseMonsterController->CurrentStat)) {
            const auto end = m_Partners.begin() + static_cast<std::ptrdiff_t>(m_PartnerCount);
            const auto same = [monster](const auto& partner) { return partner.Get() == monster; };
            if (std::none_of(m_Partners.begin(), end, same) && m_PartnerCount < m_Partners.size()) {
                m_Partners[m_PartnerCount++] = monster;
            }
            ChoosePartner();
        } else if (CanMergeObj == nullptr) {
            // Over a partner the merge preview stays: the drop would still merge.
            EventHandler::ExecuteEvent<BaseMonsterController*>(EventID::m_show_cannnot_merge,
                                                               monster);
        }
    } else if (other.CompareTag(kBinTag)) {
        isRemove = true;
    }
}

void Morv_Dragger::OnTriggerExit(engine::GameObject& other) {
    if (!dragging) {
        return;
    }
    if (other.CompareTag(kMonsterTag)) {
        auto* monster = other.GetComponent<BaseMonsterController>();
        if (monster == nullptr) {
            return;
        }
        const auto end = m_Partners.begin() + static_cast<std::ptrdiff_t>(m_PartnerCount);
        const auto found = std::find_if(m_Partners.begin(), end, [monster](const auto& partner) {
            return partner.Get() == monster;
        });
        if (found != end) {
            std::move(found + 1, end, found);  // keeps the order the overlaps began in
            m_Partners[--m_PartnerCount].Reset();
            ChoosePartner();
        } else if (monster == CanMergeObj) {
            canMerge = false;
            OnReset();
        }
    } else if (other.CompareTag(kBinTag)) {
        isRemove = false;
    }
}

void Morv_Dragger::OnTouchUp() {
    // A touch that began no drag (a touch down after the level ended, or on another monster)
    // drops nothing and moves nothing; nor does another finger than the one holding.
    if (!dragging || GetWorld().GetInput().TouchingPointer() != m_Pointer) {
        return;
    }
    GetGameObject().transform.SetPosition(oldPosition);
    // The drop is decided by what the monster is over now. Pieces leave their pools and volumes
    // while it runs; those leaves belong to no drag and must not clear marks half-way through.
    dragging = false;
    if (isRemove) {
        OnRemoveMonster();
        return;
    }
    if (canMerge && CanMergeObj != nullptr && baseMonsterController != nullptr &&
        StillOnBoard(*CanMergeObj)) {
        BaseMonsterController* partner = CanMergeObj;
        GridController* mergeCell = partner->CurrentGridController;
        // The dragged monster leaves its cell for good: free, with no piece left on it.
        if (GridController* ownCell = baseMonsterController->CurrentGridController) {
            ownCell->isEmpty = true;
            if (ownCell->BaseObj == baseMonsterController) {
                ownCell->BaseObj = nullptr;
            }
        }
        MapManager* map = LevelParts::Board();
        if (baseMonsterController->CurrentStat.isLevelMax) {
            if (map != nullptr) {
                map->Explode(partner);
            }
        } else {
            partner->MergeObjSameLevel();
        }
        if (mergeCell != nullptr) {
            mergeCell->Downgrade();
        }
        if (CreateController* pool = CreateController::Instance()) {
            pool->Despawn(GetGameObject());
        }
    }
    OnReset();
    dragging = false;
}

void Morv_Dragger::CancelDrag() {
    if (!dragging) {
        return;
    }
    dragging = false;
    GetGameObject().transform.SetPosition(oldPosition);
    OnReset();
    ForgetPartners();
}

void Morv_Dragger::OnRemoveMonster() {
    EventHandler::ExecuteEvent(EventID::m_delete_monster);
    if (baseMonsterController != nullptr) {
        baseMonsterController->Dead();
    }
    OnReset();
    dragging = false;
}

void Morv_Dragger::OnReset() {
    EventHandler::ExecuteEvent(EventID::m_disable_show_canmerge);
    CanMergeObj = nullptr;
}

bool Morv_Dragger::EnableDrag(bool b) {
    dragging = b;
    return b;
}

void Morv_Dragger::ForgetPartners() {
    for (auto& partner : m_Partners) {
        partner.Reset();
    }
    m_PartnerCount = 0;
}

BaseMonsterController* Morv_Dragger::NearestPartner() const {
    const glm::vec3 held = GetGameObject().transform.GetPosition();
    BaseMonsterController* nearest = nullptr;
    float best = 0.0f;
    for (std::size_t i = 0; i < m_PartnerCount; ++i) {
        BaseMonsterController* partner = m_Partners[i].Get();
        if (partner == nullptr || !StillOnBoard(*partner)) {
            continue;
        }
        const float distance =
            GroundDistanceSquared(held, partner->GetGameObject().transform.GetPosition());
        if (nearest == nullptr || distance < best) {
            nearest = partner;
            best = distance;
        }
    }
    return nearest;
}

void Morv_Dragger::ChoosePartner() {
    BaseMonsterController* nearest = NearestPartner();
    if (nearest == CanMergeObj) {
        canMerge = nearest != nullptr;
        return;
    }
    if (nearest == nullptr) {
        canMerge = false;
        OnReset();
        return;
    }
    CanMergeObj = nearest;
    canMerge = true;
    EventHandler::ExecuteEvent<BaseMonsterController*>(EventID::m_showCanMerge, nearest);
}

bool Morv_Dragger::StillOnBoard(const BaseMonsterController& partner) {
    const GridController* cell = partner.CurrentGridController;
    return partner.GetGameObject().ActiveInHierarchy() && cell != nullptr && !cell->isEmpty &&
           cell->BaseObj == &partner;
}
