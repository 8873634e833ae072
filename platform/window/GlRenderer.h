#pragma once

#include "platform/render/DrawList.h"
#include "platform/render/FlatGeometry.h"
#include "platform/render/MeshLibrary.h"
#include "platform/window/GlMeshes.h"
#include "platform/window/GlShader.h"

#include <epoxy/gl.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Platform {

// Draws a DrawList into the bound framebuffer: the sky, opaque meshes lit by
// one directional light and a sky-to-ground ambient, blob shadows, translucent
// meshes far to near without depth writes, then lines and particles. Needs a
// current GL context for its whole life.
class GlRenderer {
public:
    explicit GlRenderer(GlDialect dialect);
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // `width` x `height` are the framebuffer's pixels.
    void Draw(const DrawList& list, const MeshLibrary& meshes, int width, int height);

    // Whether instanced materials' copies go to the GPU as one batch per mesh
    // (on by default); off, every copy is a draw call of its own.
    void SetInstancing(bool enabled) { _instancing = enabled; }
    // The draw calls the last Draw made: meshes, sky, shadows, lines and particles.
    int DrawCalls() const { return _drawCalls; }

private:
    struct MeshBatch {
        int mesh;
        std::uint32_t firstIndex;
        std::uint32_t indexCount;
        std::size_t firstInstance;
        std::size_t instanceCount;
    };

    // `anyOrder`: the draws may be reordered to gather copies of one mesh.
    void DrawMeshes(const std::vector<MeshDraw>& draws, const Mat4& viewProjection, bool anyOrder);
    void Batch(const std::vector<MeshDraw>& draws, bool anyOrder);
    void DrawFlat(const std::vector<FlatVertex>& vertices, const Mat4& viewProjection);

    GlShader _lit;
    GlShader _flat;
    GlMeshes _meshes;
    GLuint _flatArray = 0;
    GLuint _flatBuffer = 0;
    std::vector<FlatVertex> _flatVertices;
    std::vector<std::uint32_t> _order;
    std::vector<GlInstance> _instances;
    std::vector<MeshBatch> _batches;
    bool _instancing = true;
    int _drawCalls = 0;
};

}  // namespace Platform
