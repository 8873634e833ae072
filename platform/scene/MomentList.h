#pragma once

#include "platform/scene/Component.h"

#include <vector>

namespace Platform {

// The components taking part in one frame moment, in the order they joined.
// Leaving marks a hole instead of shifting, so a walk over the list may run
// code that enables or disables components; holes are closed after the frame.
class MomentList {
public:
    explicit MomentList(int slotKind) : _slotKind(slotKind) {}

    void Add(Component& component);
    void Remove(Component& component);
    bool Contains(const Component& component) const { return SlotOf(component) >= 0; }

    // Calls fn for each member that was in the list when the walk began and is
    // still in it when its turn comes.
    template <class Fn>
    void ForEach(Fn&& fn) {
        const std::size_t count = _members.size();
        for (std::size_t i = 0; i < count; ++i) {
            if (Component* member = _members[i]) {
                fn(*member);
            }
        }
    }

    void Compact();
    std::size_t Size() const { return _members.size() - _holes; }

private:
    int& SlotOf(Component& component) const { return component._listSlot[_slotKind]; }
    int SlotOf(const Component& component) const { return component._listSlot[_slotKind]; }

    int _slotKind;
    std::vector<Component*> _members;
    std::size_t _holes = 0;
};

}  // namespace Platform
