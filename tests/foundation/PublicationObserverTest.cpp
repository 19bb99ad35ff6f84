/*
 * Checks that an observer set on EventHandler hears publications ahead of the handlers and changes
 * neither the handlers' calls nor the table of names. The observer and the listeners append lines
 * to one shared journal, so a single comparison of vectors proves both who was called and in what
 * order. Creating a TestWorld clears the observer, so a test sets it after the fixture's world is
 * up.
 */
#include <gtest/gtest.h>

#include <span>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/Delegate.h"
#include "flow/GameEnums.h"
#include "foundation/EventHandler.h"
#include "support/TestWorld.h"

namespace {

// Every call in one list, observer and handlers alike, so their order can be checked.
struct Journal {
    std::vector<std::string> Calls;
};

class RecordingObserver final : public IPublicationObserver {
public:
    explicit RecordingObserver(Journal& journal) : m_Journal(&journal) {}

    void OnPublish(std::string_view name, std::span<const PublishedArg> args) override {
        std::string call = "observed " + std::string(name);
        for (const PublishedArg& arg : args) {
            // Value is an untyped pointer, so each cast is made only after Type has named the type
            // behind it. A type without a branch is written as other and its value is left unread.
            if (*arg.Type == typeid(int)) {
                call += " int " + std::to_string(*static_cast<const int*>(arg.Value));
            } else if (*arg.Type == typeid(std::string)) {
                call += " string " + *static_cast<const std::string*>(arg.Value);
            } else if (*arg.Type == typeid(::END_STATE)) {
                call +=
                    " END_STATE " +
                    std::to_string(static_cast<int>(*static_cast<const ::END_STATE*>(arg.Value)));
            } else {
                call += " other";
            }
        }
        m_Journal->Calls.push_back(call);
    }

private:
    Journal* m_Journal;
};

class Listener {
public:
    Listener(Journal& journal, std::string name) : m_Journal(&journal), m_Name(std::move(name)) {}

    [[nodiscard]] engine::Delegate<void(int)> Handler() {
        // Each call makes a new delegate, and two made from the same listener count as equal,
        // which is how UnregisterEvent can find the one registered before. The delegate refers to
        // this listener, which must stay alive and in place while registered.
        return engine::Delegate<void(int)>::Bind<&Listener::On>(this);
    }

private:
    void On(int value) { m_Journal->Calls.push_back(m_Name + " " + std::to_string(value)); }

    Journal* m_Journal;
    std::string m_Name;
};

class PublicationObserverTest : public testing::Test {
protected:
    static TestWorld::Options Bare() {
        TestWorld::Options options;
        options.BuildFirstWorld = false;
        return options;
    }

    TestWorld m_World{Bare()};
    Journal m_Journal;
    RecordingObserver m_Observer{m_Journal};
};

TEST_F(PublicationObserverTest, HandlersRunAsBeforeWithOrWithoutAnObserver) {
    struct Case {
        const char* Name;
        bool Observed;
        std::vector<std::string> Calls;
    };
    // Handlers run newest first: first is registered before second, yet "second 4" is expected
    // ahead of "first 4".
    const Case cases[] = {
        {"no observer", false, {"second 4", "first 4"}},
        {"observer", true, {"observed score int 4", "second 4", "first 4"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        m_Journal.Calls.clear();
        EventHandler::SetPublicationObserver(c.Observed ? &m_Observer : nullptr);
        Listener first(m_Journal, "first");
        Listener second(m_Journal, "second");
        EventHandler::RegisterEvent<int>("score", first.Handler());
        EventHandler::RegisterEvent<int>("score", second.Handler());

        EventHandler::ExecuteEvent<int>("score", 4);

        EXPECT_EQ(m_Journal.Calls, c.Calls);
        // The listeners live for one pass of the loop, so both are removed before it ends. With
        // the last handler gone the name leaves the table too, which GetActionList shows as null
        // rather than as an empty list.
        EventHandler::UnregisterEvent<int>("score", first.Handler());
        EventHandler::UnregisterEvent<int>("score", second.Handler());
        EXPECT_EQ(EventHandler::GetActionList("score"), nullptr);
    }
}

TEST_F(PublicationObserverTest, ObserverHearsEveryGlobalPublicationWithItsArguments) {
    EventHandler::SetPublicationObserver(&m_Observer);

    EventHandler::ExecuteEvent<>("nobody_listens");
    EventHandler::ExecuteEvent<::END_STATE>("end_game", ::END_STATE::LOSE);
    // typeid ignores const and the reference, so the first argument matches the std::string
    // branch; 0.5 is a double, has no branch and ends up as other.
    EventHandler::ExecuteEvent<const std::string&, int, double>("three", "text", 7, 0.5);

    EXPECT_EQ(m_Journal.Calls, (std::vector<std::string>{
                                   "observed nobody_listens",
                                   "observed end_game END_STATE 1",
                                   "observed three string text int 7 other",
                               }));
    EXPECT_EQ(EventHandler::GetActionList("nobody_listens"), nullptr)
        << "observing adds no name to the table";
}

TEST_F(PublicationObserverTest, RemovedOrResetObserverHearsNothing) {
    EventHandler::SetPublicationObserver(&m_Observer);
    EventHandler::SetPublicationObserver(nullptr);
    EventHandler::ExecuteEvent<int>("score", 1);
    EXPECT_EQ(m_Journal.Calls, std::vector<std::string>{});

    EventHandler::SetPublicationObserver(&m_Observer);
    {
        // A new world empties the game's tables, the observer with them.
        TestWorld next(Bare());
        EXPECT_EQ(EventHandler::GetPublicationObserver(), nullptr);
        EventHandler::ExecuteEvent<int>("score", 2);
    }
    EXPECT_EQ(m_Journal.Calls, std::vector<std::string>{});
}

}  // namespace
