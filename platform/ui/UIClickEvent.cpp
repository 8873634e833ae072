/*
 * Keeps a click's handlers in a shared list that is replaced, not edited, on each change. Append
 * and RemoveIf build a new list and swap it in, while Invoke walks the one it took at the start,
 * so handlers can change the event as it runs.
 */
#include "platform/ui/UIClickEvent.h"

#include <algorithm>

namespace Platform {

UIHandlerId UIClickEvent::Add(Handler handler) {
    return Append(nullptr, nullptr, std::move(handler));
}

UIHandlerId UIClickEvent::Append(const void* receiver, const void* method, Handler handler) {
    if (!handler) {
        // Calling an empty std::function would throw, so it is not stored; the id returned is 0,
        // which Remove ignores.
        return {};
    }
    const UIHandlerId id{_nextId++};
    // A new list each change: a click in progress keeps walking the one it took.
    auto next = std::make_shared<List>();
    next->reserve(Count() + 1);
    if (_handlers) {
        next->assign(_handlers->begin(), _handlers->end());
    }
    next->push_back({id, receiver, method, std::move(handler)});
    _handlers = std::move(next);
    return id;
}

void UIClickEvent::Remove(UIHandlerId id) {
    if (id == UIHandlerId{}) {
        return;
    }
    RemoveIf([id](const Entry& entry) { return entry.id == id; });
}

void UIClickEvent::RemoveIf(const std::function<bool(const Entry&)>& match) {
    if (!_handlers || std::none_of(_handlers->begin(), _handlers->end(), match)) {
        return;
    }
    auto next = std::make_shared<List>();
    std::copy_if(_handlers->begin(), _handlers->end(), std::back_inserter(*next),
                 [&match](const Entry& entry) { return !match(entry); });
    // An emptied list goes back to null, the state before the first Add.
    _handlers = next->empty() ? nullptr : std::shared_ptr<const List>(std::move(next));
}

void UIClickEvent::RemoveAll() { _handlers.reset(); }

void UIClickEvent::Invoke() const {
    // This reference keeps the entries alive if a handler calls RemoveAll midway.
    const std::shared_ptr<const List> handlers = _handlers;
    if (!handlers) {
        return;
    }
    for (const Entry& entry : *handlers) {
        entry.call();
    }
}

}  // namespace Platform
