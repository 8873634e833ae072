/*
 * Moves the vertices of a mesh along a travelling sine wave. The first frame finds the filter,
 * notes the start time and stores the rest positions; each update then computes new positions from
 * those into _waved and hands them to the mesh, which renews its normals and version. Without a
 * filter the updates do nothing.
 */
#include "platform/render/MeshWave.h"

#include "platform/diagnostics/DebugLog.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/time/FrameClock.h"

#include <cmath>

namespace Platform {

SKYHOIST_REGISTER_COMPONENT(MeshWave, "MeshWave");

void MeshWave::DeclareFields(FieldDeclarations<MeshWave>& fields) {
    fields.Add("_offsetDirection", &MeshWave::_offsetDirection).Range(-1.0f, 1.0f).NonZero();
    fields.Add("_edgePoint", &MeshWave::_edgePoint).Range(-10000.0f, 10000.0f);
    fields.Add("_awayFromEdge", &MeshWave::_awayFromEdge).Range(-1.0f, 1.0f).NonZero();
    fields.Add("_amplitudePerUnit", &MeshWave::_amplitudePerUnit).Range(0.0f, 10.0f);
    fields.Add("_wavelength", &MeshWave::_wavelength).Range(0.01f, 1000.0f);
    fields.Add("_speed", &MeshWave::_speed).Range(-100.0f, 100.0f);
}

// The phase is worked out in double and wrapped to one cycle before it meets a
// float, so the wave stays smooth however long the game has run.
Vec3 MeshWave::WavedPosition(Vec3 rest, double time) const {
    const float distance = std::max(glm::dot(rest - _edgePoint, Normalize(_awayFromEdge)), 0.0f);
    const double wavelength = std::max(static_cast<double>(_wavelength), 0.01);
    // With the default amplitude, wavelength and speed, distance 2 at time 0.5 gives (2 - 0.5) / 2
    // = 0.75 cycles, a sine of -1 and a height of 0.1 * 2 * -1 = -0.2. Subtracting the floor also
    // brings negative cycles into range: -0.25 becomes 0.75.
    const double cycles =
        (static_cast<double>(distance) - static_cast<double>(_speed) * time) / wavelength;
    const double phase = 2.0 * static_cast<double>(Pi) * (cycles - std::floor(cycles));
    const float height = _amplitudePerUnit * distance * static_cast<float>(std::sin(phase));
    return rest + Normalize(_offsetDirection) * height;
}

void MeshWave::OnFirstFrame() {
    _meshFilter = GetSceneObject().GetComponent<MeshFilter>();
    if (!_meshFilter) {
        DebugLog::Write("MeshWave '" + GetTransform().GetPath() +
                        "': no MeshFilter on its object, so nothing waves");
        return;
    }
    _startTime = Time().Time();
    TakeRestPositions();
}

// Taken again should someone give the filter a mesh of another size.
void MeshWave::TakeRestPositions() {
    // GetMesh makes the filter's own copy, so other users of the shared mesh stay still.
    _meshFilter->GetMesh().GetVertices(_restPositions);
    _waved.resize(_restPositions.size());
}

void MeshWave::OnUpdate() {
    MeshFilter* filter = _meshFilter.Get();
    if (!filter) {
        return;
    }
    Mesh& mesh = filter->GetMesh();
    // Sizes must agree before the loop, since SetVertices refuses a list of another length.
    if (mesh.Vertices().size() != _restPositions.size()) {
        TakeRestPositions();
    }
    const double time = Time().Time() - _startTime;
    for (std::size_t i = 0; i < _restPositions.size(); ++i) {
        // Starting from rest, not from the last frame's vertices, keeps offsets from piling up.
        _waved[i] = WavedPosition(_restPositions[i], time);
    }
    mesh.SetVertices(_waved);
}

}  // namespace Platform
