/*
 * Turns a clip's sparse keys into bone rotations, positions and root travel. ClipTime maps a
 * state's running time into the clip, and the track getters find the two keys around that time and
 * blend them; the overloads with a cursor give the same value but try the remembered keys first.
 * RootTravel builds on both. Key times must rise strictly, which also keeps the blend's divisor
 * above zero.
 */
#include "platform/animation/AnimationClip.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace Platform {
namespace {

Vec3 Blend(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
// Even turning speed however far apart the keys are, so sparse designer keys look right.
Quat Blend(Quat a, Quat b, float t) { return Slerp(a, b, t); }

// The keys' value at `time`; keys are never empty.
template <class Value>
Value Sample(const std::vector<ClipKey<Value>>& keys, float time) {
    // Past this test a NaN would make upper_bound return the end, which is then dereferenced.
    if (!(time > keys.front().time)) {  // also NaN
        return keys.front().value;
    }
    if (time >= keys.back().time) {
        return keys.back().value;
    }
    // The two end tests guarantee a key on either side. With keys at 0, 1 and 3 and a time of 1.5,
    // next is the key at 3 and t is 0.25.
    const auto next =
        std::upper_bound(keys.begin(), keys.end(), time,
                         [](float at, const ClipKey<Value>& key) { return at < key.time; });
    const auto& before = *(next - 1);
    const float t = (time - before.time) / (next->time - before.time);
    return Blend(before.value, next->value, t);
}

// Whether `next` is the first key after `time`; times rise strictly, so only one is.
template <class Value>
bool IsKeyAfter(const std::vector<ClipKey<Value>>& keys, std::size_t next, float time) {
    // The bounds tests come first, so a stale cursor, or one that wraps to 0 when 1 is added,
    // reads no key.
    return next > 0 && next < keys.size() && keys[next - 1].time <= time && time < keys[next].time;
}

// The same, trying the cursor's key and the one after it before a search; the cursor is
// left on the key found.
template <class Value>
Value Sample(const std::vector<ClipKey<Value>>& keys, float time, std::size_t& cursor) {
    if (!(time > keys.front().time)) {  // also NaN
        return keys.front().value;
    }
    if (time >= keys.back().time) {
        return keys.back().value;
    }
    if (!IsKeyAfter(keys, cursor, time)) {
        if (IsKeyAfter(keys, cursor + 1, time)) {
            ++cursor;  // played on into the next pair of keys
        } else {
            // Reached after a jump, a loop's wrap or backward play.
            const auto found =
                std::upper_bound(keys.begin(), keys.end(), time,
                                 [](float at, const ClipKey<Value>& key) { return at < key.time; });
            cursor = static_cast<std::size_t>(found - keys.begin());
        }
    }
    const ClipKey<Value>& before = keys[cursor - 1];
    const ClipKey<Value>& after = keys[cursor];
    const float t = (time - before.time) / (after.time - before.time);
    return Blend(before.value, after.value, t);
}

}  // namespace

Quat BoneTrack::RotationAt(float time) const {
    return rotations.empty() ? Quat{1.0f, 0.0f, 0.0f, 0.0f} : Sample(rotations, time);
}

Vec3 BoneTrack::PositionAt(float time) const {
    return positions.empty() ? Vec3{0.0f} : Sample(positions, time);
}

Quat BoneTrack::RotationAt(float time, std::size_t& cursor) const {
    return rotations.empty() ? Quat{1.0f, 0.0f, 0.0f, 0.0f} : Sample(rotations, time, cursor);
}

Vec3 BoneTrack::PositionAt(float time, std::size_t& cursor) const {
    return positions.empty() ? Vec3{0.0f} : Sample(positions, time, cursor);
}

AnimationClip::AnimationClip(std::string file, std::string name, float length, bool loop,
                             std::vector<BoneTrack> tracks)
    : _file(std::move(file)),
      _name(std::move(name)),
      _length(length),
      _loop(loop),
      _tracks(std::move(tracks)) {
    // ClipTime and RootTravel divide by the length.
    assert(_length > 0.0f && std::isfinite(_length) && "a clip lasts a finite time above 0");
}

float AnimationClip::ClipTime(double stateTime) const {
    const auto length = static_cast<double>(_length);
    if (!std::isfinite(stateTime)) {
        return 0.0f;
    }
    if (!_loop) {
        return static_cast<float>(std::clamp(stateTime, 0.0, length));
    }
    // floor also wraps negative times: with a length of 2, 5 becomes 1 and -0.5 becomes 1.5. The
    // clamp below catches rounding at the ends.
    const double wrapped = stateTime - std::floor(stateTime / length) * length;
    return static_cast<float>(std::clamp(wrapped, 0.0, length));
}

Vec3 AnimationClip::RootTravel(double fromStateTime, double toStateTime) const {
    if (_tracks.empty() || !_tracks.front().HasPositions() || !std::isfinite(fromStateTime) ||
        !std::isfinite(toStateTime)) {
        return Vec3{0.0f};
    }
    const BoneTrack& root = _tracks.front();
    const Vec3 along =
        root.PositionAt(ClipTime(toStateTime)) - root.PositionAt(ClipTime(fromStateTime));
    if (!_loop) {
        return along;
    }
    const auto length = static_cast<double>(_length);
    // Counts the loop boundaries crossed, negative when played backwards. For a 2 second clip
    // moving 1 unit a second, going from 1.5 to 2.5 gives -1 between the keys plus one loop of 2,
    // so 1 in total.
    const double loops = std::floor(toStateTime / length) - std::floor(fromStateTime / length);
    return along + static_cast<float>(loops) * (root.PositionAt(_length) - root.PositionAt(0.0f));
}

}  // namespace Platform
