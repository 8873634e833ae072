#pragma once

#include "platform/fields/ComponentType.h"
#include "platform/maths/Maths.h"
#include "platform/render/MeshFilter.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

#include <vector>

namespace Platform {

// Waves its object's mesh (the mesh filter's own copy) every frame: a sine wave
// travelling away from a fixed edge moves each vertex from its rest position
// along `_offsetDirection`, by an amplitude that grows with the vertex's
// distance d from the edge, so the edge itself stays still:
//   offset = _amplitudePerUnit * d * sin(2 pi (d - _speed * t) / _wavelength).
// d is measured along `_awayFromEdge` from `_edgePoint`, in the mesh's own
// space, and is 0 on the far side of the edge; t is the game time since the
// component's first frame, when it takes the mesh's rest positions, so a banner
// made again (a reloaded scene) waves from the same start.
class MeshWave : public Component {
public:
    static void DeclareFields(FieldDeclarations<MeshWave>& fields);

    // Where vertex `rest` goes `time` seconds of game time after the wave began.
    Vec3 WavedPosition(Vec3 rest, double time) const;

protected:
    void OnFirstFrame() override;
    void OnUpdate() override;

private:
    void TakeRestPositions();

    Vec3 _offsetDirection{0.0f, 0.0f, 1.0f};
    Vec3 _edgePoint{0.0f};
    Vec3 _awayFromEdge{1.0f, 0.0f, 0.0f};
    float _amplitudePerUnit = 0.1f;
    float _wavelength = 2.0f;
    float _speed = 1.0f;

    Ref<MeshFilter> _meshFilter;
    double _startTime = 0.0;
    std::vector<Vec3> _restPositions;
    std::vector<Vec3> _waved;
};

}  // namespace Platform
