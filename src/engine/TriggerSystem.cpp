#include "engine/TriggerSystem.h"

#include <algorithm>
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

bool SamePair(const Collider* a, const Collider* b, const Collider* x, const Collider* y) {
    return (a == x && b == y) || (a == y && b == x);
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

void TriggerSystem::OnTriggers(World& world) {
    if (m_World != &world) {
        return;  // shut down, or another world's
    }
    struct Volume {
        Collider* Owner;
        GroundShape Shape;
    };
    std::vector<Volume> volumes;
    for (Collider* collider : world.FindObjectsOfType<Collider>()) {
        if (collider->IsEnabled() && collider->IsTrigger) {
            volumes.push_back({collider, collider->Footprint()});
        }
    }
    std::vector<std::pair<Collider*, Collider*>> touching;
    for (std::size_t i = 0; i < volumes.size(); ++i) {
        for (std::size_t j = i + 1; j < volumes.size(); ++j) {
            const Volume& a = volumes[i];
            const Volume& b = volumes[j];
            if (&a.Owner->GetGameObject() != &b.Owner->GetGameObject() &&
                a.Shape.Overlaps(b.Shape)) {
                touching.emplace_back(a.Owner, b.Owner);
            }
        }
    }

    std::vector<Pair> ended;
    std::vector<Pair> kept;
    for (Pair& pair : m_Pairs) {
        const Collider* first = pair.First.Volume.Get();
        const Collider* second = pair.Second.Volume.Get();
        const bool still = first != nullptr && second != nullptr &&
                           std::any_of(touching.begin(), touching.end(), [&](const auto& t) {
                               return SamePair(first, second, t.first, t.second);
                           });
        (still ? kept : ended).push_back(std::move(pair));
    }
    m_Pairs = std::move(kept);
    for (const Pair& pair : ended) {
        QueueExits(pair);
    }

    for (const auto& [first, second] : touching) {
        const bool known = std::any_of(m_Pairs.begin(), m_Pairs.end(), [&](const Pair& p) {
            return SamePair(p.First.Volume.Get(), p.Second.Volume.Get(), first, second);
        });
        if (known) {
            continue;
        }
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
    std::vector<Weak<Component>> components;
    for (Component* component : target->GetAllComponents()) {
        components.emplace_back(component);
    }
    for (const Weak<Component>& weak : components) {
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
