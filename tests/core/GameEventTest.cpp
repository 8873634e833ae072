/*
 * Pins down how GameEvent channels behave: the order listeners run in, what counts as the same
 * handler, what a change to the list or an exception does to a dispatch under way, and how
 * payloads reach their handlers. Two fixtures each own a channel and a log; their Raise helpers
 * clear the log, invoke the channel and return what the handlers wrote, so an expectation reads as
 * the exact call sequence of one dispatch. Handlers are named at compile time as template
 * arguments, and object handlers are also given a receiver pointer. Allocation counters mark out
 * the stretches that must not touch the heap.
 */
#include "core/GameEvent.h"

#include "platform/maths/Maths.h"

#include "tests/support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace Skyhoist {
namespace {

using Platform::Vec3;

// Checked while compiling, so a change that makes channels copyable or movable stops the build.
// The move-construction trait would also be satisfied by a copy constructor, so the second line
// rules out both for GameEvent<int>.
static_assert(!std::is_copy_constructible_v<GameEvent<>>);
static_assert(!std::is_move_constructible_v<GameEvent<int>>);
static_assert(!std::is_move_assignable_v<GameEvent<int>>);

using Log = std::vector<std::string>;

// Writes its name to a shared log each time one of its handlers runs.
class Recorder {
public:
    // The log is held by reference and has to outlive the recorder; the name is the recorder's
    // own.
    Recorder(Log& log, std::string name) : _log(log), _name(std::move(name)) {}

    void OnEvent() { _log.push_back(_name); }
    // The suffix lets a log tell two methods of the same receiver apart.
    void OnOther() { _log.push_back(_name + ".other"); }

private:
    Log& _log;
    std::string _name;
};

class GameEventListTest : public testing::Test {
protected:
    GameEvent<> _channel{"test"};
    Log _log;
    // All three recorders write to the one log, so the order of calls across different receivers
    // can be compared.
    Recorder _a{_log, "a"};
    Recorder _b{_log, "b"};
    Recorder _c{_log, "c"};

    // Clearing first limits the result to this dispatch. The log is returned by value, so a later
    // Raise cannot alter a result already taken.
    Log Raise() {
        _log.clear();
        _channel.Invoke();
        return _log;
    }
};

TEST_F(GameEventListTest, RaisingWithoutListenersDoesNothing) {
    EXPECT_EQ(Raise(), Log{});
    // The second half covers a list that was filled and emptied again, which is a different state
    // from one never used.
    _channel.AddListener<&Recorder::OnEvent>(&_a);
    _channel.RemoveListener<&Recorder::OnEvent>(&_a);
    EXPECT_EQ(Raise(), Log{});
}

TEST_F(GameEventListTest, CallsListenersInSubscriptionOrder) {
    // Subscribed as b, a, c so that the expected order matches neither the names nor the order in
    // which the fixture declares the recorders.
    _channel.AddListener<&Recorder::OnEvent>(&_b);
    _channel.AddListener<&Recorder::OnEvent>(&_a);
    _channel.AddListener<&Recorder::OnEvent>(&_c);
    EXPECT_EQ(Raise(), (Log{"b", "a", "c"}));
}

TEST_F(GameEventListTest, SameHandlerAddedTwiceIsCalledOnce) {
    _channel.AddListener<&Recorder::OnEvent>(&_a);
    _channel.AddListener<&Recorder::OnEvent>(&_a);
    EXPECT_EQ(Raise(), Log{"a"});
}

TEST_F(GameEventListTest, ReAddingMovesHandlerToTheEnd) {
    _channel.AddListener<&Recorder::OnEvent>(&_a);
    _channel.AddListener<&Recorder::OnEvent>(&_b);
    _channel.AddListener<&Recorder::OnEvent>(&_c);
    // Adding a again drops its first place and appends it: a, b, c becomes b, c, a. Keeping the
    // old entry would give a, b, c, and keeping both would call a twice.
    _channel.AddListener<&Recorder::OnEvent>(&_a);
    EXPECT_EQ(Raise(), (Log{"b", "c", "a"}));
}

TEST_F(GameEventListTest, HandlerIsTheReceiverAndMethodTogether) {
    _channel.AddListener<&Recorder::OnEvent>(&_a);
    _channel.AddListener<&Recorder::OnEvent>(&_b);
    _channel.AddListener<&Recorder::OnOther>(&_a);
    EXPECT_EQ(Raise(), (Log{"a", "b", "a.other"}));

    // Only the pair of a and OnEvent goes; a stays subscribed through OnOther, and the remaining
    // handlers keep their order.
    _channel.RemoveListener<&Recorder::OnEvent>(&_a);
    EXPECT_EQ(Raise(), (Log{"b", "a.other"}));
}

TEST_F(GameEventListTest, RemovingAHandlerNotHeldChangesNothing) {
    _channel.AddListener<&Recorder::OnEvent>(&_a);
    _channel.AddListener<&Recorder::OnEvent>(&_b);
    {
        // Counting starts after the two subscriptions, which are free to allocate. The removals
        // that follow are near misses: a held method on a receiver that never subscribed, then a
        // subscribed receiver with a method that was not added.
        const Testing::AllocationCounter allocations;
        _channel.RemoveListener<&Recorder::OnEvent>(&_c);
        _channel.RemoveListener<&Recorder::OnOther>(&_a);
        EXPECT_EQ(allocations.Count(), 0u) << "the list was rebuilt";
    }
    EXPECT_EQ(Raise(), (Log{"a", "b"}));
}

TEST(GameEventHandlerTest, EqualityNeedsBothReceiverAndMethod) {
    using Handler = GameEvent<>::Handler;
    Log log;
    Recorder a{log, "a"};
    Recorder b{log, "b"};
    // Compares handlers directly, without a channel. The second check changes only the receiver
    // and the third only the method, so each half of the identity is tested alone.
    EXPECT_EQ(Handler::Of<&Recorder::OnEvent>(&a), Handler::Of<&Recorder::OnEvent>(&a));
    EXPECT_NE(Handler::Of<&Recorder::OnEvent>(&a), Handler::Of<&Recorder::OnEvent>(&b));
    EXPECT_NE(Handler::Of<&Recorder::OnEvent>(&a), Handler::Of<&Recorder::OnOther>(&a));
}

struct Callsign {
    // The member gives this base a size. An empty base could take up no room, and Listener would
    // then share the Pilot's address.
    int number = 0;
};

struct Listener {
    int calls = 0;
    void OnEvent() { ++calls; }
};

// Callsign first, so a Pilot's Listener part sits at a different address from the Pilot.
struct Pilot : Callsign, Listener {
    // Const so that it can be bound to a const Pilot; the counter is mutable so that the call can
    // still be observed.
    void Report(int) const { ++reports; }
    mutable int reports = 0;
};

// A free function has no receiver to keep its count in, so the total lives here and a test must
// reset it before use.
int freeFunctionCalls = 0;
void CountFreeCall(int amount) { freeFunctionCalls += amount; }

TEST(GameEventHandlerTest, DerivedReceiverMatchesItsBasePointer) {
    GameEvent<> channel{"test"};
    Pilot pilot;
    channel.AddListener<&Listener::OnEvent>(&pilot);
    channel.Invoke();
    // Added through a Pilot pointer and removed through a Listener pointer with a different
    // address. They match only if the receiver is converted to the method's own class before it is
    // stored and compared; otherwise the second Invoke would bring calls to 2.
    channel.RemoveListener<&Listener::OnEvent>(static_cast<Listener*>(&pilot));
    channel.Invoke();
    EXPECT_EQ(pilot.calls, 1);
}

TEST(GameEventHandlerTest, ConstMethodsAndFreeFunctionsCanListen) {
    GameEvent<int> channel{"test"};
    const Pilot pilot;
    freeFunctionCalls = 0;
    channel.AddListener<&Pilot::Report>(&pilot);
    // A free function is subscribed without a receiver. It adds up the payloads while Report
    // counts calls, so two raises of 3 with a removal between them give a sum of 3 and 2 reports.
    channel.AddListener<&CountFreeCall>();
    channel.Invoke(3);
    channel.RemoveListener<&CountFreeCall>();
    channel.Invoke(3);
    EXPECT_EQ(pilot.reports, 2);
    EXPECT_EQ(freeFunctionCalls, 3);
}

// A listener that changes the channel it is listening to, or raises it again.
class Meddler {
public:
    Meddler(GameEvent<int>& channel, Log& log) : _channel(channel), _log(log) {}

    void Subscribe(int) {
        _log.push_back("subscribe");
        _channel.AddListener<&Meddler::Late>(this);
    }
    void Unsubscribe(int) {
        _log.push_back("unsubscribe");
        _channel.RemoveListener<&Meddler::Late>(this);
    }
    void Late(int) { _log.push_back("late"); }
    // The payload doubles as the recursion guard: a raise with 0 triggers one nested raise with 1,
    // and that one goes no deeper.
    void RaiseAgain(int depth) {
        _log.push_back("raise@" + std::to_string(depth));
        if (depth == 0) {
            _channel.Invoke(1);
        }
    }
    void After(int depth) { _log.push_back("after@" + std::to_string(depth)); }
    void Throw(int) { throw std::runtime_error{"handler failed"}; }

private:
    GameEvent<int>& _channel;
    Log& _log;
};

class GameEventDispatchTest : public testing::Test {
protected:
    GameEvent<int> _channel{"test"};
    Log _log;
    Meddler _meddler{_channel, _log};

    Log Raise() {
        _log.clear();
        // Raises with 0, the one value at which RaiseAgain nests.
        _channel.Invoke(0);
        return _log;
    }
};

TEST_F(GameEventDispatchTest, HandlerAddedDuringDispatchWaitsForTheNextInvoke) {
    _channel.AddListener<&Meddler::Subscribe>(&_meddler);
    EXPECT_EQ(Raise(), Log{"subscribe"});
    // Late now runs because the first raise added it. Subscribe adds it again during this raise
    // too, yet the dispatch under way still calls it exactly once.
    EXPECT_EQ(Raise(), (Log{"subscribe", "late"}));
}

TEST_F(GameEventDispatchTest, HandlerRemovedDuringDispatchIsStillCalledByIt) {
    _channel.AddListener<&Meddler::Unsubscribe>(&_meddler);
    _channel.AddListener<&Meddler::Late>(&_meddler);
    // Late is removed before its turn but still runs, because a dispatch keeps to the listeners it
    // started with. A receiver therefore has to stay alive until the current dispatch ends, even
    // after unsubscribing.
    EXPECT_EQ(Raise(), (Log{"unsubscribe", "late"}));
    EXPECT_EQ(Raise(), Log{"unsubscribe"});
}

TEST_F(GameEventDispatchTest, NestedInvokeFinishesBeforeTheOuterOneGoesOn) {
    _channel.AddListener<&Meddler::RaiseAgain>(&_meddler);
    _channel.AddListener<&Meddler::After>(&_meddler);
    // The outer raise reaches RaiseAgain, which runs the whole inner raise (raise@1, after@1)
    // before returning; only then does the outer one move on to After with its own payload, 0.
    EXPECT_EQ(Raise(), (Log{"raise@0", "raise@1", "after@1", "after@0"}));
}

TEST_F(GameEventDispatchTest, ThrowingHandlerEndsDispatchAndReachesTheCaller) {
    _channel.AddListener<&Meddler::Late>(&_meddler);
    _channel.AddListener<&Meddler::Throw>(&_meddler);
    _channel.AddListener<&Meddler::After>(&_meddler);
    _log.clear();
    EXPECT_THROW(_channel.Invoke(0), std::runtime_error);
    EXPECT_EQ(_log, Log{"late"});

    _channel.RemoveListener<&Meddler::Throw>(&_meddler);
    // The channel stays usable after an exception: with the thrower removed, After finally gets
    // its turn.
    EXPECT_EQ(Raise(), (Log{"late", "after@0"}));
}

// Keeps every payload it receives.
template <class T>
struct Receiver {
    std::vector<T> received;
    void Take(T value) { received.push_back(value); }
};

TEST(GameEventPayloadTest, EveryListenerGetsTheValueRaised) {
    GameEvent<int> amounts{"amounts"};
    Receiver<int> first;
    Receiver<int> second;
    amounts.AddListener<&Receiver<int>::Take>(&first);
    amounts.AddListener<&Receiver<int>::Take>(&second);
    amounts.Invoke(7);
    amounts.Invoke(-2);
    EXPECT_EQ(first.received, (std::vector<int>{7, -2}));
    EXPECT_EQ(second.received, (std::vector<int>{7, -2}));
}

TEST(GameEventPayloadTest, PassesVectorsByValue) {
    GameEvent<Vec3> moves{"moves"};
    Receiver<Vec3> receiver;
    moves.AddListener<&Receiver<Vec3>::Take>(&receiver);
    moves.Invoke(Vec3{1.0f, -2.5f, 30.0f});
    EXPECT_EQ(receiver.received, std::vector<Vec3>{Vec3(1.0f, -2.5f, 30.0f)});
}

struct Target {
    int hits = 0;
};

struct Striker {
    // Keeps addresses rather than copies, so a test can tell the lent object from a duplicate of
    // it.
    std::vector<const Target*> seen;
    void Strike(Target& target) {
        seen.push_back(&target);
        ++target.hits;
    }
};

TEST(GameEventPayloadTest, LendsTheSameObjectToEveryListener) {
    GameEvent<Target&> struck{"struck"};
    Striker first;
    Striker second;
    struck.AddListener<&Striker::Strike>(&first);
    struck.AddListener<&Striker::Strike>(&second);
    Target target;
    struck.Invoke(target);
    // Both increments landed on the caller's object; a copy made along the way would leave hits
    // below 2.
    EXPECT_EQ(target.hits, 2);
    EXPECT_EQ(first.seen, std::vector<const Target*>{&target});
    EXPECT_EQ(second.seen, std::vector<const Target*>{&target});
}

TEST(GameEventPayloadTest, InvokeAllocatesNothing) {
    GameEvent<Vec3> moves{"moves"};
    // Sized up front because the channel keeps pointers to the elements; growing the vector after
    // subscribing would move them.
    std::vector<Receiver<Vec3>> receivers(5);
    for (Receiver<Vec3>& receiver : receivers) {
        // Room for the two payloads below, so that push_back in the handlers does not allocate and
        // spoil the count.
        receiver.received.reserve(4);
        moves.AddListener<&Receiver<Vec3>::Take>(&receiver);
    }
    GameEvent<> silent{"silent"};

    const Testing::AllocationCounter allocations;
    moves.Invoke(Vec3{1.0f, 2.0f, 3.0f});
    moves.Invoke(Vec3{4.0f, 5.0f, 6.0f});
    silent.Invoke();
    EXPECT_EQ(allocations.Count(), 0u);
    // Shows that the handlers did run, as a count of zero would also come from a dispatch that
    // reached nobody.
    EXPECT_EQ(receivers.back().received.size(), 2u);
}

}  // namespace
}  // namespace Skyhoist
