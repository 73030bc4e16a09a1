#pragma once
// The bones one player animates: clip paths bound to objects once, the pose
// of a frame blended layer over layer and written to the bones' transforms,
// and the joint palettes of the skinned meshes below the player.

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "platform/anim/AnimationClip.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Matrix4x4.h"

namespace platform {

class SkinnedMeshRenderer;

// A bone and, when `recursive`, every object below it.
struct BoneMaskEntry {
    Ref<SceneObject> object;
    bool recursive = true;
};

class Skeleton {
public:
    // Forgets every bone and skin; bindings start again from `root`.
    void Reset(SceneObject* root);
    SceneObject* root() const { return root_.Get(); }

    // The bone at `path` below the root, bound on first use: -1 when no
    // object is there. A path that does not start at the root is also found
    // further down (a model placed under the animated object).
    int BoneAt(std::string_view path);
    std::size_t boneCount() const { return bones_.size(); }
    SceneObject* bone(std::size_t i) const { return bones_[i].object.Get(); }
    // Moves on whenever a bone is added, so masks know to be made again.
    uint32_t bonesRevision() const { return bonesRevision_; }

    // The bone of each curve of a clip (-1 for none), bound once per clip
    // and again when the clip's curves change.
    const std::vector<int>& Bind(const AnimationClip& clip);

    // One flag per bone: set for the bones the entries cover. An empty list
    // covers nothing; callers treat "no mask" apart.
    void MaskOf(std::span<const BoneMaskEntry> entries, std::vector<uint8_t>& out) const;

    // A frame's pose: layers from the lowest up. Within a layer the samples
    // are averaged by weight; a layer whose weights sum below 1 lets that
    // much of the layers below (or of the bones' rest pose) show through.
    // Bones no layer touches keep whatever their transforms hold.
    void BeginPose();
    void BeginLayer();
    // Adds the clip at `time` (clip time) with `weight`. In an additive
    // layer a sample counts as its difference from the clip's first keys,
    // added onto what the layers below made.
    void Add(const AnimationClip& clip, const std::vector<int>& binding, float time, float weight,
             const std::vector<uint8_t>* mask, bool additive = false);
    void EndLayer(float layerWeight, bool additive);
    // Writes the blended pose to the bones' transforms.
    void Apply();

    // The skinned meshes below the root get their palettes from the bones'
    // current world poses (so changes made after the pose, in late steps,
    // are drawn too).
    void WritePalettes();

private:
    struct Bone {
        Ref<SceneObject> object;
        Vector3 restPosition;
        Quaternion restRotation;
        Vector3 restScale;
    };
    struct Sum {
        float p[3];
        float wp;
        float r[4];
        float wr;
        float s[3];
        float ws;
    };
    struct Result {
        Vector3 position;
        Quaternion rotation;
        Vector3 scale;
        uint8_t set;  // bit 0 position, 1 rotation, 2 scale
    };
    struct ClipBinding {
        Ref<AnimationClip> clip;
        uint32_t revision = 0;
        std::vector<int> bones;
    };
    // Objects whose world matrices the palettes need, parents first.
    struct PlanNode {
        Ref<SceneObject> object;
        int parent;  // index in the plan; -1: start from the object's parent's world matrix
    };
    struct Skin {
        Ref<SkinnedMeshRenderer> renderer;
        std::vector<int> nodes;  // plan node of each joint, -1 when its bone is gone
    };

    int AddBone(SceneObject& object);
    void CollectSkins();
    int PlanNodeOf(SceneObject& object);

    Ref<SceneObject> root_;
    std::vector<Bone> bones_;
    uint32_t bonesRevision_ = 0;
    std::vector<ClipBinding> clips_;
    std::vector<Sum> sums_;
    std::vector<Result> results_;
    bool skinsCollected_ = false;
    std::vector<Skin> skins_;
    std::vector<PlanNode> plan_;
    uint64_t planRevision_ = UINT64_MAX;
    std::vector<Matrix4x4> worlds_;
    std::vector<Matrix4x4> palette_;
};

}  // namespace platform
