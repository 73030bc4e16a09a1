/*
 * Keeps a vertex array and six buffers per mesh uid. Get returns the stored entry while the
 * version matches, and otherwise validates the mesh and uploads it into the same GL objects,
 * creating them the first time. A version that fails is remembered so that it isn't validated
 * again. Each hit or upload stamps the frame, and Evict frees entries by that stamp.
 */
#include "platform/render/GpuMeshes.h"

#include <string>

#include "platform/core/Log.h"
#include "platform/render/Mesh.h"
#include "platform/render/SceneShaders.h"

namespace platform {

namespace {

// Meshes not drawn for this many frames leave the GPU.
constexpr uint64_t kKeepFrames = 600;

// Leaves the buffer bound, because the glVertexAttribPointer call that follows records the current
// array buffer. Elements must be tightly packed, as the attributes use stride 0.
template <class T> void Stream(GLuint buffer, const std::vector<T>& data) {
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(T)), data.data(), GL_STATIC_DRAW);
}

}  // namespace

GpuMeshes::~GpuMeshes() {
    for (auto& [uid, m] : meshes_) Release(m);
}

void GpuMeshes::Release(GpuMesh& m) {
    glDeleteBuffers(6, m.buffers);
    glDeleteVertexArrays(1, &m.vao);
    // Zeroed names make a second release harmless, since GL ignores deletes of 0.
    m = GpuMesh{};
}

GpuMesh* GpuMeshes::Get(const Mesh& mesh, uint64_t frame) {
    auto it = meshes_.find(mesh.uid());
    if (it != meshes_.end() && it->second.version == mesh.version()) {
        it->second.lastUsed = frame;
        return &it->second;
    }
    // The same broken version returns quietly; a changed version gets a fresh try.
    if (auto r = rejected_.find(mesh.uid()); r != rejected_.end() && r->second == mesh.version()) return nullptr;
    const std::string problem = mesh.Validate();
    if (!problem.empty() || mesh.vertices.empty()) {
        rejected_[mesh.uid()] = mesh.version();
        Log::Error("Renderer: the mesh [" + mesh.name() + "] is not drawn: " +
                   (problem.empty() ? std::string("it has no vertices") : problem) + ".");
        return nullptr;
    }
    if (it == meshes_.end()) it = meshes_.emplace(mesh.uid(), GpuMesh{}).first;
    GpuMesh& g = it->second;
    if (!g.vao) {
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(6, g.buffers);
    }
    glBindVertexArray(g.vao);
    Stream(g.buffers[0], mesh.vertices);
    glEnableVertexAttribArray(kAttrPosition);
    glVertexAttribPointer(kAttrPosition, 3, GL_FLOAT, GL_FALSE, 0, nullptr);
    // Missing streams read the constant values set once per context.
    if (!mesh.normals.empty()) {
        Stream(g.buffers[1], mesh.normals);
        glEnableVertexAttribArray(kAttrNormal);
        glVertexAttribPointer(kAttrNormal, 3, GL_FLOAT, GL_FALSE, 0, nullptr);
    } else {
        // A re-upload reuses the vertex array, so a stream the earlier version had must be
        // switched off.
        glDisableVertexAttribArray(kAttrNormal);
    }
    if (!mesh.uv.empty()) {
        Stream(g.buffers[2], mesh.uv);
        glEnableVertexAttribArray(kAttrUv);
        glVertexAttribPointer(kAttrUv, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    } else {
        glDisableVertexAttribArray(kAttrUv);
    }
    g.skinned = mesh.skinned();
    if (g.skinned) {
        Stream(g.buffers[3], mesh.boneIndices);
        glEnableVertexAttribArray(kAttrJoints);
        glVertexAttribIPointer(kAttrJoints, 4, GL_UNSIGNED_SHORT, 0, nullptr);
        Stream(g.buffers[4], mesh.boneWeights);
        glEnableVertexAttribArray(kAttrWeights);
        glVertexAttribPointer(kAttrWeights, 4, GL_FLOAT, GL_FALSE, 0, nullptr);
    } else {
        glDisableVertexAttribArray(kAttrJoints);
        glDisableVertexAttribArray(kAttrWeights);
    }
    // Four consecutive attributes that advance once per instance, not per vertex. Their pointers
    // aren't set here.
    for (unsigned c = 0; c < 4; ++c) {
        glEnableVertexAttribArray(kAttrModel + c);
        glVertexAttribDivisor(kAttrModel + c, 1);
    }
    // The index buffer binding is part of the vertex array, so it must happen before the array is
    // unbound below.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.buffers[5]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(uint32_t)),
                 mesh.indices.data(), GL_STATIC_DRAW);
    glBindVertexArray(0);
    g.version = mesh.version();
    g.lastUsed = frame;
    rejected_.erase(mesh.uid());
    return &g;
}

void GpuMeshes::Evict(uint64_t frame) {
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        // A mesh last drawn in frame 50 is freed in frame 651. Its pointer from Get is dead from
        // then on.
        if (it->second.lastUsed + kKeepFrames < frame) {
            Release(it->second);
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace platform
