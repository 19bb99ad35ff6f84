#include "engine/Component.h"

#include "engine/GameObject.h"
#include "engine/World.h"

namespace engine {

int detail::NextListId() {
    static int next = 0;
    return next++;
}

World& Component::GetWorld() const {
    return m_GameObject->GetWorld();
}

const Time& Component::GetTime() const {
    return m_GameObject->GetWorld().GetTime();
}

bool Component::IsActiveAndEnabled() const {
    return m_Enabled && !IsDestroyed() && m_GameObject != nullptr &&
           m_GameObject->ActiveInHierarchy();
}

void Component::SetEnabled(bool enabled) {
    if (m_Enabled == enabled || IsDestroyed()) {
        return;
    }
    m_Enabled = enabled;
    if (m_GameObject == nullptr) {
        return;
    }
    // On or off its family's list before its own hook runs, so the hook sees the new state.
    GetWorld().SyncListed(*this);
    if (!m_GameObject->ActiveInHierarchy() || !m_Awoken) {
        return;
    }
    if (enabled) {
        OnEnable();
        if (IsActiveAndEnabled()) {
            GetWorld().QueueStart(*this);
        }
    } else {
        OnDisable();
    }
}

RoutineHandle Component::StartRoutine(Routine routine) {
    if (!IsActiveAndEnabled()) {
        return {};  // an inactive object runs no routines; the routine is dropped unrun
    }
    return GetWorld().GetRoutines().Start(std::move(routine), this);
}

void Component::StopRoutine(const RoutineHandle& handle) {
    GetWorld().GetRoutines().Stop(handle);
}

void Component::StopAllRoutines() {
    GetWorld().GetRoutines().StopAll(this);
}

void Component::Update() {
    m_WantsUpdate = false;
}

void Component::FixedUpdate() {
    m_WantsFixedUpdate = false;
}

}  // namespace engine
