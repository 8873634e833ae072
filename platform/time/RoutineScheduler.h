#pragma once

#include "platform/scene/LiveObject.h"
#include "platform/time/Routine.h"

#include <vector>

namespace Platform {

class Component;
class FrameClock;

// Runs the routines and delayed calls of one scene. Routines belong to a
// component and resume only in the frame's routine step; a routine that stops
// itself (its object hidden or destroyed from inside it) ends at its next
// suspension.
class RoutineScheduler {
public:
    explicit RoutineScheduler(const FrameClock& clock) : _clock(clock) {}
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    RoutineHandle Start(Component& owner, Routine routine);
    void Stop(RoutineHandle handle);
    void StopAllOwnedBy(const Component& owner);
    void ScheduleCall(Component& owner, float seconds, void (*call)(Component&));

    // The frame's routine step: due routines, then due delayed calls.
    void Run();

    bool IsRunning(RoutineHandle handle) const;

private:
    struct Entry {
        const Component* owner;
        Routine::Handle handle;
        std::uint32_t id;
        RoutineWait::Kind waitKind;
        double resumeAt;
        std::int64_t suspendedInFrame;
        bool running;
        bool stopped;
    };
    struct DelayedCall {
        Component* owner;
        LiveId ownerId;
        void (*call)(Component&);
        double dueAt;
        bool done;
    };

    bool IsDue(const Entry& entry) const;
    void Resume(std::size_t index);
    void Finish(Entry& entry);
    void RunDelayedCalls();
    void Sweep();

    const FrameClock& _clock;
    std::vector<Entry> _entries;
    std::vector<DelayedCall> _calls;
    std::uint32_t _nextId = 1;
};

}  // namespace Platform
