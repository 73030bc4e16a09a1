#pragma once
// A mesh as the engine keeps it: vertex streams, triangle lists per part
// (one material each), the box it fills, and for a skinned mesh the joints
// that move each vertex and the inverse bind matrices of those joints.
//
// Conventions: positions in the left-handed engine space; a triangle's front
// face is the one from which its corners run clockwise; texture coordinate
// (0, 0) is the top left of the picture. The renderer uploads a mesh when it
// first draws it and again after MarkChanged().

#include <array>
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/render/Matrix4x4.h"

namespace platform {

enum class PrimitiveType : int32_t { None = 0, Box = 1, Sphere = 2, Capsule = 3, Plane = 4 };

class Mesh final : public Asset {
    NYX_CLASS(Mesh, Asset)
public:
    // A part: a range of `indices` drawn with one material.
    struct SubMesh {
        uint32_t indexStart = 0;
        uint32_t indexCount = 0;
    };
    // The joints of a skinned mesh share one palette of this many matrices.
    static constexpr std::size_t kMaxJoints = 128;

    Mesh();

    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;        // empty or one per vertex
    std::vector<Vector2> uv;             // empty or one per vertex
    std::vector<std::array<uint16_t, 4>> boneIndices;  // empty or one per vertex
    std::vector<Vector4> boneWeights;    // empty or one per vertex; weights sum to 1
    std::vector<uint32_t> indices;       // triangle lists
    std::vector<SubMesh> subMeshes;      // empty: the whole index list is one part
    std::vector<Matrix4x4> bindposes;    // one inverse bind matrix per joint

    // The box the vertices fill, in the mesh's own space (after RecalculateBounds).
    const Bounds& bounds() const { return bounds_; }
    void RecalculateBounds();
    // Smooth normals from the triangles.
    void RecalculateNormals();
    // Tells the renderer to upload the mesh again.
    void MarkChanged();
    uint64_t version() const { return version_; }
    // A number no other mesh of the run has, kept for the mesh's life.
    uint64_t uid() const { return uid_; }
    std::size_t subMeshCount() const { return subMeshes.empty() ? 1 : subMeshes.size(); }
    SubMesh subMesh(std::size_t i) const;
    bool skinned() const { return !boneIndices.empty() && !bindposes.empty(); }
    // The farthest a skinned vertex lies from the joint that moves it most,
    // in bind pose: how far the skin reaches past its joints.
    float skinReach() const { return skinReach_; }

    // Empty when the streams agree (counts, indices in range, parts inside
    // the index list, joints inside the bind poses); else what is wrong.
    std::string Validate() const;

    // The built-in shapes, each of unit size around the origin (a plane is
    // 10 x 10 units in x and z, facing up; a capsule is 2 units tall).
    static std::unique_ptr<Mesh> MakePrimitive(PrimitiveType type);

private:
    Bounds bounds_;
    float skinReach_ = 0;
    uint64_t version_ = 1;
    uint64_t uid_ = 0;
};

// The shared built-in mesh of that shape (none for None); made on first use
// and kept for the run.
const Mesh* PrimitiveMesh(PrimitiveType type);

}  // namespace platform
