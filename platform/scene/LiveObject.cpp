#include "platform/scene/LiveObject.h"

namespace Platform {

LiveObject::LiveObject() {
    if (_generations.empty()) {
        _generations.push_back(2);  // slot 0: even, so the default id never reads as alive
    }
    std::uint32_t slot;
    if (_freeSlots.empty()) {
        slot = static_cast<std::uint32_t>(_generations.size());
        _generations.push_back(0);
    } else {
        slot = _freeSlots.back();
        _freeSlots.pop_back();
    }
    _generations[slot] += 1;  // odd: alive
    _liveId = {slot, _generations[slot]};
}

LiveObject::~LiveObject() {
    _generations[_liveId.slot] += 1;  // even: freed
    _freeSlots.push_back(_liveId.slot);
}

}  // namespace Platform
