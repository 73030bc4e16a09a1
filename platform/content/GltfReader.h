#pragma once
// The reader that turns a parsed glTF file into the engine's model, shared
// by the files that hold its parts (meshes and nodes; skins and clips).
// Only the model loader includes it: it brings the glTF library's types.

#include <tiny_gltf.h>

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "platform/content/GltfModel.h"

namespace platform::gltfread {

namespace tg = tinygltf;

// ---- glTF space to engine space ------------------------------------------
// glTF is right-handed (+z out of the front of a model); the engine is
// left-handed (+z forward). Mirroring x maps one onto the other and keeps a
// model's front on the engine's forward; everything that carries a
// position, a direction or a turn goes through these.

inline Vector3 ToEnginePoint(Vector3 p) { return {-p.x, p.y, p.z}; }

// A turn about an axis mirrors into a turn about the mirrored axis the
// other way round.
inline Quaternion ToEngineRotation(Quaternion q) { return {q.x, -q.y, -q.z, q.w}; }

// M' = S * M * S with S = diag(-1, 1, 1, 1): every entry in the x row or
// the x column, but not both, changes sign.
inline Matrix4x4 ToEngineMatrix(const Matrix4x4& m) {
    Matrix4x4 r = m;
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col) {
            if ((row == 0) != (col == 0)) r.at(row, col) = -r.at(row, col);
        }
    }
    return r;
}

// The mirror turns counter-clockwise fronts into clockwise ones as seen
// from the same side; swapping two corners puts them back in front.
inline void ToEngineWinding(uint32_t* triangle) { std::swap(triangle[1], triangle[2]); }

// ---- small helpers --------------------------------------------------------

inline std::string Quoted(const std::string& s) { return "\"" + s + "\""; }

// Splits an affine matrix into position, rotation and scale (a mirrored
// basis shows as a negative x scale).
void Decompose(const Matrix4x4& m, Vector3& position, Quaternion& rotation, Vector3& scale);

// An accessor checked against its buffer: where element 0 starts and how far
// apart elements lie.
struct Elements {
    const uint8_t* data = nullptr;
    std::size_t stride = 0;
    std::size_t count = 0;
    int componentType = 0;
    int components = 0;
    bool normalized = false;

    double Raw(std::size_t element, int component) const {
        const uint8_t* p = data + element * stride;
        switch (componentType) {
        case TINYGLTF_COMPONENT_TYPE_BYTE: return static_cast<int8_t>(p[component]);
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: return p[component];
        case TINYGLTF_COMPONENT_TYPE_SHORT: {
            int16_t v;
            std::memcpy(&v, p + component * 2, 2);
            return v;
        }
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
            uint16_t v;
            std::memcpy(&v, p + component * 2, 2);
            return v;
        }
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: {
            uint32_t v;
            std::memcpy(&v, p + component * 4, 4);
            return v;
        }
        default: {
            float v;
            std::memcpy(&v, p + component * 4, 4);
            return v;
        }
        }
    }

    // As a float: normalized integers map onto [0, 1] or [-1, 1].
    float Value(std::size_t element, int component) const {
        const double v = Raw(element, component);
        if (!normalized) return static_cast<float>(v);
        switch (componentType) {
        case TINYGLTF_COMPONENT_TYPE_BYTE: return std::max(static_cast<float>(v / 127.0), -1.0f);
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: return static_cast<float>(v / 255.0);
        case TINYGLTF_COMPONENT_TYPE_SHORT: return std::max(static_cast<float>(v / 32767.0), -1.0f);
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: return static_cast<float>(v / 65535.0);
        default: return static_cast<float>(v);
        }
    }
};

inline bool IsIntegerType(int t) {
    return t == TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE || t == TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT ||
           t == TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT;
}

class GltfReader {
public:
    GltfReader(const tg::Model& in, GltfModel& out) : in_(in), out_(out) {}

    void Read() {
        ReadImages();
        ReadMaterials();
        ReadMeshes();
        ReadNodes();
        ReadSkins();
        BindSkins();
        ReadRoots();
        ReadAnimations();
    }

private:
    void Problem(const std::string& where, const std::string& what);

    static std::string Place(const char* kind, std::size_t index, const std::string& name);

    // The accessor with `components` values per element (any of
    // `componentTypes` when given), or none with the problem reported.
    std::optional<Elements> Locate(int index, int components, std::initializer_list<int> componentTypes,
                                   const std::string& where);

    // ---- images, textures, materials ----
    void ReadImages();

    void ReadMaterials();

    // ---- meshes ----
    // One engine mesh per glTF mesh, one part per primitive; a primitive that
    // cannot be read is left out.
    void ReadMeshes();

    bool ReadPrimitive(const tg::Primitive& p, const std::string& where, Mesh& mesh, bool& hasNormals, bool& hasUv,
                       bool& hasSkin);

    // ---- nodes ----
    void ReadNodes();

    void ReadRoots();

    // ---- skins ----
    void ReadSkins();

    // A skinned mesh takes the inverse bind matrices of the skin its node
    // names; a mesh used with two skins is copied for the second.
    void BindSkins();

    std::size_t CopyMesh(std::size_t from);

    // ---- animations ----
    void ReadAnimations();

    std::optional<ClipChannel> ReadChannel(const tg::Animation& anim, const tg::AnimationChannel& c,
                                           const std::string& where);

    const tg::Model& in_;
    GltfModel& out_;
    std::vector<int> imageTexture_;  // per image, its texture in `out_.textures` or -1
    std::vector<int> meshSkin_;      // per engine mesh, the skin its bind poses came from or -1
};

}  // namespace platform::gltfread
