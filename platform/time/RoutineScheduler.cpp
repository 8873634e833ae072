/*
 * Runs coroutines and timed callbacks against a frame clock. Start takes a routine to its first
 * suspension at once; from then on Run resumes those whose wait is over, fires due delayed calls
 * and lastly erases what has ended. Stopping a routine sets a flag and, unless it is executing,
 * destroys its coroutine frame, while the entry stays in place until Sweep. Resume can therefore
 * find an entry by index even after the vector has grown.
 */
#include "platform/time/RoutineScheduler.h"

#include "platform/scene/Component.h"
#include "platform/time/FrameClock.h"

#include <algorithm>

namespace Platform {
namespace {

// Frame times are sums of float steps; a wait that lands within this of its
// end is over, so 15 frames of 1/60 s make a quarter of a second.
constexpr double TimeTolerance = 1e-5;

}  // namespace

RoutineScheduler::~RoutineScheduler() {
    for (Entry& entry : _entries) {
        Finish(entry);
    }
}

RoutineHandle RoutineScheduler::Start(Component& owner, Routine routine) {
    const std::uint32_t id = _nextId++;
    // Id 0 is skipped when the counter wraps: after 4294967295 comes 1, so no entry is ever named
    // 0.
    if (_nextId == 0) {
        _nextId = 1;
    }
    _entries.push_back({&owner, routine.Release(), id, RoutineWait::Kind::NextFrame, 0.0,
                        _clock.FrameCount(), false, false});
    Resume(_entries.size() - 1);
    return {id};
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    for (Entry& entry : _entries) {
        if (entry.id == handle.id && !entry.stopped) {
            entry.stopped = true;
            // A coroutine must not be destroyed while it executes, so a running one is only
            // marked; Resume sees the mark once control comes back and destroys it then.
            if (!entry.running) {
                Finish(entry);
            }
        }
    }
}

void RoutineScheduler::StopAllOwnedBy(const Component& owner) {
    for (Entry& entry : _entries) {
        if (entry.owner == &owner && !entry.stopped) {
            entry.stopped = true;
            if (!entry.running) {
                Finish(entry);
            }
        }
    }
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    return std::any_of(_entries.begin(), _entries.end(), [handle](const Entry& entry) {
        return entry.id == handle.id && !entry.stopped;
    });
}

void RoutineScheduler::ScheduleCall(Component& owner, float seconds, void (*call)(Component&)) {
    _calls.push_back(
        {&owner, owner.GetLiveId(), call, _clock.Time() + static_cast<double>(seconds), false});
}

bool RoutineScheduler::IsDue(const Entry& entry) const {
    // A routine that suspended in frame 10 is due in frame 11 at the earliest, even if it asked to
    // wait zero seconds.
    if (entry.stopped || _clock.FrameCount() <= entry.suspendedInFrame) {
        return false;
    }
    return entry.waitKind == RoutineWait::Kind::NextFrame ||
           _clock.Time() + TimeTolerance >= entry.resumeAt;
}

void RoutineScheduler::Resume(std::size_t index) {
    // The handle is copied out because resuming may call Start, which can reallocate _entries and
    // leave a reference dangling.
    const Routine::Handle handle = _entries[index].handle;
    _entries[index].running = true;
    try {
        handle.resume();
    } catch (...) {
        // The entry is looked up by index again for the same reason. It is ended before the
        // exception goes on to the caller, so no later step resumes it.
        _entries[index].running = false;
        _entries[index].stopped = true;
        Finish(_entries[index]);
        throw;
    }
    // The routine may have started others, so the vector may have moved.
    Entry& entry = _entries[index];
    entry.running = false;
    // This comes before the promise is read, since Finish destroys the frame that holds it.
    if (entry.stopped || handle.done()) {
        entry.stopped = true;
        Finish(entry);
        return;
    }
    const RoutineWait wait = handle.promise().wait;
    entry.waitKind = wait.kind;
    // The wait counts from the current clock time: 0.5 s asked for at time 2.0 gives 2.5.
    entry.resumeAt = _clock.Time() + static_cast<double>(wait.seconds);
    entry.suspendedInFrame = _clock.FrameCount();
}

void RoutineScheduler::Finish(Entry& entry) {
    // Clearing the handle makes a second call harmless, as when the destructor meets an entry that
    // Stop has already finished.
    if (entry.handle) {
        entry.handle.destroy();
        entry.handle = {};
    }
}

void RoutineScheduler::Run() {
    // Routines started during this step run up to their first wait at once
    // and are not resumed again in the same step.
    const std::size_t count = _entries.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (IsDue(_entries[i])) {
            Resume(i);
        }
    }
    RunDelayedCalls();
    Sweep();
}

void RoutineScheduler::RunDelayedCalls() {
    // Calls scheduled by a callback land beyond this count and wait for the next Run, even with a
    // delay of zero.
    const std::size_t count = _calls.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (_calls[i].done || _clock.Time() + TimeTolerance < _calls[i].dueAt) {
            continue;
        }
        // Marked before the call so it cannot fire twice, and copied because the callback may grow
        // _calls.
        _calls[i].done = true;
        const DelayedCall call = _calls[i];
        if (LiveObject::IsAlive(call.ownerId)) {
            call.call(*call.owner);
        }
    }
}

void RoutineScheduler::Sweep() {
    std::erase_if(_entries, [](const Entry& entry) { return entry.stopped && !entry.running; });
    std::erase_if(_calls, [](const DelayedCall& call) {
        return call.done || !LiveObject::IsAlive(call.ownerId);
    });
}

}  // namespace Platform
