/*
 * Holds pending saves on a world component and writes them from its fixed-rate step. Instance()
 * finds or creates that component and remembers it through a weak reference, which the static
 * reset and OnDestroy clear. QueueSave only records the request; the object is encoded when
 * FixedUpdate hands the entry to DataPersistent::SaveDataNoWait.
 */
#include "foundation/persistence/DataPersistentSaveSchedule.h"

#include <cstddef>

#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/StaticTables.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "foundation/persistence/DataPersistent.h"

namespace {

engine::Weak<DataPersistentSaveSchedule> s_Schedule;

}  // namespace

DataPersistentSaveSchedule* DataPersistentSaveSchedule::Instance() {
    if (DataPersistentSaveSchedule* existing = s_Schedule.Get()) {
        return existing;
    }
    engine::World* world = engine::World::Current();
    if (world == nullptr) {
        return nullptr;
    }
    engine::RegisterStaticReset(&ResetStatics);
    s_Schedule = world->FindObjectOfType<DataPersistentSaveSchedule>();
    // A component already present in the world is preferred; a holder object is created only when
    // the search finds none.
    if (!s_Schedule) {
        engine::GameObject& holder = world->CreateObject("DataPersistentSaveSchedule");
        s_Schedule = &holder.AddComponent<DataPersistentSaveSchedule>();
    }
    return s_Schedule.Get();
}

void DataPersistentSaveSchedule::QueueSave(const std::string& path, const PersistentRef& data,
                                           bool saveInPersistentFolder) {
    if (!data.Alive()) {
        return;
    }
    for (const Instruction& queued : queueSave) {
        // Entries are matched by object alone, so the path and flag of the first request stand
        // until it is written.
        if (queued.data == data) {
            return;
        }
    }
    queueSave.push_back(Instruction{path, data, saveInPersistentFolder});
}

void DataPersistentSaveSchedule::FixedUpdate() {
    cooldownSave -= GetTime().DeltaTime;
    if (cooldownSave > Cooldown) {
        return;
    }
    cooldownSave = Cooldown;
    // A write may queue new saves (an object's conversion may save another one): those stay for
    // the next step, and the loop reads by index because appending may move the queue.
    const std::size_t count = queueSave.size();
    for (std::size_t i = 0; i < count; ++i) {
        // Copied and not referenced, since an append during the write could leave a reference
        // dangling.
        const Instruction instruction = queueSave[i];
        static_cast<void>(DataPersistent::SaveDataNoWait(instruction.path, instruction.data,
                                                         instruction.saveInPersistent));
    }
    // Removes just the entries handled above, whether or not their write succeeded: with 3 queued
    // at the start and 1 added meanwhile, the first 3 go and the new one stays.
    queueSave.erase(queueSave.begin(), queueSave.begin() + static_cast<std::ptrdiff_t>(count));
}

void DataPersistentSaveSchedule::OnDestroy() {
    // Destroying some other instance must not unregister the one in use.
    if (s_Schedule.Get() == this) {
        s_Schedule.Reset();
    }
}

void DataPersistentSaveSchedule::ResetStatics() {
    s_Schedule.Reset();
}
