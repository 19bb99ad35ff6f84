/*
 * Checks how delegates compare and how they call. Comparison runs through a table of labelled
 * pairs, each pair tested with both == and !=. Calls are checked by the effect they leave on
 * locals of the test: a member counter, a value written through a pointer, a captured variable.
 * The delegates are given addresses of those locals, so the targets have to outlive them.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "EventBusTestSupport.h"
#include "engine/Delegate.h"

namespace {

using bustest::Handler;
using bustest::Recorder;

struct Free {
    static void A() {}
    static void B() {}
};

// The delegates the event bus stores as handlers.
class DelegateTest : public ::testing::Test {
protected:
    Recorder MakeRecorder(std::string name) { return Recorder{std::move(name), &m_Trace}; }

    std::vector<std::string> m_Trace;
};

TEST_F(DelegateTest, DelegatesCompareByTargetAndMethod) {
    struct Base {
        int Hits = 0;
        void Hit() { ++Hits; }
    };
    // A non-empty first base, so that in the usual object layout the Base part of Derived does not
    // start where Derived does. Binding through &derived then has to adjust the pointer, and a
    // delegate that kept the unadjusted address would compare unequal and count in the wrong
    // place.
    struct Padding {
        int Unused = 0;
    };
    struct Derived : Padding, Base {};
    Recorder one = MakeRecorder("one"), two = MakeRecorder("two");
    Derived derived;
    auto functor = [] {};
    // Same closure type and no captured state, so the two objects differ in nothing but their
    // address. That is enough to make their delegates unequal.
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

TEST_F(DelegateTest, DelegateCallsItsTarget) {
    struct Target {
        int Sum = 0;
        void Add(int value) { Sum += value; }
        // A const method may still write through Seen, because the pointer itself does not change.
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

}  // namespace
