#pragma once
// A glTF 2.0 file read into the engine's own data: meshes, materials and
// textures, the node tree, skins and animation clips, all converted once
// from glTF's right-handed space into the engine's left-handed one (z
// mirrored; rotations, inverse bind matrices and clip keys with it; triangle
// corners reordered so front faces stay in front).
//
// A broken part (a bad buffer view, a missing or undecodable image, an index
// out of range, a skin with too many joints) is reported as "[glTF] <file>:
// <where>: <what>" and skipped; a file that cannot be read at all gives none.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Math.h"
#include "platform/render/Matrix4x4.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderComponents.h"
#include "platform/render/Texture2D.h"

namespace platform {

struct GltfNode {
    std::string name;
    int parent = -1;
    std::vector<int> children;
    Vector3 position;
    Quaternion rotation;
    Vector3 scale{1, 1, 1};
    int mesh = -1;  // into GltfModel::meshes
    int skin = -1;  // into GltfModel::skins
    // The object's tag, from the node's extras {"tag": "..."}; empty: none given.
    std::string tag;
};

struct GltfSkin {
    std::string name;
    std::vector<int> joints;  // node indexes, in the skin's joint order
    int skeleton = -1;        // the node at the top of the joints, -1 when not given
    std::vector<Matrix4x4> inverseBindMatrices;  // one per joint, in engine space
};

// What a clip channel moves on its node.
enum class ClipTarget : int32_t { Position = 0, Rotation = 1, Scale = 2 };
enum class ClipInterpolation : int32_t { Linear = 0, Step = 1, CubicSpline = 2 };

// Keys of one node's position, rotation or scale, in engine space. Values are
// (x, y, z, 0) or a rotation (x, y, z, w); a cubic spline has three values per
// key: in-tangent, value, out-tangent.
struct ClipChannel {
    int node = -1;
    ClipTarget target = ClipTarget::Position;
    ClipInterpolation interpolation = ClipInterpolation::Linear;
    std::vector<float> times;  // seconds, never decreasing
    std::vector<Vector4> values;
};

struct AnimationClipData {
    std::string name;
    float length = 0;  // seconds: the last key of any channel
    std::vector<ClipChannel> channels;
};

class GltfModel final : public Asset {
    NYX_CLASS(GltfModel, Asset)
public:
    std::string file;  // the name problems are reported under
    std::vector<GltfNode> nodes;
    std::vector<int> roots;  // the nodes of the file's scene, in order
    std::vector<std::unique_ptr<Mesh>> meshes;
    // Per mesh, the material index of each part (-1: the default material).
    std::vector<std::vector<int>> meshMaterials;
    std::vector<std::unique_ptr<Material>> materials;
    std::vector<std::unique_ptr<Texture2D>> textures;  // one per image that decoded
    std::vector<GltfSkin> skins;
    std::vector<AnimationClipData> clips;
    // Every problem reported while reading, as logged.
    std::vector<std::string> problems;

    const AnimationClipData* FindClip(std::string_view name) const;
};

// Reads a .gltf (JSON, with its buffers and images beside it or inline) or a
// .glb file. None, with the reason logged, when the file cannot be read as glTF.
std::unique_ptr<GltfModel> ReadGltfFile(const std::string& path);
// The same from bytes in memory, reported under `name`. With `baseDir` empty,
// buffers and images must be inside the bytes: no file is opened.
std::unique_ptr<GltfModel> ReadGltf(std::span<const uint8_t> bytes, const std::string& name,
                                    const std::string& baseDir = {});

// Builds the model's node tree as scene objects under `parent` (none: at the
// top of the active scene), with mesh renderers, skinned mesh renderers
// bound to their joint objects, and materials (below a blueprint, as
// blueprint objects copied with it). The model must outlive them:
// add it to the engine's assets first. Returns the one object that holds
// the file's roots, named after the model. A node's tag is given to its object.
SceneObject* InstantiateGltf(Engine& engine, GltfModel& model, SceneObject* parent = nullptr);

}  // namespace platform
