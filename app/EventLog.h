#pragma once

#include "core/GameEvent.h"
#include "platform/time/FrameClock.h"

#include <cstdio>

namespace Runner {

// Writes every raise of every channel as one JSON line while it lives:
// frame, game time, channel name and payload (a reference as the object's
// path). One log at a time.
class EventLog {
public:
    EventLog(std::FILE* out, const Platform::FrameClock& clock);
    ~EventLog();
    EventLog(const EventLog&) = delete;
    EventLog& operator=(const EventLog&) = delete;

private:
    static void Write(std::string_view channel, const Skyhoist::EventPayload& payload);

    std::FILE* _out;
    const Platform::FrameClock& _clock;
};

}  // namespace Runner
