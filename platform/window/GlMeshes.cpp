#include "platform/window/GlMeshes.h"

#include <cstdint>

namespace Platform {

GlMeshes::~GlMeshes() {
    for (const Uploaded& mesh : _meshes) {
        glDeleteBuffers(1, &mesh.vertices);
        glDeleteBuffers(1, &mesh.indices);
        glDeleteVertexArrays(1, &mesh.vertexArray);
    }
}

void GlMeshes::Sync(const MeshLibrary& library) {
    std::vector<float> interleaved;
    while (_meshes.size() < library.MeshCount()) {
        const MeshData& data = library.Mesh(static_cast<int>(_meshes.size()));
        interleaved.clear();
        for (std::size_t i = 0; i < data.positions.size(); ++i) {
            const Vec3 p = data.positions[i];
            const Vec3 n = data.normals[i];
            interleaved.insert(interleaved.end(), {p.x, p.y, p.z, n.x, n.y, n.z});
        }
        Uploaded mesh;
        mesh.indexCount = static_cast<GLsizei>(data.indices.size());
        glGenVertexArrays(1, &mesh.vertexArray);
        glBindVertexArray(mesh.vertexArray);
        glGenBuffers(1, &mesh.vertices);
        glBindBuffer(GL_ARRAY_BUFFER, mesh.vertices);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(interleaved.size() * sizeof(float)),
                     interleaved.data(), GL_STATIC_DRAW);
        glGenBuffers(1, &mesh.indices);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.indices);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint32_t)),
                     data.indices.data(), GL_STATIC_DRAW);
        constexpr GLsizei stride = 6 * sizeof(float);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(3 * sizeof(float)));
        glBindVertexArray(0);
        _meshes.push_back(mesh);
    }
}

void GlMeshes::Draw(int id) const {
    const Uploaded& mesh = _meshes[static_cast<std::size_t>(id)];
    glBindVertexArray(mesh.vertexArray);
    glDrawElements(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr);
}

}  // namespace Platform
