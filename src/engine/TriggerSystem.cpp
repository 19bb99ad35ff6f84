#include "engine/TriggerSystem.h"

#include <algorithm>
#include <cmath>
#include <functional>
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

bool IsRegistered(const TriggerSystem* system) {
    const auto& systems = Registry();
    return std::find(systems.begin(), systems.end(), system) != systems.end();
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
}

TriggerSystem* TriggerSystem::Of(const World& world) {
    for (TriggerSystem* system : Registry()) {
        if (system->m_World == &world) {
            return system;
        }
    }
    return nullptr;
}

void TriggerSystem::VolumeLeaving(const Collider& volume) {
    const World* world = &volume.GetWorld();
    // A report may shut a system down; ask the registry again before each call.
    const std::vector<TriggerSystem*> systems = Registry();
    for (TriggerSystem* system : systems) {
        if (IsRegistered(system) && system->m_World == world) {
            system->EndPairsOf(volume);
        }
    }
}

namespace {

// A volume spanning more grid cells than this is tested against every other volume instead.
constexpr int kMaxCellsPerVolume = 64;
// Beyond this many cells from the origin a volume is treated as spanning too many.
constexpr float kGridReach = 1.0e6f;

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

}  // namespace

void TriggerSystem::FindTouching() {
    m_Cells.clear();
    m_Oversized.clear();
    m_Candidates.clear();
    m_Touching.clear();
    const float cell = CellSize > 0.0f ? CellSize : 1.0f;
    for (std::size_t i = 0; i < m_Volumes.size(); ++i) {
        const auto index = static_cast<uint32_t>(i);
        glm::vec2 low;
        glm::vec2 high;
        Bounds(m_Volumes[i].Shape, low, high);
        low /= cell;
        high /= cell;
        const bool inReach = std::abs(low.x) < kGridReach && std::abs(low.y) < kGridReach &&
                             std::abs(high.x) < kGridReach && std::abs(high.y) < kGridReach;
        if (!inReach) {
            m_Oversized.push_back(index);  // far out, or not a number: no cells to put it in
            continue;
        }
        const int x0 = static_cast<int>(std::floor(low.x));
        const int z0 = static_cast<int>(std::floor(low.y));
        const int x1 = static_cast<int>(std::floor(high.x));
        const int z1 = static_cast<int>(std::floor(high.y));
        if ((x1 - x0 + 1) * (z1 - z0 + 1) > kMaxCellsPerVolume) {
            m_Oversized.push_back(index);
            continue;
        }
        for (int x = x0; x <= x1; ++x) {
            for (int z = z0; z <= z1; ++z) {
                m_Cells.push_back({CellKey(x, z), index});
            }
        }
    }
    std::sort(m_Cells.begin(), m_Cells.end(), [](const CellEntry& a, const CellEntry& b) {
        return a.Cell != b.Cell ? a.Cell < b.Cell : a.Volume < b.Volume;
    });
    for (std::size_t runStart = 0; runStart < m_Cells.size();) {
        std::size_t runEnd = runStart + 1;
        while (runEnd < m_Cells.size() && m_Cells[runEnd].Cell == m_Cells[runStart].Cell) {
            ++runEnd;
        }
        for (std::size_t a = runStart; a < runEnd; ++a) {
            for (std::size_t b = a + 1; b < runEnd; ++b) {
                m_Candidates.emplace_back(m_Cells[a].Volume, m_Cells[b].Volume);
            }
        }
        runStart = runEnd;
    }
    for (const uint32_t big : m_Oversized) {
        for (std::size_t i = 0; i < m_Volumes.size(); ++i) {
            const auto other = static_cast<uint32_t>(i);
            if (other != big) {
                m_Candidates.emplace_back(std::min(big, other), std::max(big, other));
            }
        }
    }
    std::sort(m_Candidates.begin(), m_Candidates.end());
    m_Candidates.erase(std::unique(m_Candidates.begin(), m_Candidates.end()), m_Candidates.end());
    for (const auto& [i, j] : m_Candidates) {
        const Volume& a = m_Volumes[i];
        const Volume& b = m_Volumes[j];
        if (a.Object != b.Object && a.Shape.Overlaps(b.Shape)) {
            m_Touching.push_back(MakeTouch(a.Owner, b.Owner));
        }
    }
    std::sort(m_Touching.begin(), m_Touching.end(), TouchLess);
}

bool TriggerSystem::IsTouching(Collider* a, Collider* b) const {
    const Touch key = MakeTouch(a, b);
    const auto it = std::lower_bound(m_Touching.begin(), m_Touching.end(), key, TouchLess);
    return it != m_Touching.end() && SameTouch(*it, key);
}

void TriggerSystem::OnTriggers(World& world) {
    if (m_World != &world) {
        return;  // shut down, or another world's
    }
    m_Volumes.clear();
    for (Collider* collider : world.Listed<Collider>()) {
        if (collider->IsTrigger) {
            m_Volumes.push_back(
                {collider, &collider->GetGameObject(), collider->CachedFootprint()});
        }
    }
    FindTouching();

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

void TriggerSystem::EndPairsOf(const Collider& volume) {
    std::vector<Pair> ended;
    const auto involves = [&volume](const Pair& p) {
        return p.First.Volume.Address() == &volume || p.Second.Volume.Address() == &volume;
    };
    for (const Pair& pair : m_Pairs) {
        if (involves(pair)) {
            ended.push_back(pair);
        }
    }
    if (ended.empty()) {
        return;
    }
    m_Pairs.erase(std::remove_if(m_Pairs.begin(), m_Pairs.end(), involves), m_Pairs.end());
    for (const Pair& pair : ended) {
        QueueExits(pair);
    }
    Flush();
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
