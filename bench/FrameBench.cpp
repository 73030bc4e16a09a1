// One frame of a large scene drawn off screen at 1280x720 with the software
// rasteriser: 1,000 lit meshes (boxes, spheres and capsules in eight
// materials, some out of view), a shadowing sun, four point lights, and 100
// generated warriors (17 joints each, skinned on the GPU) walking in place,
// each run by an animator that blends its idle and walk.
//
// Counters, per frame, in processor time of the calling thread (so other
// work on the machine does not count):
// - "ours": our own code: the animation phase (advance, blend,
//   pose, joint palettes) and the scene drawing's own work (gathering,
//   culling, sorting, batching, packing instance and joint data).
// - "anim" and "draw_prep": the two parts of it.
// - "driver": time the calling thread spends inside the driver's calls that
//   issue the frame (with a software rasteriser its vertex work runs there).
// The benchmark's time is the whole frame, waited for until it is drawn.

#include <benchmark/benchmark.h>

#include <cmath>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "platform/anim/AnimationClip.h"
#include "platform/anim/AnimationSystem.h"
#include "platform/anim/Animator.h"
#include "platform/content/GltfModel.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/PlatformTypes.h"
#include "platform/core/Registry.h"
#include "platform/core/SceneObject.h"
#include "platform/gui/DrawList.h"
#include "platform/gui/GuiService.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderComponents.h"
#include "platform/render/Renderer.h"

using namespace platform;

namespace {

constexpr int kMeshes = 1000;
constexpr int kCharacters = 100;

AnimatorController* Locomotion(Engine& engine) {
    auto* m = engine.AddAsset<AnimatorController>("bench");
    auto speed = std::make_shared<AnimatorControllerParameter>();
    speed->name = "Speed";
    m->parameters.push_back(speed);
    auto base = std::make_shared<AnimatorControllerLayer>();
    auto move = std::make_shared<AnimatorState>();
    move->name = "Move";
    move->wrapMode = WrapMode::Loop;
    move->blendTree = std::make_shared<BlendTree>();
    move->blendTree->parameter = "Speed";
    for (auto [clip, threshold] :
         {std::pair<const char*, float>{"humanoid_warrior/idle", 0}, {"humanoid_warrior/walk", 1.4f}}) {
        auto child = std::make_shared<BlendTreeChild>();
        child->clip = clip;
        child->threshold = threshold;
        move->blendTree->children.push_back(child);
    }
    base->states.push_back(move);
    m->layers = {base};
    m->Rebuild();
    return m;
}

struct Hall {
    std::unique_ptr<LogCapture> log = std::make_unique<LogCapture>();
    std::unique_ptr<Engine> engine;
    Renderer* renderer = nullptr;
    DrawList list;
    std::string error;

    Hall() {
        registerPlatformTypes(Registry::Instance());
        EngineConfig config;
        config.frameTime = 1.0 / 60.0;
        engine = std::make_unique<Engine>(config);
        engine->CreateScene("Bench", 0);
        // Through the interface service, so the models' textures find the renderer.
        GuiServiceSettings settings;
        settings.width = 1280;
        settings.height = 720;
        renderer = engine->AddService<GuiService>(settings).renderer();
        if (!renderer) {
            error = "no off-screen renderer";
            return;
        }

        std::vector<Material*> materials;
        for (int i = 0; i < 8; ++i) {
            auto* m = engine->AddAsset<Material>("M" + std::to_string(i));
            m->color = Color(0.3f + 0.08f * static_cast<float>(i), 0.5f, 0.8f - 0.07f * static_cast<float>(i));
            materials.push_back(m);
        }
        // A 40 x 25 field of shapes, 1.2 m apart; the camera sees most of it.
        const PrimitiveType shapes[] = {PrimitiveType::Box, PrimitiveType::Sphere, PrimitiveType::Capsule};
        for (int i = 0; i < kMeshes; ++i) {
            SceneObject* o = engine->CreateObject("Shape");
            const int x = i % 40, z = i / 40;
            o->transform().SetPosition({(static_cast<float>(x) - 19.5f) * 1.2f, 0.4f, static_cast<float>(z) * 1.2f});
            o->transform().SetEulerAngles({0, static_cast<float>(i * 37 % 360), 0});
            o->transform().SetLocalScale(Vector3(0.5f, 0.8f, 0.5f));
            auto* r = o->AddComponent<MeshRenderer>();
            r->primitive = shapes[i % 3];
            r->SetSharedMaterial(materials[static_cast<std::size_t>(i * 7 % 8)]);
        }
        SceneObject* floor = engine->CreateObject("Floor");
        floor->transform().SetPosition({0, 0, 14});
        floor->transform().SetLocalScale({6, 1, 4});
        auto* fr = floor->AddComponent<MeshRenderer>();
        fr->primitive = PrimitiveType::Plane;
        fr->SetSharedMaterial(materials[0]);

        std::unique_ptr<GltfModel> read = ReadGltfFile(std::string(NYX_SOURCE_ROOT) + "/game/content/models/humanoid_warrior.gltf");
        if (!read) {
            error = "the warrior model cannot be read";
            return;
        }
        auto* model = static_cast<GltfModel*>(engine->AddAsset(std::move(read)));
        AddAnimationClips(*engine, *model);
        AnimatorController* machine = Locomotion(*engine);
        for (int c = 0; c < kCharacters; ++c) {
            SceneObject* root = engine->CreateObject("Character");
            root->transform().SetPosition({(static_cast<float>(c % 10) - 4.5f) * 2.4f, 0,
                                           3 + static_cast<float>(c / 10) * 2.2f});
            root->transform().SetEulerAngles({0, 180, 0});
            InstantiateGltf(*engine, *model, root);
            auto* a = root->AddComponent<Animator>();
            a->runtimeAnimatorController = machine;
            a->SetFloat("Speed", 1.4f * static_cast<float>(c % 5) / 4.0f);
        }

        auto light = [&](LightType type, Vector3 at, Vector3 euler, Color color, float intensity) {
            SceneObject* o = engine->CreateObject("Light");
            o->transform().SetPosition(at);
            o->transform().SetEulerAngles(euler);
            auto* l = o->AddComponent<Light>();
            l->type = type;
            l->color = color;
            l->intensity = intensity;
            l->range = 12;
            return l;
        };
        light(LightType::Directional, {}, {50, 30, 0}, Color(1, 0.95f, 0.85f), 1)->shadows = LightShadows::Soft;
        light(LightType::Ambient, {}, {}, Color(0.4f, 0.42f, 0.5f), 0.6f);
        for (int i = 0; i < 4; ++i) {
            light(LightType::Point, {-15 + 10.0f * static_cast<float>(i), 2.5f, 10}, {}, Color(1, 0.6f, 0.3f), 1.2f);
        }
        SceneObject* cam = engine->CreateObject("Main Camera");
        cam->transform().SetPosition({0, 14, -12});
        cam->transform().LookAt({0, 0, 12});
        auto* camera = cam->AddComponent<Camera>();
        camera->clearFlags = CameraClearFlags::SolidColor;
        camera->fieldOfView = 55;
        camera->farClipPlane = 80;

        engine->Run(3);  // started, bound, first poses made
        renderer->Render(*engine, list, Color(0, 0, 0, 1));  // meshes and programs up
        renderer->Finish();
    }
};

// Processor seconds of this thread, as the renderer counts its own.
double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void BM_LitHallFrame(benchmark::State& state) {
    Hall hall;
    if (!hall.error.empty()) {
        state.SkipWithError(hall.error.c_str());
        return;
    }
    AnimationSystem& anim = AnimationSystem::Of(*hall.engine);
    double animSeconds = 0, prepSeconds = 0, driverSeconds = 0;
    int drawCalls = 0, instances = 0, culled = 0;
    for (auto _ : state) {
        const double t0 = ThreadSeconds();
        anim.Animation(1.0 / 60.0);
        anim.PrepareDraw();
        animSeconds += ThreadSeconds() - t0;
        hall.renderer->Render(*hall.engine, hall.list, Color(0, 0, 0, 1));
        hall.renderer->Finish();
        const RenderStats& s = hall.renderer->stats();
        prepSeconds += s.prepareSeconds;
        driverSeconds += s.submitSeconds;
        drawCalls = s.drawCalls;
        instances = s.instances;
        culled = s.culled;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["ours_ms"] = (animSeconds + prepSeconds) / n * 1e3;
    state.counters["anim_ms"] = animSeconds / n * 1e3;
    state.counters["draw_prep_ms"] = prepSeconds / n * 1e3;
    state.counters["driver_ms"] = driverSeconds / n * 1e3;
    state.counters["draws"] = drawCalls;
    state.counters["instances"] = instances;
    state.counters["culled"] = culled;
}
BENCHMARK(BM_LitHallFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
