// The third-person player in a frame: the generated warrior on its capsule,
// running and turning on held keys through the named bindings, its clip
// driver choosing clips and the top-down camera following behind.
//
// BM_ThirdPersonFrame: one whole engine frame at 60 frames a second (the
// physics step, the controller's, camera's and driver's steps, the clips
// posed). Target: under 20 us.
// BM_ThirdPersonSteps: the controller's, driver's and camera's own steps
// alone, called as the frame calls them.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/anim/Animation.h"
#include "platform/anim/AnimationClip.h"
#include "platform/content/GltfModel.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/input/Input.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "rpg/control/ControlTypes.h"
#include "rpg/control/LegacyAnimControl.h"
#include "rpg/control/PlayerThirdPersonController.h"
#include "rpg/control/TopDownCamera.h"
#include "services/GameGlobal.h"
#include "services/InputDefinition.h"
#include "services/nyxInput.h"

namespace {

using namespace nyxGame;
using platform::KeyCode;
using platform::Vector3;

// Puts itself in the game's global instance as soon as it is created, without calling the base's
// OnCreated.
class BenchGlobal : public GameGlobal {
public:
    void OnCreated() override { Instance = this; }
};

// One input axis with a single binding: `positive` goes to key1 and `negative` to key2, so
// swapping the arguments would reverse the direction.
std::shared_ptr<InputDefinition> KeyAxis(const std::string& name, KeyCode positive, KeyCode negative) {
    auto bind = std::make_shared<InputBind>();
    bind->key1 = positive;
    bind->key2 = negative;
    auto d = std::make_shared<InputDefinition>();
    d->type = InputDefinition::InputType::Axis;
    d->category = "Player 3rd Person";
    d->name = name;
    d->binds.push_back(bind);
    return d;
}

// The name gets the model's prefix, so "idle" becomes "humanoid_warrior/idle".
std::shared_ptr<LegacyAnimClipDef> Clip(const char* name) {
    auto c = std::make_shared<LegacyAnimClipDef>();
    c->clipName = std::string("humanoid_warrior/") + name;
    return c;
}

// Builds the whole scene in its constructor, so a benchmark that makes a Room before its loop does
// not time the setup. The three raw pointers refer to components of the engine's scene and are
// good only while `engine` lives. `log` is declared first and therefore destroyed last, after the
// engine.
struct Room {
    platform::LogCapture log{false};
    std::unique_ptr<platform::Engine> engine = std::make_unique<platform::Engine>();
    PlayerThirdPersonController* controller = nullptr;
    LegacyAnimControl* driver = nullptr;
    TopDownCamera* follow = nullptr;

    Room() {
        // A static local is initialized once per process, so the types are registered a single
        // time however many Rooms are built.
        static const bool registered = [] {
            auto& r = platform::Registry::Instance();
            registerControlTypes(r);
            r.Class<BenchGlobal>("Bench.Global", "Bench");
            return true;
        }();
        (void)registered;
        platform::Log::SetConsole(false);
        platform::Engine& e = *engine;
        // A fixed step of 1/60 second, so the frames do not depend on how fast the machine runs
        // them.
        e.SetFrameTime(1.0 / 60);
        e.CreateScene("Room", 0);
        e.AddService<platform::PhysicsWorld>(e);
        auto& input = e.AddService<platform::Input>(e);
        auto* global = e.CreateObject("Global")->AddComponent<BenchGlobal>();
        auto* bindings = e.AddAsset<InputDefAsset>("Input");
        bindings->inputDefs = {KeyAxis("ForwardBack Move", KeyCode::W, KeyCode::S),
                               KeyAxis("LeftRight Move", KeyCode::E, KeyCode::Q),
                               KeyAxis("LeftRight Turn", KeyCode::D, KeyCode::A)};
        // Comes after the global and the bindings exist, as it takes both, and before the player
        // that reads them is made.
        nyxInput::Init(global, bindings);

        platform::SceneObject* floor = e.CreateObject("Floor");
        floor->SetLayer(GameGlobal::LayerMapping::Floor);
        // A box 1 high centred at -0.5 has its top at height 0, where the hero stands.
        floor->transform().SetPosition({0, -0.5f, 0});
        floor->AddComponent<platform::BoxCollider>()->size = {200, 1, 200};

        std::unique_ptr<platform::GltfModel> read =
            platform::ReadGltfFile(std::string(NYX_SOURCE_ROOT) + "/game/content/models/humanoid_warrior.gltf");
        // AddAsset takes over the model and hands back a more general pointer, hence the cast;
        // `read` is empty from here on.
        auto* model = static_cast<platform::GltfModel*>(e.AddAsset(std::move(read)));
        platform::AddAnimationClips(e, *model);
        platform::SceneObject* hero = e.CreateObject("Hero");
        platform::InstantiateGltf(e, *model, hero);
        auto* capsule = hero->AddComponent<platform::CharacterController>();
        // A capsule 1.8 high centred at 0.9 reaches down to 0.9 - 1.8 / 2 = 0, so its foot starts
        // level with the floor's top.
        capsule->center = {0, 0.9f, 0};
        capsule->radius = 0.35f;
        capsule->height = 1.8f;
        controller = hero->AddComponent<PlayerThirdPersonController>();
        controller->moveSpeed = 4.5f;
        controller->turnSpeed = 30;  // a wide circle, so the run stays on the floor
        // The driver picks the clips, so the animation must not start one by itself.
        hero->AddComponent<platform::Animation>()->playAutomatically = false;
        driver = hero->AddComponent<LegacyAnimControl>();
        // Relies on the driver having at least one group as soon as it is added, since front() of
        // an empty list is undefined.
        auto group = driver->aniGroups.front();
        group->idleAnim = Clip("idle");
        for (const auto& set : group->moveDefs) {
            // A set with speedDetect 9 gets the walk clip, one with 10 gets the run clip.
            const char* clip = set->speedDetect < 10 ? "walk" : "run";
            // The loop goes over the addresses of the six fields, so the assignment changes the
            // set itself and not a copy. Each field gets its own clip definition.
            for (auto* c : {&set->forward, &set->backward, &set->forwardRight, &set->forwardLeft, &set->backwardRight,
                            &set->backwardLeft}) {
                *c = Clip(clip);
            }
        }

        // The camera follows from the start: it finds the main camera as it is made.
        platform::SceneObject* eye = e.CreateObject("Main Camera");
        // The tag and the camera component have to be in place before TopDownCamera is added
        // below, because it searches on creation.
        eye->SetTag("MainCamera");
        eye->AddComponent<platform::Camera>();
        follow = hero->AddComponent<TopDownCamera>();
        follow->initRotation = 0;
        follow->initTilt = 16;

        platform::InputEvent press;
        // W is the positive key of the forward axis and D of the turn axis. No release is queued,
        // so both stay held through the benchmark.
        for (KeyCode k : {KeyCode::W, KeyCode::D}) {
            press.key = static_cast<int32_t>(k);
            input.Queue(press);
        }
        // Thirty frames of 1/60 second are half a second of play, spent before any timing begins.
        e.Run(30);  // started, running and turning, the run clip faded in
    }
};

// The speed counter is read after the last frame; a value near 0 would show that the held keys no
// longer moved the player and that the time measured an idle figure.
void BM_ThirdPersonFrame(benchmark::State& state) {
    Room room;
    for (auto _ : state) room.engine->Run(1);
    state.counters["speed"] = room.controller->Velocity().Magnitude();
}
BENCHMARK(BM_ThirdPersonFrame)->Unit(benchmark::kMicrosecond);

// Calls the steps directly, so no physics step runs and no clip is posed between rounds. All three
// FrameStep calls come before the first LateFrameStep, and this order has to follow the engine's
// for the figure to mean anything.
void BM_ThirdPersonSteps(benchmark::State& state) {
    Room room;
    for (auto _ : state) {
        room.controller->FrameStep();
        room.driver->FrameStep();
        room.follow->FrameStep();
        room.controller->LateFrameStep();
        room.driver->LateFrameStep();
        room.follow->LateFrameStep();
    }
}
BENCHMARK(BM_ThirdPersonSteps)->Unit(benchmark::kMicrosecond);

}  // namespace

// Expands to the program's main function, so only one source file linked into the program may
// contain it.
BENCHMARK_MAIN();
