#include "platform/render/RenderComponents.h"

#include <algorithm>
#include <cmath>

#include "platform/render/Camera.h"
#include "platform/core/PlatformTypes.h"
#include "platform/core/Registry.h"
#include "platform/core/SceneObject.h"

namespace platform {

std::unique_ptr<Material> Material::MakeInstance() const {
    auto copy = std::make_unique<Material>();
    copy->SetName(name() + " (Instance)");
    copy->color = color;
    copy->mainTextureName = mainTextureName;
    copy->shaderName = shaderName;
    return copy;
}

Material* RendererComponent::sharedMaterial() const {
    return sharedMaterials.empty() ? nullptr : sharedMaterials.front().Get();
}

void RendererComponent::SetSharedMaterial(Material* m) {
    if (sharedMaterials.empty()) sharedMaterials.emplace_back(m);
    else sharedMaterials.front() = m;
}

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
    Material* made = copy.get();
    ownMaterials_.push_back(std::move(copy));
    return made;
}

Material* RendererComponent::material() {
    Material* current = sharedMaterial();
    Material* own = OwnInstanceOf(current);
    if (own != current) SetSharedMaterial(own);
    return own;
}

Material* RendererComponent::materialAt(std::size_t slot) {
    if (slot >= sharedMaterials.size()) return nullptr;
    Material* current = sharedMaterials[slot].Get();
    Material* own = OwnInstanceOf(current);
    if (own != current) sharedMaterials[slot] = own;
    return own;
}

Bounds RendererComponent::bounds() const {
    const Transform& t = transform();
    if (boundsSize != Vector3::Zero()) {
        const Vector3 s = Vector3::Scale(boundsSize, t.lossyScale());
        return {t.position(), Vector3(std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)) * 0.5f};
    }
    bool any = false;
    Vector3 lo, hi;
    for (const Collider* c : gameObject().GetComponents<Collider>()) {
        if (!c->enabled()) continue;
        const Bounds b = c->bounds();
        const Vector3 bl = b.min(), bh = b.max();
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
    const int32_t bit = static_cast<int32_t>(1u << gameObject().layer());
    const Bounds box = bounds();
    for (SceneObject* o : engine().liveObjects()) {
        if (!o->activeInHierarchy()) continue;
        for (const Camera* cam : o->GetComponents<Camera>()) {
            if (cam->enabled() && (cam->cullingMask & bit) != 0 && cam->IsInView(box)) return true;
        }
    }
    return false;
}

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

    r.Class<Material>("Engine.Material", kEngineModule)
        .Field("color", &Material::color)
        .Field("mainTextureName", &Material::mainTextureName)
        .Field("shaderName", &Material::shaderName);
    r.Class<RendererComponent>("Engine.Renderer", kEngineModule)
        .Field("sharedMaterials", &RendererComponent::sharedMaterials)
        .Field("boundsSize", &RendererComponent::boundsSize)
        .Property("sharedMaterial", [](const RendererComponent& x) { return Ref<Material>(x.sharedMaterial()); },
                  [](RendererComponent& x, Ref<Material> m) { x.SetSharedMaterial(m.Get()); })
        .ReadOnlyProperty("isVisible", [](const RendererComponent& x) { return x.isVisible(); });
    r.Class<MeshRenderer>("Engine.MeshRenderer", kEngineModule);
    r.Class<SkinnedMeshRenderer>("Engine.SkinnedMeshRenderer", kEngineModule);

    r.Enum<LightType>("Engine.LightType", kEngineModule, {{"Spot", 0}, {"Directional", 1}, {"Point", 2}});
    r.Class<Light>("Engine.Light", kEngineModule)
        .Field("type", &Light::type)
        .Field("color", &Light::color)
        .Field("intensity", &Light::intensity)
        .Field("range", &Light::range)
        .Field("spotAngle", &Light::spotAngle);
}

}  // namespace platform
