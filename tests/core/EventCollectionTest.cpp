/*
 * Pins down the game's shared event channels: the payload type of a channel at compile time, its
 * name at run time, and that raising one channel reaches only that channel's listeners. The
 * channels are static members used without any instance, so listeners added here would outlive a
 * test unless removed.
 */
#include "core/EventCollection.h"

#include "platform/maths/Maths.h"

#include <gtest/gtest.h>

#include <string_view>
#include <type_traits>
#include <vector>

namespace Skyhoist {
namespace {

using Events = EventCollection;

// Takes the channel itself as a template argument and strips reference and const from its type
// before comparing. A changed payload type then stops the build instead of failing a test.
template <auto& Channel, class Expected>
constexpr bool Is = std::is_same_v<std::remove_cvref_t<decltype(Channel)>, Expected>;

static_assert(Is<Events::gameStart, GameEvent<>>);
static_assert(Is<Events::gameComplete, GameEvent<>>);
static_assert(Is<Events::gameFail, GameEvent<>>);
static_assert(Is<Events::pressStartButton, GameEvent<>>);
static_assert(Is<Events::pressNextLevelButton, GameEvent<>>);
static_assert(Is<Events::pressRetryButton, GameEvent<>>);
static_assert(Is<Events::debugRetry, GameEvent<>>);
static_assert(Is<Events::debugNextLevel, GameEvent<>>);
static_assert(Is<Events::helicopterMove, GameEvent<Platform::Vec3>>);
static_assert(Is<Events::lastAvailableLadderYMove, GameEvent<Platform::Vec3>>);
static_assert(Is<Events::squadMemberAmountUpdate, GameEvent<int>>);
// The reference is part of the type: GameEvent<SquadMember> or a const reference would not match.
static_assert(Is<Events::squadMemberDefeated, GameEvent<SquadMember&>>);
static_assert(Is<Events::enemyDefeated, GameEvent<EnemyUnit&>>);
static_assert(Is<Events::waypointClear, GameEvent<Waypoint&>>);
static_assert(Is<Events::moveToNextWaypoint, GameEvent<Waypoint&>>);
static_assert(Is<Events::nextWaypointEnter, GameEvent<>>);
static_assert(Is<Events::waypointsAllClear, GameEvent<>>);
static_assert(Is<Events::squadMembersOnLadderAllDefeated, GameEvent<>>);
static_assert(Is<Events::squadMembersAllDefeated, GameEvent<>>);

TEST(EventCollectionTest, EachChannelIsNamedAfterItsMember) {
    // Paired with the expected list by position, so a new channel goes at the same place in both.
    // Two channels with swapped names fail, since the order is compared too.
    const std::vector<std::string_view> names{
        Events::gameStart.Name(),
        Events::gameComplete.Name(),
        Events::gameFail.Name(),
        Events::pressStartButton.Name(),
        Events::pressNextLevelButton.Name(),
        Events::pressRetryButton.Name(),
        Events::debugRetry.Name(),
        Events::debugNextLevel.Name(),
        Events::helicopterMove.Name(),
        Events::lastAvailableLadderYMove.Name(),
        Events::squadMemberAmountUpdate.Name(),
        Events::squadMemberDefeated.Name(),
        Events::enemyDefeated.Name(),
        Events::waypointClear.Name(),
        Events::moveToNextWaypoint.Name(),
        Events::nextWaypointEnter.Name(),
        Events::waypointsAllClear.Name(),
        Events::squadMembersOnLadderAllDefeated.Name(),
        Events::squadMembersAllDefeated.Name(),
    };
    const std::vector<std::string_view> expected{
        "gameStart",
        "gameComplete",
        "gameFail",
        "pressStartButton",
        "pressNextLevelButton",
        "pressRetryButton",
        "debugRetry",
        "debugNextLevel",
        "helicopterMove",
        "lastAvailableLadderYMove",
        "squadMemberAmountUpdate",
        "squadMemberDefeated",
        "enemyDefeated",
        "waypointClear",
        "moveToNextWaypoint",
        "nextWaypointEnter",
        "waypointsAllClear",
        "squadMembersOnLadderAllDefeated",
        "squadMembersAllDefeated",
    };
    EXPECT_EQ(names, expected);
}

// Counts calls and keeps the last amount, so a test can tell that a listener was called and also
// what it was given.
struct Counter {
    int calls = 0;
    int lastAmount = 0;
    void OnEvent() { ++calls; }
    void OnAmount(int amount) {
        ++calls;
        lastAmount = amount;
    }
    void OnMove(Platform::Vec3) { ++calls; }
};

// The channels are shared by the whole test run, so every listener leaves on teardown.
class EventCollectionRoutingTest : public testing::Test {
protected:
    void SetUp() override {
        // The listener is a member function bound to a pointer to this fixture's counter, so the
        // counter must stay alive for as long as it is registered.
        Events::gameComplete.AddListener<&Counter::OnEvent>(&_complete);
        Events::squadMemberAmountUpdate.AddListener<&Counter::OnAmount>(&_amount);
    }

    void TearDown() override {
        // Removal names the same method and the same object as the registration. googletest builds
        // a new fixture for each test, so a listener left behind would point at a destroyed
        // counter.
        Events::gameComplete.RemoveListener<&Counter::OnEvent>(&_complete);
        Events::squadMemberAmountUpdate.RemoveListener<&Counter::OnAmount>(&_amount);
    }

    // One counter for each channel listened to: a raise that went to the wrong listener would show
    // up in the other count.
    Counter _complete;
    Counter _amount;
};

TEST_F(EventCollectionRoutingTest, ListenerHearsOnlyItsOwnChannel) {
    // None of these four has a listener from this fixture. They include gameFail, a close
    // neighbour of gameComplete with the same empty payload, and one channel that carries a value.
    Events::gameStart.Invoke();
    Events::gameFail.Invoke();
    Events::squadMembersAllDefeated.Invoke();
    Events::helicopterMove.Invoke(Platform::Vec3{0.0f, 5.0f, 0.0f});
    EXPECT_EQ(_complete.calls, 0);
    EXPECT_EQ(_amount.calls, 0);

    Events::gameComplete.Invoke();
    EXPECT_EQ(_complete.calls, 1);
    // Checked again after the raise, so that a listener hearing a second channel is noticed at
    // once.
    EXPECT_EQ(_amount.calls, 0);

    Events::squadMemberAmountUpdate.Invoke(4);
    EXPECT_EQ(_complete.calls, 1);
    EXPECT_EQ(_amount.calls, 1);
    // The amount starts at 0, so a 4 here can only have come through the event.
    EXPECT_EQ(_amount.lastAmount, 4);
}

}  // namespace
}  // namespace Skyhoist
