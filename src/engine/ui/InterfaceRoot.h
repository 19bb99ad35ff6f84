#pragma once

#include <memory>

#include "engine/Component.h"

namespace engine {
class World;
}

namespace engine::ui {

class InterfaceDrawPass;
class TouchDispatcher;

// Owns the world's interface machinery: the draw pass of the screens and the touch dispatcher.
// It lives on a root object named "Interface" that InstallInterface makes; the pass and the
// dispatcher are added to the world while the component takes part and removed when it stops
// (deactivated, destroyed, or the world torn down), so the world never calls into freed memory.
class InterfaceRoot final : public Component {
public:
    InterfaceRoot();
    ~InterfaceRoot() override;

    [[nodiscard]] InterfaceDrawPass& GetDrawPass() { return *m_DrawPass; }
    [[nodiscard]] TouchDispatcher& GetTouchDispatcher() { return *m_Dispatcher; }

    void OnEnable() override;
    void OnDisable() override;

    // The world's interface, if installed and active.
    [[nodiscard]] static InterfaceRoot* Find(World& world);

private:
    std::unique_ptr<InterfaceDrawPass> m_DrawPass;
    std::unique_ptr<TouchDispatcher> m_Dispatcher;
    bool m_Installed = false;
};

// Gives the world its interface (screens drawn over the world, touches to screens then world
// colliders). Installing again returns the one already there.
InterfaceRoot& InstallInterface(World& world);

}  // namespace engine::ui
