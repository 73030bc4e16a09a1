#pragma once
// Draws the scene through its cameras: gathers the frame's renderers and
// lights once, renders the main directional light's shadow map, then for
// each camera in depth order sets its viewport, clears as it asks, culls by
// layer and frustum, sorts by material and draws repeated meshes instanced.
// Only platform/render sees this header.

#include <epoxy/gl.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/physics/Collider.h"
#include "platform/render/GpuMeshes.h"
#include "platform/render/Matrix4x4.h"
#include "platform/render/SceneShaders.h"

namespace platform {

class Camera;
class Engine;
class Light;
class Material;
class Mesh;
class SkinnedMeshRenderer;
class TextureStore;
struct RenderStats;

// A scene program and the places of its uniforms.
struct SceneProgram {
    GLuint id = 0;
    GLint baseColor = -1, emission = -1, cutoff = -1, blend = -1, receive = -1, lightViewProj = -1;
};

class SceneRenderer {
public:
    SceneRenderer();
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    bool Init(std::string& error);
    // Into `framebuffer` of that size; nothing when the scene has no enabled camera.
    void Render(Engine& engine, GLuint framebuffer, int width, int height, TextureStore& textures, uint64_t frame,
                RenderStats& stats);

private:
    struct Item {
        Matrix4x4 world;
        Bounds bounds;
        GpuMesh* gpu = nullptr;
        const Mesh* mesh = nullptr;
        Material* material = nullptr;
        SkinnedMeshRenderer* skin = nullptr;
        uint32_t indexStart = 0;
        uint32_t indexCount = 0;
        int32_t layerBit = 0;
        bool castShadows = true;
        bool receiveShadows = true;
        bool transparent = false;
        float viewDepth = 0;  // per camera, for the transparent order
        std::size_t joints = 0;  // skinned: where its palette starts in joints_, in matrices
    };
    struct Batch {
        std::size_t first = 0;  // into drawOrder_
        std::size_t count = 0;
        GLuint texture = 0;
    };

    void RenderScene(Engine& engine, GLuint framebuffer, int width, int height, TextureStore& textures, uint64_t frame,
                     RenderStats& stats);
    void Gather(Engine& engine, TextureStore& textures, uint64_t frame);
    void AddRenderer(class RendererComponent& r, uint64_t frame);
    void FillLights(FrameBlock& block) const;
    bool FitShadow(const Camera& camera, Matrix4x4& lightViewProj, float& texelWorld) const;
    void RenderShadowMap(const Matrix4x4& lightViewProj, RenderStats& stats);
    void DrawCamera(Camera& camera, int width, int height, RenderStats& stats);
    void ClearViewport(Camera& camera, const Matrix4x4& viewProj);
    // Sorted draws of `drawOrder_` grouped into instanced batches, with
    // their instance matrices packed.
    void BuildBatches(bool shadowPass);
    // Issues the batches: nothing but driver calls.
    void DrawBatches(bool shadowPass, RenderStats& stats);
    // Every skinned item's palette, packed once a frame for all passes.
    void PackJoints();
    void UploadJoints();
    GLuint TextureOf(Material* m);

    SceneProgram lit_, litSkinned_, shadow_, shadowSkinned_;
    GLuint skyProgram_ = 0;
    GLint skyInvViewProj_ = -1, skyEye_ = -1;
    GLuint emptyVao_ = 0;
    GLuint frameUbo_ = 0, jointUbo_ = 0, instanceVbo_ = 0;
    std::size_t instanceCapacity_ = 0;
    GLuint whiteTexture_ = 0;
    GLuint shadowFbo_ = 0, shadowMap_ = 0;
    GLuint smoothSampler_ = 0;
    int shadowSize_ = 2048;

    GpuMeshes meshes_;
    TextureStore* textures_ = nullptr;
    std::unique_ptr<Material> defaultMaterial_;
    std::vector<Item> items_;
    std::vector<Light*> lights_;
    Light* shadowLight_ = nullptr;
    std::vector<Camera*> cameras_;
    std::vector<std::size_t> drawOrder_;
    std::vector<Batch> batches_;
    std::vector<Matrix4x4> instances_;
    std::vector<Matrix4x4> joints_;
    std::size_t jointStep_ = 1;  // palettes start at multiples of this many matrices
    std::size_t jointCapacity_ = 0;
    // Seconds spent in driver calls in this frame so far.
    double driverSeconds_ = 0;
    bool shadowReady_ = false;
    FrameBlock block_{};
};

}  // namespace platform
