#pragma once

#include "platform/scene/Transform.h"
#include "platform/time/TweenRecord.h"

// How the tween step reaches what a record drives. Inline, as the step calls
// these for every running tween every frame.
namespace Platform::TweenAccess {

// A root's world position is its local one; reading it so spares a matrix rebuild.
inline Vec3 WorldPosition(const Transform& transform) {
    return transform.GetParent() ? transform.GetPosition() : transform.GetLocalPosition();
}

inline int Index(WorldAxis axis) { return static_cast<int>(axis); }

// Whether the record's target is still alive, checked once per step: for a
// transform tween it also gives the transform, null otherwise.
inline bool Resolve(const TweenRecord& record, Transform*& transform) {
    switch (record.kind) {
        case TweenKind::Position:
        case TweenKind::LocalPosition:
        case TweenKind::PositionAxis:
        case TweenKind::LocalScale:
            transform = record.transform.Get();
            return transform;
        case TweenKind::Float:
        case TweenKind::Rgba:
        case TweenKind::Call:
            transform = nullptr;
            return record.target.IsAlive();
    }
    return false;
}

// The target's present value, given what Resolve found.
inline glm::vec4 Read(const TweenRecord& record, Transform* transform) {
    switch (record.kind) {
        case TweenKind::Position:
            return glm::vec4{WorldPosition(*transform), 0.0f};
        case TweenKind::LocalPosition:
            return glm::vec4{transform->GetLocalPosition(), 0.0f};
        case TweenKind::PositionAxis:
            return glm::vec4{WorldPosition(*transform)[Index(record.axis)]};
        case TweenKind::LocalScale:
            return glm::vec4{transform->GetLocalScale(), 0.0f};
        case TweenKind::Float:
            return glm::vec4{record.get()};
        case TweenKind::Rgba:
            return record.getColor();
        case TweenKind::Call:
            return glm::vec4{0.0f};
    }
    return glm::vec4{0.0f};
}

inline void Write(const TweenRecord& record, Transform* transform, glm::vec4 four) {
    const Vec3 value{four};
    switch (record.kind) {
        case TweenKind::Position:
            transform->SetPosition(value);
            return;
        case TweenKind::LocalPosition:
            transform->SetLocalPosition(value);
            return;
        case TweenKind::PositionAxis: {
            // Only the one coordinate: the others belong to whoever else moves it.
            Vec3 position = WorldPosition(*transform);
            position[Index(record.axis)] = value.x;
            transform->SetPosition(position);
            return;
        }
        case TweenKind::LocalScale:
            transform->SetLocalScale(value);
            return;
        case TweenKind::Float:
            record.set(value.x);
            return;
        case TweenKind::Rgba:
            record.setColor(four);
            return;
        case TweenKind::Call:
            return;
    }
}

}  // namespace Platform::TweenAccess
