/*
 * Builds up a model's lists and looks things up in them. Parts refer to each other by the indexes
 * returned here, which stay valid as the lists grow, unlike references.
 */
#include "tools/modelgen/ModelData.h"

namespace modelgen {

// Add the parent first and pass its index, or -1 for a root; the parent is not checked.
int Model::AddNode(const std::string& nodeName, int parent, glm::vec3 translation, glm::quat rotation) {
    NodeData n;
    n.name = nodeName;
    n.parent = parent;
    n.translation = translation;
    n.rotation = rotation;
    nodes.push_back(n);
    return static_cast<int>(nodes.size()) - 1;
}

int Model::AddMesh(MeshData mesh) {
    meshes.push_back(std::move(mesh));
    return static_cast<int>(meshes.size()) - 1;
}

int Model::AddMaterial(MaterialData material) {
    materials.push_back(std::move(material));
    return static_cast<int>(materials.size()) - 1;
}

// A path already present keeps its first `pixelated` setting.
int Model::AddTexture(const std::string& uri, bool pixelated) {
    for (std::size_t i = 0; i < textures.size(); ++i) {
        if (textures[i].uri == uri) return static_cast<int>(i);
    }
    textures.push_back({uri, pixelated});
    return static_cast<int>(textures.size()) - 1;
}

int Model::FindNode(const std::string& nodeName) const {
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        if (nodes[i].name == nodeName) return static_cast<int>(i);
    }
    return -1;
}

glm::quat Euler(float x, float y, float z) {
    const glm::quat qx = glm::angleAxis(glm::radians(x), glm::vec3(1, 0, 0));
    const glm::quat qy = glm::angleAxis(glm::radians(y), glm::vec3(0, 1, 0));
    const glm::quat qz = glm::angleAxis(glm::radians(z), glm::vec3(0, 0, 1));
    // The rightmost factor acts first. Euler(90, 0, 90) takes +X to +Y about Z, then to +Z about
    // X.
    return qy * qx * qz;
}

}  // namespace modelgen
