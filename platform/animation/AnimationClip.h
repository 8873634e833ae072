#pragma once

#include "platform/maths/Maths.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace Platform {

// A value of one bone at one time of a clip, in seconds from the clip's start.
template <class Value>
struct ClipKey {
    float time = 0.0f;
    Value value{};
};

// The keys of one bone, named by its path of object names below the animator's object
// ("Hips/Spine/Chest"). Either list may be empty, not both; times rise strictly.
struct BoneTrack {
    std::string path;
    std::vector<ClipKey<Quat>> rotations;  // local rotations
    std::vector<ClipKey<Vec3>> positions;  // local positions

    // Between keys: spherical interpolation along the shorter arc for rotations, linear
    // for positions. Before the first key and after the last the end key holds.
    Quat RotationAt(float time) const;
    Vec3 PositionAt(float time) const;
    // The same, for a player that keeps `cursor` (a key index, any value to begin with)
    // from call to call: the search starts at the keys it found last, so a clip played on
    // finds its keys at once instead of searching them all every frame.
    Quat RotationAt(float time, std::size_t& cursor) const;
    Vec3 PositionAt(float time, std::size_t& cursor) const;
    bool HasRotations() const { return !rotations.empty(); }
    bool HasPositions() const { return !positions.empty(); }
};

// An authored animation: the keyed local poses of a character's bones over a length of
// time. Immutable once built and shared by every animator that plays it. The first
// track is the clip's root bone, whose travel root motion hands to the character.
class AnimationClip {
public:
    // Bounds a clip file is held to, far beyond any character: a minute of keys at
    // 120 a second on each channel, and bones for a titan.
    static constexpr std::size_t MaxBones = 256;
    static constexpr std::size_t MaxKeysPerChannel = 7200;
    static constexpr float MaxLength = 3600.0f;

    // `file` names the clip in messages. The tracks must keep to BoneTrack's rules, with
    // every key time within [0, length], and length above 0.
    AnimationClip(std::string file, std::string name, float length, bool loop,
                  std::vector<BoneTrack> tracks);

    const std::string& File() const { return _file; }
    // The name of the animator state that plays it.
    const std::string& Name() const { return _name; }
    float Length() const { return _length; }
    bool IsLooping() const { return _loop; }
    const std::vector<BoneTrack>& Tracks() const { return _tracks; }

    // Seconds into the clip for a state that has run `stateTime` seconds: wrapped for a
    // looping clip, held at either end for one that does not loop.
    float ClipTime(double stateTime) const;
    // How far the root bone's keys carry it from one state time to another, in its
    // parent's space: each loop completed on the way adds the travel of a whole loop.
    Vec3 RootTravel(double fromStateTime, double toStateTime) const;

private:
    std::string _file;
    std::string _name;
    float _length;
    bool _loop;
    std::vector<BoneTrack> _tracks;
};

using ClipPtr = std::shared_ptr<const AnimationClip>;

}  // namespace Platform
