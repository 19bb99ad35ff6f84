#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/Delegate.h"
#include "engine/StaticTables.h"
#include "foundation/EventHandler.h"

// What the event bus tests share: recorders, the two tables a case can run against, and a
// fixture that empties the bus around every test.
namespace bustest {

using Handler = engine::Delegate<void()>;

// Stand-ins for the game's argument types.
enum class TestEndState { WIN, LOSE };
struct TestMonster {
    int Id = 0;
};

// Appends its name to a shared trace whenever it is called.
struct Recorder {
    std::string Name;
    std::vector<std::string>* Trace = nullptr;

    void OnEvent() { Trace->push_back(Name); }
    void OnOther() { Trace->push_back(Name + ":other"); }
    void OnState(TestEndState state) {
        Trace->push_back(Name + (state == TestEndState::WIN ? ":win" : ":lose"));
    }
    void OnTarget(TestMonster* target) {
        Trace->push_back(Name + ":" + std::to_string(target->Id));
    }
};

// Which table a case runs against: the global one (no owner) or one owner's.
struct Table {
    const char* Label;
    const void* Owner;
};

// Owner keys: only their addresses matter.
inline constexpr int kOwnerA = 1;
inline constexpr int kOwnerB = 2;
inline constexpr int kOwnerWithoutEvents = 3;
inline constexpr Table kGlobal{"global", nullptr};
inline constexpr Table kTables[] = {kGlobal, {"per owner", &kOwnerA}};

template <typename... Args>
void Subscribe(const Table& table, std::string_view name, EventHandler::Action<Args...> action) {
    if (table.Owner == nullptr) {
        EventHandler::RegisterEvent(name, action);
    } else if constexpr (sizeof...(Args) <= EventHandler::kMaxOwnerArguments) {
        EventHandler::RegisterEvent(table.Owner, name, action);
    } else {
        ADD_FAILURE() << "the per-owner table takes at most six arguments";
    }
}

template <typename... Args>
void Unsubscribe(const Table& table, std::string_view name, EventHandler::Action<Args...> action) {
    if (table.Owner == nullptr) {
        EventHandler::UnregisterEvent(name, action);
    } else if constexpr (sizeof...(Args) <= EventHandler::kMaxOwnerArguments) {
        EventHandler::UnregisterEvent(table.Owner, name, action);
    } else {
        ADD_FAILURE() << "the per-owner table takes at most six arguments";
    }
}

template <typename... Args>
void Publish(const Table& table, std::string_view name, std::type_identity_t<Args>... args) {
    if (table.Owner == nullptr) {
        EventHandler::ExecuteEvent<Args...>(name, args...);
    } else if constexpr (sizeof...(Args) <= EventHandler::kMaxOwnerArguments) {
        EventHandler::ExecuteEvent<Args...>(table.Owner, name, args...);
    } else {
        ADD_FAILURE() << "the per-owner table takes at most six arguments";
    }
}

inline std::shared_ptr<const EventHandler::ActionList> ListOf(const Table& table,
                                                              std::string_view name) {
    return table.Owner == nullptr ? EventHandler::GetActionList(name)
                                  : EventHandler::GetActionList(table.Owner, name);
}

// A bus emptied before and after every test, and a trace the test's recorders append to.
class EventBusFixture : public ::testing::Test {
protected:
    void SetUp() override { engine::ResetStaticTables(); }
    void TearDown() override { engine::ResetStaticTables(); }

    Recorder MakeRecorder(std::string name) { return Recorder{std::move(name), &m_Trace}; }

    std::vector<std::string> m_Trace;
};

}  // namespace bustest
