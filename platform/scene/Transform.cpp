#include "platform/scene/Transform.h"

#include "platform/diagnostics/DebugLog.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>

namespace Platform {
namespace {

// Compares exactly, so that even a tiny difference takes the matrix path instead of being lost in
// a single scale.
bool IsEven(Vec3 scale) { return scale.x == scale.y && scale.y == scale.z; }

// Most rotations handed in are unit already (a product or blend of unit rotations); those
// skip the square root and division of normalising, the rest are normalised. False for a
// length that is NaN or infinite, so a rotation that passes has only finite parts.
inline bool IsUnitLength(Quat q) {
    // Applied to the squared length, so the length itself may be off by about half of this.
    constexpr float Slack = 1e-6f;
    return std::abs(glm::dot(q, q) - 1.0f) <= Slack;
}

inline Quat Unit(Quat q) { return IsUnitLength(q) ? q : glm::normalize(q); }

// The two products every pose composes, four lanes at a time: the same operations in the
// same order as glm's quaternion product and quaternion-times-vector, so the same values bit
// for bit (ISO C++ contracts no multiply-adds), in far fewer instructions.
using Lanes = float __attribute__((vector_size(16)));

// Reorders lanes: Pick<1, 2, 0, 3> of (x, y, z, w) gives (y, z, x, w).
template <int A, int B, int C, int D>
Lanes Pick(Lanes v) {
    return __builtin_shufflevector(v, v, A, B, C, D);
}

// Each lane gathers the four products of one component; the x lane adds up p.w*q.x + p.x*q.w +
// p.y*q.z - p.z*q.y in that order. The result turns by q first, then by p.
Quat Multiply(Quat p, Quat q) {
    const Lanes pl{p.x, p.y, p.z, p.w};
    const Lanes ql{q.x, q.y, q.z, q.w};
    const Lanes negateW{1.0f, 1.0f, 1.0f, -1.0f};  // the w lane subtracts where the rest add
    Lanes r = Pick<3, 3, 3, 3>(pl) * ql;
    r = r + negateW * (Pick<0, 1, 2, 0>(pl) * Pick<3, 3, 3, 0>(ql));
    r = r + negateW * (Pick<1, 2, 0, 1>(pl) * Pick<2, 0, 1, 1>(ql));
    r = r - Pick<2, 0, 1, 2>(pl) * Pick<1, 2, 0, 2>(ql);
    // The constructor takes w first, while the lanes hold it last.
    return Quat{r[3], r[0], r[1], r[2]};
}

Lanes Cross(Lanes a, Lanes b) {
    return Pick<1, 2, 0, 3>(a) * Pick<2, 0, 1, 3>(b) - Pick<1, 2, 0, 3>(b) * Pick<2, 0, 1, 3>(a);
}

// Needs a unit rotation. For a quarter turn about z (z and w about 0.707) and the point (1, 0, 0),
// uv is (0, 0.707, 0) and uuv is (-0.5, 0, 0), so the result is (1, 0, 0) + 2 * (-0.5, 0.5, 0) =
// (0, 1, 0).
Vec3 Turn(Quat q, Vec3 v) {
    const Lanes axis{q.x, q.y, q.z, 0.0f};
    const Lanes point{v.x, v.y, v.z, 0.0f};
    const Lanes uv = Cross(axis, point);
    const Lanes uuv = Cross(axis, uv);
    const Lanes r = point + ((uv * q.w) + uuv) * 2.0f;
    return {r[0], r[1], r[2]};
}

// An axis with a zero divisor keeps its value: (6, 4, 2) by (2, 0, 1) gives (3, 4, 2).
Vec3 SafeDivide(Vec3 value, Vec3 by) {
    auto divide = [](float a, float b) { return b == 0.0f ? a : a / b; };
    return {divide(value.x, by.x), divide(value.y, by.y), divide(value.z, by.z)};
}

}  // namespace

LiveId Transform::GetLiveId() const { return _owner.GetLiveId(); }

// The steps below run for every bone a clip, a solver or a ragdoll writes, so they are
// forced inline into the setters of this file. glm's types, with the constructors that
// initialise them, are not trivially copied and so are passed through memory; inlined, a
// rotation stays in registers from one step to the next (the character frame is a tenth
// cheaper for it).

[[gnu::always_inline]] inline Vec3 Transform::EvenPoint(Vec3 localPoint) const {
    return _worldPosition + Turn(_worldRotation, _worldScale * localPoint);
}

[[gnu::always_inline]] inline Vec3 Transform::EvenLocalPoint(Vec3 worldPoint) const {
    const Vec3 turned = Turn(glm::conjugate(_worldRotation), worldPoint - _worldPosition);
    return _worldScale == 1.0f ? turned : turned / _worldScale;  // the same, undivided
}

// World rotations are kept unit length, so the conjugate is the inverse.
[[gnu::always_inline]] inline Quat Transform::LocalRotationFor(Quat rotation) const {
    return Multiply(glm::conjugate(_worldRotation), rotation);
}

[[gnu::always_inline]] inline Quat Transform::ChildRotation(Quat localRotation) const {
    return Unit(Multiply(_worldRotation, localRotation));
}

// The reference is to the cache, whose contents change when the matrix is next rebuilt.
const Mat4& Transform::GetLocalToWorldMatrix() const {
    RefreshWorld();
    if (_matrixDirty) {
        _localToWorld = TRS(_worldPosition, _worldRotation, Vec3{_worldScale});
        _matrixDirty = false;
    }
    return _localToWorld;
}

Mat4 Transform::GetWorldToLocalMatrix() const { return glm::inverse(GetLocalToWorldMatrix()); }

void Transform::ComposeWorld() const {
    const bool evenLocal = IsEven(_localScale);
    if (!_parent) {
        _worldPosition = _localPosition;
        _worldRotation = _localRotation;
        // Meaningful only for an even scale; otherwise _worldIsEven turns false below and readers
        // use the matrix.
        _worldScale = _localScale.x;
        if (!evenLocal) {
            _localToWorld = TRS(_localPosition, _localRotation, _localScale);
        }
    } else {
        // Has to come first: the helpers below read the parent's cached values without refreshing
        // them.
        _parent->RefreshWorld();
        const Transform& parent = *_parent;
        // Composed from rotations alone in both branches, so under an uneven scale it is not read
        // back from the skewed matrix.
        _worldRotation = parent.ChildRotation(_localRotation);
        if (parent._worldIsEven && evenLocal) {
            _worldPosition = parent.EvenPoint(_localPosition);
            _worldScale = parent._worldScale * _localScale.x;
        } else {
            _localToWorld =
                parent.GetLocalToWorldMatrix() * TRS(_localPosition, _localRotation, _localScale);
            _worldPosition = Vec3{_localToWorld[3]};
        }
    }
    _worldIsEven = evenLocal && (!_parent || _parent->_worldIsEven);
    // An uneven pose has just built its matrix above; an even one leaves that to
    // GetLocalToWorldMatrix.
    _matrixDirty = _worldIsEven;
    _worldDirty = false;
}

void Transform::MarkWorldDirty() {
    if (_worldDirty) {
        return;  // the invariant says every descendant is dirty already
    }
    _worldDirty = true;
    MarkChildrenDirty();
}

void Transform::MarkChildrenDirty() {
    for (Transform* child : _children) {
        if (!child->_worldDirty) {
            child->MarkWorldDirty();
        }
    }
}

[[gnu::always_inline]] inline void Transform::LocalPoseChanged(bool positionChanged,
                                                               bool rotationChanged) {
    if (!positionChanged && !rotationChanged) {
        return;
    }
    if (_worldDirty || !_worldIsEven) {
        MarkWorldDirty();
        return;
    }
    // Clean, so the parent is clean too: one step of composing brings this one up to date,
    // and what the write left alone is still right.
    if (positionChanged) {
        _worldPosition = _parent ? _parent->EvenPoint(_localPosition) : _localPosition;
    }
    if (rotationChanged) {
        _worldRotation = _parent ? _parent->ChildRotation(_localRotation) : _localRotation;
    }
    _matrixDirty = true;
    if (!_children.empty()) {
        MarkChildrenDirty();
    }
}

// Also leaves the parent's world pose fresh, which SetPositionAndRotation relies on for its
// rotation.
Vec3 Transform::LocalPointFor(Vec3 position) const {
    if (!_parent) {
        return position;
    }
    _parent->RefreshWorld();
    return _parent->_worldIsEven && _parent->_worldScale != 0.0f
               ? _parent->EvenLocalPoint(position)
               : _parent->InverseTransformPoint(position);
}

void Transform::SetPosition(Vec3 position) { SetLocalPosition(LocalPointFor(position)); }

void Transform::SetRotation(Quat rotation) {
    if (_parent) {
        _parent->RefreshWorld();
        rotation = _parent->LocalRotationFor(rotation);
    }
    SetLocalRotation(rotation);
}

// One pass for both: the parent is read once and the subtree marked once.
void Transform::SetPositionAndRotation(Vec3 position, Quat rotation) {
    const Vec3 localPosition = LocalPointFor(position);
    const Quat localRotation = _parent ? _parent->LocalRotationFor(rotation) : rotation;
    // Both arguments are evaluated, so a refused position does not hold back a valid rotation.
    LocalPoseChanged(TakeLocalPosition(localPosition), TakeLocalRotation(localRotation));
}

[[gnu::always_inline]] inline bool Transform::TakeLocalPosition(Vec3 position) {
    if (RefuseNonFinite(position, "position") || position == _localPosition) {
        return false;
    }
    _localPosition = position;
    return true;
}

[[gnu::always_inline]] inline bool Transform::TakeLocalRotation(Quat rotation) {
    Quat unit = rotation;
    if (!IsUnitLength(rotation)) {
        unit = glm::normalize(rotation);
        if (RefuseNonFinite(unit, "rotation")) {
            return false;
        }
    }
    if (unit == _localRotation) {
        return false;
    }
    _localRotation = unit;
    return true;
}

Vec3 Transform::GetEulerAngles() const { return ToEulerDegrees(GetRotation()); }

void Transform::SetEulerAngles(Vec3 degrees) { SetRotation(EulerDegrees(degrees)); }

// Gives magnitudes only: a world scale of -2 reads as 2, and the column lengths of the matrix
// carry no sign either.
Vec3 Transform::GetLossyScale() const {
    RefreshWorld();
    if (_worldIsEven) {
        return Vec3{std::abs(_worldScale)};
    }
    const Mat4& m = GetLocalToWorldMatrix();
    return {glm::length(Vec3{m[0]}), glm::length(Vec3{m[1]}), glm::length(Vec3{m[2]})};
}

std::optional<float> Transform::EvenWorldScale() const {
    // Up the stale ancestors to the first clean one (or past the root), then down again
    // with the same products, in the same order, as composing the world pose forms. A
    // chain deeper than the walk's room is composed instead, which gives the same scale.
    constexpr int Room = 16;
    std::array<const Transform*, Room> stale;
    int count = 0;
    const Transform* above = this;
    for (; above && above->_worldDirty; above = above->_parent) {
        if (!IsEven(above->_localScale)) {
            return std::nullopt;
        }
        if (count == Room) {
            RefreshWorld();
            return _worldIsEven ? std::optional{_worldScale} : std::nullopt;
        }
        stale[count++] = above;
    }
    if (above && !above->_worldIsEven) {
        return std::nullopt;
    }
    float scale = above ? above->_worldScale : stale[--count]->_localScale.x;
    while (count > 0) {
        scale = scale * stale[--count]->_localScale.x;
    }
    return scale;
}

void Transform::SetLocalPosition(Vec3 position) {
    LocalPoseChanged(TakeLocalPosition(position), false);
}

void Transform::SetLocalRotation(Quat rotation) {
    LocalPoseChanged(false, TakeLocalRotation(rotation));
}

Vec3 Transform::GetLocalEulerAngles() const { return ToEulerDegrees(_localRotation); }

void Transform::SetLocalEulerAngles(Vec3 degrees) { SetLocalRotation(EulerDegrees(degrees)); }

void Transform::SetLocalScale(Vec3 scale) {
    if (RefuseNonFinite(scale, "scale")) {
        return;
    }
    _localScale = scale;
    // A new scale can change whether this pose and those below it are even, so nothing is updated
    // in place.
    MarkWorldDirty();
}

Vec3 Transform::TransformPoint(Vec3 localPoint) const {
    RefreshWorld();
    if (_worldIsEven) {
        return EvenPoint(localPoint);
    }
    return Vec3{_localToWorld * glm::vec4{localPoint, 1.0f}};
}

Vec3 Transform::InverseTransformPoint(Vec3 worldPoint) const {
    RefreshWorld();
    // A flat (zero-scale) world has no inverse: the matrix's gives what it gives, and the
    // pose setters refuse it.
    if (_worldIsEven && _worldScale != 0.0f) {
        return EvenLocalPoint(worldPoint);
    }
    return Vec3{GetWorldToLocalMatrix() * glm::vec4{worldPoint, 1.0f}};
}

// Applies rotation only, so scale does not affect the length.
Vec3 Transform::TransformDirection(Vec3 localDirection) const {
    return GetRotation() * localDirection;
}

Vec3 Transform::Forward() const { return GetRotation() * Vec3{0.0f, 0.0f, 1.0f}; }
Vec3 Transform::Up() const { return GetRotation() * Vec3{0.0f, 1.0f, 0.0f}; }
Vec3 Transform::Right() const { return GetRotation() * Vec3{1.0f, 0.0f, 0.0f}; }

void Transform::LookAt(Vec3 target, Vec3 worldUp) {
    const Vec3 direction = target - GetPosition();
    // A target at this very position gives no direction, so the rotation stays as it is.
    if (glm::dot(direction, direction) > 0.0f) {
        SetRotation(LookRotation(direction, worldUp));
    }
}

void Transform::LookAt(const Transform& target, Vec3 worldUp) {
    LookAt(target.GetPosition(), worldUp);
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == _parent) {
        return;
    }
    if (parent && (parent == this || parent->IsChildOf(*this))) {
        assert(false && "SetParent would make an object its own ancestor");
        return;
    }
    // Read while the old parent is still linked, because a stale pose is composed through it.
    const Vec3 position = GetPosition();
    const Quat rotation = GetRotation();
    const Vec3 scale = GetLossyScale();

    Unlink();
    Link(parent, parent ? parent->_children.size() : _owner.GetScene().RootCount());
    if (worldPositionStays) {
        // Under a flat (zero-scale) parent the world pose cannot be kept; the local one is.
        const Vec3 localPosition = parent ? parent->InverseTransformPoint(position) : position;
        const Quat localRotation =
            parent ? glm::normalize(glm::inverse(parent->GetRotation()) * rotation) : rotation;
        // A world scale of 6 under a parent scale of 2 becomes 3.
        const Vec3 localScale = parent ? SafeDivide(scale, parent->GetLossyScale()) : scale;
        // Stores all three values or none, so the pose is never a mix of old and new. The chain
        // stops at the first refusal, so a failed conversion is counted once.
        if (!RefuseNonFinite(localPosition, "position") &&
            !RefuseNonFinite(localRotation, "rotation") && !RefuseNonFinite(localScale, "scale")) {
            _localPosition = localPosition;
            _localRotation = localRotation;
            _localScale = localScale;
        }
    }
    // Needed even when the local pose is kept: the new parent may be dirty, and a clean child
    // below it would break the invariant.
    MarkWorldDirty();
    _owner.RefreshActivation();
}

// Link and Unlink change only the hierarchy; marking the world pose dirty is left to the caller.
void Transform::Link(Transform* parent, std::size_t index) {
    _parent = parent;
    auto& siblings = parent ? parent->_children : _owner.GetScene().Roots();
    siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(index), this);
}

void Transform::Unlink() {
    auto& siblings = _parent ? _parent->_children : _owner.GetScene().Roots();
    // The transform must be in this list, since erasing at end() is undefined.
    siblings.erase(std::find(siblings.begin(), siblings.end(), this));
    _parent = nullptr;
}

void Transform::DetachChildren() {
    while (!_children.empty()) {
        // SetParent removes the child from _children, so the loop takes the front again each time
        // instead of holding an iterator.
        _children.front()->SetParent(nullptr, true);
    }
}

// Starts at this transform, so it counts as a child of itself.
bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->_parent) {
        if (t == &ancestor) {
            return true;
        }
    }
    return false;
}

// Matches one level per name and takes the first child that fits, without going back to try a
// later one of the same name. An empty path returns this transform, a missing name null.
Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (current && !path.empty()) {
        const auto slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        const auto it = std::find_if(current->_children.begin(), current->_children.end(),
                                     [name](Transform* c) { return c->_owner.GetName() == name; });
        current = it == current->_children.end() ? nullptr : *it;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(current);
}

void Transform::ReportNonFinite(std::string_view what) {
    Engine& engine = _owner.GetScene().GetEngine();
    engine.CountNonFinitePose();
    // Position, rotation and scale share this flag, so a bad scale after a bad position is counted
    // but not logged.
    if (!_nonFiniteReported) {
        _nonFiniteReported = true;
        DebugLog::Write("'" + GetPath() + "': refused a " + std::string{what} +
                        " that is not finite; the object keeps its last finite pose");
    }
}

std::string Transform::GetPath() const {
    std::string path = _owner.GetName();
    for (const Transform* t = _parent; t; t = t->_parent) {
        path = t->_owner.GetName() + "/" + path;
    }
    return path;
}

}  // namespace Platform
