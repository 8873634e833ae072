#pragma once

#include "platform/maths/Maths.h"
#include "platform/render/Material.h"
#include "platform/render/MeshLibrary.h"

#include <epoxy/gl.h>

#include <cstdint>
#include <span>
#include <vector>

namespace Platform {

// What one copy of a mesh needs: where it is, how its normals turn, its colour.
// Fed to the lit shader as per-instance attributes (locations 2 to 9).
struct GlInstance {
    Mat4 model{1.0f};
    glm::mat3 normals{1.0f};
    Color color{1.0f};
};

// The library's meshes on the GPU: interleaved position and normal (attributes
// 0 and 1) and 32-bit indices, uploaded the first frame each is drawn and again
// whenever its stamp changes. The copies of a draw come from one instance buffer,
// filled once per pass.
class GlMeshes {
public:
    GlMeshes();
    ~GlMeshes();
    GlMeshes(const GlMeshes&) = delete;
    GlMeshes& operator=(const GlMeshes&) = delete;

    // Uploads the meshes that are new or changed since the last call.
    void Sync(const MeshLibrary& library);
    // Puts a pass's copies in the instance buffer.
    void UploadInstances(std::span<const GlInstance> instances);
    // Draws `instanceCount` copies, from `firstInstance` of the uploaded ones, of
    // the run of mesh `id`'s indices (a count of 0: all of them), as one draw call.
    void Draw(int id, std::uint32_t firstIndex, std::uint32_t indexCount, std::size_t firstInstance,
              std::size_t instanceCount) const;

private:
    struct Uploaded {
        GLuint vertexArray = 0;
        GLuint vertices = 0;
        GLuint indices = 0;
        GLsizei indexCount = 0;
        std::uint64_t stamp = 0;
        bool loaded = false;
    };

    void Upload(Uploaded& mesh, const MeshData& data);
    void PointInstances(std::size_t firstInstance) const;

    std::vector<Uploaded> _meshes;
    std::vector<float> _interleaved;
    GLuint _instanceBuffer = 0;
};

}  // namespace Platform
