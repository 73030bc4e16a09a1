/*
 * Implements materials, the bounds and visibility of renderers, the joint palette of skinned
 * meshes, and the table that registers the render types by name. A renderer starts out pointing at
 * shared materials and swaps a private copy into a slot when code asks to change it. Bounds come
 * from an explicit size, the mesh, the joints or the colliders, and visibility tests that box
 * against the cameras. A skinned renderer draws with the palette the animation wrote for the
 * frame, or builds one from its bones on demand.
 */
#include "platform/render/RenderComponents.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "platform/core/ModuleNames.h"
#include "platform/core/Registry.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Texture2D.h"

namespace platform {

namespace {
std::atomic<uint64_t> gNextMaterialKey{1};
}  // namespace

Material::Material() : sortKey_(gNextMaterialKey.fetch_add(1)) {}

// Settings are copied one by one, so a new setting must be added here as well. The copy keeps its
// own sort key and starts with an empty texture lookup.
std::unique_ptr<Material> Material::MakeInstance() const {
    auto copy = std::make_unique<Material>();
    copy->SetName(name() + " (Instance)");
    copy->color = color;
    copy->mainTextureName = mainTextureName;
    copy->shaderName = shaderName;
    copy->mainTexture = mainTexture;
    copy->emissionColor = emissionColor;
    copy->renderMode = renderMode;
    copy->alphaCutoff = alphaCutoff;
    copy->doubleSided = doubleSided;
    return copy;
}

Texture2D* Material::texture() {
    if (Texture2D* t = mainTexture.Get()) return t;
    if (mainTextureName.empty()) return nullptr;
    // Looked up again only when the name changes.
    if (resolvedName_ != mainTextureName) {
        // Stored before the lookup, so a miss is remembered too: an unknown name is not searched
        // for on every draw, and is tried again after the name changes.
        resolvedName_ = mainTextureName;
        Engine* engine = Engine::Current();
        resolved_ = engine ? engine->FindAsset<Texture2D>(mainTextureName) : nullptr;
    }
    return resolved_.Get();
}

Material* RendererComponent::sharedMaterial() const {
    return sharedMaterials.empty() ? nullptr : sharedMaterials.front().Get();
}

void RendererComponent::SetSharedMaterial(Material* m) {
    // An empty list grows by one slot, which is how material() can give a renderer its first
    // material.
    if (sharedMaterials.empty()) sharedMaterials.emplace_back(m);
    else sharedMaterials.front() = m;
}

// Recognizes the renderer's own copies by address. Two slots that share one asset therefore end up
// with a separate copy each, as the asset itself is never found among the copies.
Material* RendererComponent::OwnInstanceOf(Material* current) {
    for (const auto& own : ownMaterials_) {
        if (own.get() == current) return current;
    }
    std::unique_ptr<Material> copy;
    if (current) {
        copy = current->MakeInstance();
    } else {
        copy = std::make_unique<Material>();
        copy->SetName("Default (Instance)");
    }
    // Taken before the move, which leaves copy empty. The pointer stays good as the list grows,
    // because the list holds owning pointers and not the materials themselves.
    Material* made = copy.get();
    ownMaterials_.push_back(std::move(copy));
    return made;
}

Material* RendererComponent::material() {
    Material* current = sharedMaterial();
    Material* own = OwnInstanceOf(current);
    // Writing the copy back into the slot is what makes the next call find it; otherwise every
    // call would create another material.
    if (own != current) SetSharedMaterial(own);
    return own;
}

Material* RendererComponent::materialAt(std::size_t slot) {
    // Unlike material(), this never adds a slot.
    if (slot >= sharedMaterials.size()) return nullptr;
    Material* current = sharedMaterials[slot].Get();
    Material* own = OwnInstanceOf(current);
    if (own != current) sharedMaterials[slot] = own;
    return own;
}

Matrix4x4 WorldMatrix(const SceneObject& object) {
    const Transform& t = object.transform();
    const Matrix4x4 local = Matrix4x4::TRS(t.localPosition(), t.localRotation(), t.localScale());
    // Climbs to the root on each call, with the parent on the left so that the local transform
    // applies first. A child at x = 1 under a parent at x = 5 with scale 2 comes out at 5 + 2 * 1
    // = 7.
    return object.parent() ? WorldMatrix(*object.parent()) * local : local;
}

Bounds TransformBounds(const Matrix4x4& m, const Bounds& local) {
    // The centre takes the translation; the extents below are lengths and must not.
    const Vector3 c = m.MultiplyPoint3x4(local.center);
    const Vector3 e = local.extents;
    Vector3 out;
    for (int row = 0; row < 3; ++row) {
        // Absolute values add up the reach of each local axis along this world axis, whatever its
        // sign. A box with extents 1 turned 45 degrees about y reaches 0.707 + 0.707 = 1.414 along
        // x. The result encloses the turned box and can be larger than the tightest fit.
        const float v = std::fabs(m.at(row, 0)) * e.x + std::fabs(m.at(row, 1)) * e.y + std::fabs(m.at(row, 2)) * e.z;
        (row == 0 ? out.x : row == 1 ? out.y : out.z) = v;
    }
    return {c, out};
}

// Tries the explicit size, then the mesh, then the enabled colliders, and ends with a box of zero
// size at the object's position.
Bounds RendererComponent::bounds() const {
    const Transform& t = transform();
    if (boundsSize != Vector3::Zero()) {
        const Vector3 s = Vector3::Scale(boundsSize, t.lossyScale());
        // A mirrored object has a negative scale, but extents must be positive: size 2 with scale
        // -3 gives -6 and an extent of 3. The object's rotation is not applied to an explicit
        // size.
        return {t.position(), Vector3(std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)) * 0.5f};
    }
    if (const Mesh* m = mesh()) return TransformBounds(WorldMatrix(gameObject()), m->bounds());
    bool any = false;
    Vector3 lo, hi;
    for (const Collider* c : gameObject().GetComponents<Collider>()) {
        if (!c->enabled()) continue;
        const Bounds b = c->bounds();
        const Vector3 bl = b.min(), bh = b.max();
        // The first box sets both corners, so the starting values of lo and hi never count.
        if (!any) {
            lo = bl;
            hi = bh;
            any = true;
            continue;
        }
        lo = {std::min(lo.x, bl.x), std::min(lo.y, bl.y), std::min(lo.z, bl.z)};
        hi = {std::max(hi.x, bh.x), std::max(hi.y, bh.y), std::max(hi.z, bh.z)};
    }
    if (!any) return {t.position(), {}};
    return {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
}

bool RendererComponent::isVisible() const {
    if (!isActiveAndEnabled()) return false;
    // Layer 3 gives the mask 8. The shift is done unsigned so that layer 31 reaches the top bit;
    // the layer has to lie in 0 to 31.
    const int32_t bit = static_cast<int32_t>(1u << gameObject().layer());
    // Calls the override of a skinned renderer, and is worked out once before the loop because it
    // is the same for every camera.
    const Bounds box = bounds();
    // Walks all live objects on each call and stops at the first camera that sees the box.
    for (SceneObject* o : engine().liveObjects()) {
        if (!o->activeInHierarchy()) continue;
        for (const Camera* cam : o->GetComponents<Camera>()) {
            if (cam->enabled() && (cam->cullingMask & bit) != 0 && cam->IsInView(box)) return true;
        }
    }
    return false;
}

const Mesh* MeshRenderer::mesh() const {
    if (const Mesh* m = sharedMesh.Get()) return m;
    // Gives null when no built-in shape is chosen either.
    return PrimitiveMesh(primitive);
}

Bounds SkinnedMeshRenderer::bounds() const {
    const Mesh* m = mesh();
    // An explicit size wins here too, and without a mesh or bones there are no joints to measure,
    // so the base class decides.
    if (boundsSize != Vector3::Zero() || !m || bones.empty()) return RendererComponent::bounds();
    const float reach = m->skinReach();
    const Vector3 widen(reach, reach, reach);
    // The animation's box of this frame: the bones' world positions are not walked again.
    if (jointBoxKnown_ && paletteFrame_ == (owner() ? engine().time().frameCount : 0)) {
        return {jointBox_.center, jointBox_.extents + widen};
    }
    bool any = false;
    Vector3 lo, hi;
    for (const Ref<SceneObject>& b : bones) {
        const SceneObject* o = b.Get();
        // Bones that no longer resolve are left out; if none is left, the base class gives the
        // box.
        if (!o) continue;
        const Vector3 p = o->transform().position();
        if (!any) {
            lo = hi = p;
            any = true;
        }
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    }
    if (!any) return RendererComponent::bounds();
    // Joints alone would miss the skin around them. For joints from y = 0 to 1.5 and a reach of
    // 0.25, the extent in y is 0.75 + 0.25 = 1.
    return {(lo + hi) * 0.5f, (hi - lo) * 0.5f + widen};
}

// Has to be called in each frame the animation drives the mesh, since the palette counts just for
// the frame stamped here. The matrices and the box are copied, so the caller may reuse its
// buffers. A palette shorter than the joint list is kept short and not filled up.
void SkinnedMeshRenderer::SetJointMatrices(std::span<const Matrix4x4> palette, const Bounds* jointBox) {
    const Mesh* m = mesh();
    const std::size_t n = std::min(palette.size(), m ? m->bindposes.size() : Mesh::kMaxJoints);
    palette_.assign(palette.begin(), palette.begin() + static_cast<std::ptrdiff_t>(n));
    // A renderer without an owner has no clock and uses frame 0.
    paletteFrame_ = owner() ? engine().time().frameCount : 0;
    jointBoxKnown_ = jointBox != nullptr;
    if (jointBox) jointBox_ = *jointBox;
}

std::span<const Matrix4x4> SkinnedMeshRenderer::jointMatrices() {
    const uint64_t frame = owner() ? engine().time().frameCount : 0;
    // Holds for a palette from the animation and for one built here earlier in the frame, so bones
    // moved after the first call show up in the next frame. The initial stamp of UINT64_MAX forces
    // a build on first use. The returned span points into the member and is valid until the
    // palette is next rewritten.
    if (paletteFrame_ == frame) return palette_;
    const Mesh* m = mesh();
    const std::size_t n = m ? std::min(m->bindposes.size(), Mesh::kMaxJoints) : 0;
    palette_.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        // A bone list shorter than the joint list is treated like missing bones.
        const SceneObject* bone = i < bones.size() ? bones[i].Get() : nullptr;
        // A missing bone keeps its joint in bind pose.
        palette_[i] = bone ? WorldMatrix(*bone) * m->bindposes[i] : Matrix4x4::Identity();
    }
    paletteFrame_ = frame;
    return palette_;
}

// The strings are the names by which the types and fields are known outside the C++ code, so
// renaming a member must leave its string alone.
void registerRenderTypes(Registry& r) {
    r.AddModule(kEngineModule, "Engine, Version=1.0.0.0, Culture=neutral", "Engine");

    r.Enum<CameraClearFlags>("Engine.CameraClearFlags", kEngineModule,
                             {{"Skybox", 1}, {"SolidColor", 2}, {"Depth", 3}, {"Nothing", 4}});
    r.Class<Camera>("Engine.Camera", kEngineModule)
        .Field("fieldOfView", &Camera::fieldOfView)
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Field("farClipPlane", &Camera::farClipPlane)
        .Field("orthographic", &Camera::orthographic)
        .Field("orthographicSize", &Camera::orthographicSize)
        .Field("clearFlags", &Camera::clearFlags)
        .Field("backgroundColor", &Camera::backgroundColor)
        .Field("depth", &Camera::depth)
        .Field("rect", &Camera::rect)
        .Field("cullingMask", &Camera::cullingMask)
        .Field("useOcclusionCulling", &Camera::useOcclusionCulling);

    // The numbers repeat those of the C++ enum and must change together with it.
    r.Enum<MaterialRenderMode>("Engine.MaterialRenderMode", kEngineModule,
                               {{"Opaque", 0}, {"Cutout", 1}, {"Transparent", 2}});
    r.Class<Material>("Engine.Material", kEngineModule)
        .Field("color", &Material::color)
        .Field("mainTextureName", &Material::mainTextureName)
        .Field("shaderName", &Material::shaderName)
        .Field("mainTexture", &Material::mainTexture)
        .Field("emissionColor", &Material::emissionColor)
        .Field("renderMode", &Material::renderMode)
        .Field("alphaCutoff", &Material::alphaCutoff)
        .Field("doubleSided", &Material::doubleSided);
    r.Enum<PrimitiveType>("Engine.PrimitiveType", kEngineModule,
                          {{"None", 0}, {"Box", 1}, {"Sphere", 2}, {"Capsule", 3}, {"Plane", 4}});
    // Registered without fields: the vertex streams are not reachable by name through this entry.
    r.Class<Mesh>("Engine.Mesh", kEngineModule);
    // sharedMaterial is a view of the first slot: writing it goes through SetSharedMaterial and so
    // can add that slot. isVisible has no setter and runs the camera search on each read.
    r.Class<RendererComponent>("Engine.Renderer", kEngineModule)
        .Field("sharedMaterials", &RendererComponent::sharedMaterials)
        .Field("boundsSize", &RendererComponent::boundsSize)
        .Field("castShadows", &RendererComponent::castShadows)
        .Field("receiveShadows", &RendererComponent::receiveShadows)
        .Property("sharedMaterial", [](const RendererComponent& x) { return Ref<Material>(x.sharedMaterial()); },
                  [](RendererComponent& x, Ref<Material> m) { x.SetSharedMaterial(m.Get()); })
        .ReadOnlyProperty("isVisible", [](const RendererComponent& x) { return x.isVisible(); });
    r.Class<MeshRenderer>("Engine.MeshRenderer", kEngineModule)
        .Field("sharedMesh", &MeshRenderer::sharedMesh)
        .Field("primitive", &MeshRenderer::primitive);
    // The palette and the joint box are left out, being working data rather than settings.
    r.Class<SkinnedMeshRenderer>("Engine.SkinnedMeshRenderer", kEngineModule)
        .Field("sharedMesh", &SkinnedMeshRenderer::sharedMesh)
        .Field("bones", &SkinnedMeshRenderer::bones)
        .Field("rootBone", &SkinnedMeshRenderer::rootBone);

    r.Enum<LightType>("Engine.LightType", kEngineModule,
                      {{"Spot", 0}, {"Directional", 1}, {"Point", 2}, {"Ambient", 3}});
    r.Enum<LightShadows>("Engine.LightShadows", kEngineModule, {{"None", 0}, {"Hard", 1}, {"Soft", 2}});
    r.Class<Light>("Engine.Light", kEngineModule)
        .Field("type", &Light::type)
        .Field("color", &Light::color)
        .Field("intensity", &Light::intensity)
        .Field("range", &Light::range)
        .Field("spotAngle", &Light::spotAngle)
        .Field("shadows", &Light::shadows)
        .Field("shadowStrength", &Light::shadowStrength);
}

}  // namespace platform
