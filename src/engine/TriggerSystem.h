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
// The pass finds candidate pairs through a uniform grid over the ground plane (CellSize world
// units a side), so volumes far apart are never tested against each other; reports come in the
// order an all-pairs test over the volumes in hierarchy order would give.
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

    struct Volume {
        Collider* Owner = nullptr;
        const GameObject* Object = nullptr;
        GroundShape Shape;
    };
    // One grid cell a volume covers.
    struct CellEntry {
        uint64_t Cell = 0;
        uint32_t Volume = 0;
    };
    using Touch = detail::TriggerTouch;
    // Fills m_Touching with every pair of volumes of different objects that overlap, sorted.
    void FindTouching();
    [[nodiscard]] bool IsTouching(Collider* a, Collider* b) const;

    // Called by every collider that stops taking part.
    static void VolumeLeaving(const Collider& volume);
    void EndPairsOf(const Collider& volume);
    void QueueExits(const Pair& pair);
    void Flush();
    void Deliver(const Report& report);
    [[nodiscard]] Pair* FindPair(uint64_t id);
    void Unregister();

    World* m_World;
    std::vector<Pair> m_Pairs;
    std::vector<Report> m_Queue;
    // Buffers of the pass, kept between frames so a pass allocates nothing once warm.
    std::vector<Volume> m_Volumes;
    std::vector<CellEntry> m_Cells;
    std::vector<uint32_t> m_Oversized;
    std::vector<std::pair<uint32_t, uint32_t>> m_Candidates;
    std::vector<Touch> m_Touching;
    std::vector<Touch> m_Known;
    std::vector<Pair> m_Ended;
    std::vector<std::pair<Collider*, Collider*>> m_Begun;
    std::vector<Weak<Component>> m_Listeners;
    uint64_t m_NextPairId = 1;
    bool m_Flushing = false;
};

}  // namespace engine
