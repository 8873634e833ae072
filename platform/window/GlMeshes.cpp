/*
 * Mirrors the library's meshes in GL buffers, in a table indexed by mesh id, and draws runs of
 * their indices as instanced copies. A pass calls Sync, then UploadInstances, then Draw, whose
 * instance numbers refer to the latest upload. Each mesh has its own vertex array, but all share
 * one instance buffer. A GL context must be current from construction to destruction.
 */
#include "platform/window/GlMeshes.h"

#include <cstddef>

namespace Platform {
namespace {

// These must agree with the locations declared in the lit vertex shader.
constexpr GLuint ModelAttribute = 2;    // four columns: 2 to 5
constexpr GLuint NormalsAttribute = 6;  // three columns: 6 to 8
constexpr GLuint ColorAttribute = 9;

// GL takes a byte offset into the bound buffer through a pointer parameter.
const void* Offset(std::size_t bytes) { return reinterpret_cast<const void*>(bytes); }

}  // namespace

GlMeshes::GlMeshes() { glGenBuffers(1, &_instanceBuffer); }

GlMeshes::~GlMeshes() {
    for (const Uploaded& mesh : _meshes) {
        if (mesh.vertexArray) {
            glDeleteBuffers(1, &mesh.vertices);
            glDeleteBuffers(1, &mesh.indices);
            glDeleteVertexArrays(1, &mesh.vertexArray);
        }
    }
    glDeleteBuffers(1, &_instanceBuffer);
}

void GlMeshes::Sync(const MeshLibrary& library) {
    // The table never shrinks, so no slot is dropped while it still holds GL names that the
    // destructor must delete.
    _meshes.resize(std::max(_meshes.size(), library.MeshCount()));
    for (std::size_t i = 0; i < library.MeshCount(); ++i) {
        const int id = static_cast<int>(i);
        Uploaded& mesh = _meshes[i];
        // `loaded` is tested too, because a new slot's stamp of 0 could equal the library's.
        if (!mesh.loaded || mesh.stamp != library.Stamp(id)) {
            Upload(mesh, library.Data(id));
            mesh.stamp = library.Stamp(id);
            mesh.loaded = true;
        }
    }
}

void GlMeshes::Upload(Uploaded& mesh, const MeshData& data) {
    // Names and layout are made once; a later upload replaces only the contents. Each attribute
    // pointer captures the array buffer bound at that moment, so the bind must come first.
    if (!mesh.vertexArray) {
        glGenVertexArrays(1, &mesh.vertexArray);
        glGenBuffers(1, &mesh.vertices);
        glGenBuffers(1, &mesh.indices);
        glBindVertexArray(mesh.vertexArray);
        glBindBuffer(GL_ARRAY_BUFFER, mesh.vertices);
        constexpr GLsizei stride = 6 * sizeof(float);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, Offset(3 * sizeof(float)));
        // The index buffer binding is stored in the vertex array, which is how Draw finds the
        // indices after binding only the array.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.indices);
        // A divisor of 1 advances these attributes once per copy instead of once per vertex. Their
        // pointers are set later, by PointInstances.
        for (GLuint a = ModelAttribute; a <= ColorAttribute; ++a) {
            glEnableVertexAttribArray(a);
            glVertexAttribDivisor(a, 1);
        }
    }
    _interleaved.clear();
    for (std::size_t i = 0; i < data.positions.size(); ++i) {
        const Vec3 p = data.positions[i];
        // A vertex without a normal gets one pointing up.
        const Vec3 n = i < data.normals.size() ? data.normals[i] : Vec3{0.0f, 1.0f, 0.0f};
        _interleaved.insert(_interleaved.end(), {p.x, p.y, p.z, n.x, n.y, n.z});
    }
    // This must be bound before the index upload below, which goes to whichever index buffer the
    // bound vertex array holds.
    glBindVertexArray(mesh.vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, mesh.vertices);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_interleaved.size() * sizeof(float)),
                 _interleaved.data(), GL_DYNAMIC_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint32_t)),
                 data.indices.data(), GL_DYNAMIC_DRAW);
    glBindVertexArray(0);
    mesh.indexCount = static_cast<GLsizei>(data.indices.size());
}

void GlMeshes::UploadInstances(std::span<const GlInstance> instances) {
    // Replaces the previous pass's copies, so that pass must have finished its draws.
    glBindBuffer(GL_ARRAY_BUFFER, _instanceBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances.size_bytes()), instances.data(),
                 GL_STREAM_DRAW);
}

// The vertex array keeps where its instance attributes point, so each draw
// points them at its own copies.
void GlMeshes::PointInstances(std::size_t firstInstance) const {
    constexpr GLsizei stride = sizeof(GlInstance);
    const std::size_t base = firstInstance * sizeof(GlInstance);
    glBindBuffer(GL_ARRAY_BUFFER, _instanceBuffer);
    for (GLuint column = 0; column < 4; ++column) {
        glVertexAttribPointer(
            ModelAttribute + column, 4, GL_FLOAT, GL_FALSE, stride,
            Offset(base + offsetof(GlInstance, model) + column * sizeof(glm::vec4)));
    }
    // These columns are three packed floats, 12 bytes apart, against 16 for the model's.
    for (GLuint column = 0; column < 3; ++column) {
        glVertexAttribPointer(
            NormalsAttribute + column, 3, GL_FLOAT, GL_FALSE, stride,
            Offset(base + offsetof(GlInstance, normals) + column * sizeof(glm::vec3)));
    }
    glVertexAttribPointer(ColorAttribute, 4, GL_FLOAT, GL_FALSE, stride,
                          Offset(base + offsetof(GlInstance, color)));
}

void GlMeshes::Draw(int id, std::uint32_t firstIndex, std::uint32_t indexCount,
                    std::size_t firstInstance, std::size_t instanceCount) const {
    const Uploaded& mesh = _meshes[static_cast<std::size_t>(id)];
    const auto count = indexCount ? static_cast<GLsizei>(indexCount) : mesh.indexCount;
    // A run past the mesh's end is skipped whole, not clipped: in a mesh of 36 indices, first 30
    // with count 12 reaches 42 and draws nothing. A count of 0 therefore draws only when
    // `firstIndex` is 0.
    if (count == 0 || instanceCount == 0 ||
        static_cast<GLsizei>(firstIndex) + count > mesh.indexCount) {
        return;
    }
    glBindVertexArray(mesh.vertexArray);
    PointInstances(firstInstance);
    glDrawElementsInstanced(GL_TRIANGLES, count, GL_UNSIGNED_INT,
                            Offset(firstIndex * sizeof(std::uint32_t)),
                            static_cast<GLsizei>(instanceCount));
}

}  // namespace Platform
