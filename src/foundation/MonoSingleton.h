#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/StaticTables.h"
#include "engine/TypeName.h"
#include "engine/World.h"

// A component class with one global instance, reached through T::Instance(). The instance is
// the first component of type T found in the world; when there is none the accessor makes a
// temporary one (and says so). A second component of the class destroys itself when it wakes.
// Deriving classes that override Awake call SingletonAwake() first and stop if it returns false.
template <class T>
class MonoSingleton : public engine::Component {
public:
    [[nodiscard]] static T* Instance() {
        EnsureReset();
        if (T* existing = s_Instance.Get()) {
            return existing;
        }
        engine::World* world = engine::World::Current();
        if (world == nullptr) {
            return nullptr;
        }
        s_Instance = world->FindObjectOfType<T>();
        if (!s_Instance) {
            const std::string& name = engine::TypeName<T>();
            engine::Log::Warning("No instance of " + name + ", a temporary one is created.");
            s_isTemporaryInstance = true;
            engine::GameObject& holder = world->CreateObject("Temp Instance of " + name);
            holder.AddComponent<T>();
            s_Instance = holder.GetComponent<T>();
            if (!s_Instance) {
                engine::Log::Error("Problem during the creation of " + name);
                return nullptr;
            }
        }
        InitOnce();
        return s_Instance.Get();
    }

    // The registered instance, without searching or creating one: for code that may run while
    // the world is torn down and must not bring an instance back.
    [[nodiscard]] static T* Existing() {
        EnsureReset();
        return s_Instance.Get();
    }

    [[nodiscard]] static bool isTemporaryInstance() { return s_isTemporaryInstance; }
    static void SetisTemporaryInstance(bool value) { s_isTemporaryInstance = value; }

protected:
    // The creation step every deriving class runs first. False when this component was a
    // second instance and has destroyed itself.
    bool SingletonAwake() {
        EnsureReset();
        T* self = static_cast<T*>(this);
        if (!s_Instance) {
            s_Instance = self;
        } else if (s_Instance.Get() != self) {
            engine::Log::Error("Another instance of " + engine::TypeName<T>() +
                               " is already exist! Destroying self...");
            GetGameObject().DestroyComponent(*this);
            return false;
        }
        InitOnce();
        return true;
    }

    void Awake() override { SingletonAwake(); }

    // Runs once per class, when the first instance registers or is first reached.
    virtual void Init() {}

    void OnApplicationQuit() override { s_Instance.Reset(); }

private:
    static void InitOnce() {
        if (!s_isInitialized) {
            s_isInitialized = true;
            // Through the base: a deriving class may have other members named Init.
            static_cast<MonoSingleton*>(s_Instance.Get())->Init();
        }
    }

    static void EnsureReset() { engine::RegisterStaticReset(&ResetStatics); }

    static void ResetStatics() {
        s_Instance.Reset();
        s_isTemporaryInstance = false;
        s_isInitialized = false;
    }

    static inline engine::Weak<T> s_Instance;
    static inline bool s_isTemporaryInstance = false;
    static inline bool s_isInitialized = false;
};
