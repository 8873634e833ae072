/*
 * Holds each tracked bone's local pose from before the solvers ran and the one they left. Inputs
 * are recorded before a solve and outputs after it; RestoreUntouched then compares the live pose
 * with the outputs. Entries whose id is no longer alive are skipped before their bone pointer is
 * used.
 */
#include "platform/animation/IKPoseMemory.h"

#include "platform/scene/Transform.h"

#include <algorithm>

namespace Platform {

void IKPoseMemory::Track(std::span<Transform* const> bones) {
    // The old entries stay in pointer order, which the binary search below depends on.
    _previous.swap(_entries);
    _entries.clear();
    for (Transform* bone : bones) {
        const LiveId id = bone->GetLiveId();
        const auto known = std::lower_bound(
            _previous.begin(), _previous.end(), bone,
            [](const Entry& entry, const Transform* key) { return entry.bone < key; });
        // A new object may sit at a destroyed one's address, so the id must match too, or it would
        // inherit a stranger's poses.
        if (known != _previous.end() && known->bone == bone && known->id == id) {
            _entries.push_back(*known);
        } else {
            _entries.push_back({bone, id});
        }
    }
}

void IKPoseMemory::RestoreUntouched() {
    for (const Entry& entry : _entries) {
        // A newly tracked bone is left alone until its first solve: its stored poses are still
        // defaults.
        if (!entry.solved || !LiveObject::IsAlive(entry.id)) {
            continue;
        }
        Transform& bone = *entry.bone;
        // Exact equality is the point: any write since, even a tiny one, is a new pose. The
        // rotation first: clips key it on nearly every bone, and positions seldom.
        if (bone.GetLocalRotation() == entry.outputRotation &&
            bone.GetLocalPosition() == entry.outputPosition) {
            bone.SetLocalPosition(entry.inputPosition);
            bone.SetLocalRotation(entry.inputRotation);
        }
    }
}

void IKPoseMemory::RememberInputs() {
    for (Entry& entry : _entries) {
        if (LiveObject::IsAlive(entry.id)) {
            entry.inputPosition = entry.bone->GetLocalPosition();
            entry.inputRotation = entry.bone->GetLocalRotation();
        }
    }
}

void IKPoseMemory::RememberOutputs() {
    for (Entry& entry : _entries) {
        if (LiveObject::IsAlive(entry.id)) {
            entry.outputPosition = entry.bone->GetLocalPosition();
            entry.outputRotation = entry.bone->GetLocalRotation();
            entry.solved = true;
        }
    }
}

}  // namespace Platform
