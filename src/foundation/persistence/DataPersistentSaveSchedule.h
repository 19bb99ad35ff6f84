#pragma once

#include <string>
#include <vector>

#include "engine/Component.h"
#include "foundation/persistence/PersistentRef.h"

// One queued save.
struct Instruction {
    std::string path;
    PersistentRef data;
    bool saveInPersistent = true;
};

// Defers saves to the next fixed-rate step and writes each object once however often it was
// queued meanwhile, with the state it has when the step runs, to the path of its first request.
// One instance lives in the current world, on an object named "DataPersistentSaveSchedule"
// created on first use; saves still queued when that world goes away are lost, and the next
// world gets a new schedule.
class DataPersistentSaveSchedule final : public engine::Component {
public:
    // Seconds the schedule waits after writing before it writes again.
    static constexpr float Cooldown = 0.05f;

    // The schedule of the current world, created when there is none; null without a world.
    [[nodiscard]] static DataPersistentSaveSchedule* Instance();

    // Appends the request, unless `data` is absent or the same object is already queued (then
    // the new request is dropped, whatever its path or flag).
    void QueueSave(const std::string& path, const PersistentRef& data, bool saveInPersistentFolder);

    [[nodiscard]] const std::vector<Instruction>& GetQueueSave() const { return queueSave; }
    [[nodiscard]] float GetCooldownSave() const { return cooldownSave; }

    // Each step takes its duration off the cooldown; once that is at most Cooldown the cooldown
    // restarts and every queued save is written in order, then the queue is emptied. With
    // 0.02 s steps that is every step.
    void FixedUpdate() override;
    void OnDestroy() override;

private:
    static void ResetStatics();

    std::vector<Instruction> queueSave;
    float cooldownSave = 0.0f;
};
