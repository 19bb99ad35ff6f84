/*
 * Covers the bookkeeping of subscriptions: what a removal takes out, when a name or an owner
 * disappears from its table, which registrations are refused, and what a reset clears. Most cases
 * register, remove, and then look at the list for the name, where a null list means that the name
 * is gone. Behaviour common to both tables is run once for the global table and once for an
 * owner's. The recorders are locals whose addresses the handlers hold, so no event is published
 * after they go out of scope.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "EventBusTestSupport.h"
#include "engine/Log.h"
#include "engine/StaticTables.h"
#include "foundation/EventHandler.h"
#include "foundation/EventID.h"
#include "foundation/InvokableAction.h"

namespace {

using bustest::Handler;
using bustest::kOwnerA;
using bustest::kTables;
using bustest::ListOf;
using bustest::Publish;
using bustest::Recorder;
using bustest::Subscribe;
using bustest::Table;
using bustest::Unsubscribe;

// A wrapper type of its own that counts live instances, to see what the pool frees.
struct CountedAction final : InvokableActionBase {
    static inline int s_Alive = 0;
    CountedAction() { ++s_Alive; }
    // Copying is ruled out because a copy would skip the counting constructor yet still count down
    // when destroyed, which would leave s_Alive too low.
    CountedAction(const CountedAction&) = delete;
    CountedAction& operator=(const CountedAction&) = delete;
    ~CountedAction() override { --s_Alive; }
};

// Subscribing and unsubscribing: which entry a removal takes, when a name or an owner leaves its
// table, what is refused, and emptying the bus.
class EventHandlerRegistrationTest : public bustest::EventBusFixture {};

TEST_F(EventHandlerRegistrationTest, DuplicateRunsTwiceAndOneUnregisterRemovesTheFirst) {
    for (const Table& table : kTables) {
        SCOPED_TRACE(table.Label);
        m_Trace.clear();
        Recorder twice = MakeRecorder("X"), once = MakeRecorder("Y");
        const Handler x = Handler::Bind<&Recorder::OnEvent>(&twice);
        // X is subscribed on both sides of Y so that a later removal shows which of the two X
        // entries it took.
        Subscribe(table, EventID::m_start_game, x);
        Subscribe(table, EventID::m_start_game, Handler::Bind<&Recorder::OnEvent>(&once));
        Subscribe(table, EventID::m_start_game, x);
        Publish(table, EventID::m_start_game);
        EXPECT_EQ(m_Trace, (std::vector<std::string>{"X", "Y", "X"}));

        // The oldest X goes, so the remaining X is still the newest subscription.
        m_Trace.clear();
        // The list holds X, Y, X from oldest to newest. Taking the oldest leaves Y, X, which runs
        // as X, Y because the newest goes first; taking the newest instead would have run as Y, X.
        Unsubscribe(table, EventID::m_start_game, x);
        Publish(table, EventID::m_start_game);
        EXPECT_EQ(m_Trace, (std::vector<std::string>{"X", "Y"}));

        m_Trace.clear();
        Unsubscribe(table, EventID::m_start_game, x);
        Publish(table, EventID::m_start_game);
        EXPECT_EQ(m_Trace, (std::vector<std::string>{"Y"}));
    }
}

TEST_F(EventHandlerRegistrationTest, UnregisteringAnotherHandlerRemovesNothing) {
    Recorder subscribed = MakeRecorder("S"), stranger = MakeRecorder("T");
    const struct Case {
        const char* Label;
        Handler Removed;
    } cases[] = {
        {"same object, other method", Handler::Bind<&Recorder::OnOther>(&subscribed)},
        {"other object, same method", Handler::Bind<&Recorder::OnEvent>(&stranger)},
    };
    for (const Table& table : kTables) {
        // Subscribed once per table and kept for both cases, so a removal that wrongly matched in
        // the first case would also fail the second.
        Subscribe(table, EventID::m_next_turn, Handler::Bind<&Recorder::OnEvent>(&subscribed));
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << table.Label << ", " << c.Label);
            Unsubscribe(table, EventID::m_next_turn, c.Removed);
            const auto list = ListOf(table, EventID::m_next_turn);
            // Has to stop the test on failure, because the next line dereferences the list.
            ASSERT_NE(list, nullptr);
            EXPECT_EQ(list->size(), 1u);
        }
    }
}

TEST_F(EventHandlerRegistrationTest, NameIsRemovedWithItsLastHandler) {
    for (const Table& table : kTables) {
        SCOPED_TRACE(table.Label);
        Recorder bin = MakeRecorder("bin");
        const Handler handler = Handler::Bind<&Recorder::OnEvent>(&bin);
        Subscribe(table, EventID::m_delete_monster, handler);
        // The same handler twice, so the first removal leaves a list of one and the name must
        // stay; the second empties the list and takes the name along.
        Subscribe(table, EventID::m_delete_monster, handler);
        Unsubscribe(table, EventID::m_delete_monster, handler);
        EXPECT_NE(ListOf(table, EventID::m_delete_monster), nullptr);
        Unsubscribe(table, EventID::m_delete_monster, handler);
        EXPECT_EQ(ListOf(table, EventID::m_delete_monster), nullptr);
    }
}

TEST_F(EventHandlerRegistrationTest, OwnerIsRemovedWithItsLastName) {
    Recorder piece = MakeRecorder("piece");
    const Handler handler = Handler::Bind<&Recorder::OnEvent>(&piece);
    // Two names under one owner. Removing the first must drop that name alone, and the owner's
    // table goes when the second leaves it empty.
    EventHandler::RegisterEvent(&kOwnerA, EventID::m_despawn, handler);
    EventHandler::RegisterEvent(&kOwnerA, EventID::m_start_game, handler);

    EventHandler::UnregisterEvent(&kOwnerA, EventID::m_despawn, handler);
    EXPECT_TRUE(EventHandler::HasEventTable(&kOwnerA));
    EXPECT_EQ(EventHandler::GetActionList(&kOwnerA, EventID::m_despawn), nullptr);
    EXPECT_NE(EventHandler::GetActionList(&kOwnerA, EventID::m_start_game), nullptr);

    EventHandler::UnregisterEvent(&kOwnerA, EventID::m_start_game, handler);
    EXPECT_FALSE(EventHandler::HasEventTable(&kOwnerA));
}

TEST_F(EventHandlerRegistrationTest, MissingHandlerIsRefusedAndUninitializedWrapperIsHarmless) {
    engine::LogCapture capture;
    EventHandler::RegisterEvent(EventID::m_start_game, Handler{});
    EventHandler::RegisterEvent(&kOwnerA, EventID::m_start_game, Handler{});
    EventHandler::RegisterEvent(EventID::m_start_game, std::unique_ptr<InvokableActionBase>{});
    // All three refusals, global handler, per-owner handler and null wrapper, log the same text,
    // hence a count of three.
    EXPECT_EQ(capture.Count(engine::LogLevel::ERROR,
                            "EventHandler: empty handler for \"start_game\" not registered"),
              3);
    EXPECT_EQ(EventHandler::GetActionList(EventID::m_start_game), nullptr);
    // A refused registration must not leave an empty table behind for the owner.
    EXPECT_FALSE(EventHandler::HasEventTable(&kOwnerA));

    // A wrapper that was never given a handler is kept but calls nothing.
    EventHandler::RegisterEvent(EventID::m_start_game, std::make_unique<InvokableAction<>>());
    EventHandler::ExecuteEvent(EventID::m_start_game);
    EXPECT_EQ(EventHandler::GetActionList(EventID::m_start_game)->size(), 1u);
}

TEST_F(EventHandlerRegistrationTest, RemovalCheckKeepsNamesWhoseListIsNotEmpty) {
    Recorder subscriber = MakeRecorder("S");
    EventHandler::RegisterEvent(EventID::m_next_turn,
                                Handler::Bind<&Recorder::OnEvent>(&subscriber));
    EventHandler::RegisterEvent(&kOwnerA, EventID::m_next_turn,
                                Handler::Bind<&Recorder::OnEvent>(&subscriber));
    // Empty, but not the list stored under the name. A check that went by the emptiness of its
    // argument alone would drop a name that still has a subscriber.
    const EventHandler::ActionList strayEmptyList;
    // The first pointer is taken from a shared_ptr that ends with the initialisation, so it
    // depends on the table still holding the list. That holds as long as the name stays registered
    // through both cases.
    const struct Case {
        const char* Label;
        const EventHandler::ActionList* List;
    } cases[] = {
        {"its own list, not empty", EventHandler::GetActionList(EventID::m_next_turn).get()},
        {"an empty list it does not hold", &strayEmptyList},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Label);
        EventHandler::CheckForEventRemoval(EventID::m_next_turn, *c.List);
        EventHandler::CheckForEventRemoval(&kOwnerA, EventID::m_next_turn, *c.List);
        EXPECT_NE(EventHandler::GetActionList(EventID::m_next_turn), nullptr);
        EXPECT_NE(EventHandler::GetActionList(&kOwnerA, EventID::m_next_turn), nullptr);
    }
}

TEST_F(EventHandlerRegistrationTest, StaticResetEmptiesTablesAndPool) {
    Recorder subscriber = MakeRecorder("S");
    EventHandler::RegisterEvent(EventID::m_next_turn,
                                Handler::Bind<&Recorder::OnEvent>(&subscriber));
    EventHandler::RegisterEvent(&kOwnerA, EventID::m_next_turn,
                                Handler::Bind<&Recorder::OnEvent>(&subscriber));
    // Handed straight to the pool without ever being registered, so after this the pool is what
    // keeps the instance alive and s_Alive stays at 1.
    EventHandler::ReturnInvokable(std::make_unique<CountedAction>());
    ASSERT_EQ(CountedAction::s_Alive, 1);

    engine::ResetStaticTables();
    EXPECT_EQ(CountedAction::s_Alive, 0);
    EXPECT_EQ(EventHandler::GetActionList(EventID::m_next_turn), nullptr);
    EXPECT_FALSE(EventHandler::HasEventTable(&kOwnerA));
    // Publishing to the cleared names must find nothing to call; the empty trace below confirms it
    // for both tables.
    EventHandler::ExecuteEvent(EventID::m_next_turn);
    EventHandler::ExecuteEvent(&kOwnerA, EventID::m_next_turn);
    EXPECT_TRUE(m_Trace.empty());

    // The bus works as new afterwards.
    EventHandler::RegisterEvent(EventID::m_next_turn,
                                Handler::Bind<&Recorder::OnEvent>(&subscriber));
    EventHandler::ExecuteEvent(EventID::m_next_turn);
    EXPECT_EQ(m_Trace, (std::vector<std::string>{"S"}));
}

}  // namespace
