#pragma once

#include <algorithm>
#include <cmath>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace Platform {

// World space: y up, +z forward (the way the route advances), +x right.
// Positive angles follow the usual right-hand rule about each axis: a positive
// yaw about Up turns Forward towards Right, a positive pitch about Right turns
// Forward towards -Up, a positive roll about Forward turns Right towards Up.
using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Quat = glm::quat;
using Mat4 = glm::mat4;

inline constexpr Vec3 Forward{0.0f, 0.0f, 1.0f};
inline constexpr Vec3 Up{0.0f, 1.0f, 0.0f};
inline constexpr Vec3 Right{1.0f, 0.0f, 0.0f};

inline constexpr float Pi = 3.14159265358979f;
inline constexpr float Deg2Rad = Pi / 180.0f;
inline constexpr float Rad2Deg = 180.0f / Pi;

constexpr float Clamp01(float value) { return std::clamp(value, 0.0f, 1.0f); }

// t is clamped, so the result always lies between a and b.
constexpr float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }

// Where value sits between a and b, clamped to [0, 1]; 0 when a == b.
float InverseLerp(float a, float b, float value);

// Equal within a relative tolerance, or an absolute one near zero.
bool Approximately(float a, float b);

// Unit vector; anything shorter than MinNormalizeLength gives zero rather than NaN.
inline constexpr float MinNormalizeLength = 1e-5f;
// Inline: the solvers normalise many directions a frame.
inline Vec3 Normalize(Vec3 v) {
    const float length = glm::length(v);
    return length < MinNormalizeLength ? Vec3{} : v / length;
}
Vec2 Normalize(Vec2 v);

// Steps towards target by at most maxDelta and lands exactly on it when closer.
// A negative maxDelta is treated as zero: these never move away.
float MoveTowards(float current, float target, float maxDelta);
Vec2 MoveTowards(Vec2 current, Vec2 target, float maxDistanceDelta);
Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDistanceDelta);

// Shortest signed difference target - current in degrees, in (-180, 180].
float DeltaAngle(float current, float target);

// Degrees, along the shortest way round, t clamped. The result is not wrapped:
// LerpAngle(350, 10, 0.5) is 360 and LerpAngle(350, 10, 1) is 370.
float LerpAngle(float a, float b, float t);

// Critically damped spring towards target; velocity is carried between calls.
// smoothTime is roughly the time to get there (at least 0.0001); maxSpeed caps
// the speed and may be infinity. Never overshoots target. A deltaTime <= 0
// leaves both the value and velocity unchanged.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                 float deltaTime);
Vec3 SmoothDamp(Vec3 current, Vec3 target, Vec3& velocity, float smoothTime, float maxSpeed,
                float deltaTime);

// A zero axis gives identity.
Quat AngleAxis(float degrees, Vec3 axis);

// A half turn about some axis square to the unit `direction`.
Quat HalfTurnFrom(Vec3 direction);

// Shortest rotation taking the direction of from onto the direction of to.
// Opposite vectors turn 180 degrees about some perpendicular axis; a zero
// vector gives identity.
// Inline, as the IK solvers call it for every bone they turn.
inline Quat FromToRotation(Vec3 from, Vec3 to) {
    const Vec3 a = Normalize(from);
    const Vec3 b = Normalize(to);
    if (a == Vec3{} || b == Vec3{}) {
        return Quat{};
    }
    const Vec3 halfway = a + b;
    constexpr float OppositeTolerance = 1e-6f;  // below this |a + b| the two are opposite
    if (glm::dot(halfway, halfway) < OppositeTolerance * OppositeTolerance) {
        return HalfTurnFrom(a);
    }
    // Rotating by twice the angle to the halfway direction lands exactly on b. The halfway
    // vector's length drops out in the final normalisation, so it is never normalised.
    const Vec3 axis = glm::cross(a, halfway);
    return glm::normalize(Quat{glm::dot(a, halfway), axis.x, axis.y, axis.z});
}

// Rotation whose forward is forward and whose up lies in the plane of forward
// and up. A zero forward gives identity; a forward parallel to up (or a zero
// up) still points forward, with the roll chosen by the shortest turn from Forward.
Quat LookRotation(Vec3 forward, Vec3 up = Up);

// Both take the shorter arc and clamp t to [0, 1]. Nlerp is inline: cross-fades call it for
// every bone of every character each frame.
inline Quat Nlerp(Quat a, Quat b, float t) {
    if (glm::dot(a, b) < 0.0f) {
        b = -b;
    }
    const float s = Clamp01(t);
    return glm::normalize(a * (1.0f - s) + b * s);
}
Quat Slerp(Quat a, Quat b, float t);

// Angle in degrees, [0, 180], between two unit rotations.
float Angle(Quat a, Quat b);

// Euler angles in degrees, applied roll (z) first, then pitch (x), then yaw (y).
Quat EulerDegrees(Vec3 euler);
// Each angle in [0, 360). Pitch comes back within 90 degrees of 0 (mod 360);
// at a pitch of +-90 degrees the roll is folded into the yaw and returned as 0.
Vec3 ToEulerDegrees(Quat q);

Vec3 Rotate(Quat q, Vec3 v);

// Scale, then rotate, then translate.
Mat4 TRS(Vec3 position, Quat rotation, Vec3 scale);
// Affine transform of a point: no division by w.
Vec3 TransformPoint(const Mat4& matrix, Vec3 point);

// False if any component is NaN or infinite. Inline: every pose write and every body's
// write-back asks, many times a frame.
inline bool IsFinite(Vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
inline bool IsFinite(Quat q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

}  // namespace Platform
