#pragma once

#include "platform/maths/Maths.h"
#include "platform/scene/LiveObject.h"

#include <span>
#include <vector>

namespace Platform {

class Transform;

// The local poses of the bones the solvers write, before and after a solve, so that a
// bone nobody has written since can be put back to its unsolved pose.
class IKPoseMemory {
public:
    // Tracks `bones` (sorted, no repeats) from now on, keeping what it knew of those it
    // tracked before. Allocates only when the list grows.
    void Track(std::span<Transform* const> bones);
    // Each bone whose local pose is still what the last solve left gets the pose it had
    // before that solve.
    void RestoreUntouched();
    void RememberInputs();
    void RememberOutputs();

private:
    struct Entry {
        Transform* bone = nullptr;
        LiveId id;
        bool solved = false;  // both poses below are known
        Vec3 inputPosition{0.0f};
        Quat inputRotation{1.0f, 0.0f, 0.0f, 0.0f};
        Vec3 outputPosition{0.0f};
        Quat outputRotation{1.0f, 0.0f, 0.0f, 0.0f};
    };

    std::vector<Entry> _entries;   // sorted by bone
    std::vector<Entry> _previous;  // scratch for Track
};

}  // namespace Platform
