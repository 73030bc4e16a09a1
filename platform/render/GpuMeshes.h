#pragma once
// Meshes on the GPU, uploaded on first draw and again when their version
// moves on; those not drawn for a while (their mesh gone) are dropped. Only
// platform/render sees this header.

#include <epoxy/gl.h>

#include <cstdint>
#include <unordered_map>

namespace platform {

class Mesh;

struct GpuMesh {
    GLuint vao = 0;
    GLuint buffers[6] = {0, 0, 0, 0, 0, 0};  // positions, normals, uv, joints, weights, indices
    uint64_t version = 0;
    uint64_t lastUsed = 0;
    bool skinned = false;
};

class GpuMeshes {
public:
    GpuMeshes() = default;
    GpuMeshes(const GpuMeshes&) = delete;
    GpuMeshes& operator=(const GpuMeshes&) = delete;
    ~GpuMeshes();

    // The mesh's buffers, uploaded when new or changed; none for a mesh that
    // does not validate (said once per version in the log).
    GpuMesh* Get(const Mesh& mesh, uint64_t frame);
    void Evict(uint64_t frame);
    std::size_t count() const { return meshes_.size(); }

private:
    static void Release(GpuMesh& m);
    std::unordered_map<uint64_t, GpuMesh> meshes_;
    std::unordered_map<uint64_t, uint64_t> rejected_;  // uid -> version found broken
};

}  // namespace platform
