/*
 * Draws a frame in layers: sky, opaque meshes, shadows, translucent meshes, then lines, rings and
 * particles. The order matters, because the blended layers are tested against the depth the opaque
 * meshes wrote but write none themselves. Mesh layers pass through Batch, which groups equal runs
 * into instanced draws; flat layers gather coloured triangles in `_flatVertices` and go out
 * through DrawFlat in one call each. These working lists are reused, so their contents last only
 * until the next layer refills them.
 */
#include "platform/window/GlRenderer.h"

#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <tuple>

namespace Platform {
namespace {

// The matrices fill the locations between the declared numbers: 2 to 5 and 6 to 8. GlMeshes points
// its attributes at the same ones.
constexpr const char* LitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in mat4 iModel;
layout(location = 6) in mat3 iNormalMatrix;
layout(location = 9) in vec4 iColor;
uniform mat4 uViewProjection;
out vec3 vNormal;
out vec4 vColor;
void main() {
    vNormal = iNormalMatrix * aNormal;
    vColor = iColor;
    gl_Position = uViewProjection * (iModel * vec4(aPosition, 1.0));
}
)";

// Lambert from one sun, plus an ambient that runs from the ground's bounce
// below to the sky's above, so faces turned from the sun still read.
constexpr const char* LitFragment = R"(
in vec3 vNormal;
in vec4 vColor;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
out vec4 fragColor;
void main() {
    vec3 n = normalize(vNormal);
    float sun = max(dot(n, uToLight), 0.0);
    vec3 ambient = mix(uGroundAmbient, uSkyAmbient, 0.5 + 0.5 * n.y);
    fragColor = vec4(vColor.rgb * (ambient + uLightColor * sun), vColor.a);
}
)";

// Positions are in world space, except the sky's, which are drawn with an identity matrix and so
// are already in clip space.
constexpr const char* FlatVertexShader = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProjection;
out vec4 vColor;
void main() {
    vColor = aColor;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

constexpr const char* FlatFragment = R"(
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

// The game's light: a sun high behind the camera's left shoulder.
const Vec3 ToLight = Normalize(Vec3{-0.35f, 0.85f, -0.4f});
constexpr Vec3 LightColor{0.75f, 0.72f, 0.65f};
// An upright wall's normal has y 0, so it takes an even mix of the two ambients: for red, (0.42 +
// 0.25) / 2 = 0.335.
constexpr Vec3 SkyAmbient{0.42f, 0.46f, 0.55f};
constexpr Vec3 GroundAmbient{0.25f, 0.24f, 0.2f};
constexpr Color Zenith{0.36f, 0.6f, 0.9f, 1.0f};
constexpr Color Horizon{0.78f, 0.87f, 0.96f, 1.0f};

// Turns normals with the inverse transpose of the model's linear part. A flat
// size (a plane's height of 0) leaves a column of zeros and no inverse, so that
// column first stands square to the other two.
glm::mat3 NormalMatrix(const Mat4& model) {
    glm::mat3 linear{model};
    for (int i = 0; i < 3; ++i) {
        // With a scale of (2, 0, 3) the middle column is zero; the cross product of (0, 0, 3) and
        // (2, 0, 0) is (0, 6, 0), normalized to (0, 1, 0).
        if (glm::length(linear[i]) < 1e-6f) {
            linear[i] = Normalize(glm::cross(linear[(i + 1) % 3], linear[(i + 2) % 3]));
        }
    }
    // Columns that still have no usable inverse, such as two parallel ones, leave the normals
    // unturned.
    if (std::abs(glm::determinant(linear)) < 1e-12f) {
        return glm::mat3{1.0f};
    }
    // The result can change a normal's length, which the fragment shader evens out by normalizing.
    return glm::transpose(glm::inverse(linear));
}

}  // namespace

GlRenderer::GlRenderer(GlDialect dialect)
    : _lit(dialect, "lit mesh", LitVertex, LitFragment),
      _flat(dialect, "flat", FlatVertexShader, FlatFragment) {
    glGenVertexArrays(1, &_flatArray);
    // The vertex array records this layout and its buffer once, so DrawFlat only has to bind it
    // and refill the buffer.
    glBindVertexArray(_flatArray);
    glGenBuffers(1, &_flatBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, _flatBuffer);
    constexpr GLsizei stride = sizeof(FlatVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(FlatVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(FlatVertex, color)));
    glBindVertexArray(0);
}

GlRenderer::~GlRenderer() {
    glDeleteBuffers(1, &_flatBuffer);
    glDeleteVertexArrays(1, &_flatArray);
}

void GlRenderer::Draw(const DrawList& list, const MeshLibrary& meshes, int width, int height) {
    _drawCalls = 0;
    // Must come before the mesh layers, since GlMeshes::Draw looks up its table by id without
    // checking it.
    _meshes.Sync(meshes);
    glViewport(0, 0, width, height);
    glClearColor(Horizon.r, Horizon.g, Horizon.b, 1.0f);
    glClearStencil(0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);

    // With the depth test off GL writes no depth either, so the sky cannot hide anything drawn
    // after it.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    _flatVertices.clear();
    FlatGeometry::Sky(Zenith, Horizon, _flatVertices);
    DrawFlat(_flatVertices, Mat4{1.0f});
    if (!list.camera.hasCamera) {
        return;  // a scene with no main camera shows the sky only
    }
    // Vectors are multiplied on the right, so the view applies first and the projection second.
    const Mat4 viewProjection = list.camera.projection * list.camera.view;

    // The camera's view mirrors z, so front faces come out clockwise on screen.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);
    glDepthMask(GL_TRUE);
    DrawMeshes(list.opaque, viewProjection, true);

    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Blended shapes still test depth, so opaque meshes hide them, but they leave it unchanged and
    // do not cut each other out.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    // Each pixel is darkened by the first disc over it only.
    glEnable(GL_STENCIL_TEST);
    // The stencil starts at 0 and a drawn pixel sets it to 1, which turns away later discs. A
    // pixel that fails the depth test keeps its 0, so a hidden disc does not use it up.
    glStencilFunc(GL_NOTEQUAL, 1, 0xFF);
    glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
    _flatVertices.clear();
    FlatGeometry::Shadows(list, _flatVertices);
    DrawFlat(_flatVertices, viewProjection);
    glDisable(GL_STENCIL_TEST);

    glEnable(GL_CULL_FACE);
    DrawMeshes(list.translucent, viewProjection, false);

    // Lines, rings and particles show from both sides, whichever way their triangles wind.
    glDisable(GL_CULL_FACE);
    _flatVertices.clear();
    FlatGeometry::Lines(list, _flatVertices);
    FlatGeometry::Rings(list, _flatVertices);
    FlatGeometry::Particles(list, _flatVertices);
    DrawFlat(_flatVertices, viewProjection);
    // glClear leaves depth untouched while depth writes are masked, so the mask must be back on
    // before the next frame's clear.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

void GlRenderer::DrawMeshes(const std::vector<MeshDraw>& draws, const Mat4& viewProjection,
                            bool anyOrder) {
    if (draws.empty()) {
        return;
    }
    // Fills both `_instances` and `_batches`, so it must run before the upload and the loop below.
    Batch(draws, anyOrder);
    _meshes.UploadInstances(_instances);
    _lit.Use();
    glUniformMatrix4fv(_lit.Uniform("uViewProjection"), 1, GL_FALSE,
                       glm::value_ptr(viewProjection));
    glUniform3fv(_lit.Uniform("uToLight"), 1, glm::value_ptr(ToLight));
    glUniform3fv(_lit.Uniform("uLightColor"), 1, glm::value_ptr(LightColor));
    glUniform3fv(_lit.Uniform("uSkyAmbient"), 1, glm::value_ptr(SkyAmbient));
    glUniform3fv(_lit.Uniform("uGroundAmbient"), 1, glm::value_ptr(GroundAmbient));
    for (const MeshBatch& batch : _batches) {
        _meshes.Draw(batch.mesh, batch.firstIndex, batch.indexCount, batch.firstInstance,
                     batch.instanceCount);
        ++_drawCalls;
    }
}

// Instanced draws of the same run of indices share one draw call. Opaque ones
// may go in any order (the depth buffer sorts them), so all of them gather;
// translucent ones keep their far-to-near order, so only neighbours do.
void GlRenderer::Batch(const std::vector<MeshDraw>& draws, bool anyOrder) {
    // Sorting indices leaves the caller's list unchanged and avoids moving whole draws.
    _order.resize(draws.size());
    for (std::size_t i = 0; i < draws.size(); ++i) {
        _order[i] = static_cast<std::uint32_t>(i);
    }
    const auto sameRun = [&draws](std::uint32_t a, std::uint32_t b) {
        const MeshDraw& x = draws[a];
        const MeshDraw& y = draws[b];
        return x.instanced && y.instanced && x.mesh == y.mesh && x.firstIndex == y.firstIndex &&
               x.indexCount == y.indexCount;
    };
    if (anyOrder && _instancing) {
        std::sort(_order.begin(), _order.end(), [&draws](std::uint32_t a, std::uint32_t b) {
            const MeshDraw& x = draws[a];
            const MeshDraw& y = draws[b];
            // The index as last key keeps equal runs in list order, so the result is the same
            // every time. Draws that are not instanced sort first.
            return std::tie(x.instanced, x.mesh, x.firstIndex, x.indexCount, a) <
                   std::tie(y.instanced, y.mesh, y.firstIndex, y.indexCount, b);
        });
    }
    _instances.clear();
    _batches.clear();
    // Each pass adds exactly one instance, so `i` is also its place in the instance buffer. Runs
    // A, A, B become one batch from 0 with 2 copies and one from 2 with 1.
    for (std::size_t i = 0; i < _order.size(); ++i) {
        const MeshDraw& draw = draws[_order[i]];
        _instances.push_back({draw.model, NormalMatrix(draw.model), draw.color});
        // Only the previous draw is compared, so a translucent A, B, A stays three batches. With
        // instancing off, each draw gets its own.
        if (i > 0 && _instancing && sameRun(_order[i - 1], _order[i])) {
            ++_batches.back().instanceCount;
            continue;
        }
        _batches.push_back({draw.mesh, draw.firstIndex, draw.indexCount, i, 1});
    }
}

void GlRenderer::DrawFlat(const std::vector<FlatVertex>& vertices, const Mat4& viewProjection) {
    // An empty layer costs no GL work and is not counted as a draw call.
    if (vertices.empty()) {
        return;
    }
    _flat.Use();
    glUniformMatrix4fv(_flat.Uniform("uViewProjection"), 1, GL_FALSE,
                       glm::value_ptr(viewProjection));
    glBindVertexArray(_flatArray);
    glBindBuffer(GL_ARRAY_BUFFER, _flatBuffer);
    // Gives the buffer new contents for each layer; draws already issued keep the data they were
    // given, so the layers can share it.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(FlatVertex)),
                 vertices.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size()));
    ++_drawCalls;
}

}  // namespace Platform
