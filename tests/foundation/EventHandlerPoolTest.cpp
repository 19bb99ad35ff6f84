/*
 * Checks how handler wrappers travel between the event tables and the pool. Unregistering puts a
 * wrapper into the pool, and a later registration or GetInvokable call for the same wrapper type
 * takes it out again, last in, first out. The tests follow single wrappers by address, comparing
 * raw pointers taken while the wrapper was reachable. They rely on the fixture emptying the pool
 * beforehand, since a leftover wrapper would change which address comes out.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "EventBusTestSupport.h"
#include "engine/Delegate.h"
#include "foundation/EventHandler.h"
#include "foundation/EventID.h"
#include "foundation/InvokableAction.h"

namespace {

using bustest::Handler;
using bustest::kTables;
using bustest::ListOf;
using bustest::Publish;
using bustest::Recorder;
using bustest::Table;
using bustest::TestEndState;
using bustest::Unsubscribe;

// The pool of handler wrappers behind subscriptions.
class EventHandlerPoolTest : public bustest::EventBusFixture {};

TEST_F(EventHandlerPoolTest, RemovedWrapperIsReusedByTheNextRegistrationOfItsType) {
    Recorder first = MakeRecorder("first"), second = MakeRecorder("second");
    EventHandler::RegisterEvent(EventID::m_next_turn, Handler::Bind<&Recorder::OnEvent>(&first));
    // The raw pointer serves as an identity to compare with later and is not dereferenced after
    // the removal.
    const InvokableActionBase* wrapper =
        EventHandler::GetActionList(EventID::m_next_turn)->front().get();
    EventHandler::UnregisterEvent(EventID::m_next_turn, Handler::Bind<&Recorder::OnEvent>(&first));

    // A wrapper of another type does not take it from the pool...
    using StateHandler = engine::Delegate<void(TestEndState)>;
    EventHandler::RegisterEvent(EventID::m_end_game,
                                StateHandler::Bind<&Recorder::OnState>(&first));
    // The comparison means something because the first wrapper is still alive in the pool, so a
    // new allocation cannot land on its address.
    EXPECT_NE(EventHandler::GetActionList(EventID::m_end_game)->front().get(), wrapper);

    // ...the next one of the same type does, and now calls the new handler.
    EventHandler::RegisterEvent(EventID::m_start_turn, Handler::Bind<&Recorder::OnEvent>(&second));
    EXPECT_EQ(EventHandler::GetActionList(EventID::m_start_turn)->front().get(), wrapper);
    EventHandler::ExecuteEvent(EventID::m_start_turn);
    EXPECT_EQ(m_Trace, (std::vector<std::string>{"second"}));
}

TEST_F(EventHandlerPoolTest, PoolHandsBackTheLastReturnedWrapperFirst) {
    using Wrapper = InvokableAction<int>;
    auto first = EventHandler::GetInvokable<Wrapper>();
    auto second = EventHandler::GetInvokable<Wrapper>();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    Wrapper* firstAddress = first.get();
    Wrapper* secondAddress = second.get();
    // The order of these two returns decides the result: second ends on top of first, so the next
    // three requests yield second, first and then a newly made wrapper.
    EventHandler::ReturnInvokable(std::move(first));
    EventHandler::ReturnInvokable(std::move(second));

    // Another wrapper type has a stack of its own.
    auto other = EventHandler::GetInvokable<InvokableAction<TestEndState>>();
    // Compared as void pointers because the two wrapper types differ.
    EXPECT_NE(static_cast<void*>(other.get()), static_cast<void*>(firstAddress));
    EXPECT_NE(static_cast<void*>(other.get()), static_cast<void*>(secondAddress));

    auto again = EventHandler::GetInvokable<Wrapper>();
    auto andAgain = EventHandler::GetInvokable<Wrapper>();
    auto fresh = EventHandler::GetInvokable<Wrapper>();
    EXPECT_EQ(again.get(), secondAddress);
    EXPECT_EQ(andAgain.get(), firstAddress);
    EXPECT_NE(fresh, nullptr);
    EXPECT_NE(fresh.get(), firstAddress);
    EXPECT_NE(fresh.get(), secondAddress);
}

TEST_F(EventHandlerPoolTest, PrebuiltWrapperIsAppendedWithoutTakingFromThePool) {
    for (const Table& table : kTables) {
        SCOPED_TRACE(table.Label);
        m_Trace.clear();
        // Puts one known wrapper of the same type into the pool. If registering the prebuilt
        // wrapper drew from the pool, this one would be missing at the end.
        auto pooled = EventHandler::GetInvokable<InvokableAction<>>();
        InvokableAction<>* pooledAddress = pooled.get();
        EventHandler::ReturnInvokable(std::move(pooled));

        Recorder made = MakeRecorder("made");
        auto wrapper = std::make_unique<InvokableAction<>>();
        wrapper->Initialize(Handler::Bind<&Recorder::OnEvent>(&made));
        const InvokableActionBase* wrapperAddress = wrapper.get();
        if (table.Owner == nullptr) {
            EventHandler::RegisterEvent(EventID::m_do_effect, std::move(wrapper));
        } else {
            EventHandler::RegisterEvent(table.Owner, EventID::m_do_effect, std::move(wrapper));
        }
        EXPECT_EQ(ListOf(table, EventID::m_do_effect)->front().get(), wrapperAddress);
        Publish(table, EventID::m_do_effect);
        EXPECT_EQ(m_Trace, (std::vector<std::string>{"made"}));

        // Removing it by handler works as for any other subscription.
        Unsubscribe(table, EventID::m_do_effect, Handler::Bind<&Recorder::OnEvent>(&made));
        EXPECT_EQ(ListOf(table, EventID::m_do_effect), nullptr);
        auto next = EventHandler::GetInvokable<InvokableAction<>>();
        // The removed wrapper went on top of the seeded one, so it comes out first and the seeded
        // one second. Neither is handed back here, so the pass for the next table starts without
        // them in the pool.
        EXPECT_EQ(next.get(), wrapperAddress);
        auto afterIt = EventHandler::GetInvokable<InvokableAction<>>();
        EXPECT_EQ(afterIt.get(), pooledAddress);
    }
}

}  // namespace
