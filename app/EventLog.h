#pragma once

#include "core/GameEvent.h"
#include "platform/time/FrameClock.h"

#include <cstdio>

namespace Platform {
class CameraImpulseSource;
struct CameraImpulse;
}  // namespace Platform

namespace Runner {

// Writes every raise of every channel as one JSON line while it lives:
// frame, game time, channel name and payload (a reference as the object's
// path), and every camera impulse fired as channel "cameraImpulse" with the
// source's path and strength. One log at a time.
class EventLog {
public:
    EventLog(std::FILE* out, const Platform::FrameClock& clock);
    ~EventLog();
    EventLog(const EventLog&) = delete;
    EventLog& operator=(const EventLog&) = delete;

private:
    static void Write(std::string_view channel, const Skyhoist::EventPayload& payload);
    static void WriteImpulse(const Platform::CameraImpulseSource& source,
                             const Platform::CameraImpulse& impulse);

    std::FILE* _out;
    const Platform::FrameClock& _clock;
};

}  // namespace Runner
