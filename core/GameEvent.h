#pragma once

// A publish/subscribe channel: one system raises it, any number of listeners react.
//
// Every channel is spelled GameEvent<...>: GameEvent<> (or GameEvent<void>) carries
// nothing, GameEvent<T> lends one value of type T to each listener, e.g. GameEvent<int>,
// GameEvent<Platform::Vec3> or GameEvent<Waypoint&>. GameEvent is one class template
// with a void default; both forms share Detail::EventChannel.
//
// The handler list is never edited in place. Each change publishes a new list, and a
// dispatch walks the list that was current when it began, so listeners may subscribe
// or unsubscribe from inside a handler, and raising a channel allocates nothing.
// Channels live on the game thread only.

#include "platform/maths/Maths.h"
#include "platform/scene/Component.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace Skyhoist {

// What a channel carried, as an event log sees it.
using EventPayload = std::variant<std::monostate, int, Platform::Vec3, const Platform::Component*>;
// Sees every raise of every channel, before its handlers run (the runner's
// event log). Null, the default, costs one branch per raise.
using ChannelObserver = void (*)(std::string_view channel, const EventPayload& payload);

namespace Detail {

inline ChannelObserver& ObserverSlot() {
    static ChannelObserver observer = nullptr;
    return observer;
}

template <class T>
EventPayload ToEventPayload(const T& payload) {
    if constexpr (std::is_same_v<T, int> || std::is_same_v<T, Platform::Vec3>) {
        return payload;
    } else if constexpr (std::is_base_of_v<Platform::Component, T>) {
        return static_cast<const Platform::Component*>(&payload);
    } else {
        return std::monostate{};
    }
}

// The object a method runs on; const for const methods.
template <class Method>
struct MethodReceiver;

template <class C, class R, bool NoThrow, class... A>
struct MethodReceiver<R (C::*)(A...) noexcept(NoThrow)> {
    using Type = C;
};

template <class C, class R, bool NoThrow, class... A>
struct MethodReceiver<R (C::*)(A...) const noexcept(NoThrow)> {
    using Type = const C;
};

template <auto Method>
using ReceiverOf = typename MethodReceiver<decltype(Method)>::Type;

template <auto Method>
concept MemberMethod = std::is_member_function_pointer_v<decltype(Method)>;

template <auto Function>
concept FreeFunction = std::is_function_v<std::remove_pointer_t<decltype(Function)>>;

template <class... Payload>
class EventChannel {
    static_assert(sizeof...(Payload) <= 1, "a channel carries at most one payload value");

public:
    // One listener: the receiving object and the operation called on it. Two handlers
    // are equal when both match, so a handler built again later finds the one held.
    // The receiver is kept as the class that declares the method, so subscribing through
    // a derived pointer and unsubscribing through a base pointer still match.
    class Handler {
    public:
        template <auto Method>
        requires MemberMethod<Method>
        static Handler Of(ReceiverOf<Method>* receiver) {
            static_assert(std::is_invocable_v<decltype(Method), ReceiverOf<Method>&, Payload&...>,
                          "this method cannot take the channel's payload");
            return Handler{const_cast<void*>(static_cast<const void*>(receiver)),
                           &CallMethod<Method>};
        }

        template <auto Function>
        requires FreeFunction<Function>
        static Handler Of() {
            static_assert(std::is_invocable_v<decltype(Function), Payload&...>,
                          "this function cannot take the channel's payload");
            return Handler{nullptr, &CallFunction<Function>};
        }

        friend bool operator==(const Handler&, const Handler&) = default;

    private:
        friend class EventChannel;
        using Call = void (*)(void*, Payload...);

        Handler(void* receiver, Call call) : _receiver(receiver), _call(call) {}

        template <auto Method>
        static void CallMethod(void* receiver, Payload... payload) {
            (static_cast<ReceiverOf<Method>*>(receiver)->*Method)(payload...);
        }

        template <auto Function>
        static void CallFunction(void*, Payload... payload) {
            Function(payload...);
        }

        void* _receiver;
        Call _call;
    };

    explicit EventChannel(std::string name) : _name(std::move(name)) {}
    EventChannel(const EventChannel&) = delete;
    EventChannel& operator=(const EventChannel&) = delete;

    std::string_view Name() const { return _name; }

    // Appends the handler; one already held moves to the end instead of doubling.
    void AddListener(Handler handler) {
        List next = CopyWithout(handler, 1);
        next.push_back(handler);
        Publish(std::move(next));
    }

    void RemoveListener(Handler handler) {
        if (!Holds(handler)) {
            return;
        }
        Publish(CopyWithout(handler, 0));
    }

    template <auto Method, class C>
    requires MemberMethod<Method>
    void AddListener(C* receiver) { AddListener(Handler::template Of<Method>(receiver)); }

    template <auto Method, class C>
    requires MemberMethod<Method>
    void RemoveListener(C* receiver) { RemoveListener(Handler::template Of<Method>(receiver)); }

    template <auto Function>
    requires FreeFunction<Function>
    void AddListener() { AddListener(Handler::template Of<Function>()); }

    template <auto Function>
    requires FreeFunction<Function>
    void RemoveListener() { RemoveListener(Handler::template Of<Function>()); }

    // Calls the handlers held when the call begins, in order. A handler that throws
    // ends the dispatch and the exception reaches the caller.
    void Invoke(Payload... payload) const {
        if (ChannelObserver observer = ObserverSlot()) {
            observer(_name, (EventPayload{}, ..., ToEventPayload(payload)));
        }
        const std::shared_ptr<const List> handlers = _action;
        if (!handlers) {
            return;
        }
        for (const Handler& handler : *handlers) {
            handler._call(handler._receiver, payload...);
        }
    }

private:
    using List = std::vector<Handler>;

    bool Holds(const Handler& handler) const {
        return _action && std::find(_action->begin(), _action->end(), handler) != _action->end();
    }

    List CopyWithout(const Handler& handler, std::size_t spare) const {
        List copy;
        copy.reserve((_action ? _action->size() : 0) + spare);
        if (_action) {
            std::remove_copy(_action->begin(), _action->end(), std::back_inserter(copy), handler);
        }
        return copy;
    }

    // An empty list is stored as none, so raising a silent channel is one check.
    void Publish(List next) {
        _action = next.empty() ? nullptr : std::make_shared<const List>(std::move(next));
    }

    std::string _name;
    std::shared_ptr<const List> _action;
};

}  // namespace Detail

// Installs the observer of every channel; null turns it off.
inline void SetChannelObserver(ChannelObserver observer) { Detail::ObserverSlot() = observer; }

template <class T = void>
class GameEvent final : public Detail::EventChannel<T> {
public:
    using Detail::EventChannel<T>::EventChannel;
};

template <>
class GameEvent<void> final : public Detail::EventChannel<> {
public:
    using EventChannel::EventChannel;
};

}  // namespace Skyhoist
