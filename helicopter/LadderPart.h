#pragma once

#include "platform/scene/Ref.h"
#include "platform/scene/Transform.h"

namespace Skyhoist {

// One rung of the ladder, as the ladder recorded it when it took the rung in.
class LadderPart {
public:
    LadderPart(Platform::Transform& myTransform, float originYOffset)
        : _myTransform(myTransform), _originYOffset(originYOffset) {}

    // None once the rung's object is gone.
    Platform::Transform* MyTransform() const { return _myTransform.Get(); }
    // The rung's world y minus the ladder's, when the rung was added.
    float OriginYOffset() const { return _originYOffset; }

private:
    Platform::Ref<Platform::Transform> _myTransform;
    float _originYOffset;
};

}  // namespace Skyhoist
