/*
 * Checks the delayed form of saving, in which SaveData queues an object and a schedule living in
 * the world writes it at a later fixed step. The tests queue requests, advance the world, and then
 * look at the files and success lines. The queue does not own the objects: what is written is
 * their state at the step, and an object gone by then is skipped silently. The schedule is created
 * on demand for a world, and its pending requests end with that world.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "PersistenceFixture.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "foundation/persistence/DataPersistent.h"
#include "foundation/persistence/DataPersistentSaveSchedule.h"

namespace {

// Enough frames for a new schedule to start and run a few fixed-rate steps.
constexpr float kFewSteps = 0.1f;

class DataPersistentSaveScheduleTest : public PersistenceTest {
protected:
    [[nodiscard]] std::optional<Profile> Saved(const std::string& name) {
        return DataPersistent::ReadDataExist<Profile>(name, true);
    }
    // Matches the common ending of the success message, so this counts finished writes whatever
    // the file name.
    [[nodiscard]] int SuccessLines() {
        return Log().CountContaining(engine::LogLevel::INFO, " success!</color>");
    }
};

TEST_F(DataPersistentSaveScheduleTest, QueuedSaveIsWrittenAtAFixedStepWithTheStateThen) {
    auto profile = std::make_shared<Profile>(Profile{"Mira", 10, {}});
    DataPersistent::SaveData("profile.dat", profile, true);
    // The request itself must not touch the disk.
    EXPECT_FALSE(std::filesystem::exists(DataFolder() / "profile.dat"));

    // Changed after the request and before the step. Finding 99 and not 10 in the file shows that
    // the object is read when it is written, not copied when it is queued.
    profile->Coins = 99;
    m_World.Advance(kFewSteps);
    EXPECT_EQ(Saved("profile.dat"), (Profile{"Mira", 99, {}}));

    // The queue was emptied: more steps write nothing more.
    m_World.Advance(kFewSteps);
    EXPECT_EQ(SuccessLines(), 1);

    // A later request is written at the next step.
    profile->Coins = 5;
    DataPersistent::SaveData("profile.dat", profile, true);
    m_World.Advance(kFewSteps);
    EXPECT_EQ(Saved("profile.dat"), (Profile{"Mira", 5, {}}));
    EXPECT_EQ(SuccessLines(), 2);
}

TEST_F(DataPersistentSaveScheduleTest, SecondRequestForTheSameObjectWithinAStepIsDropped) {
    auto profile = std::make_shared<Profile>(Profile{"Mira", 10, {}});
    DataPersistent::SaveData("first.dat", profile, true);
    DataPersistent::SaveData("second.dat", profile, true);
    // The object alone decides what counts as a repeat: another name, or a path outside the data
    // folder, does not make a new request. The first one wins.
    DataPersistent::SaveData((Outside() / "third.dat").string(), profile, false);
    m_World.Advance(kFewSteps);

    EXPECT_EQ(AllFiles(), std::vector<std::string>{"player/first.dat"});
    EXPECT_EQ(SuccessLines(), 1);
}

TEST_F(DataPersistentSaveScheduleTest, DifferentObjectsAreWrittenInQueueOrder) {
    auto mira = std::make_shared<Profile>(Profile{"Mira", 1, {}});
    auto oren = std::make_shared<Profile>(Profile{"Oren", 2, {}});
    engine::GameObject& holder = m_World.World().CreateObject("Chest");
    Chest& chest = holder.AddComponent<Chest>();
    chest.Gold = 40;
    // This order differs from both the order of creation and the alphabetical order of the files,
    // so neither could pass for queue order.
    DataPersistent::SaveData("oren.dat", oren, true);
    DataPersistent::SaveData("chest.dat", &chest, true);
    DataPersistent::SaveData("mira.dat", mira, true);
    // Leaves only the lines of the coming step, since the whole log is compared with the three
    // expected messages.
    Log().Clear();
    m_World.Advance(kFewSteps);

    std::vector<std::string> written;
    for (const engine::LogEntry& entry : Log().Entries()) {
        written.push_back(entry.Message);
    }
    const auto line = [&](const char* name) {
        return "<color=green>Saving " + (DataFolder() / name).string() + " success!</color>";
    };
    EXPECT_EQ(written,
              (std::vector<std::string>{line("oren.dat"), line("chest.dat"), line("mira.dat")}));
    EXPECT_EQ(Saved("mira.dat"), *mira);
    EXPECT_EQ(Saved("oren.dat"), *oren);
}

TEST_F(DataPersistentSaveScheduleTest, AbsentObjectChangesNothing) {
    struct Case {
        const char* Name;
        // Queues a save of an object that is absent or goes away before the step.
        std::function<void(engine::World&)> Queue;
    };
    const Case cases[] = {
        {"no object",
         [](engine::World&) {
             // The null pointers are typed, so that both forms of the call are covered: shared
             // pointer and raw pointer.
             DataPersistent::SaveData("gone.dat", std::shared_ptr<Profile>(), true);
             const Chest* none = nullptr;
             DataPersistent::SaveData("gone.dat", none, true);
         }},
        {"world object destroyed before the request",
         [](engine::World& world) {
             engine::GameObject& holder = world.CreateObject("Chest");
             Chest& chest = holder.AddComponent<Chest>();
             world.Destroy(holder);
             DataPersistent::SaveData("gone.dat", &chest, true);
         }},
        {"world object destroyed before the step",
         [](engine::World& world) {
             engine::GameObject& holder = world.CreateObject("Chest");
             // The component is alive when queued and gone at the step, so checking it at the time
             // of the request is not enough.
             DataPersistent::SaveData("gone.dat", &holder.AddComponent<Chest>(), true);
             world.Destroy(holder);
         }},
        {"object released before the step",
         [](engine::World&) {
             auto profile = std::make_shared<Profile>();
             // `profile` is the sole owner and dies when the lambda returns. If the queue kept the
             // object alive, gone.dat would be written.
             DataPersistent::SaveData("gone.dat", profile, true);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Log().Clear();
        c.Queue(m_World.World());
        m_World.Advance(kFewSteps);

        EXPECT_TRUE(AllFiles().empty());
        // An absent object counts as nothing to do, so not even a warning is expected.
        EXPECT_EQ(LogLines(), 0);
    }
}

TEST_F(DataPersistentSaveScheduleTest, AbsentObjectCreatesNoSchedule) {
    DataPersistent::SaveData("gone.dat", std::shared_ptr<Profile>(), true);
    EXPECT_EQ(m_World.World().Find("DataPersistentSaveSchedule"), nullptr);

    // The temporary owner dies at the end of this statement, yet the schedule is created, because
    // the object existed when the request was made.
    DataPersistent::SaveData("kept.dat", std::make_shared<Profile>(), true);
    engine::GameObject* holder = m_World.World().Find("DataPersistentSaveSchedule");
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->GetComponent<DataPersistentSaveSchedule>(),
              DataPersistentSaveSchedule::Instance());
}

TEST_F(DataPersistentSaveScheduleTest, SavesQueuedInAnEndedWorldAreLostAndTheNextWorldGetsItsOwn) {
    auto profile = std::make_shared<Profile>(Profile{"Mira", 7, {}});
    {
        // This world ends at the closing brace without having been advanced, so its request never
        // reaches a step.
        TestWorld earlier(EmptyWorld());
        DataPersistent::SaveData("lost.dat", profile, true);
        ASSERT_NE(earlier.World().Find("DataPersistentSaveSchedule"), nullptr);
    }
    TestWorld later(EmptyWorld());
    later.Advance(kFewSteps);
    EXPECT_FALSE(std::filesystem::exists(DataFolder() / "lost.dat"));
    // Advancing a world does not create a schedule; a request does. Finding none here also shows
    // that the earlier world's schedule was not carried over.
    EXPECT_EQ(later.World().Find("DataPersistentSaveSchedule"), nullptr);

    DataPersistent::SaveData("kept.dat", profile, true);
    EXPECT_NE(later.World().Find("DataPersistentSaveSchedule"), nullptr);
    later.Advance(kFewSteps);
    // `profile` stayed alive throughout, so lost.dat is missing because its world ended, not
    // because the object was released.
    EXPECT_EQ(Saved("kept.dat"), *profile);
}

}  // namespace
