#include "platform/scene/Transform.h"

#include "platform/diagnostics/DebugLog.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"

#include <algorithm>
#include <cassert>

namespace Platform {
namespace {

Vec3 SafeDivide(Vec3 value, Vec3 by) {
    auto divide = [](float a, float b) { return b == 0.0f ? a : a / b; };
    return {divide(value.x, by.x), divide(value.y, by.y), divide(value.z, by.z)};
}

}  // namespace

LiveId Transform::GetLiveId() const { return _owner.GetLiveId(); }

const Mat4& Transform::GetLocalToWorldMatrix() const {
    RefreshWorld();
    return _localToWorld;
}

Mat4 Transform::GetWorldToLocalMatrix() const { return glm::inverse(GetLocalToWorldMatrix()); }

void Transform::RefreshWorld() const {
    if (!_worldDirty) {
        return;
    }
    const Mat4 local = TRS(_localPosition, _localRotation, _localScale);
    if (_parent) {
        _localToWorld = _parent->GetLocalToWorldMatrix() * local;
        _worldRotation = glm::normalize(_parent->_worldRotation * _localRotation);
    } else {
        _localToWorld = local;
        _worldRotation = _localRotation;
    }
    _worldDirty = false;
}

void Transform::MarkWorldDirty() {
    if (_worldDirty) {
        return;  // the invariant says every descendant is dirty already
    }
    _worldDirty = true;
    for (Transform* child : _children) {
        child->MarkWorldDirty();
    }
}

Vec3 Transform::GetPosition() const { return Vec3{GetLocalToWorldMatrix()[3]}; }

void Transform::SetPosition(Vec3 position) {
    SetLocalPosition(_parent ? _parent->InverseTransformPoint(position) : position);
}

Quat Transform::GetRotation() const {
    RefreshWorld();
    return _worldRotation;
}

void Transform::SetRotation(Quat rotation) {
    SetLocalRotation(_parent ? glm::inverse(_parent->GetRotation()) * rotation : rotation);
}

void Transform::SetPositionAndRotation(Vec3 position, Quat rotation) {
    SetPosition(position);
    SetRotation(rotation);
}

Vec3 Transform::GetEulerAngles() const { return ToEulerDegrees(GetRotation()); }

void Transform::SetEulerAngles(Vec3 degrees) { SetRotation(EulerDegrees(degrees)); }

Vec3 Transform::GetLossyScale() const {
    const Mat4& m = GetLocalToWorldMatrix();
    return {glm::length(Vec3{m[0]}), glm::length(Vec3{m[1]}), glm::length(Vec3{m[2]})};
}

void Transform::SetLocalPosition(Vec3 position) {
    if (RefuseNonFinite(position, "position")) {
        return;
    }
    _localPosition = position;
    MarkWorldDirty();
}

void Transform::SetLocalRotation(Quat rotation) {
    const Quat normalized = glm::normalize(rotation);
    if (RefuseNonFinite(normalized, "rotation")) {
        return;
    }
    _localRotation = normalized;
    MarkWorldDirty();
}

Vec3 Transform::GetLocalEulerAngles() const { return ToEulerDegrees(_localRotation); }

void Transform::SetLocalEulerAngles(Vec3 degrees) { SetLocalRotation(EulerDegrees(degrees)); }

void Transform::SetLocalScale(Vec3 scale) {
    if (RefuseNonFinite(scale, "scale")) {
        return;
    }
    _localScale = scale;
    MarkWorldDirty();
}

Vec3 Transform::TransformPoint(Vec3 localPoint) const {
    return Vec3{GetLocalToWorldMatrix() * glm::vec4{localPoint, 1.0f}};
}

Vec3 Transform::InverseTransformPoint(Vec3 worldPoint) const {
    return Vec3{GetWorldToLocalMatrix() * glm::vec4{worldPoint, 1.0f}};
}

Vec3 Transform::TransformDirection(Vec3 localDirection) const {
    return GetRotation() * localDirection;
}

Vec3 Transform::Forward() const { return GetRotation() * Vec3{0.0f, 0.0f, 1.0f}; }
Vec3 Transform::Up() const { return GetRotation() * Vec3{0.0f, 1.0f, 0.0f}; }
Vec3 Transform::Right() const { return GetRotation() * Vec3{1.0f, 0.0f, 0.0f}; }

void Transform::LookAt(Vec3 target, Vec3 worldUp) {
    const Vec3 direction = target - GetPosition();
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
        const Vec3 localScale = parent ? SafeDivide(scale, parent->GetLossyScale()) : scale;
        if (!RefuseNonFinite(localPosition, "position") &&
            !RefuseNonFinite(localRotation, "rotation") && !RefuseNonFinite(localScale, "scale")) {
            _localPosition = localPosition;
            _localRotation = localRotation;
            _localScale = localScale;
        }
    }
    MarkWorldDirty();
    _owner.RefreshActivation();
}

void Transform::Link(Transform* parent, std::size_t index) {
    _parent = parent;
    auto& siblings = parent ? parent->_children : _owner.GetScene().Roots();
    siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(index), this);
}

void Transform::Unlink() {
    auto& siblings = _parent ? _parent->_children : _owner.GetScene().Roots();
    siblings.erase(std::find(siblings.begin(), siblings.end(), this));
    _parent = nullptr;
}

void Transform::DetachChildren() {
    while (!_children.empty()) {
        _children.front()->SetParent(nullptr, true);
    }
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->_parent) {
        if (t == &ancestor) {
            return true;
        }
    }
    return false;
}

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
