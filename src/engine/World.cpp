/*
 * Runs one game instance frame by frame. Step turns real seconds into game time, then drives
 * input, component hooks, routines, tweens and drawing in a fixed order. Components reach the
 * per-frame lists through SyncListed and the start queue through QueueStart, and the passes skip
 * those that have not started or are inactive. Destroying only marks things during a frame;
 * FreeDestroyed releases their memory as the last act of Step, so pointers taken earlier in the
 * frame stay valid until then.
 */
#include "engine/World.h"

#include <algorithm>
#include <limits>

#include "engine/BoxTextRasterizer.h"
#include "engine/IHaptics.h"
#include "engine/ImageDecoder.h"
#include "engine/MemoryPreferenceStore.h"
#include "engine/RecordingAudio.h"
#include "engine/RenderDevice.h"
#include "engine/StaticTables.h"
#include "engine/Tween.h"

namespace engine {

namespace {
// Worlds nest like a stack: each remembers the one before it and puts it back when it ends, so
// they must be destroyed in the reverse order of their creation.
World* g_Current = nullptr;

void CompactWeak(std::vector<Weak<Component>>& list) {
    list.erase(
        std::remove_if(list.begin(), list.end(), [](const Weak<Component>& w) { return !w; }),
        list.end());
}
}  // namespace

World::World(WorldSettings settings)
    : m_Random(settings.Seed),
      m_Resources(std::move(settings.DataRoot), std::move(settings.AssetRoot)),
      m_Tweens(std::make_unique<TweenManager>()),
      m_DrawList(std::make_unique<DrawList>()) {
    // A fresh world starts from empty game tables, whatever ran before it.
    ResetStaticTables();
    m_Previous = g_Current;
    g_Current = this;
}

// The flag goes up first so that SyncListed lets no component join a list while hooks run. Tweens
// end before the objects they may drive, and the objects' memory goes only after every root is
// destroyed and the routines are stopped.
World::~World() {
    m_TearingDown = true;
    m_Tweens->KillAll();
    // A copy, because destroying a root changes m_Roots. A root that an earlier one's hook has
    // already destroyed is still in memory, and Destroy skips it.
    const std::vector<GameObject*> roots = m_Roots;
    for (GameObject* root : roots) {
        Destroy(*root);
    }
    m_Routines.StopAll();
    m_Objects.clear();
    ResetStaticTables();
    g_Current = m_Previous;
}

World* World::Current() {
    return g_Current;
}

// The default store is made on first use. The reference holds only until SetPreferences replaces
// the store; setting null brings back a fresh default at the next call. The haptics, audio,
// decoder and rasterizer pairs below work the same way.
IPreferenceStore& World::GetPreferences() {
    if (!m_Preferences) {
        m_Preferences = std::make_unique<MemoryPreferenceStore>();
    }
    return *m_Preferences;
}

void World::SetPreferences(std::unique_ptr<IPreferenceStore> store) {
    m_Preferences = std::move(store);
}

IHaptics& World::GetHaptics() {
    if (!m_Haptics) {
        m_Haptics = std::make_unique<RecordingHaptics>();
    }
    return *m_Haptics;
}

void World::SetHaptics(std::unique_ptr<IHaptics> haptics) {
    m_Haptics = std::move(haptics);
}

IAudio& World::GetAudio() {
    if (!m_Audio) {
        m_Audio = std::make_unique<RecordingAudio>();
    }
    return *m_Audio;
}

void World::SetAudio(std::unique_ptr<IAudio> audio) {
    m_Audio = std::move(audio);
}

const IImageDecoder& World::GetImageDecoder() {
    if (!m_ImageDecoder) {
        m_ImageDecoder = std::make_unique<NoImageDecoder>();
    }
    return *m_ImageDecoder;
}

void World::SetImageDecoder(std::unique_ptr<IImageDecoder> decoder) {
    m_ImageDecoder = std::move(decoder);
}

void World::SetRenderDevice(std::unique_ptr<IRenderDevice> device) {
    m_RenderDevice = std::move(device);
}

ITextRasterizer& World::GetTextRasterizer() {
    if (!m_TextRasterizer) {
        m_TextRasterizer = std::make_unique<BoxTextRasterizer>();
    }
    return *m_TextRasterizer;
}

void World::SetTextRasterizer(std::unique_ptr<ITextRasterizer> rasterizer) {
    m_TextRasterizer = std::move(rasterizer);
}

glm::ivec2 World::ScreenSize() const {
    return m_RenderDevice ? m_RenderDevice->OutputSize() : m_HeadlessScreenSize;
}

void World::AddDrawPass(IDrawPass* pass) {
    if (pass != nullptr &&
        std::find(m_DrawPasses.begin(), m_DrawPasses.end(), pass) == m_DrawPasses.end()) {
        m_DrawPasses.push_back(pass);
    }
}

void World::RemoveDrawPass(IDrawPass* pass) {
    m_DrawPasses.erase(std::remove(m_DrawPasses.begin(), m_DrawPasses.end(), pass),
                       m_DrawPasses.end());
}

// Passes fill the draw list before the device's frame opens, then the list is flushed in one go. A
// pass removed by an earlier one still gets its Submit in this frame, so it must stay alive until
// the loop ends.
void World::Draw() {
    if (!m_RenderDevice) {
        return;  // headless: nothing is drawn
    }
    const glm::ivec2 size = m_RenderDevice->OutputSize();
    // Cleared here and not after the flush, so LastDrawList can be read between frames.
    m_DrawList->Clear();
    // A pass may add or remove passes: the frame draws the ones there when it began.
    m_PassesThisFrame.assign(m_DrawPasses.begin(), m_DrawPasses.end());
    for (IDrawPass* pass : m_PassesThisFrame) {
        pass->Submit(*this, *m_DrawList, size);
    }
    m_RenderDevice->BeginFrame(ClearColor);
    m_DrawList->Flush(*m_RenderDevice);
    m_RenderDevice->EndFrame();
}

// A destroyed parent counts as none: the object becomes a root. Objects are held by pointer, so
// the returned reference survives growth of m_Objects.
GameObject& World::CreateObject(std::string name, GameObject* parent) {
    m_Objects.push_back(std::make_unique<GameObject>(*this, std::move(name)));
    GameObject& object = *m_Objects.back();
    if (parent != nullptr && !parent->IsDestroyed()) {
        object.m_Parent = parent;
        object.m_ActiveInTree = parent->m_ActiveInTree;
        parent->m_Children.push_back(&object);
    } else {
        m_Roots.push_back(&object);
    }
    m_HierarchyVersion++;
    return object;
}

GameObject& World::Instantiate(const Prefab& prefab, GameObject* parent) {
    GameObject& object = CreateObject(prefab.GetName(), parent);
    // While this is set, SyncListed keeps the copy's components off every list, so none is called
    // on a half-built object.
    object.m_Building = true;
    object.m_ActiveSelf = prefab.ActiveOnCopy();
    object.RefreshActiveInTree();
    object.transform.LocalPosition = prefab.Position;
    object.transform.LocalRotation = prefab.Rotation;
    prefab.Build(object);
    object.m_Building = false;
    // Build may have destroyed or deactivated the object; then nothing wakes.
    if (!object.IsDestroyed() && object.ActiveInHierarchy()) {
        object.PropagateActivation(true);
    }
    return object;
}

void World::Destroy(GameObject& object) {
    if (object.IsDestroyed()) {
        return;
    }
    object.DestroyNow();
    // Tells FreeDestroyed to sweep at the end of the frame.
    m_HasDestroyed = true;
}

void World::RemoveRoot(GameObject& object) {
    m_Roots.erase(std::remove(m_Roots.begin(), m_Roots.end(), &object), m_Roots.end());
}

// Depth first with an explicit stack, filled in reverse so the first sibling is popped first. With
// roots A, B and children C, D of A, the visits go A, C, D, B. An inactive object hides its whole
// subtree.
GameObject* World::FindFirstActive(const std::function<bool(const GameObject&)>& match) const {
    std::vector<GameObject*> stack(m_Roots.rbegin(), m_Roots.rend());
    while (!stack.empty()) {
        GameObject* object = stack.back();
        stack.pop_back();
        if (!object->ActiveInHierarchy()) {
            continue;
        }
        if (match(*object)) {
            return object;
        }
        const auto& children = object->GetChildren();
        stack.insert(stack.end(), children.rbegin(), children.rend());
    }
    return nullptr;
}

GameObject* World::Find(std::string_view name) const {
    return FindFirstActive([name](const GameObject& o) { return o.GetName() == name; });
}

GameObject* World::FindWithTag(std::string_view tag) const {
    return FindFirstActive([tag](const GameObject& o) { return o.CompareTag(tag); });
}

void World::RegisterHooks(Component& component) {
    // It joins the per-frame lists when it starts taking part (SyncListed).
    component.m_HookOrder = ++m_LastHookOrder;
}

// Brings membership in line with `wanted`; `member` is the component's own flag for this list and
// must match it, or an entry would be doubled or left behind. Entries stay sorted by hook order,
// so a component that leaves and returns gets its old place back.
void World::HookList::Sync(Component& component, bool wanted, bool& member) {
    if (wanted == member) {
        return;
    }
    member = wanted;
    const uint64_t order = component.m_HookOrder;
    const auto at =
        std::lower_bound(m_Entries.begin(), m_Entries.end(), order,
                         [](const Entry& entry, uint64_t value) { return entry.Order < value; });
    // Taken before the insert or erase, which invalidate the iterator.
    const auto index = static_cast<std::size_t>(at - m_Entries.begin());
    if (wanted) {
        m_Entries.insert(at, Entry{order, Weak<Component>(&component)});
        // Keeps a running pass on course. With entry 2 being called, m_Next is 3: an insert at 1
        // moves it to 4, so entry 2 is not called twice, while an insert at 3 leaves it, so the
        // newcomer is called next.
        m_Next += index < m_Next ? 1 : 0;
    } else if (at != m_Entries.end() && at->Order == order) {
        m_Entries.erase(at);
        // The reverse case: if entry 2 removes itself while m_Next is 3, its successor slides to 2
        // and m_Next follows, so nobody is skipped.
        m_Next -= index < m_Next ? 1 : 0;
    }
}

// m_Next steps past the entry before the call, so Sync can correct it during the call. Passes over
// the same list must not nest, as they share m_Next. If `lastOrder` is 7, a component registered
// during the pass gets 8 and waits for a later one.
template <class Call>
void World::HookList::Run(uint64_t lastOrder, const Call& call) {
    for (m_Next = 0; m_Next < m_Entries.size();) {
        const Entry& entry = m_Entries[m_Next++];
        if (entry.Order > lastOrder) {
            break;  // added during the pass: the list is in order, so all that follow are too
        }
        // The entry is not read again: the call may change the list.
        if (Component* c = entry.Item.Get()) {
            call(*c);
        }
    }
    m_Next = 0;
}

// Does not adjust m_Next, so it must not run during a pass.
template <class Drop>
void World::HookList::Prune(const Drop& drop) {
    m_Entries.erase(std::remove_if(m_Entries.begin(), m_Entries.end(),
                                   [&drop](const Entry& entry) {
                                       Component* c = entry.Item.Get();
                                       return c == nullptr || drop(*c);
                                   }),
                    m_Entries.end());
}

void World::SyncHooks(Component& component, bool takesPart) {
    m_UpdateList.Sync(component, takesPart && component.m_WantsUpdate, component.m_InUpdateList);
    m_FixedList.Sync(component, takesPart && component.m_WantsFixedUpdate, component.m_InFixedList);
}

void World::SyncListed(Component& component) {
    const GameObject* object = component.m_GameObject;
    const bool takesPart = component.m_Enabled && !component.IsDestroyed() &&
                           !component.m_BeingDestroyed && !m_TearingDown && object != nullptr &&
                           object->ActiveInHierarchy() && !object->InBuilding();
    // Done before the family check, because components without a family still need their per-frame
    // hooks.
    SyncHooks(component, takesPart);
    if (component.m_ListId < 0) {
        return;
    }
    if (takesPart == component.m_Listed) {
        return;
    }
    const auto id = static_cast<std::size_t>(component.m_ListId);
    if (id >= m_Listed.size()) {
        m_Listed.resize(id + 1);
    }
    // Taken after the resize, which may move the lists.
    ComponentList& list = m_Listed[id];
    if (takesPart) {
        list.Items.push_back(&component);
    } else {
        // Order kept: callers that need hierarchy order sort what they find.
        list.Items.erase(std::find(list.Items.begin(), list.Items.end(), &component));
    }
    component.m_Listed = takesPart;
    list.Version++;
}

// The two flags keep a component from being queued twice or started again.
void World::QueueStart(Component& component) {
    if (!component.m_Started && !component.m_StartQueued) {
        component.m_StartQueued = true;
        m_StartQueue.emplace_back(&component);
    }
}

void World::Step(float realDelta) {
    // Comes before the deltas are worked out, so the frame whose input ends the pause already runs
    // at full speed.
    if (m_Paused || m_ResumingPointer) {
        HoldBackPauseTouch();
    }
    // With a real delta of 0.02 and a time scale of 0.5, the unscaled delta is 0.02 and the scaled
    // one 0.01. Paused, both are 0 and only RealTime and HeldTime grow.
    const float gameDelta = m_Paused ? 0.0f : realDelta;
    m_Time.UnscaledDeltaTime = gameDelta;
    m_Time.DeltaTime = gameDelta * m_Time.TimeScale;
    m_Time.RealTime += static_cast<double>(realDelta);
    if (m_Paused) {
        m_Time.HeldTime += static_cast<double>(realDelta);
    }
    m_Time.GameTime += static_cast<double>(m_Time.DeltaTime);
    ++m_Time.FrameCount;

    // A system may add or remove systems: the frame runs the ones there when it began. The copy
    // keeps its room from frame to frame.
    m_SystemsThisFrame.assign(m_Systems.begin(), m_Systems.end());
    const std::vector<IWorldSystem*>& systems = m_SystemsThisFrame;
    m_Input.BeginFrame();  // the keys of this frame, kept until the next one
    for (IWorldSystem* system : systems) {
        system->OnInput(*this);
    }
    // Fixed steps come before starts, so a component's first FixedUpdate falls in a later frame
    // than its Start, while its first Update can follow in the same frame.
    RunFixedSteps();
    RunStarts();
    RunUpdates();
    for (IWorldSystem* system : systems) {
        system->OnTriggers(*this);
    }
    if (!m_Paused) {
        // Real-time waits would run out while the game stands still: they wait as well.
        m_Routines.ResumeDue();
        m_Tweens->Update(m_Time.DeltaTime, m_Time.UnscaledDeltaTime);
    }
    Draw();
    for (IWorldSystem* system : systems) {
        system->OnDraw(*this);
    }
    m_Routines.ResumeEndOfFrame();
    FreeDestroyed();
}

// Spends saved-up game time in whole steps and carries the rest over. With steps of 0.02, a frame
// of 0.05 runs two and keeps 0.01; another 0.05 then makes 0.06 and runs three.
void World::RunFixedSteps() {
    const float frameDelta = m_Time.DeltaTime;
    m_FixedAccumulator += static_cast<double>(frameDelta);
    const double step = static_cast<double>(m_Time.FixedDeltaTime);
    // A step of zero would never use up the accumulator and the loop would not end.
    if (step <= 0.0) {
        return;
    }
    // FixedUpdate reads the step length as its delta; the frame's own value is put back after the
    // loop.
    m_Time.DeltaTime = m_Time.FixedDeltaTime;
    // A small tolerance so 0.02 s steps land on whole frames despite float rounding.
    while (m_FixedAccumulator + 1e-7 >= step) {
        m_FixedAccumulator -= step;
        m_FixedList.Run(m_LastHookOrder, [this](Component& c) {
            if (!c.m_WantsFixedUpdate || !c.m_Started || !c.IsActiveAndEnabled()) {
                return;
            }
            c.FixedUpdate();
            // Read again because the call itself can clear the flag. The component's memory is
            // still there even if it destroyed itself.
            m_PruneHooks = m_PruneHooks || !c.m_WantsFixedUpdate;
        });
    }
    m_Time.DeltaTime = frameDelta;
}

void World::RunStarts() {
    // Starts queued by these Starts wait for the next frame. The two lists trade places and keep
    // their room.
    std::vector<Weak<Component>>& queue = m_StartsRunning;
    queue.swap(m_StartQueue);
    for (auto& weak : queue) {
        Component* c = weak.Get();
        if (c == nullptr) {
            continue;
        }
        // Cleared before the checks, so a component that is inactive now can be queued again.
        c->m_StartQueued = false;
        if (c->m_Started || !c->IsActiveAndEnabled()) {
            continue;  // queued again by its next OnEnable
        }
        // Set before the call, so QueueStart does nothing for it during its own Start.
        c->m_Started = true;
        c->Start();
    }
    queue.clear();
}

void World::RunUpdates() {
    m_UpdateList.Run(m_LastHookOrder, [this](Component& c) {
        if (!c.m_WantsUpdate || !c.m_Started || !c.IsActiveAndEnabled()) {
            return;
        }
        c.Update();
        m_PruneHooks = m_PruneHooks || !c.m_WantsUpdate;
    });
}

void World::FreeDestroyed() {
    if (!m_PruneHooks && !m_HasDestroyed) {
        return;  // nothing left a per-frame list and nothing was destroyed
    }
    m_PruneHooks = false;
    // Components that never overrode a per-frame hook, or are gone, leave its list here.
    m_UpdateList.Prune([](Component& c) {
        const bool drop = !c.m_WantsUpdate;
        // The flag must fall together with the entry, or Sync would still take the component for a
        // member.
        c.m_InUpdateList = c.m_InUpdateList && !drop;
        return drop;
    });
    m_FixedList.Prune([](Component& c) {
        const bool drop = !c.m_WantsFixedUpdate;
        c.m_InFixedList = c.m_InFixedList && !drop;
        return drop;
    });
    if (!m_HasDestroyed) {
        return;
    }
    m_HasDestroyed = false;
    // Empty handles go from the start queue, then destroyed components of living objects, then
    // destroyed objects with all they own.
    CompactWeak(m_StartQueue);
    for (auto& object : m_Objects) {
        auto& components = object->m_Components;
        components.erase(std::remove_if(components.begin(), components.end(),
                                        [](const auto& c) { return c->IsDestroyed(); }),
                         components.end());
    }
    m_Objects.erase(std::remove_if(m_Objects.begin(), m_Objects.end(),
                                   [](const auto& o) { return o->IsDestroyed(); }),
                    m_Objects.end());
}

// Collects first and calls afterwards, so hooks may change the hierarchy. Components added by a
// hook are not called, and one merely deactivated by an earlier hook still is.
void World::ForEachActiveComponent(const std::function<void(Component&)>& hook) {
    std::vector<Component*> components;
    for (GameObject* root : m_Roots) {
        CollectActive<Component>(*root, components);
    }
    // Weak handles: a hook may destroy other components before their turn.
    std::vector<Weak<Component>> weak(components.begin(), components.end());
    for (auto& w : weak) {
        if (Component* c = w.Get()) {
            hook(*c);
        }
    }
}

void World::Quit() {
    ForEachActiveComponent([](Component& c) { c.OnApplicationQuit(); });
}

void World::ApplicationFocus(bool hasFocus) {
    ForEachActiveComponent([hasFocus](Component& c) { c.OnApplicationFocus(hasFocus); });
}

void World::ApplicationPause(bool pauseStatus) {
    ForEachActiveComponent([pauseStatus](Component& c) { c.OnApplicationPause(pauseStatus); });
}

void World::PauseUntilTouch() {
    m_Paused = true;
}

void World::EndPause() {
    m_Paused = false;
}

// Takes the pending events out and pushes back those the game may see, in order. If pointer 1
// presses, pointer 2 presses and pointer 1 lifts, both events of pointer 1 are swallowed, but the
// press of pointer 2 passes because the pause is already over.
void World::HoldBackPauseTouch() {
    m_Input.TakeAll(m_PauseInput);
    for (const PointerEvent& event : m_PauseInput) {
        if (m_Paused && event.Phase == PointerPhase::DOWN) {
            m_Paused = false;
            m_ResumingPointer = event.PointerId;
            continue;
        }
        if (m_ResumingPointer && *m_ResumingPointer == event.PointerId) {
            if (event.Phase == PointerPhase::UP) {
                m_ResumingPointer.reset();
            }
            continue;
        }
        m_Input.Push(event);
    }
}

void World::AddSystem(IWorldSystem* system) {
    if (system != nullptr &&
        std::find(m_Systems.begin(), m_Systems.end(), system) == m_Systems.end()) {
        m_Systems.push_back(system);
    }
}

void World::RemoveSystem(IWorldSystem* system) {
    m_Systems.erase(std::remove(m_Systems.begin(), m_Systems.end(), system), m_Systems.end());
}

double World::RealSecondsUntilDue() const {
    if (m_Paused) {
        // Nothing moves until the press that ends the pause, which is input.
        return std::numeric_limits<double>::infinity();
    }
    // Step raises FrameCount at its start, so a KeepAwake from frame 12 holds until frame 13 has
    // run without another.
    if (m_KeepAwakeFrame >= m_Time.FrameCount || !m_StartQueue.empty() || m_Tweens->AnyActive()) {
        return 0.0;
    }
    return m_Routines.RealSecondsUntilDue(m_Time);
}

}  // namespace engine
