/*
 * Logs channel raises and camera impulses as JSON lines while an EventLog lives. The constructor
 * installs two static functions as observers; these have no object of their own, so they reach the
 * log through the file's current pointer, turn the payload into JSON and hand it to WriteLine.
 */
#include "app/EventLog.h"

#include "platform/scene/SceneObject.h"
#include "platform/view/CameraImpulseSource.h"
#include "platform/view/CameraImpulses.h"

#include <nlohmann/json.hpp>

#include <cassert>

namespace Runner {
namespace {

EventLog* current = nullptr;

// A position becomes an array of three numbers, a component the path of its object, and a payload
// of none of the types tested here null.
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

void WriteLine(std::FILE* out, const Platform::FrameClock& clock, std::string_view channel,
               nlohmann::ordered_json payload) {
    const nlohmann::ordered_json line = {{"frame", clock.FrameCount()},
                                         {"time", clock.Time()},
                                         {"channel", channel},
                                         {"payload", std::move(payload)}};
    std::fprintf(out, "%s\n", line.dump().c_str());
}

}  // namespace

EventLog::EventLog(std::FILE* out, const Platform::FrameClock& clock) : _out(out), _clock(clock) {
    assert(!current && "only one event log at a time");
    current = this;
    Skyhoist::SetChannelObserver(&EventLog::Write);
    Platform::CameraImpulses::SetObserver(&EventLog::WriteImpulse);
}

EventLog::~EventLog() {
    // Both observers go before current is cleared, since a raise in between would read through a
    // null pointer. The file is flushed but not closed: closing it is left to the caller.
    Skyhoist::SetChannelObserver(nullptr);
    Platform::CameraImpulses::SetObserver(nullptr);
    current = nullptr;
    std::fflush(_out);
}

void EventLog::Write(std::string_view channel, const Skyhoist::EventPayload& payload) {
    WriteLine(current->_out, current->_clock, channel, PayloadJson(payload));
}

void EventLog::WriteImpulse(const Platform::CameraImpulseSource& source,
                            const Platform::CameraImpulse& impulse) {
    WriteLine(current->_out, current->_clock, "cameraImpulse",
              {{"source", source.GetTransform().GetPath()}, {"strength", impulse.strength}});
}

}  // namespace Runner
