#pragma once

#include "platform/maths/Maths.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"

namespace Skyhoist {

// One transform of an Attractor glued to one vertex of its mesh, as it was
// bound; nothing in it changes after binding.
class AttractorAttractee {
public:
    // The vertex index of a transform that no vertex was near when it was bound:
    // the attractor leaves it where it is.
    static constexpr int NoVertex = -1;

    // Bound to nothing: a list entry whose transform was missing.
    AttractorAttractee() = default;
    AttractorAttractee(Platform::SceneObject& currentSceneObject,
                       Platform::Transform& currentTransform, int attachVertexIndex,
                       Platform::Vec3 originDirection)
        : _currentSceneObject(currentSceneObject),
          _currentTransform(currentTransform),
          _attachVertexIndex(attachVertexIndex),
          _originDirection(originDirection) {}

    // Whose active state decides whether the binding is followed; null once destroyed.
    Platform::SceneObject* CurrentSceneObject() const { return _currentSceneObject.Get(); }
    // Null once destroyed.
    Platform::Transform* CurrentTransform() const { return _currentTransform.Get(); }
    int AttachVertexIndex() const { return _attachVertexIndex; }
    // The vertex's world position less the attractor's, when bound.
    Platform::Vec3 OriginDirection() const { return _originDirection; }

private:
    Platform::Ref<Platform::SceneObject> _currentSceneObject;
    Platform::Ref<Platform::Transform> _currentTransform;
    int _attachVertexIndex = NoVertex;
    Platform::Vec3 _originDirection{0.0f};
};

}  // namespace Skyhoist
