#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace Platform {

// Names one handler added to a UIClickEvent, for Remove.
struct UIHandlerId {
    std::uint32_t value = 0;  // 0 names none
    friend bool operator==(UIHandlerId, UIHandlerId) = default;
};

// A button's click: handlers run in the order added. A click runs the list held
// when it begins, so a handler may add or remove handlers (its own included);
// changes show from the next click. Clicking allocates nothing.
//   button.OnClick().Add<&GameUIManager::OnNextLevel>(this);
//   button.OnClick().Remove<&GameUIManager::OnNextLevel>(this);
//   button.OnClick().RemoveAll();
class UIClickEvent {
public:
    using Handler = std::function<void()>;

    UIHandlerId Add(Handler handler);
    // A method of `receiver`; adding the same pair again moves it to the end.
    template <auto Method, class C>
    UIHandlerId Add(C* receiver);
    void Remove(UIHandlerId id);
    template <auto Method, class C>
    void Remove(C* receiver);
    void RemoveAll();

    bool IsEmpty() const { return !_handlers || _handlers->empty(); }
    std::size_t Count() const { return _handlers ? _handlers->size() : 0; }
    void Invoke() const;

private:
    struct Entry {
        UIHandlerId id;
        const void* receiver = nullptr;  // with `method`, the pair Remove<Method> matches
        const void* method = nullptr;
        Handler call;
    };
    using List = std::vector<Entry>;

    template <auto Method>
    static const void* MethodKey() {
        static constexpr char key = 0;
        return &key;
    }
    UIHandlerId Append(const void* receiver, const void* method, Handler handler);
    void RemoveIf(const std::function<bool(const Entry&)>& match);

    std::shared_ptr<const List> _handlers;
    std::uint32_t _nextId = 1;
};

template <auto Method, class C>
UIHandlerId UIClickEvent::Add(C* receiver) {
    Remove<Method>(receiver);
    return Append(receiver, MethodKey<Method>(), [receiver] { (receiver->*Method)(); });
}

template <auto Method, class C>
void UIClickEvent::Remove(C* receiver) {
    const void* key = MethodKey<Method>();
    const void* who = receiver;
    RemoveIf(
        [key, who](const Entry& entry) { return entry.method == key && entry.receiver == who; });
}

}  // namespace Platform
