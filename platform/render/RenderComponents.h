#pragma once
// What the scene will be drawn with: materials, renderers and lights. Drawing
// them comes later; for now they hold their settings, so that code and block
// programs can read and change colours, alpha, intensities and the enabled
// flags, and ask whether a renderer is in view of a camera.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/physics/Collider.h"
#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Math.h"

namespace platform {

class Registry;

// A shared engine asset, or a renderer's own copy of one.
class Material final : public Asset {
    NYX_CLASS(Material, Asset)
public:
    Color color = Color::White();  // alpha is the material's opacity
    std::string mainTextureName;   // name of the texture asset, empty for none
    std::string shaderName;

    // A copy with the same settings, named after this one with " (Instance)".
    std::unique_ptr<Material> MakeInstance() const;
};

// The base of the mesh renderers; stored data names it "Engine.Renderer"
// (platform::Renderer is the draw-list renderer of the interface).
class RendererComponent : public Component {
    NYX_CLASS(RendererComponent, Component)
public:
    // One material per part of the mesh, shared with whoever else uses them.
    std::vector<Ref<Material>> sharedMaterials;
    // Size of the box the renderer covers, around the object's position and
    // scaled with it; zero takes the box of the object's colliders.
    Vector3 boundsSize{};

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

    // World-space box the renderer covers.
    Bounds bounds() const;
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
};

class SkinnedMeshRenderer final : public RendererComponent {
    NYX_CLASS(SkinnedMeshRenderer, RendererComponent)
};

enum class LightType : int32_t { Spot = 0, Directional = 1, Point = 2 };

class Light final : public Component {
    NYX_CLASS(Light, Component)
public:
    LightType type = LightType::Point;
    Color color = Color::White();
    float intensity = 1;
    float range = 10;      // point and spot lights, in world units
    float spotAngle = 30;  // full cone angle of a spot light, in degrees
};

// Registers the camera, materials, renderers and lights in the engine module.
void registerRenderTypes(Registry& registry);

}  // namespace platform
