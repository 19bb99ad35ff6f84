/*
 * Connects the draw pass and the touch dispatcher to the world while the component is enabled. The
 * component owns both and the world gets raw pointers, so OnDisable must take them out before they
 * are destroyed.
 */
#include "engine/ui/InterfaceRoot.h"

#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/ui/InterfaceDrawPass.h"
#include "engine/ui/TouchDispatcher.h"

namespace engine::ui {

InterfaceRoot::InterfaceRoot()
    : m_DrawPass(std::make_unique<InterfaceDrawPass>()),
      m_Dispatcher(std::make_unique<TouchDispatcher>()) {}

// Defined here, where both owned types are complete, as unique_ptr needs that to delete them.
InterfaceRoot::~InterfaceRoot() = default;

void InterfaceRoot::OnEnable() {
    World& world = GetWorld();
    world.AddDrawPass(m_DrawPass.get());
    world.AddSystem(m_Dispatcher.get());
    m_Installed = true;
}

void InterfaceRoot::OnDisable() {
    // Makes a repeated call, or one with no OnEnable before it, do nothing.
    if (!m_Installed) {
        return;
    }
    World& world = GetWorld();
    world.RemoveDrawPass(m_DrawPass.get());
    world.RemoveSystem(m_Dispatcher.get());
    m_Installed = false;
}

InterfaceRoot* InterfaceRoot::Find(World& world) {
    // Looks at root objects only, so the component must sit directly on one to be found.
    for (GameObject* root : world.RootObjects()) {
        if (!root->ActiveInHierarchy()) {
            continue;
        }
        if (auto* found = root->GetComponent<InterfaceRoot>();
            found != nullptr && found->IsEnabled()) {
            return found;
        }
    }
    return nullptr;
}

InterfaceRoot& InstallInterface(World& world) {
    if (InterfaceRoot* existing = InterfaceRoot::Find(world)) {
        return *existing;
    }
    return world.CreateObject("Interface").AddComponent<InterfaceRoot>();
}

}  // namespace engine::ui
