/*
 * Carries out activation, reparenting and destruction for objects and the components they own. A
 * change of an object's own flag or parent first refreshes the cached active flags of the subtree,
 * and only then are the world's lists updated and the hooks run. Hooks are game code that may
 * destroy, move or switch anything, so the activation walks hold weak references and test the
 * state again before each call. Destruction ends an object's life and unlinks it but does not free
 * it here; the world is flagged instead.
 */
#include "engine/GameObject.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/World.h"

namespace engine {

GameObject::GameObject(World& world, std::string name) : m_World(&world), m_Name(std::move(name)) {}

GameObject::~GameObject() = default;

bool GameObject::ActiveInHierarchy() const {
    return m_ActiveInTree && !IsDestroyed();
}

namespace {

// Lists that turning objects on and off works through, kept from call to call so that, once they
// have grown, a pooled copy taken or given back allocates nothing. A hook that turns another
// object on or off while one is being handled takes the next level's lists.
template <class T>
class ScratchLists {
public:
    // Lends the list of the next level, empty, until the loan ends.
    class Loan {
    public:
        explicit Loan(ScratchLists& lists) : m_Lists(lists) {
            if (m_Lists.m_Depth == m_Lists.m_Levels.size()) {
                m_Lists.m_Levels.push_back(std::make_unique<std::vector<T>>());
            }
            m_List = m_Lists.m_Levels[m_Lists.m_Depth++].get();
        }
        ~Loan() {
            m_List->clear();  // lets go of what it pointed at
            // Counts on loans ending in the reverse order of their start, which holds because each
            // is a local of the function that uses it.
            --m_Lists.m_Depth;
        }
        Loan(const Loan&) = delete;
        Loan& operator=(const Loan&) = delete;
        std::vector<T>& operator*() const { return *m_List; }

    private:
        ScratchLists& m_Lists;
        std::vector<T>* m_List = nullptr;
    };

private:
    // Each list sits behind its own pointer, so adding a level does not move a list that an outer
    // loan still refers to.
    std::vector<std::unique_ptr<std::vector<T>>> m_Levels;
    std::size_t m_Depth = 0;
};

// Shared by all worlds and not locked, so activation has to stay on one thread at a time.
ScratchLists<Weak<GameObject>> g_ActivationOrders;
ScratchLists<GameObject*> g_ActivationStacks;
ScratchLists<Weak<Component>> g_HookedComponents;

// The components of `object` as weak references, into `list`: a hook may destroy any of them.
void ListComponents(const std::vector<std::unique_ptr<Component>>& components,
                    std::vector<Weak<Component>>& list) {
    for (const auto& c : components) {
        list.emplace_back(c.get());
    }
}

// The test comes in as a function because m_Building is private: the lambdas are written inside
// member functions, which may read it.
bool AnyBuilding(const GameObject* object, bool (*building)(const GameObject*)) {
    for (const GameObject* o = object; o != nullptr; o = o->GetParent()) {
        if (building(o)) {
            return true;
        }
    }
    return false;
}
}  // namespace

bool GameObject::InBuilding() const {
    return AnyBuilding(this, [](const GameObject* g) { return g->m_Building; });
}

void GameObject::SetTag(std::string tag) {
    m_Tag = std::move(tag);
    // Goes up on every call, even when the tag stays the same.
    m_World->m_TagVersion++;
}

void GameObject::SetActive(bool active) {
    if (m_ActiveSelf == active || IsDestroyed()) {
        return;
    }
    const bool wasActive = ActiveInHierarchy();
    m_ActiveSelf = active;
    RefreshActiveInTree();
    const bool nowActive = ActiveInHierarchy();
    // Switching on a child of an inactive parent changes only its own flag: it was not taking part
    // before and still is not, so no hook runs.
    if (wasActive != nowActive) {
        PropagateActivation(nowActive);
    }
}

void GameObject::RefreshActiveInTree() {
    const ScratchLists<GameObject*>::Loan stackLoan(g_ActivationStacks);
    std::vector<GameObject*>& stack = *stackLoan;
    stack.push_back(this);
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        // A parent's cached flag is settled before its children are pushed, so one look upwards is
        // enough and no walk to the root is needed.
        const bool now = o->m_ActiveSelf && (o->m_Parent == nullptr || o->m_Parent->m_ActiveInTree);
        if (now == o->m_ActiveInTree) {
            continue;  // and so is everything below it
        }
        o->m_ActiveInTree = now;
        stack.insert(stack.end(), o->m_Children.begin(), o->m_Children.end());
    }
}

void GameObject::PropagateActivation(bool nowActive) {
    // Parents before children. A hook may reparent, deactivate or destroy things: each object is
    // checked again right before its components are told.
    const ScratchLists<Weak<GameObject>>::Loan orderLoan(g_ActivationOrders);
    const ScratchLists<GameObject*>::Loan stackLoan(g_ActivationStacks);
    std::vector<Weak<GameObject>>& order = *orderLoan;
    std::vector<GameObject*>& stack = *stackLoan;
    stack.push_back(this);
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        if (o != this && !o->m_ActiveSelf) {
            continue;  // its subtree did not change state
        }
        order.emplace_back(o);
        // Pushed in reverse so that the first child is popped first, and its whole subtree is
        // listed before the next sibling.
        stack.insert(stack.end(), o->m_Children.rbegin(), o->m_Children.rend());
    }
    // The whole subtree changed state at once: its components join or leave their families'
    // lists before any hook runs, as a hook may look them up.
    for (auto& weak : order) {
        if (GameObject* o = weak.Get()) {
            for (const auto& c : o->m_Components) {
                m_World->SyncListed(*c);
            }
        }
    }
    for (auto& weak : order) {
        GameObject* o = weak.Get();
        // An earlier hook may have destroyed this object or switched it back; the nested call that
        // switched it has dealt with its components.
        if (o == nullptr || o->ActiveInHierarchy() != nowActive) {
            continue;
        }
        if (AnyBuilding(o, [](const GameObject* g) { return g->m_Building; })) {
            continue;
        }
        if (nowActive) {
            o->ActivateComponents();
        } else {
            o->DeactivateComponents();
        }
    }
}

// Works in two passes, so that when the first OnEnable runs, the listed components have already
// been through Awake. Awake happens once in a component's life and also for a disabled one;
// OnEnable needs the component enabled and runs on each activation.
void GameObject::ActivateComponents() {
    // Components added by these hooks are told by their own AddComponent.
    const ScratchLists<Weak<Component>>::Loan loan(g_HookedComponents);
    std::vector<Weak<Component>>& components = *loan;
    ListComponents(m_Components, components);
    for (auto& weak : components) {
        Component* c = weak.Get();
        if (c == nullptr || c->m_Awoken || !ActiveInHierarchy()) {
            continue;
        }
        // Set before the call, so that an Awake which switches the object off and on again is not
        // run a second time.
        c->m_Awoken = true;
        c->Awake();
    }
    for (auto& weak : components) {
        Component* c = weak.Get();
        if (c == nullptr || !c->m_Enabled || !c->m_Awoken || !ActiveInHierarchy()) {
            continue;
        }
        c->OnEnable();
        // OnEnable may have destroyed or disabled the component, or switched the object off; then
        // no Start is queued.
        if (Component* still = weak.Get(); still != nullptr && still->IsActiveAndEnabled()) {
            m_World->QueueStart(*still);
        }
    }
}

void GameObject::DeactivateComponents() {
    const ScratchLists<Weak<Component>>::Loan loan(g_HookedComponents);
    std::vector<Weak<Component>>& components = *loan;
    ListComponents(m_Components, components);
    for (auto& weak : components) {
        Component* c = weak.Get();
        if (c == nullptr) {
            continue;
        }
        // Routines stop even for a disabled component, which gets no OnDisable below.
        m_World->GetRoutines().StopAll(c);
        // A component in the middle of DestroyComponent is skipped, since that method calls
        // OnDisable itself.
        if (c->m_Enabled && c->m_Awoken && !c->m_BeingDestroyed) {
            c->OnDisable();
        }
    }
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    // The reference outlasts the move below: only the owning pointer changes place, not the
    // component.
    Component& c = *component;
    c.m_GameObject = this;
    m_Components.push_back(std::move(component));
    m_World->RegisterHooks(c);
    if (!ActiveInHierarchy() ||
        AnyBuilding(this, [](const GameObject* g) { return g->m_Building; })) {
        return;  // wakes with the object
    }
    // Taken before any hook runs, as Awake may destroy the component; the weak reference is tested
    // before c is touched again.
    Weak<Component> weak(&c);
    // Listed before Awake, so a hook that looks up the family already finds the new component.
    m_World->SyncListed(c);
    c.m_Awoken = true;
    c.Awake();
    if (!weak || !c.m_Enabled || !ActiveInHierarchy()) {
        return;
    }
    c.OnEnable();
    if (weak && c.IsActiveAndEnabled()) {
        m_World->QueueStart(c);
    }
}

bool GameObject::SetParent(GameObject* parent, bool worldPositionStays) {
    if (parent == m_Parent || IsDestroyed()) {
        // Asking for the parent it already has counts as success; moving a destroyed object does
        // not.
        return parent == m_Parent;
    }
    // Walks up from the new parent: meeting this object there means the move would close the
    // hierarchy into a loop.
    for (GameObject* p = parent; p != nullptr; p = p->m_Parent) {
        if (p == this) {
            return false;
        }
    }
    if (parent != nullptr && parent->IsDestroyed()) {
        return false;
    }
    // Read before relinking, because the same local values mean another place in the world under a
    // new parent.
    const glm::vec3 worldPosition = transform.GetPosition();
    const glm::quat worldRotation = transform.GetRotation();
    const glm::vec3 worldScale = transform.GetLossyScale();
    const bool wasActive = ActiveInHierarchy();

    if (m_Parent != nullptr) {
        auto& siblings = m_Parent->m_Children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    } else {
        m_World->RemoveRoot(*this);
    }
    m_Parent = parent;
    if (parent != nullptr) {
        parent->m_Children.push_back(this);
    } else {
        m_World->m_Roots.push_back(this);
    }
    m_World->m_HierarchyVersion++;
    RefreshActiveInTree();

    if (worldPositionStays) {
        transform.SetPosition(worldPosition);
        transform.SetRotation(worldRotation);
        // A world scale of 6 under a parent scaled by 2 becomes a local 3. Where the parent's
        // scale is 0 no local value could restore it, so 0 is used instead of dividing.
        const glm::vec3 parentScale =
            parent != nullptr ? parent->transform.GetLossyScale() : glm::vec3(1.0f);
        transform.LocalScale =
            glm::vec3(parentScale.x != 0.0f ? worldScale.x / parentScale.x : 0.0f,
                      parentScale.y != 0.0f ? worldScale.y / parentScale.y : 0.0f,
                      parentScale.z != 0.0f ? worldScale.z / parentScale.z : 0.0f);
    }
    // Hooks come last, when links, cached flags and transform all describe the new place.
    const bool nowActive = ActiveInHierarchy();
    if (wasActive != nowActive) {
        PropagateActivation(nowActive);
    }
    return true;
}

GameObject* GameObject::GetChild(std::size_t index) const {
    return index < m_Children.size() ? m_Children[index] : nullptr;
}

// Looks at direct children only; among equal names the first in child order wins.
GameObject* GameObject::FindChild(std::string_view name) const {
    for (GameObject* child : m_Children) {
        if (child->m_Name == name) {
            return child;
        }
    }
    return nullptr;
}

namespace {
// The chain from the root down to `object`, root first; false when deeper than `capacity`.
bool PathFromRoot(const GameObject& object, const GameObject** path, std::size_t capacity,
                  std::size_t& depth) {
    depth = 0;
    for (const GameObject* o = &object; o != nullptr; o = o->GetParent()) {
        if (depth == capacity) {
            return false;
        }
        path[depth++] = o;
    }
    std::reverse(path, path + depth);
    return true;
}

// Where `object` stands among `siblings`.
std::size_t IndexIn(const std::vector<GameObject*>& siblings, const GameObject* object) {
    return static_cast<std::size_t>(std::find(siblings.begin(), siblings.end(), object) -
                                    siblings.begin());
}
}  // namespace

// Lays out both paths from the root, skips the part they share and compares the two siblings where
// they part. For root/A/x against root/B one step is shared, so A and B are compared among root's
// children. A component is not before itself, as a sort's comparison requires.
bool GameObject::HierarchyBefore(const Component& a, const Component& b) {
    const GameObject& objectA = a.GetGameObject();
    const GameObject& objectB = b.GetGameObject();
    if (&objectA == &objectB) {
        const auto& components = objectA.m_Components;
        for (const auto& c : components) {
            if (c.get() == &a || c.get() == &b) {
                // Whichever of the two turns up first in the list decides the answer.
                return c.get() == &a && &a != &b;
            }
        }
        return false;
    }
    constexpr std::size_t kMaxDepth = 64;
    const GameObject* pathA[kMaxDepth];
    const GameObject* pathB[kMaxDepth];
    std::size_t depthA = 0;
    std::size_t depthB = 0;
    if (!PathFromRoot(objectA, pathA, kMaxDepth, depthA) ||
        !PathFromRoot(objectB, pathB, kMaxDepth, depthB)) {
        return &objectA < &objectB;  // deeper than any real scene: some fixed order
    }
    std::size_t shared = 0;
    while (shared < depthA && shared < depthB && pathA[shared] == pathB[shared]) {
        ++shared;
    }
    if (shared == depthA || shared == depthB) {
        return depthA < depthB;  // an ancestor comes before what is below it
    }
    // With nothing shared the objects stand under different roots, so the world's root list gives
    // the order.
    const GameObject* parent = shared > 0 ? pathA[shared - 1] : nullptr;
    const std::vector<GameObject*>& siblings =
        parent != nullptr ? parent->m_Children : objectA.m_World->m_Roots;
    return IndexIn(siblings, pathA[shared]) < IndexIn(siblings, pathB[shared]);
}

std::vector<Component*> GameObject::GetAllComponents() const {
    std::vector<Component*> result;
    for (const auto& c : m_Components) {
        if (!c->IsDestroyed()) {
            result.push_back(c.get());
        }
    }
    return result;
}

void GameObject::DestroyComponent(Component& component) {
    if (component.IsDestroyed() || component.m_GameObject != this) {
        return;
    }
    if (component.m_BeingDestroyed) {
        return;
    }
    // Raised before any hook, so an OnDisable that destroys the same component again returns early
    // instead of recursing.
    component.m_BeingDestroyed = true;
    m_World->SyncListed(component);
    m_World->GetRoutines().StopAll(&component);
    if (component.m_Awoken && component.m_Enabled && ActiveInHierarchy()) {
        component.OnDisable();
    }
    // OnDisable may have destroyed the whole object, and DestroyNow then finished this component
    // too; going on would run OnDestroy twice.
    if (component.IsDestroyed()) {
        return;
    }
    if (component.m_Awoken) {
        component.OnDestroy();
    }
    // The component stays in m_Components after this, so a loop over them further up the call
    // stack keeps its footing.
    component.EndLife();
    m_World->SyncListed(component);
    m_World->m_HasDestroyed = true;
}

// Works from the bottom up: the subtree is deactivated, children are destroyed, then the object's
// own components, and only then is it unlinked. OnDestroy can therefore still reach the parent.
void GameObject::DestroyNow() {
    if (ActiveInHierarchy()) {
        // Tell the subtree it stops taking part before anything is torn down.
        m_ActiveSelf = false;
        RefreshActiveInTree();
        PropagateActivation(false);
    }
    // A hook run by the deactivation may already have destroyed this object.
    if (IsDestroyed()) {
        return;
    }
    // Copied because each child takes itself out of m_Children as it is destroyed.
    const std::vector<GameObject*> children = m_Children;
    for (GameObject* child : children) {
        if (!child->IsDestroyed()) {
            child->DestroyNow();
        }
    }
    for (auto& c : m_Components) {
        if (c->IsDestroyed()) {
            continue;
        }
        m_World->GetRoutines().StopAll(c.get());
        // No OnDisable here: the deactivation above has already sent it to those that were taking
        // part.
        if (c->m_Awoken) {
            c->OnDestroy();
        }
        c->EndLife();
        m_World->SyncListed(*c);
    }
    if (m_Parent != nullptr) {
        auto& siblings = m_Parent->m_Children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
        m_Parent = nullptr;
    } else {
        m_World->RemoveRoot(*this);
    }
    m_World->m_HierarchyVersion++;
    EndLife();
    m_World->m_HasDestroyed = true;
}

}  // namespace engine
