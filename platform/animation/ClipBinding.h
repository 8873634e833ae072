#pragma once

#include "platform/animation/AnimationClip.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Transform.h"

#include <cstddef>
#include <span>
#include <vector>

namespace Platform {

// A bone's pose relative to its parent.
struct BonePose {
    Vec3 position{0.0f};
    Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

// One clip's tracks bound to the bones of one animator, each to its bone's place in the
// animator's list of bones. Paths are resolved once, here, so writing a pose looks up
// no names and allocates nothing.
class ClipBinding {
public:
    // Resolves each track's path below `root`, adding bones not yet listed to `bones`.
    // A path that names no object writes one debug-log line and its keys are skipped.
    ClipBinding(ClipPtr clip, const Transform& root, std::vector<Ref<Transform>>& bones);

    const AnimationClip& Clip() const { return *_clip; }
    // The clip's root bone (its first track) in the animator's list, if it resolved.
    const Ref<Transform>* RootBone(std::span<const Ref<Transform>> bones) const;

    // Writes the clip's pose at `clipTime` seconds to its bones, blended from `from`
    // (indexed like the bones) by `weight`: 1 is the clip's pose alone. With
    // `holdRootPosition` the root bone's position is left to root motion.
    void WritePose(float clipTime, float weight, std::span<const BonePose> from,
                   std::span<const Ref<Transform>> bones, bool holdRootPosition);

private:
    struct BoundTrack {
        const BoneTrack* track;
        std::size_t bone;
        // Where this animator's playback last found the track's keys.
        std::size_t rotationCursor = 0;
        std::size_t positionCursor = 0;
    };

    ClipPtr _clip;
    std::vector<BoundTrack> _tracks;
    bool _rootBound = false;
};

}  // namespace Platform
