#pragma once

#include <cstdint>
#include <vector>

#include "engine/Collider.h"
#include "engine/Object.h"
#include "engine/World.h"

namespace engine {

class Collider;
class GameObject;

namespace detail {
// Two trigger volumes, the one at the lower address first: the key a pair is looked up by.
struct TriggerTouch {
    Collider* Low = nullptr;
    Collider* High = nullptr;
};
}  // namespace detail

// The frame's trigger pass. Trigger volumes are colliders with IsTrigger set that take part
// (enabled, object active in the hierarchy). Each pass finds the pairs of volumes whose ground
// footprints overlap, compares them with the pairs of the last pass and tells both objects of
// every pair that began or ended: each component of one object gets OnTriggerEnter /
// OnTriggerExit with the other object (disabled components too, as they keep state about what
// overlaps them). Ended pairs are reported before begun ones.
//
// - Reports go per pair of volumes: an object with two volumes over another hears of each.
//   Volumes of the same object never pair.
// - A volume that stops taking part ends its pairs at once, outside the pass (see Collider).
// - The `other` object of an exit may have been destroyed meanwhile; it stays readable (name,
//   tag) during the call, but keep only a Weak to it.
// - Handlers may move, deactivate or destroy anything. Reports raised inside a handler wait
//   until it returns, so handlers never nest. A side hears exit for a pair only if it heard the
//   enter, and an enter not yet delivered when its pair ends is dropped.
//
// The pass keeps what it found from frame to frame and redoes only what changed: a volume is
// looked at again when it is new, when its footprint was worked out afresh (it moved, turned,
// scaled or changed shape) or when it stopped being a trigger. Such a volume finds its candidate
// pairs through a uniform grid over the ground plane (CellSize world units a side), so volumes
// far apart are never tested against each other; a frame in which no volume changed only reads
// each volume's footprint. Reports come in the order an all-pairs test over the volumes in
// hierarchy order would give.
//
// One system per world; InstallPhysics makes and owns it. A system built by hand must be added
// to the world (AddSystem) and removed before it dies.
class TriggerSystem final : public IWorldSystem {
public:
    explicit TriggerSystem(World& world);
    ~TriggerSystem() override;
    TriggerSystem(const TriggerSystem&) = delete;
    TriggerSystem& operator=(const TriggerSystem&) = delete;

    void OnTriggers(World& world) override;
    // Forgets every pair without reporting and makes later passes do nothing.
    void Shutdown();

    // Side of one grid cell in world units; volumes spanning more than a few dozen cells are
    // tested against every other volume instead.
    float CellSize = 1.0f;

    // The live system of the world, or null.
    [[nodiscard]] static TriggerSystem* Of(const World& world);

private:
    friend class Collider;

    struct Side {
        Weak<Collider> Volume;
        Weak<GameObject> Object;
        GameObject* Raw = nullptr;  // for naming the other side of an exit; see Report
        bool Heard = false;         // told of the enter
    };
    struct Pair {
        uint64_t Id = 0;
        Side First;
        Side Second;
    };
    // One call to make. `Other` stays valid until the report is delivered: reports are delivered
    // within the same call that raised them, and destroyed objects are freed only at frame end.
    struct Report {
        bool Enter = false;
        uint64_t PairId = 0;
        bool ToFirst = true;
        Weak<GameObject> Target;
        GameObject* Other = nullptr;
    };

    // One grid cell a volume covers.
    struct CellEntry {
        uint64_t Cell = 0;
        Collider* Volume = nullptr;
    };
    using Touch = detail::TriggerTouch;

    // The steps of a pass (see OnTriggers).
    [[nodiscard]] bool TakeStock(World& world);
    void StartOver(World& world);
    void DropChanged();
    void FindNewTouches(World& world);
    void AddCandidate(Collider* a, Collider* b);
    void MergeNewTouchesAndEntries();
    void ReportChanges();
    [[nodiscard]] bool IsTouching(Collider* a, Collider* b) const;
    // The footprint the running pass read (TakeStock reads every volume's first).
    [[nodiscard]] static const GroundShape& SeenFootprint(const Collider& volume) {
        return volume.m_KeptFootprint;
    }

    // Called by every collider that stops taking part.
    static void VolumeLeaving(Collider& volume);
    // Forgets the volume and queues the exits of its pairs; the caller flushes.
    void EndPairsOf(Collider& volume);
    [[nodiscard]] static TriggerSystem* NextToFlush(const World* world);
    void QueueExits(const Pair& pair);
    void Flush();
    void Deliver(const Report& report);
    [[nodiscard]] Pair* FindPair(uint64_t id);
    void Unregister();

    World* m_World;
    std::vector<Pair> m_Pairs;
    std::vector<Report> m_Queue;

    // What the last pass found, kept for the next. After every pass, and after every volume that
    // leaves (EndPairsOf), m_Touching holds exactly the overlapping pairs of the volumes counted,
    // m_Pairs holds exactly the pairs of m_Touching, and every pointer in these lists is a live
    // volume of this world.
    std::vector<CellEntry> m_Entries;    // the grid cells of every volume, by cell then volume
    std::vector<Collider*> m_Oversized;  // volumes in no cell, tested against every volume
    std::vector<Touch> m_Touching;       // the overlapping pairs, sorted (TouchLess)
    std::size_t m_VolumeCount = 0;       // volumes counted by the last pass and still here
    uint64_t m_LastPass = 0;             // the number of the last pass (Collider::m_TriggerPass)
    float m_GridCell = 0.0f;             // the cell size m_Entries was made with
    bool m_VolumeLeft = false;           // a volume left since the last pass

    // Buffers of one pass, kept between frames so a pass allocates nothing once warm.
    std::vector<Collider*> m_Changed;  // new, moved or no longer a trigger; flagged
    std::vector<Collider*> m_Dirty;    // the changed ones that are volumes now
    std::vector<CellEntry> m_NewEntries;
    std::vector<CellEntry> m_EntriesSpare;
    std::vector<Touch> m_Candidates;
    std::vector<Touch> m_TouchingSpare;
    std::vector<Touch> m_Known;
    std::vector<Pair> m_Ended;
    std::vector<std::pair<Collider*, Collider*>> m_Begun;
    std::vector<Weak<Component>> m_Listeners;
    uint64_t m_NextPairId = 1;
    bool m_Flushing = false;
};

}  // namespace engine
