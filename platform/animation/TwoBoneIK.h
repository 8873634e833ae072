#pragma once

#include "platform/maths/Maths.h"

namespace Platform {

class Transform;

// Where the middle and end joints of a two-bone limb go.
struct TwoBoneIKPose {
    Vec3 mid;
    Vec3 tip;
};

// Where a limb's three joints are, in world space.
struct TwoBoneIKJoints {
    Vec3 root;
    Vec3 mid;
    Vec3 tip;
};

// The analytic two-bone limb (shoulder, elbow, hand or hip, knee, foot), by the law of
// cosines. Every answer is finite, whatever the input: zero-length bones, a target on the
// root, a bend along the target line.
class TwoBoneIK {
public:
    TwoBoneIK() = delete;

    // Joints for a limb from `root` through `mid` to `tip` reaching for `target`, bent in the
    // plane of the target line and `bendDirection` (the side the mid joint goes to). Reaches
    // exactly when it can; out of reach the limb lies straight toward the target; too close
    // in, it folds as far as the bones allow. A bend along the target line falls back to the
    // current bend, then to any side.
    static TwoBoneIKPose Solve(Vec3 root, Vec3 mid, Vec3 tip, Vec3 target, Vec3 bendDirection);

    // The side of the root-to-tip line the mid joint lies on; `fallback` for a straight limb.
    static Vec3 BendOf(Vec3 root, Vec3 mid, Vec3 tip, Vec3 fallback);

    // Turns `root`, then `mid`, by the shortest arcs that put the mid and tip joints at
    // `pose`; `now` is where the joints are before the turns, which every caller has just
    // read to solve. The tip is expected below the mid bone, the mid bone below the root.
    static void Apply(Transform& root, Transform& mid, const TwoBoneIKJoints& now,
                      const TwoBoneIKPose& pose);
};

}  // namespace Platform
