/*
 * Ties listed transforms to mesh vertices on enable, then poses them again in each late update.
 * Enabling copies the filter's vertices into `_vertices`, gives each transform a vertex index and
 * groups neighbours into pairs. The late update refreshes `_vertices` from the mesh, moves the
 * attractees, and only then the centres, which are computed from where the attractees now stand.
 * Indices found at binding are reused against the refreshed vertices, so the mesh must keep its
 * vertex order while bound.
 */
#include "helicopter/Attractor.h"

#include "platform/diagnostics/DebugLog.h"
#include "platform/scene/SceneObject.h"

#include <algorithm>
#include <memory>
#include <string>

namespace Skyhoist {

SKYHOIST_REGISTER_COMPONENT(Attractor, "Attractor");

void Attractor::DeclareFields(Platform::FieldDeclarations<Attractor>& fields) {
    fields.Add("_attracteeTransformArray", &Attractor::_attracteeTransformArray);
    fields.Add("_attracteeCentreTransformArray", &Attractor::_attracteeCentreTransformArray)
        .SameLengthAs("_attracteeTransformArray", 2);
}

bool Attractor::IsAttracteePairOccupied(int index) const {
    return IsPairIndex(index) && _attracteePairArray[static_cast<std::size_t>(index)].IsOccupied();
}

void Attractor::SetAttracteePairIsOccupied(int index, bool value) {
    if (IsPairIndex(index)) {
        _attracteePairArray[static_cast<std::size_t>(index)].SetIsOccupied(value);
    }
}

// Bounded by the authored list of centres, not by the pairs, so it answers even when nothing has
// been bound.
Platform::Transform* Attractor::GetAttracteeCentreTransform(int index) const {
    if (index < 0 || index >= AttracteeCentreTransformArrayLength()) {
        return nullptr;
    }
    return _attracteeCentreTransformArray[static_cast<std::size_t>(index)].Get();
}

bool Attractor::IsPairIndex(int index) const {
    return index >= 0 && static_cast<std::size_t>(index) < _attracteePairArray.size();
}

// Starts from an empty mesh so `_mesh` can be dereferenced before a filter has supplied one.
void Attractor::InitializeMesh() {
    _target = MeshTarget{};
    _mesh = std::make_shared<Platform::Mesh>();
}

// Binding starts afresh at every enable, from where everything is now. Without
// a mesh filter nothing is bound, so the frame's update has nothing to move.
void Attractor::OnEnable() {
    _attracteeArray.clear();
    // The occupied flags go with the pairs: every rebuilt pair starts unoccupied.
    _attracteePairArray.clear();
    if (InitializeAttractor()) {
        InitializeAttractees();
    }
}

bool Attractor::InitializeAttractor() {
    // Set before the filter is looked for, so it is non-null even when binding fails.
    _currentTransform = &GetTransform();
    if (!_target.Initialize(GetSceneObject())) {
        Report(NO_MESH_FILTER);
        return false;
    }
    _target.GetMesh(_mesh);
    _mesh->GetVertices(_vertices);
    return true;
}

// With an odd count the last attractee is bound but has no pair: five give pairs 0 and 1, and
// attractee 4 rides alone.
void Attractor::InitializeAttractees() {
    const auto count = static_cast<int>(_attracteeTransformArray.size());
    _attracteeArray.reserve(static_cast<std::size_t>(count));
    _attracteePairArray.reserve(static_cast<std::size_t>(count / 2));
    const Platform::Vec3 attractorPosition = _currentTransform->GetPosition();
    for (int a = 0; a < count; ++a) {
        _attracteeArray.push_back(Bind(a, attractorPosition));
        // A pair can only be made once its right half is bound. At a = 3, left is 2, the new pair
        // is number 1 and its centre is (3 - 1) / 2 = 1.
        if (a % 2 == 0) {
            continue;
        }
        const auto left = static_cast<std::size_t>(a - 1);
        const AttracteePair& pair = _attracteePairArray.emplace_back(
            _attracteeArray[left], _attracteeArray[left + 1], false);
        Platform::Transform* centre = GetAttracteeCentreTransform((a - 1) / 2);
        // Binding moves no attractee, so this midpoint is between their positions before the first
        // update; the centre's rotation is left to `UpdateCentres`.
        if (centre && pair.HasCentre()) {
            centre->SetPosition(pair.CentrePosition());
        }
    }
}

// The first vertex in index order that is near enough wins, even when a later
// one is nearer, so a mesh lists the vertices its attractees ride first.
Attractor::Attractee Attractor::Bind(int index, Platform::Vec3 attractorPosition) const {
    Platform::Transform* transform =
        _attracteeTransformArray[static_cast<std::size_t>(index)].Get();
    if (!transform) {
        Report("attractee " + std::to_string(index) + " is missing; it is left out");
        // The empty entry is still added to the list, so later attractees keep their indices and
        // their pairs.
        return {};
    }
    const Platform::Vec3 position = transform->GetPosition();
    // Squared to compare without a square root: an offset of (0.3, 0.3, 0.2) gives 0.22, under
    // 0.25, and binds.
    constexpr float reach = ATTRACT_DISTANCE * ATTRACT_DISTANCE;
    for (std::size_t v = 0; v < _vertices.size(); ++v) {
        const Platform::Vec3 vertex = GetVertexPositionInWorldSpace(_vertices[v]);
        const Platform::Vec3 offset = vertex - position;
        if (glm::dot(offset, offset) < reach) {
            return {transform->GetSceneObject(), *transform, static_cast<int>(v),
                    vertex - attractorPosition};
        }
    }
    Report("attractee " + std::to_string(index) + " '" + transform->GetPath() +
           "' is not within 0.5 units of any vertex; it stays where it is");
    // Keeping the transform lets the pair's centre still count this side, although no update moves
    // it.
    return {transform->GetSceneObject(), *transform, Attractee::NoVertex, Platform::Vec3{0.0f}};
}

void Attractor::UpdateAttratees() {
    if (!_currentTransform) {
        return;
    }
    // If the filter has been destroyed, `_mesh` keeps the last mesh it was given and the vertices
    // are read from that.
    _target.GetMesh(_mesh);
    _mesh->GetVertices(_vertices);
    const Platform::Vec3 attractorPosition = _currentTransform->GetPosition();
    for (const Attractee& attractee : _attracteeArray) {
        UpdateAttractee(attractee, attractorPosition);
    }
    UpdateCentres();
}

// The rotation is absolute: the identity at binding, so the transform's
// authored rotation gives way on the first frame.
void Attractor::UpdateAttractee(const Attractee& attractee,
                                Platform::Vec3 attractorPosition) const {
    const Platform::SceneObject* object = attractee.CurrentSceneObject();
    Platform::Transform* transform = attractee.CurrentTransform();
    const int vertex = attractee.AttachVertexIndex();
    // The mesh may have shrunk since binding: index 7 is skipped when only six vertices remain.
    if (!object || !transform || !object->IsActiveInHierarchy() || vertex < 0 ||
        static_cast<std::size_t>(vertex) >= _vertices.size()) {
        return;  // keeps its last pose
    }
    // Both directions run from the attractor's position, so moving the attractor without turning
    // it adds no rotation.
    const Platform::Vec3 world = GetVertexPositionInWorldSpace(vertex);
    transform->SetPositionAndRotation(
        world, Platform::FromToRotation(attractee.OriginDirection(), world - attractorPosition));
}

// In ascending order, so centre i - 1 has already moved when centre i looks at it.
// Centre 0 keeps its rotation.
void Attractor::UpdateCentres() {
    // The lists can differ in length, as when binding failed and there are no pairs; three centres
    // and two pairs update centres 0 and 1.
    const std::size_t count =
        std::min(_attracteeCentreTransformArray.size(), _attracteePairArray.size());
    for (std::size_t i = 0; i < count; ++i) {
        Platform::Transform* centre = _attracteeCentreTransformArray[i].Get();
        if (!centre || !_attracteePairArray[i].HasCentre()) {
            continue;
        }
        centre->SetPosition(_attracteePairArray[i].CentrePosition());
        const Platform::Transform* previous =
            i > 0 ? _attracteeCentreTransformArray[i - 1].Get() : nullptr;
        // When the previous centre is missing, this one is still moved but keeps its rotation.
        if (previous) {
            centre->SetRotation(Platform::LookRotation(
                Platform::Forward, previous->GetPosition() - centre->GetPosition()));
        }
    }
}

// Does not check the index; `UpdateAttractee` does so before calling.
Platform::Vec3 Attractor::GetVertexPositionInWorldSpace(int index) const {
    return GetVertexPositionInWorldSpace(_vertices[static_cast<std::size_t>(index)]);
}

// Mesh vertices are in the attractor's local space, so its current matrix brings in its movement,
// rotation and scale.
Platform::Vec3 Attractor::GetVertexPositionInWorldSpace(Platform::Vec3 vertex) const {
    return Platform::TransformPoint(_currentTransform->GetLocalToWorldMatrix(), vertex);
}

void Attractor::Report(std::string_view problem) const {
    Platform::DebugLog::Write("Attractor '" + GetTransform().GetPath() +
                              "': " + std::string{problem});
}

}  // namespace Skyhoist
