/*
 * Scalar, vector and rotation maths on top of glm, with degenerate input answered by a fixed
 * result instead of a division by zero. Angles are in degrees at the interface and become radians
 * only around glm and trigonometric calls. The angle functions share one wrapping helper, and both
 * spring forms share one set of step constants. No state is kept here: the spring's velocity
 * belongs to the caller, who passes the same variable back on every step.
 */
#include "platform/maths/Maths.h"

#include <cmath>

namespace Platform {

namespace {

constexpr float RelativeTolerance = 1e-6f;
constexpr float AbsoluteTolerance = 1e-6f;
constexpr float MinSmoothTime = 0.0001f;
// Beyond this |sin(pitch)| yaw and roll can no longer be told apart.
constexpr float GimbalLockSine = 0.999999f;

// value mod 360 in [0, 360), even when rounding would give 360 itself.
float WrapDegrees(float degrees) {
    // Flooring rather than truncating brings negatives up: -30 gives -30 + 360 = 330.
    const float wrapped = degrees - std::floor(degrees / 360.0f) * 360.0f;
    // A tiny negative such as -1e-9 rounds to 360 in the subtraction, so it is folded to 0 here.
    return wrapped >= 360.0f || wrapped < 0.0f ? 0.0f : wrapped;
}

Vec3 AnyPerpendicular(Vec3 direction) {
    // The cross product vanishes when direction runs along Right; Up is then square to it and
    // serves instead.
    const Vec3 axis = Normalize(glm::cross(Right, direction));
    return axis != Vec3{} ? axis : Normalize(glm::cross(Up, direction));
}

// Spring constants for one step, shared by the float and vector forms.
struct SpringStep {
    float omega;
    float decay;
};

// Needs a smoothTime above zero, which callers ensure by clamping first. With smoothTime 0.5 and
// deltaTime 0.1, omega is 4, x is 0.4 and decay is about 0.670.
SpringStep MakeSpringStep(float smoothTime, float deltaTime) {
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    // Cheap approximation of exp(-x), accurate for the step sizes a game uses.
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    return {omega, decay};
}

}  // namespace

float InverseLerp(float a, float b, float value) {
    // Also works with a above b: (10, 0, 2) gives -8 / -10 = 0.8.
    return a == b ? 0.0f : Clamp01((value - a) / (b - a));
}

bool Approximately(float a, float b) {
    const float scale = std::max(std::abs(a), std::abs(b));
    // Near 1000 the allowed gap is about 0.001; below a magnitude of 1 the absolute tolerance
    // takes over.
    return std::abs(a - b) <= std::max(RelativeTolerance * scale, AbsoluteTolerance);
}

Vec2 Normalize(Vec2 v) {
    const float length = glm::length(v);
    return length < MinNormalizeLength ? Vec2{} : v / length;
}

float MoveTowards(float current, float target, float maxDelta) {
    const float step = std::max(maxDelta, 0.0f);
    if (std::abs(target - current) <= step) {
        return target;
    }
    return current + std::copysign(step, target - current);
}

Vec2 MoveTowards(Vec2 current, Vec2 target, float maxDistanceDelta) {
    const Vec2 offset = target - current;
    const float distance = glm::length(offset);
    const float step = std::max(maxDistanceDelta, 0.0f);
    // Past the test distance exceeds a step of at least 0, so the division never meets zero.
    return distance <= step ? target : current + offset * (step / distance);
}

Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDistanceDelta) {
    const Vec3 offset = target - current;
    const float distance = glm::length(offset);
    const float step = std::max(maxDistanceDelta, 0.0f);
    return distance <= step ? target : current + offset * (step / distance);
}

float DeltaAngle(float current, float target) {
    const float delta = WrapDegrees(target - current);
    // From 10 to 350 the wrapped 340 becomes -20; exactly 180 stays positive.
    return delta > 180.0f ? delta - 360.0f : delta;
}

float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                 float deltaTime) {
    if (deltaTime <= 0.0f) {
        return current;
    }
    // Must come before the spring constants, which divide by smoothTime.
    smoothTime = std::max(MinSmoothTime, smoothTime);
    const SpringStep spring = MakeSpringStep(smoothTime, deltaTime);
    // Chasing a target no further than maxChange away keeps the speed under maxSpeed.
    const float maxChange = std::max(maxSpeed, 0.0f) * smoothTime;
    const float change = std::clamp(current - target, -maxChange, maxChange);
    const float limitedTarget = current - change;

    // From 0 to 10 at rest, with omega 4, deltaTime 0.1 and no speed cap: change is -10, temp -4,
    // the new velocity about 10.7 and output about 0.62.
    const float temp = (velocity + spring.omega * change) * deltaTime;
    velocity = (velocity - spring.omega * temp) * spring.decay;
    const float output = limitedTarget + (change + temp) * spring.decay;

    // A rising value has passed the target when output is above it, a falling one when output is
    // not; either way it stops there.
    if ((target - current > 0.0f) == (output > target)) {
        velocity = 0.0f;
        return target;
    }
    return output;
}

Vec3 SmoothDamp(Vec3 current, Vec3 target, Vec3& velocity, float smoothTime, float maxSpeed,
                float deltaTime) {
    if (deltaTime <= 0.0f) {
        return current;
    }
    smoothTime = std::max(MinSmoothTime, smoothTime);
    const SpringStep spring = MakeSpringStep(smoothTime, deltaTime);
    const float maxChange = std::max(maxSpeed, 0.0f) * smoothTime;
    Vec3 change = current - target;
    const float distance = glm::length(change);
    // Scaling the whole vector caps its length but keeps its direction, which clamping each
    // component would not.
    if (distance > maxChange) {
        change *= maxChange / distance;
    }
    const Vec3 limitedTarget = current - change;

    const Vec3 temp = (velocity + spring.omega * change) * deltaTime;
    velocity = (velocity - spring.omega * temp) * spring.decay;
    const Vec3 output = limitedTarget + (change + temp) * spring.decay;

    // A positive dot product means output lies beyond the plane through target that faces the
    // path, the vector counterpart of passing it.
    if (glm::dot(target - current, output - target) > 0.0f) {
        velocity = Vec3{};
        return target;
    }
    return output;
}

Quat AngleAxis(float degrees, Vec3 axis) {
    const Vec3 unitAxis = Normalize(axis);
    return unitAxis == Vec3{} ? Quat{} : glm::angleAxis(degrees * Deg2Rad, unitAxis);
}

Quat HalfTurnFrom(Vec3 direction) {
    const Vec3 axis = AnyPerpendicular(direction);
    // Half of 180 degrees has cosine 0 and sine 1, so w is 0 and the unit axis is the vector part.
    return Quat{0.0f, axis.x, axis.y, axis.z};
}

Quat LookRotation(Vec3 forward, Vec3 up) {
    const Vec3 z = Normalize(forward);
    if (z == Vec3{}) {
        return Quat{};
    }
    const Vec3 x = Normalize(glm::cross(up, z));
    // No sideways axis exists when up is zero or parallel to forward.
    if (x == Vec3{}) {
        return FromToRotation(Forward, z);
    }
    const Vec3 y = glm::cross(z, x);
    // The columns are where Right, Up and Forward end up.
    return glm::normalize(glm::quat_cast(glm::mat3{x, y, z}));
}

Quat Slerp(Quat a, Quat b, float t) { return glm::normalize(glm::slerp(a, b, Clamp01(t))); }

float Angle(Quat a, Quat b) {
    // atan2 of the relative rotation stays precise for tiny angles, unlike acos.
    const Quat relative = glm::conjugate(a) * b;
    // The vector part's length is the sine of half the angle and w its cosine. Taking |w| treats q
    // and -q as the same rotation, keeping the result within 180.
    const float sine = glm::length(Vec3{relative.x, relative.y, relative.z});
    return 2.0f * std::atan2(sine, std::abs(relative.w)) * Rad2Deg;
}

Quat EulerDegrees(Vec3 euler) {
    return AngleAxis(euler.y, Up) * AngleAxis(euler.x, Right) * AngleAxis(euler.z, Forward);
}

Vec3 ToEulerDegrees(Quat q) {
    // Matrix entries of R = Ry * Rx * Rz that isolate each angle.
    const float r00 = 1.0f - 2.0f * (q.y * q.y + q.z * q.z);
    const float r02 = 2.0f * (q.x * q.z + q.w * q.y);
    const float r10 = 2.0f * (q.x * q.y + q.w * q.z);
    const float r11 = 1.0f - 2.0f * (q.x * q.x + q.z * q.z);
    const float r12 = 2.0f * (q.y * q.z - q.w * q.x);
    const float r20 = 2.0f * (q.x * q.z - q.w * q.y);
    const float r22 = 1.0f - 2.0f * (q.x * q.x + q.y * q.y);

    // r12 is -sin(pitch); rounding can push it slightly outside [-1, 1].
    const float sinPitch = std::clamp(-r12, -1.0f, 1.0f);
    const float pitch = std::atan2(sinPitch, std::sqrt(r02 * r02 + r22 * r22));
    float yaw = 0.0f;
    float roll = 0.0f;
    if (std::abs(sinPitch) < GimbalLockSine) {
        yaw = std::atan2(r02, r22);
        roll = std::atan2(r10, r11);
    } else {
        // Here r02 and r22 are near zero and say nothing about yaw. At pitch 90, yaw 50 with roll
        // 20 comes back as yaw 30, roll 0.
        yaw = std::atan2(-r20, r00);
    }
    return {WrapDegrees(pitch * Rad2Deg), WrapDegrees(yaw * Rad2Deg), WrapDegrees(roll * Rad2Deg)};
}

Vec3 Rotate(Quat q, Vec3 v) { return q * v; }

Mat4 TRS(Vec3 position, Quat rotation, Vec3 scale) {
    const glm::mat3 basis = glm::mat3_cast(rotation);
    // Scaling the rotation's columns stretches along the object's own axes, before it is turned.
    return Mat4{glm::vec4{basis[0] * scale.x, 0.0f}, glm::vec4{basis[1] * scale.y, 0.0f},
                glm::vec4{basis[2] * scale.z, 0.0f}, glm::vec4{position, 1.0f}};
}

Vec3 TransformPoint(const Mat4& matrix, Vec3 point) {
    return Vec3{matrix * glm::vec4{point, 1.0f}};
}

}  // namespace Platform
