#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/StaticTables.h"
#include "engine/World.h"

// The quieter single-instance flavour: the accessor finds the component (inactive objects too)
// but never creates one and never logs; a second instance is left alone.
template <class T>
class Singleton : public engine::Component {
public:
    [[nodiscard]] static T* Instance() {
        engine::RegisterStaticReset(&ResetStatics);
        if (!s_instance) {
            if (engine::World* world = engine::World::Current()) {
                s_instance = world->FindObjectOfType<T>();
            }
        }
        if (!s_instance) {
            s_instance = FindObjectOfTypeInScene();
        }
        return s_instance.Get();
    }

    [[nodiscard]] static bool HasInstance() { return static_cast<bool>(s_instance); }

    // Roots in order, each with all its descendants, inactive ones included.
    [[nodiscard]] static T* FindObjectOfTypeInScene() {
        engine::World* world = engine::World::Current();
        if (world == nullptr) {
            return nullptr;
        }
        for (engine::GameObject* root : world->RootObjects()) {
            if (T* found = root->GetComponentInChildren<T>(true)) {
                return found;
            }
        }
        return nullptr;
    }

    void Destroy() {
        if (s_instance.Get() == static_cast<T*>(this)) {
            s_instance.Reset();
        }
    }

protected:
    void Awake() override {
        engine::RegisterStaticReset(&ResetStatics);
        if (!s_instance) {
            s_instance = static_cast<T*>(this);
        }
    }

    void OnDestroy() override { Destroy(); }

private:
    static void ResetStatics() { s_instance.Reset(); }

    static inline engine::Weak<T> s_instance;
};
