#pragma once
// What the scene is drawn with: materials, mesh renderers (plain and
// skinned) and lights. The renderer reads them every frame; code and block
// programs read and change colours, alpha, intensities and enabled flags,
// and ask whether a renderer is in view of a camera.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Math.h"
#include "platform/physics/Collider.h"
#include "platform/render/Matrix4x4.h"
#include "platform/render/Mesh.h"

namespace platform {

class Registry;
class Texture2D;

// How a material's alpha is used: ignored, as a cut-out against
// `alphaCutoff`, or blended over what lies behind.
enum class MaterialRenderMode : int32_t { Opaque = 0, Cutout = 1, Transparent = 2 };

// A shared engine asset, or a renderer's own copy of one.
class Material final : public Asset {
    NYX_CLASS(Material, Asset)
public:
    Material();

    Color color = Color::White();  // base colour; alpha is the material's opacity
    std::string mainTextureName;   // name of the texture asset, empty for none
    std::string shaderName;
    Ref<Texture2D> mainTexture;    // wins over the name when set
    Color emissionColor = Color(0, 0, 0, 1);  // light of its own, added after lighting
    MaterialRenderMode renderMode = MaterialRenderMode::Opaque;
    float alphaCutoff = 0.5f;
    bool doubleSided = false;

    // A copy with the same settings, named after this one with " (Instance)".
    std::unique_ptr<Material> MakeInstance() const;
    // The texture the material draws with: `mainTexture`, else the texture
    // asset named `mainTextureName` (looked up once per name); none for none.
    Texture2D* texture();
    // Orders draws so that those sharing a material follow each other.
    uint64_t sortKey() const { return sortKey_; }

private:
    uint64_t sortKey_ = 0;
    std::string resolvedName_;
    Ref<Texture2D> resolved_;
};

// The base of the mesh renderers; stored data names it "Engine.Renderer"
// (platform::Renderer is the frame renderer).
class RendererComponent : public Component {
    NYX_CLASS(RendererComponent, Component)
public:
    // One material per part of the mesh, shared with whoever else uses them.
    std::vector<Ref<Material>> sharedMaterials;
    // Size of the box the renderer covers, around the object's position and
    // scaled with it; zero takes the box of its mesh, else of the object's colliders.
    Vector3 boundsSize{};
    bool castShadows = true;
    bool receiveShadows = true;

    // The first material, none when the list is empty. After material() this
    // is the renderer's own copy.
    Material* sharedMaterial() const;
    void SetSharedMaterial(Material* m);
    // The renderer's own copy of its first material, made on the first call
    // so that changes to it leave the shared asset alone (a renderer without a
    // material gets a plain white one). Later calls give the same copy.
    Material* material();
    // The same for the material in any slot: the renderer's own copy, made on
    // the first call (an empty slot gets a plain white one). None when the
    // slot is past the end of the list.
    Material* materialAt(std::size_t slot);

    // The mesh drawn; none draws nothing.
    virtual const Mesh* mesh() const { return nullptr; }
    // World-space box the renderer covers.
    virtual Bounds bounds() const;
    // Switched on, on an active object, and in view of an enabled camera
    // whose culling mask holds the object's layer.
    bool isVisible() const;

private:
    // The renderer's own copy of a material: the material itself when it is
    // one, else a new copy (a default one for none).
    Material* OwnInstanceOf(Material* current);
    // The copies made by material() and materialAt(); they live as long as the renderer.
    std::vector<std::unique_ptr<Material>> ownMaterials_;
};

class MeshRenderer final : public RendererComponent {
    NYX_CLASS(MeshRenderer, RendererComponent)
public:
    Ref<Mesh> sharedMesh;
    // A built-in shape, drawn when there is no shared mesh.
    PrimitiveType primitive = PrimitiveType::None;

    const Mesh* mesh() const override;
};

// A mesh moved by joints. Each frame it is drawn with a palette of joint
// matrices (joint's world matrix times its inverse bind matrix): written by
// the animation for that frame through SetJointMatrices, or else made from
// the world poses of the `bones` objects. The object's own transform plays
// no part: the palette puts the vertices in world space.
class SkinnedMeshRenderer final : public RendererComponent {
    NYX_CLASS(SkinnedMeshRenderer, RendererComponent)
public:
    Ref<Mesh> sharedMesh;
    // One object per joint of the mesh, in the mesh's joint order.
    std::vector<Ref<SceneObject>> bones;
    Ref<SceneObject> rootBone;

    const Mesh* mesh() const override { return sharedMesh.Get(); }
    // The box around the joints, widened by how far the skin reaches past them.
    Bounds bounds() const override;

    // The palette for the current frame, as world matrices times inverse bind
    // matrices; counts past the mesh's joints are cut. `jointBox`, when the
    // caller knows it, is the box around the joints' world positions, which
    // then need not be found again for the renderer's bounds.
    void SetJointMatrices(std::span<const Matrix4x4> palette, const Bounds* jointBox = nullptr);
    // The palette the renderer draws this frame with (made from the bones
    // when the animation wrote none this frame).
    std::span<const Matrix4x4> jointMatrices();

private:
    std::vector<Matrix4x4> palette_;
    uint64_t paletteFrame_ = UINT64_MAX;
    Bounds jointBox_;
    bool jointBoxKnown_ = false;  // for the palette's frame
};

// Ambient lights add their colour everywhere, unshaded.
enum class LightType : int32_t { Spot = 0, Directional = 1, Point = 2, Ambient = 3 };
enum class LightShadows : int32_t { None = 0, Hard = 1, Soft = 2 };

class Light final : public Component {
    NYX_CLASS(Light, Component)
public:
    LightType type = LightType::Point;
    Color color = Color::White();
    float intensity = 1;
    float range = 10;      // point and spot lights, in world units
    float spotAngle = 30;  // full cone angle of a spot light, in degrees
    // The brightest directional light with shadows casts the frame's one shadow map.
    LightShadows shadows = LightShadows::None;
    float shadowStrength = 1;
};

// The object's local-to-world matrix (its position, rotation and scale and
// those of its parents).
Matrix4x4 WorldMatrix(const SceneObject& object);
// A box around a box carried by a matrix.
Bounds TransformBounds(const Matrix4x4& m, const Bounds& local);

// Registers the camera, materials, meshes, renderers and lights in the engine module.
void registerRenderTypes(Registry& registry);

}  // namespace platform
