#pragma once
// A model as the generator builds it before it becomes a glTF file: meshes
// by material, materials, a node tree (parents before children), an
// optional skin and clips of keyed joint poses. glTF's own space: metres,
// right-handed, +Y up, the front of a model facing +Z (its left at +X).

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace modelgen {

struct Vertex {
    glm::vec3 position{0};
    glm::vec3 normal{0, 1, 0};
    glm::vec2 uv{0};
    std::array<uint8_t, 4> joints{0, 0, 0, 0};  // skin joint indexes
    std::array<float, 4> weights{1, 0, 0, 0};
};

struct Primitive {
    int material = -1;
    std::vector<Vertex> vertices;
    std::vector<uint16_t> indices;  // triangles, counter-clockwise from the front
};

struct MeshData {
    std::string name;
    bool skinned = false;
    std::vector<Primitive> primitives;
};

enum class AlphaMode { Opaque, Mask, Blend };

// A picture the file refers to by a path relative to itself.
struct TextureData {
    std::string uri;
    bool pixelated = false;  // palettes: nearest sampling keeps swatches apart
};

struct MaterialData {
    std::string name;
    glm::vec4 baseColor{1, 1, 1, 1};
    int texture = -1;  // into Model::textures
    float metallic = 0;
    float roughness = 0.9f;
    glm::vec3 emissive{0};
    AlphaMode alpha = AlphaMode::Opaque;
    bool doubleSided = false;
};

struct NodeData {
    std::string name;
    int parent = -1;
    glm::vec3 translation{0};
    glm::quat rotation{1, 0, 0, 0};
    glm::vec3 scale{1};
    int mesh = -1;
    int skin = -1;
    // Written to the node's extras; the game gives it to the node's object.
    std::string tag;
};

// Joints as node indexes; the first is the top of the skeleton. The inverse
// bind matrices come from the nodes' rest transforms.
struct SkinData {
    std::string name;
    std::vector<int> joints;
};

enum class ChannelPath { Translation, Rotation };

struct ChannelData {
    int node = -1;
    ChannelPath path = ChannelPath::Rotation;
    std::vector<glm::vec4> values;  // one per key: (x, y, z, 0) or a rotation (x, y, z, w)
};

struct ClipData {
    std::string name;
    bool loop = false;  // the last key repeats the first
    std::vector<float> times;  // shared by every channel of the clip
    std::vector<ChannelData> channels;
};

struct Model {
    std::string name;  // the file's base name
    std::vector<NodeData> nodes;
    std::vector<MeshData> meshes;
    std::vector<MaterialData> materials;
    std::vector<TextureData> textures;
    std::vector<SkinData> skins;
    std::vector<ClipData> clips;

    int AddNode(const std::string& nodeName, int parent, glm::vec3 translation = glm::vec3(0),
                glm::quat rotation = glm::quat(1, 0, 0, 0));
    int AddMesh(MeshData mesh);
    int AddMaterial(MaterialData material);
    int AddTexture(const std::string& uri, bool pixelated = false);
    int FindNode(const std::string& nodeName) const;  // -1 when absent
};

// A rotation from angles in degrees about X, Y and Z, applied Z, then X, then Y.
glm::quat Euler(float x, float y, float z);
inline glm::quat Euler(glm::vec3 degrees) { return Euler(degrees.x, degrees.y, degrees.z); }

}  // namespace modelgen
