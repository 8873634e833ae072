#pragma once

// Shared by the loader's fuzz target and the test that replays its corpus: builds what
// the window would draw of a scene's frame (meshes, shadows, lines, rings, particles and
// the user interface, all without GL) and looks for what the window must never be
// handed: a number that is not finite, or a mesh draw reaching past its mesh.

#include "platform/render/DrawListBuilder.h"
#include "platform/render/FlatGeometry.h"
#include "platform/render/FontAtlas.h"
#include "platform/render/UiDrawListBuilder.h"
#include "platform/render/UiGeometry.h"

#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

namespace Testing {

class FrameDrawCheck {
public:
    static constexpr Platform::Vec2 Screen{320.0f, 480.0f};

    // The first broken promise in the frame's pictures; empty when there is none. The
    // builders are kept from scene to scene, as the window keeps its own.
    std::string Check(const Platform::Scene& scene) {
        _builder.Build(scene, Screen, _list);
        Platform::UiDrawListBuilder::Build(scene, Screen, _ui);
        _uiGeometry.Build(_ui, Atlas());
        _flat.clear();
        Platform::FlatGeometry::Shadows(_list, _flat);
        Platform::FlatGeometry::Lines(_list, _flat);
        Platform::FlatGeometry::Rings(_list, _flat);
        Platform::FlatGeometry::Particles(_list, _flat);

        if (!Finite(_list.camera.view) || !Finite(_list.camera.projection) ||
            !Finite(_list.camera.position)) {
            return "the camera's view is not finite";
        }
        for (const auto* draws : {&_list.opaque, &_list.translucent}) {
            for (const Platform::MeshDraw& draw : *draws) {
                if (std::string fault = MeshFault(draw); !fault.empty()) {
                    return fault;
                }
            }
        }
        for (const Platform::FlatVertex& vertex : _flat) {
            if (!Finite(vertex.position) || !Finite(vertex.color)) {
                return "a shadow, line, ring or particle is not finite";
            }
        }
        for (const Platform::TextVertex& vertex : _uiGeometry.Vertices()) {
            if (!Finite(vertex.position) || !Finite(vertex.uv) || !Finite(vertex.color)) {
                return "the user interface is not finite";
            }
        }
        return {};
    }

private:
    static const Platform::FontAtlas& Atlas() {
        static const Platform::FontAtlas atlas;
        return atlas;
    }

    template <class Vector>
    static bool Finite(const Vector& v) {
        for (int i = 0; i < Vector::length(); ++i) {
            if (!std::isfinite(v[i])) {
                return false;
            }
        }
        return true;
    }

    static bool Finite(const Platform::Mat4& m) {
        return Finite(m[0]) && Finite(m[1]) && Finite(m[2]) && Finite(m[3]);
    }

    std::string MeshFault(const Platform::MeshDraw& draw) const {
        if (!Finite(draw.model) || !Finite(draw.color) || !std::isfinite(draw.depth)) {
            return "a mesh draw is not finite";
        }
        const Platform::MeshLibrary& meshes = _builder.Meshes();
        if (draw.mesh < 0 || static_cast<std::size_t>(draw.mesh) >= meshes.MeshCount()) {
            return "a mesh draw names mesh " + std::to_string(draw.mesh) + " of " +
                   std::to_string(meshes.MeshCount());
        }
        const Platform::MeshData& data = meshes.Data(draw.mesh);
        const std::size_t end = std::size_t{draw.firstIndex} + draw.indexCount;
        if (end > data.indices.size()) {
            return "a mesh draw reaches index " + std::to_string(end) + " of " +
                   std::to_string(data.indices.size());
        }
        for (const std::uint32_t index : data.indices) {
            if (index >= data.positions.size()) {
                return "a mesh names vertex " + std::to_string(index) + " of " +
                       std::to_string(data.positions.size());
            }
        }
        for (const auto* vectors : {&data.positions, &data.normals}) {
            for (const Platform::Vec3& v : *vectors) {
                if (!Finite(v)) {
                    return "a mesh vertex or normal is not finite";
                }
            }
        }
        return {};
    }

    Platform::DrawListBuilder _builder;
    Platform::DrawList _list;
    Platform::UiDrawList _ui;
    Platform::UiGeometry _uiGeometry;
    std::vector<Platform::FlatVertex> _flat;
};

}  // namespace Testing
