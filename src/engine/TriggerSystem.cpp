#include "engine/TriggerSystem.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <utility>

#include "engine/Collider.h"
#include "engine/GameObject.h"

namespace engine {

namespace {

// Live systems, so that a collider can reach its world's system when it stops taking part.
// Entries live exactly as long as their systems, so nothing here outlives a world.
std::vector<TriggerSystem*>& Registry() {
    static std::vector<TriggerSystem*> systems;
    return systems;
}

}  // namespace

TriggerSystem::TriggerSystem(World& world) : m_World(&world) {
    Registry().push_back(this);
}

TriggerSystem::~TriggerSystem() {
    Unregister();
}

void TriggerSystem::Unregister() {
    auto& systems = Registry();
    systems.erase(std::remove(systems.begin(), systems.end(), this), systems.end());
}

void TriggerSystem::Shutdown() {
    Unregister();
    m_World = nullptr;
    m_Pairs.clear();
    m_Queue.clear();
    m_Entries.clear();
    m_Oversized.clear();
    m_Touching.clear();
    m_VolumeCount = 0;
}

TriggerSystem* TriggerSystem::Of(const World& world) {
    for (TriggerSystem* system : Registry()) {
        if (system->m_World == &world) {
            return system;
        }
    }
    return nullptr;
}

void TriggerSystem::VolumeLeaving(Collider& volume) {
    const World* world = &volume.GetWorld();
    // No handler runs while pairs end, so the registry holds still for this walk.
    for (TriggerSystem* system : Registry()) {
        if (system->m_World == world) {
            system->EndPairsOf(volume);
        }
    }
    // Reports may shut systems down or make new ones: each round asks the registry afresh.
    while (TriggerSystem* system = NextToFlush(world)) {
        system->Flush();
    }
}

TriggerSystem* TriggerSystem::NextToFlush(const World* world) {
    for (TriggerSystem* system : Registry()) {
        // A system already flushing delivers what was queued once its handler returns.
        if (system->m_World == world && !system->m_Flushing && !system->m_Queue.empty()) {
            return system;
        }
    }
    return nullptr;
}

namespace {

// A volume spanning more grid cells than this is tested against every other volume instead.
constexpr int64_t kMaxCellsPerVolume = 64;
// Beyond this many cells from the origin a volume is treated as spanning too many.
constexpr float kGridReach = 1.0e6f;

// Numbers of passes, shared by every system, so that a collider's mark names one pass of one
// system and a mark left by another system (or an earlier one) never passes for this one's.
uint64_t NextPassNumber() {
    static uint64_t last = 0;
    return ++last;
}

detail::TriggerTouch MakeTouch(Collider* a, Collider* b) {
    return std::less<const Collider*>()(a, b) ? detail::TriggerTouch{a, b}
                                              : detail::TriggerTouch{b, a};
}

bool TouchLess(const detail::TriggerTouch& x, const detail::TriggerTouch& y) {
    const std::less<const Collider*> less;
    if (x.Low != y.Low) {
        return less(x.Low, y.Low);
    }
    return less(x.High, y.High);
}

bool SameTouch(const detail::TriggerTouch& x, const detail::TriggerTouch& y) {
    return x.Low == y.Low && x.High == y.High;
}

// The smallest axis-aligned box holding the outline, a little grown against rounding.
void Bounds(const GroundShape& shape, glm::vec2& low, glm::vec2& high) {
    glm::vec2 half{shape.Radius};
    if (shape.Kind == GroundShapeKind::BOX) {
        half = glm::abs(shape.AxisX) * shape.HalfExtents.x +
               glm::abs(shape.AxisZ) * shape.HalfExtents.y;
    }
    half += glm::vec2(1e-4f) + glm::abs(half) * 1e-5f;
    low = shape.Center - half;
    high = shape.Center + half;
}

uint64_t CellKey(int x, int z) {
    return (static_cast<uint64_t>(static_cast<uint32_t>(x)) << 32) |
           static_cast<uint64_t>(static_cast<uint32_t>(z));
}

// The grid cells a footprint covers, both ends included.
struct CellSpan {
    int X0 = 0;
    int Z0 = 0;
    int X1 = -1;
    int Z1 = -1;
};

// False when the footprint has no place in the grid: too many cells, too far out or not a
// number. `cell` is the side of a cell.
bool SpanOf(const GroundShape& shape, float cell, CellSpan& span) {
    glm::vec2 low;
    glm::vec2 high;
    Bounds(shape, low, high);
    low /= cell;
    high /= cell;
    const bool inReach = std::abs(low.x) < kGridReach && std::abs(low.y) < kGridReach &&
                         std::abs(high.x) < kGridReach && std::abs(high.y) < kGridReach;
    if (!inReach) {
        return false;
    }
    span.X0 = static_cast<int>(std::floor(low.x));
    span.Z0 = static_cast<int>(std::floor(low.y));
    span.X1 = static_cast<int>(std::floor(high.x));
    span.Z1 = static_cast<int>(std::floor(high.y));
    const int64_t cells = (int64_t{span.X1} - span.X0 + 1) * (int64_t{span.Z1} - span.Z0 + 1);
    return cells <= kMaxCellsPerVolume;
}

bool EntryLess(const uint64_t cell, const Collider* volume, const uint64_t otherCell,
               const Collider* otherVolume) {
    return cell != otherCell ? cell < otherCell : std::less<const Collider*>()(volume, otherVolume);
}

}  // namespace

bool TriggerSystem::IsTouching(Collider* a, Collider* b) const {
    const Touch key = MakeTouch(a, b);
    const auto it = std::lower_bound(m_Touching.begin(), m_Touching.end(), key, TouchLess);
    return it != m_Touching.end() && SameTouch(*it, key);
}

// A pass: take stock of the volumes; if none changed, none left and the grid stayed, the touching
// pairs are those of the last pass and every one is already a pair, so there is nothing to tell.
// Otherwise forget what the changed volumes had, find their touches anew, and compare the
// touching pairs with the known pairs as before.
void TriggerSystem::OnTriggers(World& world) {
    if (m_World != &world) {
        return;  // shut down, or another world's
    }
    if (!TakeStock(world)) {
        return;
    }
    DropChanged();
    FindNewTouches(world);
    MergeNewTouchesAndEntries();
    for (Collider* collider : m_Changed) {
        collider->m_TriggerChanged = false;
    }
    ReportChanges();
}

// Walks the volumes, reading every footprint, and lists the changed ones. True when anything
// is to be redone.
bool TriggerSystem::TakeStock(World& world) {
    const uint64_t last = m_LastPass;
    m_LastPass = NextPassNumber();
    m_Changed.clear();
    m_Dirty.clear();
    const float cell = CellSize > 0.0f ? CellSize : 1.0f;
    std::size_t stillHere = 0;
    std::size_t volumes = 0;
    // Nothing moves while stock is taken: each parent's transform is compared once.
    const uint64_t lookPass = Transform::NextLookPass();
    for (Collider* collider : world.Listed<Collider>()) {
        const bool wasVolume = last != 0 && collider->m_TriggerPass == last;
        stillHere += wasVolume ? 1 : 0;
        if (!collider->IsTrigger) {
            if (wasVolume) {
                collider->m_TriggerChanged = true;
                m_Changed.push_back(collider);
            }
            continue;
        }
        static_cast<void>(collider->CachedFootprint(lookPass));
        collider->m_TriggerPass = m_LastPass;
        ++volumes;
        if (!wasVolume || collider->m_FootprintStamp != collider->m_TriggerSeenStamp) {
            collider->m_TriggerSeenStamp = collider->m_FootprintStamp;
            collider->m_TriggerChanged = true;
            m_Changed.push_back(collider);
            m_Dirty.push_back(collider);
        }
    }
    // Every volume that stops taking part says so (EndPairsOf); one that went without a word
    // leaves the count short, and then nothing kept can be trusted.
    const bool startOver = cell != m_GridCell || stillHere != m_VolumeCount;
    m_VolumeCount = volumes;
    m_GridCell = cell;
    const bool left = std::exchange(m_VolumeLeft, false);
    if (startOver) {
        StartOver(world);
        return true;
    }
    return left || !m_Changed.empty();
}

// Forgets everything kept and takes every volume as changed.
void TriggerSystem::StartOver(World& world) {
    for (Collider* collider : m_Changed) {
        collider->m_TriggerChanged = false;
    }
    m_Entries.clear();
    m_Oversized.clear();
    m_Touching.clear();
    m_Changed.clear();
    m_Dirty.clear();
    for (Collider* collider : world.Listed<Collider>()) {
        if (collider->IsTrigger) {
            collider->m_TriggerChanged = true;
            m_Changed.push_back(collider);
            m_Dirty.push_back(collider);
        }
    }
}

// Takes the cells, oversized entries and touches of every changed volume out of the kept lists.
void TriggerSystem::DropChanged() {
    const auto changed = [](const Collider* volume) { return volume->m_TriggerChanged; };
    std::erase_if(m_Entries, [&](const CellEntry& e) { return changed(e.Volume); });
    std::erase_if(m_Oversized, changed);
    std::erase_if(m_Touching, [&](const Touch& t) { return changed(t.Low) || changed(t.High); });
}

void TriggerSystem::AddCandidate(Collider* a, Collider* b) {
    if (a != b && &a->GetGameObject() != &b->GetGameObject()) {
        m_Candidates.push_back(MakeTouch(a, b));
    }
}

// Lists in m_Candidates, sorted, the touches of the changed volumes that are volumes now, and in
// m_NewEntries their cells. Unchanged volumes keep their touches among themselves.
void TriggerSystem::FindNewTouches(World& world) {
    m_Candidates.clear();
    m_NewEntries.clear();
    const std::size_t oversizedKept = m_Oversized.size();
    for (Collider* volume : m_Dirty) {
        CellSpan span;
        if (!SpanOf(SeenFootprint(*volume), m_GridCell, span)) {
            m_Oversized.push_back(volume);
            continue;
        }
        for (int x = span.X0; x <= span.X1; ++x) {
            for (int z = span.Z0; z <= span.Z1; ++z) {
                const uint64_t key = CellKey(x, z);
                // Unchanged volumes in the same cell.
                const auto from =
                    std::lower_bound(m_Entries.begin(), m_Entries.end(), key,
                                     [](const CellEntry& e, uint64_t k) { return e.Cell < k; });
                for (auto it = from; it != m_Entries.end() && it->Cell == key; ++it) {
                    AddCandidate(volume, it->Volume);
                }
                m_NewEntries.push_back({key, volume});
            }
        }
        for (std::size_t i = 0; i < oversizedKept; ++i) {
            AddCandidate(volume, m_Oversized[i]);
        }
    }
    // Changed volumes sharing a cell.
    std::sort(m_NewEntries.begin(), m_NewEntries.end(), [](const CellEntry& a, const CellEntry& b) {
        return EntryLess(a.Cell, a.Volume, b.Cell, b.Volume);
    });
    for (std::size_t runStart = 0; runStart < m_NewEntries.size();) {
        std::size_t runEnd = runStart + 1;
        while (runEnd < m_NewEntries.size() &&
               m_NewEntries[runEnd].Cell == m_NewEntries[runStart].Cell) {
            ++runEnd;
        }
        for (std::size_t a = runStart; a < runEnd; ++a) {
            for (std::size_t b = a + 1; b < runEnd; ++b) {
                AddCandidate(m_NewEntries[a].Volume, m_NewEntries[b].Volume);
            }
        }
        runStart = runEnd;
    }
    // Changed volumes in no cell, against every volume.
    for (std::size_t i = oversizedKept; i < m_Oversized.size(); ++i) {
        for (Collider* other : world.Listed<Collider>()) {
            if (other->IsTrigger) {
                AddCandidate(m_Oversized[i], other);
            }
        }
    }
    std::sort(m_Candidates.begin(), m_Candidates.end(), TouchLess);
    m_Candidates.erase(std::unique(m_Candidates.begin(), m_Candidates.end(), SameTouch),
                       m_Candidates.end());
    std::erase_if(m_Candidates, [](const Touch& t) {
        return !SeenFootprint(*t.Low).Overlaps(SeenFootprint(*t.High));
    });
}

// Merges the new touches into m_Touching and the new cells into m_Entries, each through its
// spare buffer (std::inplace_merge would allocate).
void TriggerSystem::MergeNewTouchesAndEntries() {
    m_TouchingSpare.clear();
    std::merge(m_Touching.begin(), m_Touching.end(), m_Candidates.begin(), m_Candidates.end(),
               std::back_inserter(m_TouchingSpare), TouchLess);
    m_Touching.swap(m_TouchingSpare);
    m_EntriesSpare.clear();
    std::merge(m_Entries.begin(), m_Entries.end(), m_NewEntries.begin(), m_NewEntries.end(),
               std::back_inserter(m_EntriesSpare), [](const CellEntry& a, const CellEntry& b) {
                   return EntryLess(a.Cell, a.Volume, b.Cell, b.Volume);
               });
    m_Entries.swap(m_EntriesSpare);
}

// Compares m_Touching with the known pairs: ends the pairs no longer touching, begins the new
// ones, and delivers the reports.
void TriggerSystem::ReportChanges() {
    // Pairs that ended, in the order they began; the rest stay in that order.
    m_Ended.clear();
    std::size_t kept = 0;
    for (std::size_t i = 0; i < m_Pairs.size(); ++i) {
        Pair& pair = m_Pairs[i];
        Collider* first = pair.First.Volume.Get();
        Collider* second = pair.Second.Volume.Get();
        if (first != nullptr && second != nullptr && IsTouching(first, second)) {
            if (kept != i) {
                m_Pairs[kept] = std::move(pair);
            }
            ++kept;
        } else {
            m_Ended.push_back(std::move(pair));
        }
    }
    m_Pairs.resize(kept);
    for (const Pair& pair : m_Ended) {
        QueueExits(pair);
    }

    // Pairs that began, each side in hierarchy order and the pairs in the order an all-pairs
    // test over the volumes in hierarchy order finds them.
    m_Known.clear();
    for (const Pair& pair : m_Pairs) {
        m_Known.push_back(MakeTouch(pair.First.Volume.Get(), pair.Second.Volume.Get()));
    }
    std::sort(m_Known.begin(), m_Known.end(), TouchLess);
    m_Begun.clear();
    for (const Touch& touch : m_Touching) {
        if (std::binary_search(m_Known.begin(), m_Known.end(), touch, TouchLess)) {
            continue;
        }
        Collider* low = touch.Low;
        Collider* high = touch.High;
        if (GameObject::HierarchyBefore(*low, *high)) {
            m_Begun.emplace_back(low, high);
        } else {
            m_Begun.emplace_back(high, low);
        }
    }
    std::sort(m_Begun.begin(), m_Begun.end(), [](const auto& x, const auto& y) {
        if (x.first != y.first) {
            return GameObject::HierarchyBefore(*x.first, *y.first);
        }
        return GameObject::HierarchyBefore(*x.second, *y.second);
    });
    for (const auto& [first, second] : m_Begun) {
        Pair pair;
        pair.Id = m_NextPairId++;
        GameObject& firstObject = first->GetGameObject();
        GameObject& secondObject = second->GetGameObject();
        pair.First = Side{first, &firstObject, &firstObject, false};
        pair.Second = Side{second, &secondObject, &secondObject, false};
        m_Pairs.push_back(pair);
        m_Queue.push_back(Report{true, pair.Id, true, &firstObject, &secondObject});
        m_Queue.push_back(Report{true, pair.Id, false, &secondObject, &firstObject});
    }
    Flush();
}

void TriggerSystem::EndPairsOf(Collider& volume) {
    // Its memory may soon hold a new collider: no trace of it may stay.
    if (volume.m_TriggerPass == m_LastPass && m_LastPass != 0) {
        volume.m_TriggerPass = 0;
        --m_VolumeCount;
    }
    const Collider* gone = &volume;
    std::erase_if(m_Entries, [gone](const CellEntry& e) { return e.Volume == gone; });
    std::erase_if(m_Oversized, [gone](const Collider* c) { return c == gone; });
    std::erase_if(m_Touching, [gone](const Touch& t) { return t.Low == gone || t.High == gone; });
    m_VolumeLeft = true;

    const auto involves = [gone](const Pair& p) {
        return p.First.Volume.Address() == gone || p.Second.Volume.Address() == gone;
    };
    for (const Pair& pair : m_Pairs) {
        if (involves(pair)) {
            QueueExits(pair);
        }
    }
    std::erase_if(m_Pairs, involves);
}

void TriggerSystem::QueueExits(const Pair& pair) {
    // Only a side that heard the enter hears the exit. The other side must still exist as the
    // report is raised, or its memory could be gone by the time it is named.
    const auto queue = [this, &pair](const Side& target, const Side& other, bool toFirst) {
        if (target.Heard && target.Object && other.Object) {
            m_Queue.push_back(Report{false, pair.Id, toFirst, target.Object, other.Raw});
        }
    };
    queue(pair.First, pair.Second, true);
    queue(pair.Second, pair.First, false);
}

TriggerSystem::Pair* TriggerSystem::FindPair(uint64_t id) {
    const auto it =
        std::find_if(m_Pairs.begin(), m_Pairs.end(), [id](const Pair& p) { return p.Id == id; });
    return it != m_Pairs.end() ? &*it : nullptr;
}

void TriggerSystem::Flush() {
    if (m_Flushing) {
        return;  // the outer flush delivers what handlers raised
    }
    m_Flushing = true;
    // Handlers may queue more reports (or shut the system down, emptying the queue): index, copy.
    for (std::size_t i = 0; i < m_Queue.size(); ++i) {
        const Report report = m_Queue[i];
        Deliver(report);
    }
    m_Queue.clear();
    m_Flushing = false;
}

void TriggerSystem::Deliver(const Report& report) {
    if (report.Enter) {
        Pair* pair = FindPair(report.PairId);
        if (pair == nullptr) {
            return;  // ended before its enter came up: neither enter nor exit
        }
        (report.ToFirst ? pair->First : pair->Second).Heard = true;
    }
    GameObject* target = report.Target.Get();
    if (target == nullptr) {
        return;
    }
    // Deliveries never nest (see Flush), so one buffer serves them all.
    m_Listeners.clear();
    for (std::size_t i = 0; i < target->ComponentCount(); ++i) {
        if (Component* component = target->ComponentAt(i)) {
            m_Listeners.emplace_back(component);
        }
    }
    for (const Weak<Component>& weak : m_Listeners) {
        if (Component* component = weak.Get()) {
            if (report.Enter) {
                component->OnTriggerEnter(*report.Other);
            } else {
                component->OnTriggerExit(*report.Other);
            }
        }
    }
}

}  // namespace engine
