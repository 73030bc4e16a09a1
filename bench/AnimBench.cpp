// 100 characters of 21 bones, each animated by a two-layer machine: a walk
// to run blend tree below, a masked upper-body wave above, and a skinned
// mesh whose palette is written every frame. Reported per character.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/anim/AnimationSystem.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/PlatformTypes.h"
#include "platform/core/Registry.h"
#include "platform/render/RenderComponents.h"

using namespace platform;

namespace {

constexpr int kCharacters = 100;

// Parent path and name of each bone, parents first.
const char* const kBones[][2] = {
    {"", "Hips"},
    {"Hips", "Spine"},
    {"Hips/Spine", "Chest"},
    {"Hips/Spine/Chest", "Neck"},
    {"Hips/Spine/Chest/Neck", "Head"},
    {"Hips/Spine/Chest", "ShoulderL"},
    {"Hips/Spine/Chest/ShoulderL", "ArmL"},
    {"Hips/Spine/Chest/ShoulderL/ArmL", "ForearmL"},
    {"Hips/Spine/Chest/ShoulderL/ArmL/ForearmL", "HandL"},
    {"Hips/Spine/Chest", "ShoulderR"},
    {"Hips/Spine/Chest/ShoulderR", "ArmR"},
    {"Hips/Spine/Chest/ShoulderR/ArmR", "ForearmR"},
    {"Hips/Spine/Chest/ShoulderR/ArmR/ForearmR", "HandR"},
    {"Hips", "ThighL"},
    {"Hips/ThighL", "ShinL"},
    {"Hips/ThighL/ShinL", "FootL"},
    {"Hips/ThighL/ShinL/FootL", "ToeL"},
    {"Hips", "ThighR"},
    {"Hips/ThighR", "ShinR"},
    {"Hips/ThighR/ShinR", "FootR"},
    {"Hips/ThighR/ShinR/FootR", "ToeR"},
};
// Taken from the table, so a new row reaches the clips, bind poses and skeletons without another
// edit.
constexpr std::size_t kBoneCount = sizeof(kBones) / sizeof(kBones[0]);

// Row 2 gives "Hips/Spine/Chest"; row 0 has no parent and gives plain "Hips", with no leading
// slash. Curves and the parent search both use this form, so they have to agree on it.
std::string PathOf(std::size_t i) {
    const std::string parent = kBones[i][0];
    return parent.empty() ? kBones[i][1] : parent + "/" + kBones[i][1];
}

// A looping clip turning every bone (from `first` on) to and fro over 31
// keys a second, with the hips bobbing.
AnimationClip* Clip(Engine& engine, const std::string& name, float amplitude, std::size_t first) {
    auto* c = engine.AddAsset<AnimationClip>(name);
    c->wrapMode = WrapMode::Loop;
    for (std::size_t b = first; b < kBoneCount; ++b) {
        ClipCurve rot;
        rot.path = PathOf(b);
        rot.target = ClipTarget::Rotation;
        // Both ends are included, so key 30 lands on t = 1, a full turn of the sine after key 0,
        // and the loop closes without a jump.
        for (int k = 0; k <= 30; ++k) {
            const float t = static_cast<float>(k) / 30.0f;
            // The bone index shifts the phase, so the bones do not swing in unison. With amplitude
            // 25 at t = 0, the hips get angle 0 and the spine 25 * sin(1), about 21.
            const Quaternion q = Quaternion::AngleAxis(amplitude * std::sin(t * 6.2831853f + static_cast<float>(b)),
                                                       Vector3::Right());
            rot.times.push_back(t);
            rot.values.push_back({q.x, q.y, q.z, q.w});
        }
        c->AddCurve(std::move(rot));
    }
    // Only clips that include the hips bob. The sine makes two cycles per loop, keeping y between
    // 0.95 and 1.05, and it too ends where it began.
    if (first == 0) {
        ClipCurve bob;
        bob.path = "Hips";
        for (int k = 0; k <= 30; ++k) {
            const float t = static_cast<float>(k) / 30.0f;
            bob.times.push_back(t);
            bob.values.push_back({0, 1 + 0.05f * std::sin(t * 12.566371f), 0, 0});
        }
        c->AddCurve(std::move(bob));
    }
    return c;
}

// Clips are referred to by name, so the strings here must match those Crowd passes to Clip.
AnimatorController* Machine(Engine& engine) {
    auto* m = engine.AddAsset<AnimatorController>("bench");
    auto speed = std::make_shared<AnimatorControllerParameter>();
    speed->name = "Speed";
    m->parameters.push_back(speed);

    auto base = std::make_shared<AnimatorControllerLayer>();
    auto move = std::make_shared<AnimatorState>();
    move->name = "Move";
    move->blendTree = std::make_shared<BlendTree>();
    move->blendTree->parameter = "Speed";
    // Speed 1 sits on walk and 4 on run; 2.5 is midway between the two.
    for (auto [clip, threshold] : {std::pair<const char*, float>{"walk", 1}, {"run", 4}}) {
        auto child = std::make_shared<BlendTreeChild>();
        child->clip = clip;
        child->threshold = threshold;
        move->blendTree->children.push_back(child);
    }
    base->states.push_back(move);

    auto upper = std::make_shared<AnimatorControllerLayer>();
    upper->name = "Upper";
    // The wave clip has curves for the legs as well; the mask is what confines this layer to the
    // upper body. The path must follow kBones if the spine is renamed.
    upper->mask = {"Hips/Spine"};
    auto wave = std::make_shared<AnimatorState>();
    wave->name = "Wave";
    wave->clip = "wave";
    upper->states.push_back(wave);
    m->layers = {base, upper};
    // Called last, once parameters, states and layers are all in place.
    m->Rebuild();
    return m;
}

// The log is declared ahead of the engine and so outlives it. The engine sits behind a pointer
// because the types are registered and its config filled in before it is built. The animators are
// plain pointers to components on the engine's objects, valid only while it lives.
struct Crowd {
    std::unique_ptr<LogCapture> log = std::make_unique<LogCapture>();
    std::unique_ptr<Engine> engine;
    std::vector<Animator*> animators;

    Crowd() {
        registerPlatformTypes(Registry::Instance());
        EngineConfig config;
        config.frameTime = 1.0 / 60.0;
        engine = std::make_unique<Engine>(config);
        engine->CreateScene("Bench", 0);
        Clip(*engine, "walk", 25, 0);
        Clip(*engine, "run", 45, 0);
        // Starting at bone 1 leaves the hips out, so the wave has neither hip rotation nor bob.
        Clip(*engine, "wave", 60, 1);
        AnimatorController* machine = Machine(*engine);
        auto* mesh = engine->AddAsset<Mesh>("body");
        // One matrix per bone, in kBones order; the renderer's bone list below is filled in the
        // same order, so index b means the same bone in both.
        mesh->bindposes.assign(kBoneCount, Matrix4x4::Identity());
        for (int c = 0; c < kCharacters; ++c) {
            SceneObject* root = engine->CreateObject("Character");
            // A grid ten wide: character 37 stands at x = 7, z = 3.
            root->transform().SetLocalPosition({static_cast<float>(c % 10), 0, static_cast<float>(c / 10)});
            std::vector<SceneObject*> bones;
            for (std::size_t b = 0; b < kBoneCount; ++b) {
                SceneObject* bone = engine->CreateObject(kBones[b][1]);
                SceneObject* parent = root;
                const std::string parentPath = kBones[b][0];
                // Only earlier rows are searched, which is enough because the table lists parents
                // first; a child placed above its parent would end up on the root. The hips' empty
                // parent path matches no row, so they stay on the root.
                for (std::size_t p = 0; p < b; ++p) {
                    if (PathOf(p) == parentPath) parent = bones[p];
                }
                bone->SetParent(parent, false);
                bone->transform().SetLocalPosition({0, 0.2f, 0});
                bones.push_back(bone);
            }
            auto* skin = root->AddComponent<SkinnedMeshRenderer>();
            skin->sharedMesh = mesh;
            for (SceneObject* b : bones) skin->bones.emplace_back(b);
            auto* a = root->AddComponent<Animator>();
            a->runtimeAnimatorController = machine;
            // Speeds spread from 1 for the first character to 3.97 for the last, so all but the
            // first fall strictly between the walk and run thresholds. Set after the controller,
            // which is what defines the parameter.
            a->SetFloat("Speed", 1 + 3.0f * static_cast<float>(c) / kCharacters);
            animators.push_back(a);
        }
        engine->Run(2);  // bound, first poses made
    }
};

// The animation phase alone: advance, blend, pose, palettes.
void BM_TwoLayerCrowd(benchmark::State& state) {
    Crowd crowd;
    AnimationSystem& system = AnimationSystem::Of(*crowd.engine);
    // Every character has a "Spine", and one of them stands for the crowd. If its rotation is
    // still identity after the two warm-up frames, the clips did not reach the bones and the
    // timing would measure no real work.
    const SceneObject* spine = crowd.engine->Find("Spine");
    if (!spine || spine->transform().localRotation() == Quaternion::Identity()) {
        state.SkipWithError("the crowd is not animated");
        return;
    }
    for (auto _ : state) {
        // Same step as the engine's configured frame time. Poses come first, since PrepareDraw
        // works from them.
        system.Animation(1.0 / 60.0);
        system.PrepareDraw();
    }
    // Seconds of CPU per character and frame.
    state.counters["per_character"] = benchmark::Counter(static_cast<double>(state.iterations()) * kCharacters,
                                                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_TwoLayerCrowd)->Unit(benchmark::kMicrosecond);

// A whole engine frame of the same crowd, for comparison.
void BM_TwoLayerCrowdFrame(benchmark::State& state) {
    // Reported as characters per second, the reciprocal of the other benchmark's figure: 200,000
    // items per second equals 5 microseconds per character.
    Crowd crowd;
    for (auto _ : state) crowd.engine->Step();
    state.SetItemsProcessed(state.iterations() * kCharacters);
}
BENCHMARK(BM_TwoLayerCrowdFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

// Outside the unnamed namespace because it defines main.
BENCHMARK_MAIN();
