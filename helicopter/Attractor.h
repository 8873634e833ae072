#pragma once

#include "helicopter/AttractorAttractee.h"
#include "helicopter/AttractorAttracteePair.h"
#include "helicopter/AttractorMeshTarget.h"
#include "platform/fields/ComponentType.h"
#include "platform/maths/Maths.h"
#include "platform/render/Mesh.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Transform.h"

#include <string_view>
#include <vector>

namespace Skyhoist {

// Glues transforms to the vertices of its object's mesh, read afresh every
// frame, so they ride the surface as something else moves the vertices (a
// waving banner's grommets). When enabled it binds each attractee to the
// first vertex within ATTRACT_DISTANCE of it; every frame it puts each bound
// transform on its vertex, turned by the rotation carrying the vertex's
// direction from the attractor at binding onto its direction now. Attractees
// 2k and 2k + 1 form pair k; centre k sits at the pair's midpoint, each after
// the first facing world forward with its up toward the centre before it.
class Attractor : public Platform::Component {
public:
    using MeshTarget = AttractorMeshTarget;
    using Attractee = AttractorAttractee;
    using AttracteePair = AttractorAttracteePair;

    // World units; a vertex exactly this far away is not near enough.
    static constexpr float ATTRACT_DISTANCE = 0.5f;
    static constexpr std::string_view NO_MESH_FILTER = "Target doesn't have Mesh Filter";

    int AttracteeCentreTransformArrayLength() const {
        return static_cast<int>(_attracteeCentreTransformArray.size());
    }
    // False out of range.
    bool IsAttracteePairOccupied(int index) const;
    // Does nothing out of range.
    void SetAttracteePairIsOccupied(int index, bool value);
    // None out of range, or once destroyed.
    Platform::Transform* GetAttracteeCentreTransform(int index) const;

    static void DeclareFields(Platform::FieldDeclarations<Attractor>& fields);

protected:
    void OnCreate() override { InitializeMesh(); }
    void OnEnable() override;
    // After the updates, so a mesh moved in this frame's updates is ridden this frame.
    void OnLateUpdate() override { UpdateAttratees(); }

private:
    void InitializeMesh();
    bool InitializeAttractor();
    void InitializeAttractees();
    Attractee Bind(int index, Platform::Vec3 attractorPosition) const;
    void UpdateAttratees();
    void UpdateAttractee(const Attractee& attractee, Platform::Vec3 attractorPosition) const;
    void UpdateCentres();
    bool IsPairIndex(int index) const;
    Platform::Vec3 GetVertexPositionInWorldSpace(int index) const;
    Platform::Vec3 GetVertexPositionInWorldSpace(Platform::Vec3 vertex) const;
    void Report(std::string_view problem) const;

    std::vector<Platform::Ref<Platform::Transform>> _attracteeTransformArray;
    std::vector<Platform::Ref<Platform::Transform>> _attracteeCentreTransformArray;
    MeshTarget _target;
    Platform::MeshPtr _mesh;
    std::vector<Platform::Vec3> _vertices;
    std::vector<Attractee> _attracteeArray;
    std::vector<AttracteePair> _attracteePairArray;
    Platform::Transform* _currentTransform = nullptr;  // our own, once enabled
};

}  // namespace Skyhoist
