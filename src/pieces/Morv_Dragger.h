#pragma once

#include <array>
#include <cstddef>
#include <glm/vec3.hpp>

#include "engine/Component.h"
#include "engine/Object.h"

namespace engine {
class Camera;
}
class BaseMonsterController;

// Drag and drop of one monster: follows the pointer on the ground while held, reports what the
// monster is over through its trigger volume (tag "Monster" or "Bin"), asks the board to
// highlight what a drop would do, and carries out the drop: into the bin (deleted), onto an equal
// monster (merged, or the board explodes for two top-level monsters), anywhere else (back to its
// cell). The cell picking forwards touches to OnTouchDown / OnTouchUp.
//
// The preview and the drop agree: while the held monster overlaps several equal monsters, the
// partner is the one nearest to it, chosen again every frame while there are several and whenever
// an overlap begins or ends, and the board's merge preview always marks that partner; the drop
// merges with exactly the monster the preview marks. Over a partner, touching an unequal monster
// does not replace the merge preview. A touch that did not start a drag moves nothing, and once the
// level has ended a held monster goes back to its cell and nothing more is picked up.
//
// A drag belongs to the pointer whose touch began it: the monster follows that finger only, and
// only that finger's lift drops it. One monster is held at a time: while a finger holds one,
// another finger's touch picks nothing up (on the held monster or any other).
class Morv_Dragger : public engine::Component {
public:
    // The monster's world position when the drag began; where every drop puts it back.
    glm::vec3 oldPosition{0.0f};
    // Added to the pointer's point on the ground while dragging.
    glm::vec3 offsetPos{0.0f};
    // A drag is in progress; trigger reports and following act only while it is set.
    bool dragging = false;
    // Over an equal monster (CanMergeObj) during this drag.
    bool canMerge = false;
    // Over the bin during this drag.
    bool isRemove = false;
    // The monster this component moves. Wired with the template; looked up on the same object
    // when it is not.
    ::BaseMonsterController* baseMonsterController = nullptr;
    // The equal monster the dragged one is over: the partner of a merge.
    ::BaseMonsterController* CanMergeObj = nullptr;
    // The main camera, looked up when the component wakes.
    engine::Camera* camMain = nullptr;

    // Most equal monsters one held monster can overlap at once.
    static constexpr std::size_t MaxPartners = 8;

    // Plays PICK, lands a monster still making its entrance on its cell, records the position,
    // forgets what an earlier drag was over (canMerge, isRemove, CanMergeObj) and starts the
    // drag, held by the pointer whose touch this is. Nothing once the level has ended (END), nor
    // while another pointer holds a monster.
    void OnTouchDown() override;
    // The drop; nothing without a drag in progress, or for another pointer than the holding one.
    void OnTouchUp() override;
    // Ends a drag without a drop: the monster back at oldPosition, the marks cleared.
    void CancelDrag();
    void OnTriggerEnter(engine::GameObject& other) override;
    void OnTriggerExit(engine::GameObject& other) override;

    // Publishes "delete_monster" and sends the monster back to its pool (its cell marked empty).
    void OnRemoveMonster();
    // Publishes "disable_show_canmerge" and forgets the merge partner.
    void OnReset();
    bool EnableDrag(bool b);

protected:
    void Awake() override;
    // While dragging: the monster at the pointer's point on the ground plus offsetPos.
    void Update() override;
    // A copy going back to its pool forgets its drag and what it was over, so its next use
    // starts clean.
    void OnDisable() override;

private:
    // Forgets every overlapped partner (no event).
    void ForgetPartners();
    // The overlapped partner nearest to the held monster, or null.
    [[nodiscard]] ::BaseMonsterController* NearestPartner() const;
    // Makes the nearest overlapped partner the merge partner; the preview follows a change.
    void ChoosePartner();
    // The partner still stands on its cell in play (it may have left the board meanwhile).
    [[nodiscard]] static bool StillOnBoard(const ::BaseMonsterController& partner);

    // Equal monsters the held one overlaps, in the order the overlaps began.
    std::array<engine::Weak<::BaseMonsterController>, MaxPartners> m_Partners{};
    std::size_t m_PartnerCount = 0;
    // The pointer holding the drag (engine::PointerEvent::PointerId).
    int m_Pointer = 0;
};
