// A subscriber's subscriptions, made through one member and removed together.

#include <gtest/gtest.h>

#include <memory>

#include "engine/Delegate.h"
#include "engine/World.h"
#include "foundation/EventHandler.h"
#include "foundation/EventSubscriptions.h"

namespace {

// Both delegates carry this object's address, so the tests declare the listener before the
// subscriptions and it is destroyed after them.
struct Listener {
    int Plain = 0;
    int Sum = 0;
    void OnPlain() { ++Plain; }
    void OnNumber(int n) { Sum += n; }
    engine::Delegate<void()> PlainHandler() {
        return engine::Delegate<void()>::Bind<&Listener::OnPlain>(this);
    }
    engine::Delegate<void(int)> NumberHandler() {
        return engine::Delegate<void(int)>::Bind<&Listener::OnNumber>(this);
    }
};

TEST(EventSubscriptionsTest, RemoveAllTakesBackEverySubscriptionMadeThroughIt) {
    engine::World world;  // the bus is emptied with the world
    Listener listener;
    EventSubscriptions subscriptions;
    subscriptions.Add<>("ping", listener.PlainHandler());
    subscriptions.Add<int>("count", listener.NumberHandler());
    // The same handler subscribed by hand as well: only the member's own subscription goes.
    EventHandler::RegisterEvent<>("ping", listener.PlainHandler());

    EventHandler::ExecuteEvent<>("ping");
    EventHandler::ExecuteEvent<int>("count", 3);
    // One ping reaches the same handler twice, once through the member and once through the
    // hand-made subscription, hence 2.
    EXPECT_EQ(listener.Plain, 2);
    EXPECT_EQ(listener.Sum, 3);

    subscriptions.RemoveAll();
    EXPECT_TRUE(subscriptions.Empty());
    EventHandler::ExecuteEvent<>("ping");
    EventHandler::ExecuteEvent<int>("count", 3);
    // Only the hand-made subscription answers the second ping: 2 + 1 = 3. The number handler had
    // no second subscription, so its sum stays at 3.
    EXPECT_EQ(listener.Plain, 3) << "the hand-made subscription stays";
    EXPECT_EQ(listener.Sum, 3);
    subscriptions.RemoveAll();  // twice is harmless
    // RemoveAll does not touch this subscription, so it is taken back by hand with a handler built
    // anew from the same object and method.
    EventHandler::UnregisterEvent<>("ping", listener.PlainHandler());
}

// The inner scope ends without RemoveAll, so the destructor must take the subscription back. The
// first ping counts, the second finds no handler, and Plain stays at 1.
TEST(EventSubscriptionsTest, TheyGoWithTheirOwner) {
    engine::World world;
    Listener listener;
    {
        EventSubscriptions subscriptions;
        subscriptions.Add<>("ping", listener.PlainHandler());
        EventHandler::ExecuteEvent<>("ping");
    }
    EventHandler::ExecuteEvent<>("ping");
    EXPECT_EQ(listener.Plain, 1);
}

}  // namespace
