/*
 * Hooks a function into the event channels and checks that it is told of raises on channels of
 * different payload types, with name and value. The observer is one setting for the whole process,
 * so the fixture clears the record and installs the hook before a test and removes it afterwards.
 */
#include "core/GameEvent.h"
#include "tests/support/SceneFixture.h"

#include <gmock/gmock.h>

namespace {

struct Seen {
    std::string channel;
    Skyhoist::EventPayload payload;
};
// At file level because the observer is a plain function pointer and cannot carry a reference to
// the fixture.
std::vector<Seen> seen;

void Remember(std::string_view channel, const Skyhoist::EventPayload& payload) {
    seen.push_back({std::string{channel}, payload});
}

class Unit : public Platform::Component {};

class ChannelObserverTest : public Testing::SceneTest {
protected:
    ChannelObserverTest() {
        seen.clear();
        Skyhoist::SetChannelObserver(&Remember);
    }
    ~ChannelObserverTest() override { Skyhoist::SetChannelObserver(nullptr); }
};

TEST_F(ChannelObserverTest, SeesEveryRaiseWithItsPayload) {
    Skyhoist::GameEvent<> started{"started"};
    Skyhoist::GameEvent<int> amount{"amount"};
    Skyhoist::GameEvent<Platform::Vec3> moved{"moved"};
    Skyhoist::GameEvent<Unit&> defeated{"defeated"};
    Unit& unit = scene.CreateObject("Enemy").AddComponent<Unit>();

    started.Invoke();
    amount.Invoke(4);
    moved.Invoke({1, 2, 3});
    defeated.Invoke(unit);

    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0].channel, "started");
    EXPECT_TRUE(std::holds_alternative<std::monostate>(seen[0].payload));
    EXPECT_EQ(std::get<int>(seen[1].payload), 4);
    EXPECT_EQ(std::get<Platform::Vec3>(seen[2].payload), Platform::Vec3(1, 2, 3));
    // A component raised by reference arrives as a pointer to its base class. Comparing addresses
    // shows it is the same object, not a copy.
    EXPECT_EQ(std::get<const Platform::Component*>(seen[3].payload), &unit);

    Skyhoist::SetChannelObserver(nullptr);
    started.Invoke();
    EXPECT_EQ(seen.size(), 4u);
}

}  // namespace
