/*
 * Looks up clips by name and builds a loaded model's node tree as scene objects in two passes. The
 * first walks down from the roots, creating and placing one object per node and noting it by node
 * index. The second hangs renderers on those objects, with meshes and materials that stay owned by
 * the model.
 */
#include "platform/content/GltfModel.h"

#include <vector>

namespace platform {

// The first clip wins when names repeat. The pointer aims into `clips`, so adding or removing
// clips can leave it dangling.
const AnimationClipData* GltfModel::FindClip(std::string_view name) const {
    for (const AnimationClipData& c : clips) {
        if (c.name == name) return &c;
    }
    return nullptr;
}

SceneObject* InstantiateGltf(Engine& engine, GltfModel& model, SceneObject* parent) {
    // Below a blueprint the model's objects are blueprint objects too, copied with it.
    const bool blueprint = parent && parent->isBlueprint();
    auto make = [&](const std::string& name, Scene* scene) {
        return blueprint ? engine.CreateBlueprint(name) : engine.CreateObject(name, scene);
    };
    SceneObject* top = make(model.name(), parent ? parent->scene() : nullptr);
    if (parent) top->SetParent(parent, false);
    std::vector<SceneObject*> objects(model.nodes.size(), nullptr);
    // Parents before children; the node tree has no loops and one parent per node.
    std::vector<std::pair<int, SceneObject*>> stack;
    // Pushed in reverse so they pop in file order: roots 4, 7 go on as 7, 4 and 4 is built first.
    for (auto it = model.roots.rbegin(); it != model.roots.rend(); ++it) stack.emplace_back(*it, top);
    while (!stack.empty()) {
        const auto [index, above] = stack.back();
        stack.pop_back();
        const GltfNode& node = model.nodes[static_cast<std::size_t>(index)];
        SceneObject* o = make(node.name, above->scene());
        o->SetParent(above, false);
        o->transform().SetLocalPosition(node.position);
        o->transform().SetLocalRotation(node.rotation);
        o->transform().SetLocalScale(node.scale);
        if (!node.tag.empty()) o->SetTag(node.tag);
        objects[static_cast<std::size_t>(index)] = o;
        for (auto c = node.children.rbegin(); c != node.children.rend(); ++c) stack.emplace_back(*c, o);
    }
    // A second pass, since a skin may name joints whose objects come later in the walk. Nodes not
    // reached from the roots have no object and are passed over.
    for (std::size_t i = 0; i < model.nodes.size(); ++i) {
        const GltfNode& node = model.nodes[i];
        SceneObject* o = objects[i];
        if (!o || node.mesh < 0) continue;
        Mesh* mesh = model.meshes[static_cast<std::size_t>(node.mesh)].get();
        if (mesh->indices.empty()) continue;
        RendererComponent* renderer = nullptr;
        if (node.skin >= 0 && mesh->skinned()) {
            const GltfSkin& skin = model.skins[static_cast<std::size_t>(node.skin)];
            auto* r = o->AddComponent<SkinnedMeshRenderer>();
            r->sharedMesh = mesh;
            // Bone k must stay joint k: vertex bone indices and bind poses both count in this
            // order.
            for (int j : skin.joints) r->bones.emplace_back(objects[static_cast<std::size_t>(j)]);
            const int rootBone = skin.skeleton >= 0 ? skin.skeleton : skin.joints.front();
            r->rootBone = objects[static_cast<std::size_t>(rootBone)];
            renderer = r;
        } else {
            auto* r = o->AddComponent<MeshRenderer>();
            r->sharedMesh = mesh;
            renderer = r;
        }
        // The default material still takes a slot, as null, so later parts keep their own.
        for (int m : model.meshMaterials[static_cast<std::size_t>(node.mesh)]) {
            renderer->sharedMaterials.emplace_back(m >= 0 ? model.materials[static_cast<std::size_t>(m)].get()
                                                          : nullptr);
        }
    }
    return top;
}

}  // namespace platform
