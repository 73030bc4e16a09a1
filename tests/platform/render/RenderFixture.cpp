#include "tests/platform/render/RenderFixture.h"

#include <cstdlib>
#include <filesystem>

namespace rendertest {

using namespace platform;

namespace {

// A channel may differ by this much; no more than this share of pixels may.
constexpr int kChannelTolerance = 24;
constexpr double kShareTolerance = 0.005;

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
    return img ? *img : Image{};
}

double DifferingShare(const Image& a, const Image& b, int channel) {
    if (a.width != b.width || a.height != b.height || a.width <= 0 || a.height <= 0) return 1;
    std::size_t off = 0;
    const std::size_t pixels = static_cast<std::size_t>(a.width) * static_cast<std::size_t>(a.height);
    for (std::size_t i = 0; i < pixels; ++i) {
        for (std::size_t k = 0; k < 4; ++k) {
            if (std::abs(int(a.rgba[i * 4 + k]) - int(b.rgba[i * 4 + k])) > channel) {
                ++off;
                break;
            }
        }
    }
    return static_cast<double>(off) / static_cast<double>(pixels);
}

void RenderFixture::ExpectMatchesReference(const Image& image, const std::string& name) {
    const std::string path = ReferencePath(name);
    const char* update = std::getenv("NYX_UPDATE_REFERENCES");
    if (update && std::string(update) == "1") {
        ASSERT_TRUE(WritePng(image, path));
        return;
    }
    std::optional<Image> reference = ReadPng(path);
    ASSERT_TRUE(reference.has_value()) << "no reference picture " << path;
    const double share = DifferingShare(image, *reference, kChannelTolerance);
    if (share > kShareTolerance) {
        const std::string kept = (std::filesystem::path(::testing::TempDir()) / (name + "-actual.png")).string();
        WritePng(image, kept);
        ADD_FAILURE() << name << ": " << share * 100 << "% of the pixels differ from " << path << "; the frame is in "
                      << kept;
    }
}

}  // namespace rendertest
