#include "app/EventLog.h"

#include "platform/scene/SceneObject.h"

#include <nlohmann/json.hpp>

#include <cassert>

namespace Runner {
namespace {

EventLog* current = nullptr;

nlohmann::ordered_json PayloadJson(const Skyhoist::EventPayload& payload) {
    if (const int* amount = std::get_if<int>(&payload)) {
        return *amount;
    }
    if (const auto* v = std::get_if<Platform::Vec3>(&payload)) {
        return {v->x, v->y, v->z};
    }
    if (const auto* component = std::get_if<const Platform::Component*>(&payload)) {
        return (*component)->GetTransform().GetPath();
    }
    return nullptr;
}

}  // namespace

EventLog::EventLog(std::FILE* out, const Platform::FrameClock& clock) : _out(out), _clock(clock) {
    assert(!current && "only one event log at a time");
    current = this;
    Skyhoist::SetChannelObserver(&EventLog::Write);
}

EventLog::~EventLog() {
    Skyhoist::SetChannelObserver(nullptr);
    current = nullptr;
    std::fflush(_out);
}

void EventLog::Write(std::string_view channel, const Skyhoist::EventPayload& payload) {
    const nlohmann::ordered_json line = {{"frame", current->_clock.FrameCount()},
                                         {"time", current->_clock.Time()},
                                         {"channel", channel},
                                         {"payload", PayloadJson(payload)}};
    std::fprintf(current->_out, "%s\n", line.dump().c_str());
}

}  // namespace Runner
