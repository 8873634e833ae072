#pragma once

#include "platform/render/MeshLibrary.h"

#include <epoxy/gl.h>

#include <vector>

namespace Platform {

// The library's meshes on the GPU, each uploaded once, the first frame it is
// drawn: interleaved position and normal (attributes 0 and 1) and 32-bit indices.
class GlMeshes {
public:
    GlMeshes() = default;
    ~GlMeshes();
    GlMeshes(const GlMeshes&) = delete;
    GlMeshes& operator=(const GlMeshes&) = delete;

    // Uploads the meshes the library made since the last call.
    void Sync(const MeshLibrary& library);
    // Binds mesh `id` and draws all of it.
    void Draw(int id) const;

private:
    struct Uploaded {
        GLuint vertexArray = 0;
        GLuint vertices = 0;
        GLuint indices = 0;
        GLsizei indexCount = 0;
    };

    std::vector<Uploaded> _meshes;
};

}  // namespace Platform
