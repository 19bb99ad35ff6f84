#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ComponentList.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Routine.h"
#include "engine/Time.h"

namespace engine {

class TweenManager;
class IPreferenceStore;
class IHaptics;
class IAudio;
class IImageDecoder;
class IRenderDevice;
class ITextRasterizer;
class IDrawPass;
class DrawList;

// A device-facing part of the frame (input, trigger volumes, drawing). The desktop backend and
// the test doubles plug in here; a world without systems runs headless.
class IWorldSystem {
public:
    virtual ~IWorldSystem() = default;
    // Frame step 1: deliver pointer events to the interface layer, then to world colliders.
    virtual void OnInput(World& /*world*/) {}
    // Frame step 5: report trigger volume overlaps that began or ended.
    virtual void OnTriggers(World& /*world*/) {}
    // Frame step 8: draw.
    virtual void OnDraw(World& /*world*/) {}
};

struct WorldSettings {
    uint64_t Seed = 0x5EED5EEDULL;
    // Levels and the cell table.
    std::filesystem::path DataRoot;
    // The game's pictures and sounds; the data root when empty.
    std::filesystem::path AssetRoot;
};

// Owns every object of one running game and steps it one frame at a time, on one thread.
// Frame order: input, fixed-rate steps, Start, Update, triggers, routines, tweens, drawing,
// end-of-frame routines, freeing of destroyed objects.
// Creating a world makes it the current one; destroying it destroys every object and resets the
// game's static tables.
class World {
public:
    explicit World(WorldSettings settings = {});
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    [[nodiscard]] static World* Current();

    // A new active root object (or the last child of `parent`).
    GameObject& CreateObject(std::string name, GameObject* parent = nullptr);
    // A copy of the template, named after it. Its components wake once the whole copy is built,
    // if the template is active.
    GameObject& Instantiate(const Prefab& prefab, GameObject* parent = nullptr);
    // Destroys the object and its descendants: OnDisable and OnDestroy run at once, weak handles
    // read as empty at once, memory is freed at the end of the frame.
    void Destroy(GameObject& object);

    // Root objects in creation order.
    [[nodiscard]] const std::vector<GameObject*>& RootObjects() const { return m_Roots; }

    // First component of type T on an object active in the hierarchy, roots in order, depth
    // first; null when none.
    template <class T>
    [[nodiscard]] T* FindObjectOfType() const {
        for (GameObject* root : m_Roots) {
            if (T* found = root->GetComponentInChildren<T>(false)) {
                return found;
            }
        }
        return nullptr;
    }
    template <class T>
    [[nodiscard]] std::vector<T*> FindObjectsOfType() const {
        std::vector<T*> result;
        for (GameObject* root : m_Roots) {
            CollectActive<T>(*root, result);
        }
        return result;
    }
    // The members of the family T (a class declaring `using ListedAs = T;`) that take part, in
    // the order they began taking part; found without walking the hierarchy.
    template <class T>
    [[nodiscard]] ListedComponents<T> Listed() const {
        const auto id = static_cast<std::size_t>(detail::ListIdOf<T>());
        return ListedComponents<T>(id < m_Listed.size() ? &m_Listed[id].Items : nullptr);
    }
    // Rises whenever the family's list changes: for caches of what was found on it.
    template <class T>
    [[nodiscard]] uint64_t ListedVersion() const {
        const auto id = static_cast<std::size_t>(detail::ListIdOf<T>());
        return id < m_Listed.size() ? m_Listed[id].Version : 0;
    }
    // Rise whenever an object is created, reparented or destroyed / a tag changes.
    [[nodiscard]] uint64_t HierarchyVersion() const { return m_HierarchyVersion; }
    [[nodiscard]] uint64_t TagVersion() const { return m_TagVersion; }

    // First active object with this name / tag, depth first from the roots.
    [[nodiscard]] GameObject* Find(std::string_view name) const;
    [[nodiscard]] GameObject* FindWithTag(std::string_view tag) const;

    // One frame of `realDelta` real seconds.
    void Step(float realDelta);
    // Tells every component of an active object that the application quits.
    void Quit();
    // Tells every component of an active object that the window gained or lost the focus /
    // that the application goes to or comes back from the background. Devices call these between
    // frames; components destroyed by an earlier one's hook are skipped.
    void ApplicationFocus(bool hasFocus);
    void ApplicationPause(bool pauseStatus);

    // --- Holding the game while the player is away ---
    // Game time stands still from now until the next press of a pointer, and that press (with
    // the rest of that pointer's steps) reaches nobody: it only ends the pause. While paused,
    // frames still run and draw, but game time, the frame deltas (scaled and unscaled), fixed
    // steps, tweens and routine waits of either clock do not move on. Real time does, so
    // whatever reads the calendar (the lives clock) keeps counting.
    void PauseUntilTouch();
    // Ends the pause without a touch (something else, such as a full-screen ad, took the screen).
    void EndPause();
    [[nodiscard]] bool IsPaused() const { return m_Paused; }

    [[nodiscard]] Time& GetTime() { return m_Time; }
    [[nodiscard]] const Time& GetTime() const { return m_Time; }
    [[nodiscard]] Random& GetRandom() { return m_Random; }
    [[nodiscard]] RoutineScheduler& GetRoutines() { return m_Routines; }
    [[nodiscard]] TweenManager& GetTweens() { return *m_Tweens; }
    [[nodiscard]] Resources& GetResources() { return m_Resources; }
    // The key-value store the player profile lives in; an in-memory one until a device store
    // is set (the desktop game sets its file store before building the first world).
    [[nodiscard]] IPreferenceStore& GetPreferences();
    void SetPreferences(std::unique_ptr<IPreferenceStore> store);
    // The vibration motor; a recording stand-in until a device is set.
    [[nodiscard]] IHaptics& GetHaptics();
    void SetHaptics(std::unique_ptr<IHaptics> haptics);
    // The audio device; a recording stand-in until a device is set.
    [[nodiscard]] IAudio& GetAudio();
    void SetAudio(std::unique_ptr<IAudio> audio);
    // Reads picture files; one that refuses every file until a decoder is set.
    [[nodiscard]] const IImageDecoder& GetImageDecoder();
    void SetImageDecoder(std::unique_ptr<IImageDecoder> decoder);
    // What frames are drawn on; none (nothing drawn) until one is set.
    [[nodiscard]] IRenderDevice* GetRenderDevice() const { return m_RenderDevice.get(); }
    void SetRenderDevice(std::unique_ptr<IRenderDevice> device);
    // Turns text into pixels; plain boxes until a font is set.
    [[nodiscard]] ITextRasterizer& GetTextRasterizer();
    void SetTextRasterizer(std::unique_ptr<ITextRasterizer> rasterizer);
    // Pointer events waiting for the next frame's input step.
    [[nodiscard]] InputQueue& GetInput() { return m_Input; }
    // Size of the drawing area in pixels: the render device's, or the headless default.
    [[nodiscard]] glm::ivec2 ScreenSize() const;
    void SetHeadlessScreenSize(glm::ivec2 size) { m_HeadlessScreenSize = size; }

    // Passes that put triangles into each drawn frame, in the order added (not owned).
    void AddDrawPass(IDrawPass* pass);
    void RemoveDrawPass(IDrawPass* pass);
    glm::vec4 ClearColor{0.09f, 0.11f, 0.16f, 1.0f};
    // Triangles of the last drawn frame, for tests to inspect.
    [[nodiscard]] const DrawList& LastDrawList() const { return *m_DrawList; }

    // Systems are not owned; remove one before it dies.
    void AddSystem(IWorldSystem* system);
    void RemoveSystem(IWorldSystem* system);

    // --- Sleeping between frames (a window that does not redraw an unchanged screen) ---
    // Real seconds the world can go without a frame and miss nothing it knows is due: 0 while
    // something moves or needs the next frame (a component waiting for its Start, a running
    // tween, a routine waiting for a frame, the end of one or a condition, a KeepAwake of the
    // last frame); otherwise until the first timed routine wait is over; infinity when nothing
    // waits. Input is the caller's to watch. Asked between frames; walks no objects.
    [[nodiscard]] double RealSecondsUntilDue() const;
    // Asks for the next frame: a component that moves things on its own in Update (particles in
    // flight) calls this in every frame it does.
    void KeepAwake() { m_KeepAwakeFrame = m_Time.FrameCount; }

private:
    friend class GameObject;
    friend class Component;

    template <class T>
    static void CollectActive(GameObject& object, std::vector<T*>& out) {
        if (!object.ActiveInHierarchy()) {
            return;
        }
        for (T* c : object.GetComponents<T>()) {
            out.push_back(c);
        }
        for (GameObject* child : object.GetChildren()) {
            CollectActive<T>(*child, out);
        }
    }

    [[nodiscard]] GameObject* FindFirstActive(
        const std::function<bool(const GameObject&)>& match) const;
    void RegisterHooks(Component& component);
    // Puts the component on its family's list or takes it off, as it now takes part or not.
    void SyncListed(Component& component);
    void QueueStart(Component& component);
    void RemoveRoot(GameObject& object);
    // Calls `hook` on every component of an active object, roots in order, depth first.
    void ForEachActiveComponent(const std::function<void(Component&)>& hook);
    void RunFixedSteps();
    void RunStarts();
    void RunUpdates();
    void FreeDestroyed();
    void Draw();
    // While paused, or while the press that ended the pause is still down: takes the press
    // (and that pointer's later steps) out of the pending input.
    void HoldBackPauseTouch();

    World* m_Previous = nullptr;
    Time m_Time;
    double m_FixedAccumulator = 0.0;
    Random m_Random;
    Resources m_Resources;
    RoutineScheduler m_Routines;
    std::unique_ptr<TweenManager> m_Tweens;
    std::unique_ptr<IPreferenceStore> m_Preferences;
    std::unique_ptr<IHaptics> m_Haptics;
    std::unique_ptr<IAudio> m_Audio;
    std::unique_ptr<IImageDecoder> m_ImageDecoder;
    std::unique_ptr<IRenderDevice> m_RenderDevice;
    std::unique_ptr<ITextRasterizer> m_TextRasterizer;
    std::unique_ptr<DrawList> m_DrawList;
    std::vector<IDrawPass*> m_DrawPasses;
    std::vector<IDrawPass*> m_PassesThisFrame;
    InputQueue m_Input;
    bool m_Paused = false;
    // The pointer whose press ended the pause, until it is lifted.
    std::optional<int> m_ResumingPointer;
    std::vector<PointerEvent> m_PauseInput;  // keeps its room from pause to pause
    glm::ivec2 m_HeadlessScreenSize{540, 960};
    std::vector<std::unique_ptr<GameObject>> m_Objects;
    std::vector<GameObject*> m_Roots;
    // The components whose Update (or FixedUpdate) the frame calls: those that take part
    // (enabled, on an object active in the hierarchy), kept in the order they were added to
    // their objects, which is the order they are called in. They join and leave as they start
    // and stop taking part, so the frame never looks at the pooled copies waiting off-board.
    class HookList {
    public:
        void Sync(Component& component, bool wanted, bool& member);
        // Calls `call` with each member in order that was added to its object before the pass
        // began. Members may join and leave meanwhile: one that joins after the current one is
        // called in this pass, one that leaves before its turn is not.
        template <class Call>
        void Run(uint64_t lastOrder, const Call& call);
        // Drops members that are gone or, once called, turned out not to want the hook.
        template <class Drop>
        void Prune(const Drop& drop);

    private:
        struct Entry {
            uint64_t Order = 0;
            Weak<Component> Item;
        };
        std::vector<Entry> m_Entries;
        std::size_t m_Next = 0;  // while a pass runs: the entry it calls next
    };
    void SyncHooks(Component& component, bool takesPart);

    HookList m_UpdateList;
    HookList m_FixedList;
    uint64_t m_LastHookOrder = 0;
    std::vector<Weak<Component>> m_StartQueue;
    std::vector<Weak<Component>> m_StartsRunning;  // the queue being started this frame
    std::vector<IWorldSystem*> m_Systems;
    std::vector<IWorldSystem*> m_SystemsThisFrame;
    struct ComponentList {
        std::vector<Component*> Items;
        uint64_t Version = 0;
    };
    // Indexed by detail::ListIdOf of the family.
    std::vector<ComponentList> m_Listed;
    uint64_t m_HierarchyVersion = 0;
    uint64_t m_TagVersion = 0;
    bool m_HasDestroyed = false;
    // Set when a component turned out not to override a per-frame hook.
    bool m_PruneHooks = false;
    bool m_TearingDown = false;
    // The frame in which KeepAwake was last called.
    int64_t m_KeepAwakeFrame = -1;
};

}  // namespace engine
