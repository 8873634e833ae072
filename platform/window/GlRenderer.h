#pragma once

#include "platform/render/DrawList.h"
#include "platform/render/FlatGeometry.h"
#include "platform/render/MeshLibrary.h"
#include "platform/window/GlMeshes.h"
#include "platform/window/GlShader.h"

#include <epoxy/gl.h>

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

private:
    void DrawMeshes(const std::vector<MeshDraw>& draws, const Mat4& viewProjection);
    void DrawFlat(const std::vector<FlatVertex>& vertices, const Mat4& viewProjection);

    GlShader _lit;
    GlShader _flat;
    GlMeshes _meshes;
    GLuint _flatArray = 0;
    GLuint _flatBuffer = 0;
    std::vector<FlatVertex> _flatVertices;
};

}  // namespace Platform
