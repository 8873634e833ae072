/*
 * Keeps each component's index in the list inside the component itself, negative when absent, so
 * joining, leaving and membership tests need no search.
 */
#include "platform/scene/MomentList.h"

namespace Platform {

void MomentList::Add(Component& component) {
    if (SlotOf(component) >= 0) {
        return;
    }
    SlotOf(component) = static_cast<int>(_members.size());
    _members.push_back(&component);
}

void MomentList::Remove(Component& component) {
    int& slot = SlotOf(component);
    if (slot < 0) {
        return;
    }
    _members[static_cast<std::size_t>(slot)] = nullptr;
    slot = -1;
    ++_holes;
}

void MomentList::Compact() {
    if (_holes == 0) {
        return;
    }
    std::size_t kept = 0;
    for (Component* member : _members) {
        if (member) {
            // The stored slot must follow the move: [A, null, C] becomes [A, C], and C's slot
            // drops from 2 to 1.
            SlotOf(*member) = static_cast<int>(kept);
            _members[kept++] = member;
        }
    }
    _members.resize(kept);
    _holes = 0;
}

}  // namespace Platform
