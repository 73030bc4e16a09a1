/*
 * Builds small scenes through the engine and turns drawn frames into images that are compared with
 * stored pictures. StartRendering has to come first: it fills in the gui pointer that renderer(),
 * and through it Frame, dereferences. The Add helpers create objects and assets in the engine and
 * return raw pointers, so a test can adjust them before it asks for a frame.
 */
#include "tests/platform/render/RenderFixture.h"

namespace rendertest {

using namespace platform;

namespace {

std::string ReferencePath(const std::string& name) {
    return std::string(NYX_SOURCE_ROOT) + "/tests/platform/render/references/" + name + ".png";
}

}  // namespace

GuiService& RenderFixture::StartRendering(int width, int height) {
    GuiServiceSettings s;
    s.width = width;
    s.height = height;
    s.render = true;
    gui = &engine->AddService<GuiService>(s);
    return *gui;
}

Camera* RenderFixture::AddCamera(const std::string& name, Vector3 position, Vector3 lookAt) {
    SceneObject* o = engine->CreateObject(name);
    // Set before LookAt, which takes its direction from where the object stands.
    o->transform().SetPosition(position);
    o->transform().LookAt(lookAt);
    auto* c = o->AddComponent<Camera>();
    c->clearFlags = CameraClearFlags::SolidColor;
    c->backgroundColor = Color(0.1f, 0.1f, 0.15f);
    return c;
}

Light* RenderFixture::AddLight(LightType type, Vector3 position, Vector3 euler, Color color, float intensity) {
    SceneObject* o = engine->CreateObject("Light");
    o->transform().SetPosition(position);
    o->transform().SetEulerAngles(euler);
    auto* l = o->AddComponent<Light>();
    l->type = type;
    l->color = color;
    l->intensity = intensity;
    return l;
}

MeshRenderer* RenderFixture::AddShape(const std::string& name, PrimitiveType shape, Vector3 position, Vector3 scale,
                                      Material* material) {
    SceneObject* o = engine->CreateObject(name);
    o->transform().SetPosition(position);
    o->transform().SetLocalScale(scale);
    auto* r = o->AddComponent<MeshRenderer>();
    r->primitive = shape;
    // A null material leaves the renderer with whatever it was created with.
    if (material) r->SetSharedMaterial(material);
    return r;
}

Material* RenderFixture::AddMaterial(const std::string& name, Color color) {
    auto* m = engine->AddAsset<Material>(name);
    m->color = color;
    return m;
}

Image RenderFixture::Frame() {
    Frames(1);
    std::optional<Image> img = renderer().ReadPixels();
    // A failed read-back becomes an empty image instead of a dereferenced empty optional.
    return img ? *img : Image{};
}

void RenderFixture::ExpectMatchesReference(const Image& image, const std::string& name) {
    testsupport::ExpectMatchesReference(image, ReferencePath(name), name);
}

}  // namespace rendertest
