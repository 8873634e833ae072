/*
 * Splits playback into a slow step done once and a fast one done per pose. The constructor turns
 * each clip track into a pointer to its keys plus an index into the caller's bone list, and
 * WritePose then samples and writes through those indices. Clips bound against the same list agree
 * on its indices, so one captured pose array can be the blend start for any of them.
 */
#include "platform/animation/ClipBinding.h"

#include "platform/diagnostics/DebugLog.h"

#include <algorithm>

namespace Platform {
namespace {

// Appends only when the bone is not listed, so indices given out earlier keep their meaning: with
// three bones listed, a new one gets 3, and asking for it again returns 3.
std::size_t BoneIndex(Transform& bone, std::vector<Ref<Transform>>& bones) {
    const auto listed = std::find_if(bones.begin(), bones.end(),
                                     [&bone](const Ref<Transform>& b) { return b == &bone; });
    if (listed != bones.end()) {
        return static_cast<std::size_t>(listed - bones.begin());
    }
    bones.emplace_back(bone);
    return bones.size() - 1;
}

}  // namespace

ClipBinding::ClipBinding(ClipPtr clip, const Transform& root, std::vector<Ref<Transform>>& bones)
    : _clip(std::move(clip)) {
    const auto& tracks = _clip->Tracks();
    _tracks.reserve(tracks.size());
    for (const BoneTrack& track : tracks) {
        Transform* bone = root.Find(track.path);
        if (!bone || bone == &root) {
            DebugLog::Write("'" + root.GetPath() + "': Animator: clip " + _clip->File() +
                            ": no bone '" + track.path +
                            "' below this object; its keys are "
                            "skipped");
            continue;
        }
        // Only the first track can set this, and it is then _tracks.front(). If its path fails, a
        // later track takes that place but is not treated as the root.
        _rootBound = _rootBound || &track == &tracks.front();
        _tracks.push_back({&track, BoneIndex(*bone, bones), 0, 0});
    }
}

const Ref<Transform>* ClipBinding::RootBone(std::span<const Ref<Transform>> bones) const {
    return _rootBound ? &bones[_tracks.front().bone] : nullptr;
}

void ClipBinding::WritePose(float clipTime, float weight, std::span<const BonePose> from,
                            std::span<const Ref<Transform>> bones, bool holdRootPosition) {
    const bool blending = weight < 1.0f;
    for (std::size_t i = 0; i < _tracks.size(); ++i) {
        BoundTrack& bound = _tracks[i];
        Transform* bone = bones[bound.bone].Get();
        if (!bone) {
            continue;  // destroyed since the binding
        }
        const BoneTrack& track = *bound.track;
        // Indexed even at full weight, so `from` needs an entry for every bone index bound here.
        const BonePose& start = from[bound.bone];
        if (track.HasRotations()) {
            const Quat rotation = track.RotationAt(clipTime, bound.rotationCursor);
            bone->SetLocalRotation(blending ? Nlerp(start.rotation, rotation, weight) : rotation);
        }
        const bool isRoot = i == 0 && _rootBound;
        if (track.HasPositions() && !(isRoot && holdRootPosition)) {
            const Vec3 position = track.PositionAt(clipTime, bound.positionCursor);
            bone->SetLocalPosition(blending ? start.position + (position - start.position) * weight
                                            : position);
        }
    }
}

}  // namespace Platform
