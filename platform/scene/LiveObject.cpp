#include "platform/scene/LiveObject.h"

#include <vector>

namespace Platform {
namespace {

struct SlotTable {
    std::vector<std::uint32_t> generations{0};  // slot 0 stays unused
    std::vector<std::uint32_t> freeSlots;
    std::vector<bool> alive{false};
};

SlotTable& Slots() {
    static SlotTable table;
    return table;
}

}  // namespace

LiveObject::LiveObject() {
    SlotTable& table = Slots();
    std::uint32_t slot;
    if (table.freeSlots.empty()) {
        slot = static_cast<std::uint32_t>(table.generations.size());
        table.generations.push_back(0);
        table.alive.push_back(false);
    } else {
        slot = table.freeSlots.back();
        table.freeSlots.pop_back();
    }
    table.generations[slot] += 1;
    table.alive[slot] = true;
    _liveId = {slot, table.generations[slot]};
}

LiveObject::~LiveObject() {
    SlotTable& table = Slots();
    table.alive[_liveId.slot] = false;
    table.freeSlots.push_back(_liveId.slot);
}

bool LiveObject::IsAlive(LiveId id) {
    const SlotTable& table = Slots();
    return id.generation != 0 && id.slot < table.generations.size() &&
           table.generations[id.slot] == id.generation && table.alive[id.slot];
}

}  // namespace Platform
