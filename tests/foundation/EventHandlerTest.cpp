/*
 * Tests what happens between a publication and its handlers. Handlers run from the newest to the
 * oldest, and many cases subscribe recorders, publish, and compare the shared trace with the
 * expected order. Other cases let a handler change the bus while it runs: subscribe, unsubscribe,
 * publish again, throw or reset everything. Cases that run against both tables use the helpers
 * that pick the global or the per-owner call. The last part measures allocations by reading a
 * counter before and after a warmed-up stretch of work, so whatever needs memory has to happen
 * before the first reading.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "AllocationCounting.h"
#include "EventBusTestSupport.h"
#include "engine/Component.h"
#include "engine/Delegate.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/StaticTables.h"
#include "engine/World.h"
#include "foundation/EventHandler.h"
#include "foundation/EventID.h"

namespace {

using bustest::Handler;
using bustest::kGlobal;
using bustest::kOwnerA;
using bustest::kOwnerB;
using bustest::kOwnerWithoutEvents;
using bustest::kTables;
using bustest::ListOf;
using bustest::Publish;
using bustest::Recorder;
using bustest::Subscribe;
using bustest::Table;
using bustest::TestEndState;
using bustest::TestMonster;
using bustest::Unsubscribe;

// Counts in an int, where a Recorder would append strings to a vector. Its handlers can therefore
// run inside a measured stretch without allocating anything themselves.
struct Counter {
    int Calls = 0;
    void OnEvent() { ++Calls; }
    void OnMonster(TestMonster* monster) { Calls += monster->Id; }
};

// Records every argument tuple it receives.
template <typename... Args>
struct ArgumentSink {
    // Keeps whole tuples, so one comparison checks the number, order and values of the arguments
    // together.
    std::vector<std::tuple<Args...>> Received;
    void On(Args... args) { Received.emplace_back(args...); }
};

// Subscribes, publishes `values`, unsubscribes and publishes again.
template <typename... Args>
void ExpectRoundTrip(const Table& table, Args... values) {
    SCOPED_TRACE(testing::Message() << table.Label << ", " << sizeof...(Args) << " arguments");
    ArgumentSink<Args...> sink;
    // The word template is required because the delegate type depends on Args; without it the <
    // after Bind would be parsed as a comparison.
    const auto action =
        EventHandler::Action<Args...>::template Bind<&ArgumentSink<Args...>::On>(&sink);
    // Args are spelled out here and below. Publish takes its values through std::type_identity_t,
    // which blocks deduction, so there the list has to be given.
    Subscribe<Args...>(table, EventID::m_collect_target, action);
    Publish<Args...>(table, EventID::m_collect_target, values...);
    // An ASSERT returns from this helper alone, so the caller goes on with its next argument list.
    ASSERT_EQ(sink.Received.size(), 1u);
    EXPECT_EQ(sink.Received.front(), std::make_tuple(values...));

    Unsubscribe<Args...>(table, EventID::m_collect_target, action);
    // Publishing again after the removal must leave the count at one, and the name must be gone
    // along with its last handler.
    Publish<Args...>(table, EventID::m_collect_target, values...);
    EXPECT_EQ(sink.Received.size(), 1u);
    EXPECT_EQ(ListOf(table, EventID::m_collect_target), nullptr);
}

// How a publication reaches its handlers: order, arguments, changes to the list while it runs,
// nesting, failures, and that it allocates nothing.
class EventHandlerTest : public bustest::EventBusFixture {};

TEST_F(EventHandlerTest, EveryArityDeliversItsArgumentsAndUnregisters) {
    TestMonster monster{7};
    for (const Table& table : kTables) {
        ExpectRoundTrip(table);
        ExpectRoundTrip(table, TestEndState::LOSE);
        ExpectRoundTrip(table, &monster, 2);
        // The values within a call differ from one another, so arguments delivered in the wrong
        // order would show up in the tuple comparison.
        ExpectRoundTrip(table, 1, 'b', 3L);
        ExpectRoundTrip(table, 1, 'b', 3L, 4.5);
        ExpectRoundTrip(table, 1, 'b', 3L, 4.5, TestEndState::WIN);
        ExpectRoundTrip(table, 1, 'b', 3L, 4.5, TestEndState::WIN, &monster);
    }
    // Seven arguments go to the global table alone, because the per-owner helpers report a failure
    // above kMaxOwnerArguments.
    ExpectRoundTrip(kGlobal, 1, 'b', 3L, 4.5, TestEndState::WIN, &monster, std::string_view("g"));
}

TEST_F(EventHandlerTest, HandlersRunNewestFirst) {
    for (const Table& table : kTables) {
        SCOPED_TRACE(table.Label);
        m_Trace.clear();
        Recorder a = MakeRecorder("A"), b = MakeRecorder("B"), c = MakeRecorder("C");
        for (Recorder* recorder : {&a, &b, &c}) {
            Subscribe(table, EventID::m_next_turn, Handler::Bind<&Recorder::OnEvent>(recorder));
        }
        Publish(table, EventID::m_next_turn);
        EXPECT_EQ(m_Trace, (std::vector<std::string>{"C", "B", "A"}));
    }
}

TEST_F(EventHandlerTest, NameWithoutSubscribersDoesNothing) {
    Recorder other = MakeRecorder("other");
    // Gives owner A a table with a different name in it, so the third case finds the owner but not
    // the name, while the second finds no owner at all.
    EventHandler::RegisterEvent(&kOwnerA, EventID::m_despawn,
                                Handler::Bind<&Recorder::OnEvent>(&other));
    const struct Case {
        const char* Label;
        const void* Owner;
    } cases[] = {
        {"global table", nullptr},
        {"owner with no table", &kOwnerWithoutEvents},
        {"owner without that name", &kOwnerA},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Label);
        const Table table{c.Label, c.Owner};
        engine::LogCapture capture;
        Publish(table, EventID::m_rebuild_layout);
        Unsubscribe(table, EventID::m_rebuild_layout, Handler::Bind<&Recorder::OnEvent>(&other));
        // Publishing or unsubscribing an unknown name is normal use and must not log anything.
        EXPECT_TRUE(capture.Entries().empty());
        EXPECT_EQ(ListOf(table, EventID::m_rebuild_layout), nullptr);
    }
    EXPECT_TRUE(m_Trace.empty());
    // Looking up an owner that has no events must not create a table for it.
    EXPECT_FALSE(EventHandler::HasEventTable(&kOwnerWithoutEvents));
}

TEST_F(EventHandlerTest, HandlerRegisteredDuringPublicationRunsFromTheNextOne) {
    for (const Table& table : kTables) {
        SCOPED_TRACE(table.Label);
        m_Trace.clear();
        Recorder late = MakeRecorder("late");
        // Subscribes late again each time it runs, which is why early is removed before the second
        // publication. Otherwise that run would record early as well and add another entry.
        auto subscribeLate = [&] {
            m_Trace.push_back("early");
            Subscribe(table, EventID::m_next_turn, Handler::Bind<&Recorder::OnEvent>(&late));
        };
        const Handler early = Handler::FromFunctor(&subscribeLate);
        Subscribe(table, EventID::m_next_turn, early);
        Publish(table, EventID::m_next_turn);
        // The new entry is the newest in the list, yet it must not run in the publication that was
        // already under way.
        EXPECT_EQ(m_Trace, (std::vector<std::string>{"early"}));

        Unsubscribe(table, EventID::m_next_turn, early);
        m_Trace.clear();
        Publish(table, EventID::m_next_turn);
        EXPECT_EQ(m_Trace, (std::vector<std::string>{"late"}));
    }
}

TEST_F(EventHandlerTest, HandlerMayUnregisterItselfWhileRunning) {
    for (const Table& table : kTables) {
        SCOPED_TRACE(table.Label);
        m_Trace.clear();
        Recorder a = MakeRecorder("A"), c = MakeRecorder("C");
        // A named struct instead of a lambda, because the handler needs its own address to build
        // the delegate that removes it, and this inside a lambda does not refer to the lambda.
        struct SelfRemover {
            Table Where;
            std::vector<std::string>* Trace;
            void operator()() {
                Trace->push_back("self");
                // Compares equal to the subscribed delegate because both are made from the address
                // of the same functor object.
                Unsubscribe(Where, EventID::m_start_turn, Handler::FromFunctor(this));
            }
        } self{table, &m_Trace};
        Subscribe(table, EventID::m_start_turn, Handler::Bind<&Recorder::OnEvent>(&a));
        Subscribe(table, EventID::m_start_turn, Handler::FromFunctor(&self));
        Subscribe(table, EventID::m_start_turn, Handler::Bind<&Recorder::OnEvent>(&c));

        Publish(table, EventID::m_start_turn);
        // From oldest to newest the list is A, self, C, at positions 0, 1 and 2. C runs first,
        // then self removes position 1, which moves C down to 1 and leaves A at 0. A must still
        // run, and C must not run twice.
        EXPECT_EQ(m_Trace, (std::vector<std::string>{"C", "self", "A"}));
        m_Trace.clear();
        Publish(table, EventID::m_start_turn);
        EXPECT_EQ(m_Trace, (std::vector<std::string>{"C", "A"}));
    }
}

// The handler empties the list (so the name leaves the table) and subscribes anew under the same
// name: the rest of the publication must neither read past the end nor touch freed memory, and
// the new subscription waits for the next publication.
TEST_F(EventHandlerTest, ListRemovedDuringItsPublicationStaysSafeUntilItEnds) {
    for (const Table& table : kTables) {
        SCOPED_TRACE(table.Label);
        m_Trace.clear();
        Recorder a = MakeRecorder("A"), b = MakeRecorder("B"), fresh = MakeRecorder("fresh");
        struct RemoveAll {
            Table Where;
            Recorder* A;
            Recorder* B;
            Recorder* Fresh;
            std::vector<std::string>* Trace;
            void operator()() {
                Trace->push_back("remover");
                Unsubscribe(Where, EventID::m_despawn, Handler::Bind<&Recorder::OnEvent>(A));
                Unsubscribe(Where, EventID::m_despawn, Handler::Bind<&Recorder::OnEvent>(B));
                // Removing itself last empties the list, so the name leaves the table here and the
                // subscription that follows has to start a new list under the same name.
                Unsubscribe(Where, EventID::m_despawn, Handler::FromFunctor(this));
                Subscribe(Where, EventID::m_despawn, Handler::Bind<&Recorder::OnEvent>(Fresh));
            }
        } remover{table, &a, &b, &fresh, &m_Trace};
        Subscribe(table, EventID::m_despawn, Handler::Bind<&Recorder::OnEvent>(&a));
        Subscribe(table, EventID::m_despawn, Handler::Bind<&Recorder::OnEvent>(&b));
        // Subscribed last so that it runs first, while A and B are still waiting for their turn.
        Subscribe(table, EventID::m_despawn, Handler::FromFunctor(&remover));

        Publish(table, EventID::m_despawn);
        // A and B were unsubscribed before their turn came, so they must not run even though they
        // were in the list when the publication began.
        EXPECT_EQ(m_Trace, (std::vector<std::string>{"remover"}));
        m_Trace.clear();
        Publish(table, EventID::m_despawn);
        EXPECT_EQ(m_Trace, (std::vector<std::string>{"fresh"}));
    }
}

TEST_F(EventHandlerTest, ThrowingHandlerEndsPublicationAndReachesPublisher) {
    for (const Table& table : kTables) {
        SCOPED_TRACE(table.Label);
        m_Trace.clear();
        Recorder older = MakeRecorder("older"), newer = MakeRecorder("newer");
        auto thrower = [](TestEndState) { throw std::runtime_error("handler failed"); };
        using StateHandler = engine::Delegate<void(TestEndState)>;
        // Order matters: newer runs before the thrower and leaves a trace, older would run after
        // it and must not be reached.
        Subscribe(table, EventID::m_end_game, StateHandler::Bind<&Recorder::OnState>(&older));
        Subscribe(table, EventID::m_end_game, StateHandler::FromFunctor(&thrower));
        Subscribe(table, EventID::m_end_game, StateHandler::Bind<&Recorder::OnState>(&newer));

        EXPECT_THROW(Publish<TestEndState>(table, EventID::m_end_game, TestEndState::WIN),
                     std::runtime_error);
        EXPECT_EQ(m_Trace, (std::vector<std::string>{"newer:win"}));
        const auto list = ListOf(table, EventID::m_end_game);
        ASSERT_NE(list, nullptr);
        // The exception changes nothing in the table; all three handlers, the throwing one
        // included, stay subscribed.
        EXPECT_EQ(list->size(), 3u);
    }
}

TEST_F(EventHandlerTest, NestedPublicationRunsToCompletionInsideTheHandler) {
    using TargetHandler = engine::Delegate<void(TestMonster*)>;
    Recorder storage = MakeRecorder("storage"), well = MakeRecorder("well");
    // Publishes a second event from inside the first. The two markers around the call show whether
    // the inner handlers run at once or are put off until the outer publication has finished.
    auto goalItem = [&](TestMonster* target) {
        m_Trace.push_back("goal begins");
        EventHandler::ExecuteEvent<TestMonster*>(EventID::m_collect_one_target, target);
        m_Trace.push_back("goal ends");
    };
    EventHandler::RegisterEvent(EventID::m_collect_target,
                                TargetHandler::Bind<&Recorder::OnTarget>(&storage));
    // Subscribed after storage, so it runs before it. The inner event reaches well between the
    // markers, and storage gets the outer event last.
    EventHandler::RegisterEvent(EventID::m_collect_target, TargetHandler::FromFunctor(&goalItem));
    EventHandler::RegisterEvent(EventID::m_collect_one_target,
                                TargetHandler::Bind<&Recorder::OnTarget>(&well));

    TestMonster target{3};
    EventHandler::ExecuteEvent<TestMonster*>(EventID::m_collect_target, &target);
    EXPECT_EQ(m_Trace,
              (std::vector<std::string>{"goal begins", "well:3", "goal ends", "storage:3"}));
}

TEST_F(EventHandlerTest, PerOwnerTablesAreIsolated) {
    Recorder a = MakeRecorder("A"), b = MakeRecorder("B"), global = MakeRecorder("global");
    EventHandler::RegisterEvent(&kOwnerA, EventID::m_despawn,
                                Handler::Bind<&Recorder::OnEvent>(&a));
    EventHandler::RegisterEvent(&kOwnerB, EventID::m_despawn,
                                Handler::Bind<&Recorder::OnEvent>(&b));
    EventHandler::RegisterEvent(EventID::m_despawn, Handler::Bind<&Recorder::OnEvent>(&global));

    // The same name is subscribed in all three tables, so a publication that leaked into another
    // table would put a second entry in the trace.
    const struct Case {
        const char* Label;
        const void* Owner;
        std::vector<std::string> Expected;
    } cases[] = {
        {"owner A", &kOwnerA, {"A"}},
        {"owner B", &kOwnerB, {"B"}},
        {"global", nullptr, {"global"}},
        {"owner without events", &kOwnerWithoutEvents, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Label);
        m_Trace.clear();
        Publish(Table{c.Label, c.Owner}, EventID::m_despawn);
        EXPECT_EQ(m_Trace, c.Expected);
    }

    // Removing A's subscription leaves B's, even though both bind the same method.
    EventHandler::UnregisterEvent(&kOwnerA, EventID::m_despawn,
                                  Handler::Bind<&Recorder::OnEvent>(&a));
    // That was owner A's last subscription, so its table goes as well.
    EXPECT_FALSE(EventHandler::HasEventTable(&kOwnerA));
    EXPECT_TRUE(EventHandler::HasEventTable(&kOwnerB));
}

TEST_F(EventHandlerTest, EntryWithOtherArgumentsIsSkippedWithAnError) {
    Recorder noArgument = MakeRecorder("none"), withArgument = MakeRecorder("state");
    using StateHandler = engine::Delegate<void(TestEndState)>;
    EventHandler::RegisterEvent(EventID::m_end_game,
                                StateHandler::Bind<&Recorder::OnState>(&withArgument));
    EventHandler::RegisterEvent(EventID::m_end_game,
                                Handler::Bind<&Recorder::OnEvent>(&noArgument));
    const std::string error =
        "EventHandler: a handler of \"end_game\" takes other arguments than its publication; "
        "skipped";

    engine::LogCapture capture;
    // The entry without arguments is the newer one and is met first. It is skipped with one error,
    // and the publication must still go on to the matching entry.
    EventHandler::ExecuteEvent<TestEndState>(EventID::m_end_game, TestEndState::LOSE);
    EXPECT_EQ(m_Trace, (std::vector<std::string>{"state:lose"}));
    EXPECT_EQ(capture.Count(engine::LogLevel::ERROR, error), 1);

    m_Trace.clear();
    EventHandler::ExecuteEvent(EventID::m_end_game);
    EXPECT_EQ(m_Trace, (std::vector<std::string>{"none"}));
    // The capture is still the one opened before the first publication, so the count adds up: one
    // skipped entry then and one now.
    EXPECT_EQ(capture.Count(engine::LogLevel::ERROR, error), 2);

    // Removal looks only at entries of its own argument list.
    EventHandler::UnregisterEvent(EventID::m_end_game,
                                  StateHandler::Bind<&Recorder::OnState>(&noArgument));
    // The noArgument recorder is subscribed, but with OnEvent and an empty argument list, and the
    // OnState entry belongs to the other recorder. The request matches neither, so both stay.
    EXPECT_EQ(EventHandler::GetActionList(EventID::m_end_game)->size(), 2u);
}

// A world torn down from inside a handler: the running publication keeps its own list.
TEST_F(EventHandlerTest, ResetDuringPublicationFinishesOnTheOldList) {
    Recorder older = MakeRecorder("older");
    // Clears the tables while the publication that called it is still going through its list.
    auto resetter = [&] {
        m_Trace.push_back("reset");
        engine::ResetStaticTables();
    };
    EventHandler::RegisterEvent(EventID::m_despawn, Handler::Bind<&Recorder::OnEvent>(&older));
    EventHandler::RegisterEvent(EventID::m_despawn, Handler::FromFunctor(&resetter));

    EventHandler::ExecuteEvent(EventID::m_despawn);
    // The older handler still runs although the table no longer knows the name, so the running
    // publication must keep its list and the wrappers in it alive by itself.
    EXPECT_EQ(m_Trace, (std::vector<std::string>{"reset", "older"}));
    EXPECT_EQ(EventHandler::GetActionList(EventID::m_despawn), nullptr);
}

TEST_F(EventHandlerTest, PublicationAllocatesNothing) {
    constexpr int kHandlers = 50;
    // Built at its full size at once, because the delegates hold the address of each element and a
    // vector that grew later would move them.
    std::vector<Counter> counters(kHandlers);
    using MonsterHandler = engine::Delegate<void(TestMonster*)>;
    for (Counter& counter : counters) {
        EventHandler::RegisterEvent(EventID::m_next_turn,
                                    Handler::Bind<&Counter::OnEvent>(&counter));
        EventHandler::RegisterEvent(EventID::m_showCanMerge,
                                    MonsterHandler::Bind<&Counter::OnMonster>(&counter));
        EventHandler::RegisterEvent(&kOwnerA, EventID::m_next_turn,
                                    Handler::Bind<&Counter::OnEvent>(&counter));
    }
    TestMonster monster{10};

    // Read after all the registrations, which may allocate; from here to the second reading there
    // are publications and nothing else.
    const std::size_t before = AllocationsSoFar();
    EventHandler::ExecuteEvent(EventID::m_next_turn);
    EventHandler::ExecuteEvent<TestMonster*>(EventID::m_showCanMerge, &monster);
    EventHandler::ExecuteEvent(&kOwnerA, EventID::m_next_turn);
    // Nobody subscribed to this name, so the lookup that finds nothing is measured too.
    EventHandler::ExecuteEvent(EventID::m_rebuild_layout);
    // Stored before the checks below, so that anything the test macros allocate stays out of the
    // difference.
    const std::size_t after = AllocationsSoFar();

    EXPECT_EQ(after - before, 0u);
    for (const Counter& counter : counters) {
        // Each counter gets 1 from the global event, 10 from the monster's Id and 1 from the
        // owner's event, which makes 12.
        EXPECT_EQ(counter.Calls, 12);
    }
}

// Pooled copies are turned on and off all through a chain: once the lists that work goes through
// have grown, it allocates nothing (hooks that turn other objects on and off included).
TEST(ActivationAllocationTest, TurningAWarmObjectOnAndOffAllocatesNothing) {
    // Passes its own switching on to another object from within the hooks, so activation is
    // entered again before the outer call has finished. The chain ends at a Switcher whose Other
    // is null.
    struct Switcher : engine::Component {
        engine::GameObject* Other = nullptr;
        int Enables = 0;
        void OnEnable() override {
            ++Enables;
            if (Other != nullptr) {
                Other->SetActive(true);  // a hook that turns another object on, nested
            }
        }
        void OnDisable() override {
            if (Other != nullptr) {
                Other->SetActive(false);
            }
        }
    };
    engine::World world;
    engine::GameObject& copy = world.CreateObject("Copy");
    engine::GameObject& child = world.CreateObject("Child", &copy);
    engine::GameObject& other = world.CreateObject("Other");
    auto& switcher = copy.AddComponent<Switcher>();
    // Set after the component was added, so the first OnEnable of this switcher has no other
    // object to turn on yet.
    switcher.Other = &other;
    child.AddComponent<Switcher>();
    other.AddComponent<Switcher>();
    // Gives the lists used by activation a chance to reach their full size, and steps the world so
    // that work left for a frame is done before measuring.
    for (int warm = 0; warm < 3; ++warm) {
        copy.SetActive(false);
        copy.SetActive(true);
        world.Step(1.0f / 60.0f);
    }

    const std::size_t before = AllocationsSoFar();
    for (int i = 0; i < 100; ++i) {
        copy.SetActive(false);
        copy.SetActive(true);
    }
    const std::size_t after = AllocationsSoFar();

    EXPECT_EQ(after - before, 0u);
    // One enable from adding the component to an active object, 3 from the warm-up rounds and 100
    // from the measured loop.
    EXPECT_EQ(switcher.Enables, 104);
    // The loop ends with copy turned on, so the object its hook drives must have ended up on as
    // well.
    EXPECT_TRUE(other.ActiveSelf());
}

// A frame of a warm world with systems, updates and newly started components allocates
// nothing of its own.
TEST(ActivationAllocationTest, AWarmFrameAllocatesNothing) {
    // Counts frames by its trigger callback, which lets the end of the test confirm that the
    // system really took part in every step.
    struct Counting : engine::IWorldSystem {
        int Frames = 0;
        void OnTriggers(engine::World& /*world*/) override { ++Frames; }
    };
    struct Ticking : engine::Component {
        int Updates = 0;
        int Starts = 0;
        void Start() override { ++Starts; }
        void Update() override { ++Updates; }
    };
    engine::World world;
    Counting system;
    world.AddSystem(&system);
    engine::GameObject& object = world.CreateObject("Ticking");
    auto& ticking = object.AddComponent<Ticking>();
    engine::GameObject& later = world.CreateObject("Later");
    // Turned off before the component is added, so that component does not start or update during
    // the warm-up frames.
    later.SetActive(false);
    auto& late = later.AddComponent<Ticking>();
    // Warm: components started in two frames in a row, so both of the start lists have room, an
    // object turned off and on, so the lists of turning on have room too, and the late one on
    // and off again before any frame, so the update list has had room for it once (it never
    // starts that way).
    for (int warm = 0; warm < 3; ++warm) {
        engine::GameObject& warmObject = world.CreateObject("Warm");
        warmObject.AddComponent<Ticking>();
        warmObject.SetActive(false);
        warmObject.SetActive(true);
        world.Step(1.0f / 60.0f);
    }
    later.SetActive(true);
    later.SetActive(false);

    const std::size_t before = AllocationsSoFar();
    for (int i = 0; i < 100; ++i) {
        // Turns the late object on halfway through, so the measured stretch also contains a
        // component being enabled, started and updated for the first time.
        if (i == 50) {
            later.SetActive(true);  // its Start comes in the next frame
        }
        world.Step(1.0f / 60.0f);
    }
    const std::size_t after = AllocationsSoFar();
    // The system is a local declared after the world and is therefore destroyed before it. Taking
    // it out here keeps the world from holding a pointer to a dead object.
    world.RemoveSystem(&system);

    EXPECT_EQ(after - before, 0u);
    // One call per frame: 3 warm-up steps and 100 measured ones. The first ticking component was
    // there from the start, so its updates come to the same number.
    EXPECT_EQ(system.Frames, 103);
    EXPECT_EQ(ticking.Updates, 103);
    // Switching the object on and off before the measurement must not count as a start, since no
    // frame ran in between.
    EXPECT_EQ(late.Starts, 1);
}

TEST(AllocationCounterTest, NonThrowingAllocationsPairWithTheirRelease) {
    // std::stable_sort takes a non-throwing buffer; a mismatched pair aborts the sanitizer build.
    std::vector<int> values{5, 3, 9, 1, 7, 3};
    std::stable_sort(values.begin(), values.end());
    // The list contains 3 twice; std::is_sorted accepts equal neighbours, so the duplicate does
    // not fail the check.
    EXPECT_TRUE(std::is_sorted(values.begin(), values.end()));
}

}  // namespace
