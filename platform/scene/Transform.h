#pragma once

#include "platform/maths/Maths.h"
#include "platform/scene/LiveObject.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

class SceneObject;

// Where a scene object is: its pose relative to its parent, and its place in
// the hierarchy. World values are derived from the parent chain on demand and
// cached until something above or at this transform changes. While every scale
// from here up is even on all three axes (the usual case: bones, props) the world
// pose is kept as a position, a rotation and one scale, composed without matrices;
// under an uneven scale, which can skew, it is composed as 4x4 matrices.
class Transform {
public:
    explicit Transform(SceneObject& owner) : _owner(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    SceneObject& GetSceneObject() const { return _owner; }
    LiveId GetLiveId() const;

    // World pose.
    Vec3 GetPosition() const {
        RefreshWorld();
        return _worldPosition;
    }
    void SetPosition(Vec3 position);
    Quat GetRotation() const {
        RefreshWorld();
        return _worldRotation;
    }
    void SetRotation(Quat rotation);
    void SetPositionAndRotation(Vec3 position, Quat rotation);
    Vec3 GetEulerAngles() const;
    void SetEulerAngles(Vec3 degrees);
    // World scale as far as a scale can be read off a possibly skewed matrix.
    Vec3 GetLossyScale() const;
    // The one world scale when it is even on all three axes, exactly the value the world
    // pose is composed with; read from the scales up the chain, so no position or rotation
    // is composed for it. Nothing when some scale on the way is uneven.
    std::optional<float> EvenWorldScale() const;

    // Pose relative to the parent.
    Vec3 GetLocalPosition() const { return _localPosition; }
    void SetLocalPosition(Vec3 position);
    Quat GetLocalRotation() const { return _localRotation; }
    void SetLocalRotation(Quat rotation);
    Vec3 GetLocalEulerAngles() const;
    void SetLocalEulerAngles(Vec3 degrees);
    Vec3 GetLocalScale() const { return _localScale; }
    void SetLocalScale(Vec3 scale);

    const Mat4& GetLocalToWorldMatrix() const;
    Mat4 GetWorldToLocalMatrix() const;
    Vec3 TransformPoint(Vec3 localPoint) const;
    Vec3 InverseTransformPoint(Vec3 worldPoint) const;
    Vec3 TransformDirection(Vec3 localDirection) const;

    Vec3 Forward() const;
    Vec3 Up() const;
    Vec3 Right() const;
    // Turns the forward direction toward the target, keeping up toward worldUp.
    void LookAt(Vec3 target, Vec3 worldUp = Vec3{0.0f, 1.0f, 0.0f});
    void LookAt(const Transform& target, Vec3 worldUp = Vec3{0.0f, 1.0f, 0.0f});

    // Hierarchy. A null parent puts the object at the top of the scene.
    Transform* GetParent() const { return _parent; }
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int ChildCount() const { return static_cast<int>(_children.size()); }
    Transform& GetChild(int index) const { return *_children.at(index); }
    const std::vector<Transform*>& Children() const { return _children; }
    // Moves every child to the top of the scene, keeping its world pose.
    void DetachChildren();
    bool IsChildOf(const Transform& ancestor) const;
    // Finds a descendant by a path of names such as "Route/Waypoint 1".
    Transform* Find(std::string_view path) const;
    // Names from the top of the scene down to this object, joined by '/'.
    std::string GetPath() const;

    // A pose that is NaN or infinite is never taken: the object keeps its last finite
    // pose, so the fault cannot spread to what follows it. The first refusal for an
    // object writes one debug-log line with its path; every one counts for the run.
    // Returns true if `value` was refused. Physics uses it for bodies too.
    template <class Value>
    bool RefuseNonFinite(const Value& value, std::string_view what) {
        if (IsFinite(value)) {
            return false;
        }
        ReportNonFinite(what);
        return true;
    }

private:
    friend class SceneObject;
    friend class Scene;

    void MarkWorldDirty();
    void MarkChildrenDirty();
    void ReportNonFinite(std::string_view what);
    void RefreshWorld() const {
        if (_worldDirty) {
            ComposeWorld();
        }
    }
    void ComposeWorld() const;
    // A point of this transform's space in the world, for an even world pose.
    Vec3 EvenPoint(Vec3 localPoint) const;
    // The inverse of EvenPoint, for a world scale other than 0.
    Vec3 EvenLocalPoint(Vec3 worldPoint) const;
    // The local rotation that gives `rotation` in the world under this (fresh) world pose.
    Quat LocalRotationFor(Quat rotation) const;
    // The world rotation of a child turned by `localRotation`, under this (fresh) world pose.
    Quat ChildRotation(Quat localRotation) const;
    // The local position that puts this transform at `position` in the world.
    Vec3 LocalPointFor(Vec3 position) const;
    // Store a new local value unless it is refused or unchanged; true if stored.
    bool TakeLocalPosition(Vec3 position);
    bool TakeLocalRotation(Quat rotation);
    // After local position or rotation writes: updates this transform's cached world pose
    // in place when it can, else marks it stale; either way its subtree is stale.
    void LocalPoseChanged(bool positionChanged, bool rotationChanged);
    void Link(Transform* parent, std::size_t index);
    void Unlink();

    SceneObject& _owner;
    Transform* _parent = nullptr;
    std::vector<Transform*> _children;

    Vec3 _localPosition{0.0f};
    Quat _localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 _localScale{1.0f};

    bool _nonFiniteReported = false;

    // Invariant: a dirty transform has only dirty descendants, so a clean one has only
    // clean ancestors.
    mutable bool _worldDirty = true;
    // Valid while clean: whether the world pose is exactly position, rotation and the one
    // scale below; if not, the matrix is the truth and is always up to date.
    mutable bool _worldIsEven = true;
    // With an even world pose the matrix is built only when asked for.
    mutable bool _matrixDirty = true;
    mutable float _worldScale = 1.0f;
    mutable Vec3 _worldPosition{0.0f};
    mutable Quat _worldRotation{1.0f, 0.0f, 0.0f, 0.0f};
    mutable Mat4 _localToWorld{1.0f};
};

}  // namespace Platform
