#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <new>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "engine/Delegate.h"
#include "engine/Log.h"
#include "engine/StaticTables.h"
#include "foundation/EventHandler.h"
#include "foundation/EventID.h"
#include "foundation/InvokableAction.h"

// Counts every allocation in this test binary, so a test can check that a publication makes
// none. Each replacement forwards to malloc / free; nothing else changes.
namespace {
std::atomic<std::size_t> g_AllocationCount{0};
}  // namespace

void* operator new(std::size_t size) {
    g_AllocationCount.fetch_add(1, std::memory_order_relaxed);
    if (void* memory = std::malloc(size == 0 ? 1 : size)) {
        return memory;
    }
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return ::operator new(size);
}
void operator delete(void* memory) noexcept {
    std::free(memory);
}
void operator delete[](void* memory) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, std::size_t) noexcept {
    std::free(memory);
}
// The non-throwing forms too, so every pairing of new and delete in this binary goes through
// malloc / free (the sanitizer build reports a mix as a mismatch).
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    g_AllocationCount.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size == 0 ? 1 : size);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
    return ::operator new(size, tag);
}
void operator delete(void* memory, const std::nothrow_t&) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, const std::nothrow_t&) noexcept {
    std::free(memory);
}

namespace {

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

struct Free {
    static void A() {}
    static void B() {}
};

struct Counter {
    int Calls = 0;
    void OnEvent() { ++Calls; }
    void OnMonster(TestMonster* monster) { Calls += monster->Id; }
};

// Records every argument tuple it receives.
template <typename... Args>
struct ArgumentSink {
    std::vector<std::tuple<Args...>> Received;
    void On(Args... args) { Received.emplace_back(args...); }
};

// A wrapper type of its own that counts live instances, to see what the pool frees.
struct CountedAction final : InvokableActionBase {
    static inline int s_Alive = 0;
    CountedAction() { ++s_Alive; }
    CountedAction(const CountedAction&) = delete;
    CountedAction& operator=(const CountedAction&) = delete;
    ~CountedAction() override { --s_Alive; }
};

// Which table a case runs against: the global one (no owner) or one owner's.
struct Table {
    const char* Label;
    const void* Owner;
};

// Owner keys: only their addresses matter.
const int kOwnerA = 1;
const int kOwnerB = 2;
const int kOwnerWithoutEvents = 3;
constexpr Table kGlobal{"global", nullptr};
const Table kTables[] = {kGlobal, {"per owner", &kOwnerA}};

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

std::shared_ptr<const EventHandler::ActionList> ListOf(const Table& table, std::string_view name) {
    return table.Owner == nullptr ? EventHandler::GetActionList(name)
                                  : EventHandler::GetActionList(table.Owner, name);
}

// Subscribes, publishes `values`, unsubscribes and publishes again.
template <typename... Args>
void ExpectRoundTrip(const Table& table, Args... values) {
    SCOPED_TRACE(testing::Message() << table.Label << ", " << sizeof...(Args) << " arguments");
    ArgumentSink<Args...> sink;
    const auto action =
        EventHandler::Action<Args...>::template Bind<&ArgumentSink<Args...>::On>(&sink);
    Subscribe<Args...>(table, EventID::m_collect_target, action);
    Publish<Args...>(table, EventID::m_collect_target, values...);
    ASSERT_EQ(sink.Received.size(), 1u);
    EXPECT_EQ(sink.Received.front(), std::make_tuple(values...));

    Unsubscribe<Args...>(table, EventID::m_collect_target, action);
    Publish<Args...>(table, EventID::m_collect_target, values...);
    EXPECT_EQ(sink.Received.size(), 1u);
    EXPECT_EQ(ListOf(table, EventID::m_collect_target), nullptr);
}

}  // namespace

class EventHandlerTest : public ::testing::Test {
protected:
    void SetUp() override { engine::ResetStaticTables(); }
    void TearDown() override { engine::ResetStaticTables(); }

    Recorder MakeRecorder(std::string name) { return Recorder{std::move(name), &m_Trace}; }

    std::vector<std::string> m_Trace;
};

TEST_F(EventHandlerTest, EveryArityDeliversItsArgumentsAndUnregisters) {
    TestMonster monster{7};
    for (const Table& table : kTables) {
        ExpectRoundTrip(table);
        ExpectRoundTrip(table, TestEndState::LOSE);
        ExpectRoundTrip(table, &monster, 2);
        ExpectRoundTrip(table, 1, 'b', 3L);
        ExpectRoundTrip(table, 1, 'b', 3L, 4.5);
        ExpectRoundTrip(table, 1, 'b', 3L, 4.5, TestEndState::WIN);
        ExpectRoundTrip(table, 1, 'b', 3L, 4.5, TestEndState::WIN, &monster);
    }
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

TEST_F(EventHandlerTest, DuplicateRunsTwiceAndOneUnregisterRemovesTheFirst) {
    for (const Table& table : kTables) {
        SCOPED_TRACE(table.Label);
        m_Trace.clear();
        Recorder twice = MakeRecorder("X"), once = MakeRecorder("Y");
        const Handler x = Handler::Bind<&Recorder::OnEvent>(&twice);
        Subscribe(table, EventID::m_start_game, x);
        Subscribe(table, EventID::m_start_game, Handler::Bind<&Recorder::OnEvent>(&once));
        Subscribe(table, EventID::m_start_game, x);
        Publish(table, EventID::m_start_game);
        EXPECT_EQ(m_Trace, (std::vector<std::string>{"X", "Y", "X"}));

        // The oldest X goes, so the remaining X is still the newest subscription.
        m_Trace.clear();
        Unsubscribe(table, EventID::m_start_game, x);
        Publish(table, EventID::m_start_game);
        EXPECT_EQ(m_Trace, (std::vector<std::string>{"X", "Y"}));

        m_Trace.clear();
        Unsubscribe(table, EventID::m_start_game, x);
        Publish(table, EventID::m_start_game);
        EXPECT_EQ(m_Trace, (std::vector<std::string>{"Y"}));
    }
}

TEST_F(EventHandlerTest, UnregisteringAnotherHandlerRemovesNothing) {
    Recorder subscribed = MakeRecorder("S"), stranger = MakeRecorder("T");
    const struct Case {
        const char* Label;
        Handler Removed;
    } cases[] = {
        {"same object, other method", Handler::Bind<&Recorder::OnOther>(&subscribed)},
        {"other object, same method", Handler::Bind<&Recorder::OnEvent>(&stranger)},
    };
    for (const Table& table : kTables) {
        Subscribe(table, EventID::m_next_turn, Handler::Bind<&Recorder::OnEvent>(&subscribed));
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << table.Label << ", " << c.Label);
            Unsubscribe(table, EventID::m_next_turn, c.Removed);
            const auto list = ListOf(table, EventID::m_next_turn);
            ASSERT_NE(list, nullptr);
            EXPECT_EQ(list->size(), 1u);
        }
    }
}

TEST_F(EventHandlerTest, NameIsRemovedWithItsLastHandler) {
    for (const Table& table : kTables) {
        SCOPED_TRACE(table.Label);
        Recorder bin = MakeRecorder("bin");
        const Handler handler = Handler::Bind<&Recorder::OnEvent>(&bin);
        Subscribe(table, EventID::m_delete_monster, handler);
        Subscribe(table, EventID::m_delete_monster, handler);
        Unsubscribe(table, EventID::m_delete_monster, handler);
        EXPECT_NE(ListOf(table, EventID::m_delete_monster), nullptr);
        Unsubscribe(table, EventID::m_delete_monster, handler);
        EXPECT_EQ(ListOf(table, EventID::m_delete_monster), nullptr);
    }
}

TEST_F(EventHandlerTest, OwnerIsRemovedWithItsLastName) {
    Recorder piece = MakeRecorder("piece");
    const Handler handler = Handler::Bind<&Recorder::OnEvent>(&piece);
    EventHandler::RegisterEvent(&kOwnerA, EventID::m_despawn, handler);
    EventHandler::RegisterEvent(&kOwnerA, EventID::m_start_game, handler);

    EventHandler::UnregisterEvent(&kOwnerA, EventID::m_despawn, handler);
    EXPECT_TRUE(EventHandler::HasEventTable(&kOwnerA));
    EXPECT_EQ(EventHandler::GetActionList(&kOwnerA, EventID::m_despawn), nullptr);
    EXPECT_NE(EventHandler::GetActionList(&kOwnerA, EventID::m_start_game), nullptr);

    EventHandler::UnregisterEvent(&kOwnerA, EventID::m_start_game, handler);
    EXPECT_FALSE(EventHandler::HasEventTable(&kOwnerA));
}

TEST_F(EventHandlerTest, NameWithoutSubscribersDoesNothing) {
    Recorder other = MakeRecorder("other");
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
        EXPECT_TRUE(capture.Entries().empty());
        EXPECT_EQ(ListOf(table, EventID::m_rebuild_layout), nullptr);
    }
    EXPECT_TRUE(m_Trace.empty());
    EXPECT_FALSE(EventHandler::HasEventTable(&kOwnerWithoutEvents));
}

TEST_F(EventHandlerTest, HandlerRegisteredDuringPublicationRunsFromTheNextOne) {
    for (const Table& table : kTables) {
        SCOPED_TRACE(table.Label);
        m_Trace.clear();
        Recorder late = MakeRecorder("late");
        auto subscribeLate = [&] {
            m_Trace.push_back("early");
            Subscribe(table, EventID::m_next_turn, Handler::Bind<&Recorder::OnEvent>(&late));
        };
        const Handler early = Handler::FromFunctor(&subscribeLate);
        Subscribe(table, EventID::m_next_turn, early);
        Publish(table, EventID::m_next_turn);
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
        struct SelfRemover {
            Table Where;
            std::vector<std::string>* Trace;
            void operator()() {
                Trace->push_back("self");
                Unsubscribe(Where, EventID::m_start_turn, Handler::FromFunctor(this));
            }
        } self{table, &m_Trace};
        Subscribe(table, EventID::m_start_turn, Handler::Bind<&Recorder::OnEvent>(&a));
        Subscribe(table, EventID::m_start_turn, Handler::FromFunctor(&self));
        Subscribe(table, EventID::m_start_turn, Handler::Bind<&Recorder::OnEvent>(&c));

        Publish(table, EventID::m_start_turn);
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
                Unsubscribe(Where, EventID::m_despawn, Handler::FromFunctor(this));
                Subscribe(Where, EventID::m_despawn, Handler::Bind<&Recorder::OnEvent>(Fresh));
            }
        } remover{table, &a, &b, &fresh, &m_Trace};
        Subscribe(table, EventID::m_despawn, Handler::Bind<&Recorder::OnEvent>(&a));
        Subscribe(table, EventID::m_despawn, Handler::Bind<&Recorder::OnEvent>(&b));
        Subscribe(table, EventID::m_despawn, Handler::FromFunctor(&remover));

        Publish(table, EventID::m_despawn);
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
        Subscribe(table, EventID::m_end_game, StateHandler::Bind<&Recorder::OnState>(&older));
        Subscribe(table, EventID::m_end_game, StateHandler::FromFunctor(&thrower));
        Subscribe(table, EventID::m_end_game, StateHandler::Bind<&Recorder::OnState>(&newer));

        EXPECT_THROW(Publish<TestEndState>(table, EventID::m_end_game, TestEndState::WIN),
                     std::runtime_error);
        EXPECT_EQ(m_Trace, (std::vector<std::string>{"newer:win"}));
        const auto list = ListOf(table, EventID::m_end_game);
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->size(), 3u);
    }
}

TEST_F(EventHandlerTest, NestedPublicationRunsToCompletionInsideTheHandler) {
    using TargetHandler = engine::Delegate<void(TestMonster*)>;
    Recorder storage = MakeRecorder("storage"), well = MakeRecorder("well");
    auto goalItem = [&](TestMonster* target) {
        m_Trace.push_back("goal begins");
        EventHandler::ExecuteEvent<TestMonster*>(EventID::m_collect_one_target, target);
        m_Trace.push_back("goal ends");
    };
    EventHandler::RegisterEvent(EventID::m_collect_target,
                                TargetHandler::Bind<&Recorder::OnTarget>(&storage));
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
    EventHandler::ExecuteEvent<TestEndState>(EventID::m_end_game, TestEndState::LOSE);
    EXPECT_EQ(m_Trace, (std::vector<std::string>{"state:lose"}));
    EXPECT_EQ(capture.Count(engine::LogLevel::ERROR, error), 1);

    m_Trace.clear();
    EventHandler::ExecuteEvent(EventID::m_end_game);
    EXPECT_EQ(m_Trace, (std::vector<std::string>{"none"}));
    EXPECT_EQ(capture.Count(engine::LogLevel::ERROR, error), 2);

    // Removal looks only at entries of its own argument list.
    EventHandler::UnregisterEvent(EventID::m_end_game,
                                  StateHandler::Bind<&Recorder::OnState>(&noArgument));
    EXPECT_EQ(EventHandler::GetActionList(EventID::m_end_game)->size(), 2u);
}

TEST_F(EventHandlerTest, RemovedWrapperIsReusedByTheNextRegistrationOfItsType) {
    Recorder first = MakeRecorder("first"), second = MakeRecorder("second");
    EventHandler::RegisterEvent(EventID::m_next_turn, Handler::Bind<&Recorder::OnEvent>(&first));
    const InvokableActionBase* wrapper =
        EventHandler::GetActionList(EventID::m_next_turn)->front().get();
    EventHandler::UnregisterEvent(EventID::m_next_turn, Handler::Bind<&Recorder::OnEvent>(&first));

    // A wrapper of another type does not take it from the pool...
    using StateHandler = engine::Delegate<void(TestEndState)>;
    EventHandler::RegisterEvent(EventID::m_end_game,
                                StateHandler::Bind<&Recorder::OnState>(&first));
    EXPECT_NE(EventHandler::GetActionList(EventID::m_end_game)->front().get(), wrapper);

    // ...the next one of the same type does, and now calls the new handler.
    EventHandler::RegisterEvent(EventID::m_start_turn, Handler::Bind<&Recorder::OnEvent>(&second));
    EXPECT_EQ(EventHandler::GetActionList(EventID::m_start_turn)->front().get(), wrapper);
    EventHandler::ExecuteEvent(EventID::m_start_turn);
    EXPECT_EQ(m_Trace, (std::vector<std::string>{"second"}));
}

TEST_F(EventHandlerTest, PoolHandsBackTheLastReturnedWrapperFirst) {
    using Wrapper = InvokableAction<int>;
    auto first = EventHandler::GetInvokable<Wrapper>();
    auto second = EventHandler::GetInvokable<Wrapper>();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    Wrapper* firstAddress = first.get();
    Wrapper* secondAddress = second.get();
    EventHandler::ReturnInvokable(std::move(first));
    EventHandler::ReturnInvokable(std::move(second));

    // Another wrapper type has a stack of its own.
    auto other = EventHandler::GetInvokable<InvokableAction<TestEndState>>();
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

TEST_F(EventHandlerTest, PrebuiltWrapperIsAppendedWithoutTakingFromThePool) {
    for (const Table& table : kTables) {
        SCOPED_TRACE(table.Label);
        m_Trace.clear();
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
        EXPECT_EQ(next.get(), wrapperAddress);
        auto afterIt = EventHandler::GetInvokable<InvokableAction<>>();
        EXPECT_EQ(afterIt.get(), pooledAddress);
    }
}

TEST_F(EventHandlerTest, MissingHandlerIsRefusedAndUninitializedWrapperIsHarmless) {
    engine::LogCapture capture;
    EventHandler::RegisterEvent(EventID::m_start_game, Handler{});
    EventHandler::RegisterEvent(&kOwnerA, EventID::m_start_game, Handler{});
    EventHandler::RegisterEvent(EventID::m_start_game, std::unique_ptr<InvokableActionBase>{});
    EXPECT_EQ(capture.Count(engine::LogLevel::ERROR,
                            "EventHandler: empty handler for \"start_game\" not registered"),
              3);
    EXPECT_EQ(EventHandler::GetActionList(EventID::m_start_game), nullptr);
    EXPECT_FALSE(EventHandler::HasEventTable(&kOwnerA));

    // A wrapper that was never given a handler is kept but calls nothing.
    EventHandler::RegisterEvent(EventID::m_start_game, std::make_unique<InvokableAction<>>());
    EventHandler::ExecuteEvent(EventID::m_start_game);
    EXPECT_EQ(EventHandler::GetActionList(EventID::m_start_game)->size(), 1u);
}

TEST_F(EventHandlerTest, RemovalCheckKeepsNamesWhoseListIsNotEmpty) {
    Recorder subscriber = MakeRecorder("S");
    EventHandler::RegisterEvent(EventID::m_next_turn,
                                Handler::Bind<&Recorder::OnEvent>(&subscriber));
    EventHandler::RegisterEvent(&kOwnerA, EventID::m_next_turn,
                                Handler::Bind<&Recorder::OnEvent>(&subscriber));
    const EventHandler::ActionList strayEmptyList;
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

TEST_F(EventHandlerTest, StaticResetEmptiesTablesAndPool) {
    Recorder subscriber = MakeRecorder("S");
    EventHandler::RegisterEvent(EventID::m_next_turn,
                                Handler::Bind<&Recorder::OnEvent>(&subscriber));
    EventHandler::RegisterEvent(&kOwnerA, EventID::m_next_turn,
                                Handler::Bind<&Recorder::OnEvent>(&subscriber));
    EventHandler::ReturnInvokable(std::make_unique<CountedAction>());
    ASSERT_EQ(CountedAction::s_Alive, 1);

    engine::ResetStaticTables();
    EXPECT_EQ(CountedAction::s_Alive, 0);
    EXPECT_EQ(EventHandler::GetActionList(EventID::m_next_turn), nullptr);
    EXPECT_FALSE(EventHandler::HasEventTable(&kOwnerA));
    EventHandler::ExecuteEvent(EventID::m_next_turn);
    EventHandler::ExecuteEvent(&kOwnerA, EventID::m_next_turn);
    EXPECT_TRUE(m_Trace.empty());

    // The bus works as new afterwards.
    EventHandler::RegisterEvent(EventID::m_next_turn,
                                Handler::Bind<&Recorder::OnEvent>(&subscriber));
    EventHandler::ExecuteEvent(EventID::m_next_turn);
    EXPECT_EQ(m_Trace, (std::vector<std::string>{"S"}));
}

// A world torn down from inside a handler: the running publication keeps its own list.
TEST_F(EventHandlerTest, ResetDuringPublicationFinishesOnTheOldList) {
    Recorder older = MakeRecorder("older");
    auto resetter = [&] {
        m_Trace.push_back("reset");
        engine::ResetStaticTables();
    };
    EventHandler::RegisterEvent(EventID::m_despawn, Handler::Bind<&Recorder::OnEvent>(&older));
    EventHandler::RegisterEvent(EventID::m_despawn, Handler::FromFunctor(&resetter));

    EventHandler::ExecuteEvent(EventID::m_despawn);
    EXPECT_EQ(m_Trace, (std::vector<std::string>{"reset", "older"}));
    EXPECT_EQ(EventHandler::GetActionList(EventID::m_despawn), nullptr);
}

TEST_F(EventHandlerTest, PublicationAllocatesNothing) {
    constexpr int kHandlers = 50;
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

    const std::size_t before = g_AllocationCount.load();
    EventHandler::ExecuteEvent(EventID::m_next_turn);
    EventHandler::ExecuteEvent<TestMonster*>(EventID::m_showCanMerge, &monster);
    EventHandler::ExecuteEvent(&kOwnerA, EventID::m_next_turn);
    EventHandler::ExecuteEvent(EventID::m_rebuild_layout);
    const std::size_t after = g_AllocationCount.load();

    EXPECT_EQ(after - before, 0u);
    for (const Counter& counter : counters) {
        EXPECT_EQ(counter.Calls, 12);
    }
}

TEST_F(EventHandlerTest, DelegatesCompareByTargetAndMethod) {
    struct Base {
        int Hits = 0;
        void Hit() { ++Hits; }
    };
    struct Padding {
        int Unused = 0;
    };
    struct Derived : Padding, Base {};
    Recorder one = MakeRecorder("one"), two = MakeRecorder("two");
    Derived derived;
    auto functor = [] {};
    auto functorCopy = functor;

    const struct Case {
        const char* Label;
        Handler Left;
        Handler Right;
        bool Equal;
    } cases[] = {
        {"same object, same method", Handler::Bind<&Recorder::OnEvent>(&one),
         Handler::Bind<&Recorder::OnEvent>(&one), true},
        {"same object, other method", Handler::Bind<&Recorder::OnEvent>(&one),
         Handler::Bind<&Recorder::OnOther>(&one), false},
        {"other object, same method", Handler::Bind<&Recorder::OnEvent>(&one),
         Handler::Bind<&Recorder::OnEvent>(&two), false},
        {"bound through derived and base pointers", Handler::Bind<&Base::Hit>(&derived),
         Handler::Bind<&Base::Hit>(static_cast<Base*>(&derived)), true},
        {"same free function", Handler::Bind<&Free::A>(), Handler::Bind<&Free::A>(), true},
        {"other free function", Handler::Bind<&Free::A>(), Handler::Bind<&Free::B>(), false},
        {"same functor object", Handler::FromFunctor(&functor), Handler::FromFunctor(&functor),
         true},
        {"copy of a functor", Handler::FromFunctor(&functor), Handler::FromFunctor(&functorCopy),
         false},
        {"both empty", Handler{}, Handler{}, true},
        {"empty and bound", Handler{}, Handler::Bind<&Free::A>(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Label);
        EXPECT_EQ(c.Left == c.Right, c.Equal);
        EXPECT_EQ(c.Left != c.Right, !c.Equal);
    }

    // A delegate bound through a derived pointer calls the base method on the right object.
    Handler::Bind<&Base::Hit> (&derived)();
    EXPECT_EQ(derived.Hits, 1);
    EXPECT_FALSE(static_cast<bool>(Handler{}));
    EXPECT_TRUE(static_cast<bool>(Handler::FromFunctor(&functor)));
}

TEST_F(EventHandlerTest, DelegateCallsItsTarget) {
    struct Target {
        int Sum = 0;
        void Add(int value) { Sum += value; }
        void Read(int value) const { *Seen = value; }
        int* Seen = nullptr;
    };
    using IntHandler = engine::Delegate<void(int)>;
    int seen = 0;
    Target target{0, &seen};
    const Target& readOnly = target;
    int calls = 0;
    auto functor = [&calls](int value) { calls += value; };

    IntHandler::Bind<&Target::Add> (&target)(4);
    IntHandler::Bind<&Target::Read> (&readOnly)(9);
    IntHandler::FromFunctor (&functor)(2);
    EXPECT_EQ(target.Sum, 4);
    EXPECT_EQ(seen, 9);
    EXPECT_EQ(calls, 2);
}

TEST(EventIDTest, FieldsHoldTheGameEventNames) {
    const struct Case {
        std::string_view Field;
        std::string_view Name;
    } cases[] = {
        {EventID::none, "none"},
        {EventID::m_change_sound_state, "change_sound_state"},
        {EventID::m_showCanMerge, "showCanMerge"},
        {EventID::m_next_turn, "next_turn"},
        {EventID::m_do_effect, "do_effect"},
        {EventID::m_start_turn, "start_turn"},
        {EventID::m_start_game, "start_game"},
        {EventID::m_pre_start_game, "pre_start_game"},
        {EventID::m_end_game, "end_game"},
        {EventID::m_collect_target, "collect_target"},
        {EventID::m_collect_grid, "collect_grid"},
        {EventID::m_show_can_merge, "show_can_merge"},
        {EventID::m_show_cannnot_merge, "show_cannnot_merge"},
        {EventID::m_disable_show_canmerge, "disable_show_canmerge"},
        {EventID::m_collect_one_target, "complete_one_target"},
        {EventID::m_collect_one_target_grid, "complete_one_target_grid"},
        {EventID::m_delete_monster, "delete_monster"},
        {EventID::m_despawn, "despawn"},
        {EventID::m_rebuild_layout, "rebuild_layout"},
        {EventID::m_create_new_target, "create_new_target"},
        {EventID::m_create_new_grid, "create_new_grid"},
    };
    const auto all = EventID::All();
    ASSERT_EQ(all.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].Name);
        EXPECT_EQ(cases[i].Field, cases[i].Name);
        EXPECT_EQ(all[i], cases[i].Name);
    }
    EXPECT_EQ(std::set<std::string_view>(all.begin(), all.end()).size(), all.size());
}

namespace {

TEST(AllocationCounterTest, NonThrowingAllocationsPairWithTheirRelease) {
    // std::stable_sort takes a non-throwing buffer; a mismatched pair aborts the sanitizer build.
    std::vector<int> values{5, 3, 9, 1, 7, 3};
    std::stable_sort(values.begin(), values.end());
    EXPECT_TRUE(std::is_sorted(values.begin(), values.end()));
}

}  // namespace
