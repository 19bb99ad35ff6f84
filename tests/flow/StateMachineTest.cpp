/*
 * Pins down the order in which a state machine calls Enter, Execute and Exit, and what it then
 * reports as current and previous state. Named states append each call to a list in their shared
 * owner, and the tests compare that list. Tests that need a starting state enter it first and then
 * clear the list, so only the calls of the step under test remain.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flow/StateMachine.h"

namespace {

struct Owner {
    std::vector<std::string> Calls;
};

class NamedState : public IState<Owner> {
public:
    explicit NamedState(std::string name) : m_Name(std::move(name)) {}
    void Enter(Owner& o) override { o.Calls.push_back(m_Name + ".Enter"); }
    void Execute(Owner& o) override { o.Calls.push_back(m_Name + ".Execute"); }
    void Exit(Owner& o) override { o.Calls.push_back(m_Name + ".Exit"); }

private:
    std::string m_Name;
};

class StateMachineTest : public ::testing::Test {
protected:
    Owner owner;
    // Declared after owner because members are built in order and the machine is given owner at
    // construction.
    StateMachine<Owner> machine{owner};
    NamedState a{"a"};
    NamedState b{"b"};
};

TEST_F(StateMachineTest, ChangeLeavesTheOldStateAndEntersTheNew) {
    machine.ChangeState(&a);
    machine.ChangeState(&b);
    EXPECT_EQ(owner.Calls, (std::vector<std::string>{"a.Enter", "a.Exit", "b.Enter"}));
    EXPECT_EQ(machine.CurrentState(), &b);
    EXPECT_EQ(machine.PreviousState(), &a);
}

TEST_F(StateMachineTest, ChangingToTheCurrentStateDoesNothing) {
    machine.ChangeState(&a);
    owner.Calls.clear();
    machine.ChangeState(&a);
    EXPECT_TRUE(owner.Calls.empty());
    // The ignored change must not record a as its own previous state either.
    EXPECT_EQ(machine.PreviousState(), nullptr);
}

TEST_F(StateMachineTest, InitEntersWithoutLeavingOrRememberingTheOldState) {
    machine.ChangeState(&a);
    owner.Calls.clear();
    // Unlike ChangeState, Init skips a.Exit and leaves the previous state null.
    machine.Init(&b);
    EXPECT_EQ(owner.Calls, (std::vector<std::string>{"b.Enter"}));
    EXPECT_EQ(machine.PreviousState(), nullptr);
}

TEST_F(StateMachineTest, SwitchToPreviousLeavesBothNamingTheSameState) {
    machine.ChangeState(&a);
    machine.ChangeState(&b);
    owner.Calls.clear();
    machine.SwitchToPrevState();
    EXPECT_EQ(owner.Calls, (std::vector<std::string>{"b.Exit", "a.Enter"}));
    EXPECT_EQ(machine.CurrentState(), &a);
    // The previous state stays a instead of becoming b, so the switch does not swap the two.
    EXPECT_EQ(machine.PreviousState(), &a);
}

TEST_F(StateMachineTest, SwitchWithoutAPreviousStateIsIgnored) {
    machine.ChangeState(&a);
    owner.Calls.clear();
    machine.SwitchToPrevState();
    EXPECT_TRUE(owner.Calls.empty());
    EXPECT_EQ(machine.CurrentState(), &a);
}

TEST_F(StateMachineTest, ExecuteRunsOnlyWithAState) {
    machine.ExecuteStateUpdate();
    EXPECT_TRUE(owner.Calls.empty());
    machine.ChangeState(&a);
    machine.ExecuteStateUpdate();
    // Only the last entry is compared, because ChangeState has already recorded a.Enter.
    EXPECT_EQ(owner.Calls.back(), "a.Execute");
}

}  // namespace
