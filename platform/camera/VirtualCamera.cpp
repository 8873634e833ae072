#include "platform/camera/VirtualCamera.h"

#include "platform/camera/CameraRig.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"

#include <algorithm>
#include <cmath>

namespace Platform {

SKYHOIST_REGISTER_COMPONENT(VirtualCamera, "VirtualCamera");

namespace {

// ln(100): a damping of d seconds closes 99% of a jump in d seconds.
constexpr float NinetyNinePercent = 4.60517f;
// Where no pose does both aim and framing, repeating them finds a fair compromise.
constexpr int FallbackPasses = 8;

float KeptFraction(float damping, float deltaTime) {
    return damping > 0.0f ? std::exp(-NinetyNinePercent * deltaTime / damping) : 0.0f;
}

}  // namespace

void VirtualCamera::DeclareFields(FieldDeclarations<VirtualCamera>& fields) {
    fields.Add("_priority", &VirtualCamera::_priority).Range(-100000.0f, 100000.0f);
    fields.Add("_follow", &VirtualCamera::_follow);
    fields.Add("_lookAt", &VirtualCamera::_lookAt);
    fields.AddRecord("_lens", &VirtualCamera::_lens, "CameraLens");
    fields.AddRecord("_body", &VirtualCamera::_body, "FramingBody");
}

void VirtualCamera::OnEnable() {
    _snap = true;
    _rig = &GetScene().GetService<CameraRig>();
    _rig->Add(*this);
}

void VirtualCamera::OnDisable() {
    if (_rig) {
        _rig->Remove(*this);
    }
}

CameraPose VirtualCamera::State() const {
    const Transform& transform = GetTransform();
    return {transform.GetPosition(), transform.GetRotation(), _lens.fieldOfView};
}

void VirtualCamera::UpdatePose(float deltaTime, float aspect) {
    Transform& transform = GetTransform();
    Vec3 position = transform.GetPosition();
    Quat rotation = AimedRotation(position, transform.GetRotation());
    if (const Transform* follow = _follow.Get()) {
        const auto [framed, framedRotation] = Framing(follow->GetPosition(), rotation, aspect);
        position = _snap ? framed : Damped(position, framed, framedRotation, deltaTime);
        rotation = AimedRotation(position, framedRotation);
    }
    _snap = false;
    if (IsFinite(position) && IsFinite(rotation)) {
        transform.SetPositionAndRotation(position, rotation);
    }
}

// The pose that both centres the look-at target and puts the follow target at the
// screen position: solved outright when one exists (see AimedFraming), else by
// repeating aim and framing from the camera's present turn. Damping then works
// towards that pose, and the aim is taken again from where the camera ends up, so the
// look-at target is always centred.
std::pair<Vec3, Quat> VirtualCamera::Framing(Vec3 target, Quat rotation, float aspect) const {
    const Transform* lookAt = _lookAt.Get();
    if (!lookAt) {
        return {FramedPosition(target, rotation, aspect), rotation};
    }
    if (const auto solved = AimedFraming(target, lookAt->GetPosition(), rotation, aspect)) {
        return {FramedPosition(target, *solved, aspect), *solved};
    }
    Vec3 position = FramedPosition(target, rotation, aspect);
    for (int pass = 0; pass < FallbackPasses; ++pass) {
        rotation = AimedRotation(position, rotation);
        position = FramedPosition(target, rotation, aspect);
    }
    return {position, rotation};
}

// With no roll, a camera of pitch p (down) and yaw y sees a point at u = (ux, uy, uz)
// in its axes at world height uy cos p - uz sin p and at a ground bearing of
// y + atan2(ux, uy sin p + uz cos p). The follow target sits at the framing offset o,
// the look-at target straight ahead at some depth s, so the gap between them is
// u = (-ox, -oy, s - o.z), whose length is the gap's: that gives s, then p, then y.
std::optional<Quat> VirtualCamera::AimedFraming(Vec3 target, Vec3 lookAt, Quat rotation,
                                                float aspect) const {
    const Vec3 offset = InViewOffset(aspect);
    const Vec3 gap = lookAt - target;
    const float across = offset.x * offset.x + offset.y * offset.y;
    const float depthSquared = glm::dot(gap, gap) - across;
    if (!(depthSquared > 1e-8f)) {
        return std::nullopt;  // the look-at target is too near the follow target
    }
    const Vec3 forward = rotation * Forward;
    // Beyond the follow target unless the camera now has it nearer.
    const float depth = std::sqrt(depthSquared);
    const float ahead = glm::dot(gap, forward) >= 0.0f || depth >= offset.z ? depth : -depth;
    const Vec3 u{-offset.x, -offset.y, ahead};
    const float reach = std::sqrt(u.y * u.y + u.z * u.z);
    if (!(reach > 1e-6f) || std::abs(gap.y) > reach) {
        return std::nullopt;
    }
    const float phase = std::atan2(u.z, u.y);
    const float turn = std::acos(gap.y / reach);
    const float currentPitch = std::asin(std::clamp(-forward.y, -1.0f, 1.0f));
    float pitch = 0.0f;
    bool found = false;
    for (const float candidate : {turn - phase, -turn - phase}) {
        const float wrapped = std::remainder(candidate, 2.0f * Pi);
        if (std::cos(wrapped) > 1e-4f &&
            (!found || std::abs(wrapped - currentPitch) < std::abs(pitch - currentPitch))) {
            pitch = wrapped;
            found = true;
        }
    }
    if (!found) {
        return std::nullopt;
    }
    const float level = u.y * std::sin(pitch) + u.z * std::cos(pitch);
    const float yaw = std::atan2(gap.x, gap.z) - std::atan2(u.x, level);
    const Vec3 solved{std::cos(pitch) * std::sin(yaw), -std::sin(pitch),
                      std::cos(pitch) * std::cos(yaw)};
    return LookRotation(solved, Up);
}

Quat VirtualCamera::AimedRotation(Vec3 from, Quat current) const {
    const Transform* lookAt = _lookAt.Get();
    if (!lookAt) {
        return current;
    }
    const Vec3 toTarget = lookAt->GetPosition() - from;
    // Standing on the target, any way is as good as another: keep the last.
    if (!IsFinite(toTarget) || glm::dot(toTarget, toTarget) < 1e-8f) {
        return current;
    }
    return LookRotation(toTarget, Up);
}

Vec3 VirtualCamera::InViewOffset(float aspect) const {
    const float distance = _body.cameraDistance;
    const float tanHalf = std::tan(_lens.fieldOfView * Deg2Rad * 0.5f);
    const Vec2 screen = glm::clamp(_body.screenPosition, Vec2{0.0f}, Vec2{1.0f});
    return {(2.0f * screen.x - 1.0f) * distance * tanHalf * aspect,
            (2.0f * screen.y - 1.0f) * distance * tanHalf, distance};
}

Vec3 VirtualCamera::FramedPosition(Vec3 target, Quat rotation, float aspect) const {
    return target - rotation * InViewOffset(aspect);
}

// Each camera axis closes its share of the gap on its own exponential, which never
// passes the target, whatever the frame rate.
Vec3 VirtualCamera::Damped(Vec3 current, Vec3 desired, Quat rotation, float deltaTime) const {
    if (!(deltaTime > 0.0f)) {
        return current;
    }
    const Vec3 gap = glm::inverse(rotation) * (desired - current);
    const Vec3 closed{gap.x * (1.0f - KeptFraction(_body.damping.x, deltaTime)),
                      gap.y * (1.0f - KeptFraction(_body.damping.y, deltaTime)),
                      gap.z * (1.0f - KeptFraction(_body.damping.z, deltaTime))};
    return current + rotation * closed;
}

}  // namespace Platform
