// The player of the dungeon room: the generated warrior on the navigation
// controller, with the clip driver and the top-down camera, walking a baked
// 40 x 40 floor back and forth.
//
// - BM_PlayerSteps: one frame of the three components alone (the
//   controller's frame step with its base's, the driver's frame and late
//   steps, the camera's frame, physics and late steps), the player mid-walk.
// - BM_PlayerFrame/0: a whole engine frame of that scene (the crowd moving
//   the agent, the clips posing the skin, physics), for the yardstick;
//   BM_PlayerFrame/1: the same with the click button held and the pointer
//   moving, so that every frame picks the floor and gives a new destination.
// - BM_PickFloor/N: the pointer's floor point as a click finds it, the ray
//   through the player camera against the controller's floor-click layers,
//   in a scene of N colliders (floor, characters, objects and walls), the
//   pointer somewhere new on each pick.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/content/GltfModel.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Ray.h"
#include "platform/core/Registry.h"
#include "platform/input/Input.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavigationWorld.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "rpg/actors/Player.h"
#include "rpg/control/ControlTypes.h"
#include "rpg/control/LegacyAnimControl.h"
#include "rpg/control/PlayerTopDownNavController.h"
#include "rpg/control/TopDownCamera.h"
#include "services/GameGlobal.h"
#include "services/InputDefinition.h"
#include "services/nyxInput.h"

namespace {

using platform::Vector3;
using Layers = nyxGame::GameGlobal::LayerMapping;

constexpr float kFrame = 1.0f / 60.0f;

// The global object without its start-up.
class BenchGlobal : public nyxGame::GameGlobal {
public:
    void OnCreated() override { Instance = this; }
};

// Sends the player between two far points whenever it stands.
class Pacer final : public platform::Component {
    NYX_CLASS(Pacer, platform::Component)
public:
    nyxGame::PlayerTopDownNavController* player = nullptr;
    bool east = true;
    void FrameStep() override {
        if (!player || player->MoveSpeed() > 0.05f || player->agent->pathPending()) return;
        player->RequestMoveTo(east ? Vector3{12, 0, 6} : Vector3{-12, 0, -6}, false);
        east = !east;
    }
};

struct World {
    std::unique_ptr<platform::Engine> engine;
    platform::PhysicsWorld* physics = nullptr;
    platform::NavigationWorld* nav = nullptr;
    platform::Input* input = nullptr;
    nyxGame::PlayerTopDownNavController* player = nullptr;
    nyxGame::LegacyAnimControl* driver = nullptr;
    nyxGame::TopDownCamera* follow = nullptr;
    platform::Camera* camera = nullptr;
    Pacer* pacer = nullptr;
    std::string error;

    World() {
        platform::Log::SetConsole(false);
        static const bool registered = [] {
            auto& r = platform::Registry::Instance();
            nyxGame::registerControlTypes(r);
            r.Class<Pacer>("Bench.Pacer", "Bench");
            return true;
        }();
        (void)registered;
        engine = std::make_unique<platform::Engine>();
        engine->SetFrameTime(kFrame);
        engine->CreateScene("Room", 0);
        physics = &engine->AddService<platform::PhysicsWorld>(*engine);
        nav = &engine->AddService<platform::NavigationWorld>(*engine);
        input = &engine->AddService<platform::Input>(*engine);
        auto* global = engine->CreateObject("Global")->AddComponent<BenchGlobal>();
        auto* defs = engine->AddAsset<nyxGame::InputDefAsset>("Input");
        auto click = std::make_shared<nyxGame::InputDefinition>();
        click->category = "Player Top-Down NAV";
        click->name = "ClickMove";
        click->binds.push_back(std::make_shared<nyxGame::InputBind>());
        click->binds.front()->key1 = platform::KeyCode::Mouse0;
        defs->inputDefs.push_back(click);
        nyxGame::nyxInput::Init(global, defs);
    }
    ~World() {
        nyxGame::Player::Instance = nullptr;
        nyxGame::Player::Camera = nullptr;
    }

    platform::SceneObject* Solid(Vector3 at, Vector3 size, int layer) {
        platform::SceneObject* o = engine->CreateObject("Solid");
        o->SetLayer(layer);
        o->transform().SetPosition(at);
        o->AddComponent<platform::BoxCollider>()->size = size;
        return o;
    }

    // The walking player with its driver and camera.
    void Player() {
        Solid({0, -0.5f, 0}, {40, 1, 40}, Layers::Floor);
        if (!nav->Bake({})) {
            error = "the floor cannot be baked";
            return;
        }
        std::unique_ptr<platform::GltfModel> read =
            platform::ReadGltfFile(std::string(NYX_SOURCE_ROOT) + "/game/content/models/humanoid_warrior.gltf");
        if (!read) {
            error = "the warrior model cannot be read";
            return;
        }
        auto* model = static_cast<platform::GltfModel*>(engine->AddAsset(std::move(read)));
        platform::AddAnimationClips(*engine, *model);
        const std::string clips = model->name() + "/";

        // The camera the follow camera takes and registers as the player's.
        platform::SceneObject* eye = engine->CreateObject("Main Camera");
        eye->SetTag(nyxGame::GameGlobal::Tag::MainCamera);
        camera = eye->AddComponent<platform::Camera>();

        platform::SceneObject* hero = engine->CreateObject("Hero");
        platform::InstantiateGltf(*engine, *model, hero);
        auto* agent = hero->AddComponent<platform::NavMeshAgent>();
        agent->acceleration = 60;
        agent->stoppingDistance = 0.1f;
        agent->radius = 0.35f;
        auto* capsule = hero->AddComponent<platform::CapsuleCollider>();
        capsule->center = {0, 0.9f, 0};
        capsule->radius = 0.35f;
        capsule->height = 1.8f;
        player = hero->AddComponent<nyxGame::PlayerTopDownNavController>();
        player->moveSpeed = 2.4f;
        player->turnSpeed = 700;
        hero->AddComponent<platform::Animation>();
        driver = hero->AddComponent<nyxGame::LegacyAnimControl>();
        nyxGame::LegacyAnimGroup& g = *driver->aniGroups.front();
        g.idleAnim->clipName = clips + "idle";
        g.deathAnim->clipName = clips + "die";
        for (const auto& m : g.moveDefs) {
            const std::string c = clips + (m->speedDetect < 10 ? "walk" : "run");
            for (auto* d : {&m->forward, &m->backward, &m->forwardRight, &m->forwardLeft, &m->backwardRight,
                            &m->backwardLeft}) {
                (*d)->clipName = c;
            }
        }
        follow = hero->AddComponent<nyxGame::TopDownCamera>();
        pacer = hero->AddComponent<Pacer>();
        pacer->player = player;
        engine->Run(90);  // started, walking, the walk clip chosen
        if (player->MoveSpeed() < 1) error = "the player does not walk";
        if (!follow->enabled() || nyxGame::Player::Camera.Get() != camera) error = "the camera does not follow";
    }
};

void BM_PlayerSteps(benchmark::State& state) {
    World w;
    w.Player();
    if (!w.error.empty()) {
        state.SkipWithError(w.error.c_str());
        return;
    }
    for (auto _ : state) {
        w.player->FrameStep();
        w.driver->FrameStep();
        w.follow->FrameStep();
        w.follow->PhysicsStep();
        w.player->LateFrameStep();
        w.driver->LateFrameStep();
        w.follow->LateFrameStep();
    }
}
BENCHMARK(BM_PlayerSteps)->Unit(benchmark::kMicrosecond);

void BM_PlayerFrame(benchmark::State& state) {
    World w;
    w.Player();
    if (!w.error.empty()) {
        state.SkipWithError(w.error.c_str());
        return;
    }
    const bool holding = state.range(0) != 0;
    if (holding) {
        w.pacer->SetEnabled(false);
        w.player->holdMoveAllowed = true;
        platform::InputEvent down;
        down.type = platform::InputEvent::Type::KeyDown;
        down.key = static_cast<int32_t>(platform::KeyCode::Mouse0);
        w.input->Queue(down);
    }
    // Round a circle of screen points about the middle, one step a frame.
    std::vector<platform::Vector2> pointers;
    for (int i = 0; i < 64; ++i) {
        const float a = static_cast<float>(i) * 0.09817477f;
        pointers.push_back({640 + 300 * std::cos(a), 360 + 200 * std::sin(a)});
    }
    std::size_t k = 0;
    platform::InputEvent move;
    move.type = platform::InputEvent::Type::PointerMove;
    for (auto _ : state) {
        if (holding) {
            move.position = pointers[k++ & 63];
            w.input->Queue(move);
        }
        w.engine->Step();
    }
    if (w.player->MoveSpeed() < 0.5f) state.SkipWithError("the player stopped walking");
}
BENCHMARK(BM_PlayerFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_PickFloor(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    World w;
    // The floor, and over it walls, characters and objects at seeded places.
    w.Solid({0, -0.5f, 0}, {100, 1, 100}, Layers::Floor);
    std::mt19937 rng(23);
    std::uniform_real_distribution<float> across(-48, 48);
    const int layers[] = {Layers::Wall, Layers::NPC, Layers::nyxObject, 0};
    for (int i = 1; i < n; ++i) {
        const int layer = layers[i % 4];
        w.Solid({across(rng), 1, across(rng)}, {1, 2, 1}, layer);
    }
    platform::SceneObject* eye = w.engine->CreateObject("Main Camera");
    eye->transform().SetPosition({0, 30, -30});
    eye->transform().LookAt({0, 0, 0});
    w.camera = eye->AddComponent<platform::Camera>();
    nyxGame::Player::Camera = w.camera;
    platform::SceneObject* hero = w.engine->CreateObject("Hero");
    auto* agent = hero->AddComponent<platform::NavMeshAgent>();
    (void)agent;
    w.player = hero->AddComponent<nyxGame::PlayerTopDownNavController>();
    w.engine->Run(2);  // started: the floor-click layers are built, the colliders in the world

    std::vector<platform::Vector2> pointers;
    std::uniform_real_distribution<float> sx(0, 1280), sy(0, 720);
    for (int i = 0; i < 256; ++i) pointers.push_back({sx(rng), sy(rng)});
    std::size_t k = 0;
    long floorHits = 0;
    for (auto _ : state) {
        const platform::Vector2 p = pointers[k++ & 255];
        const platform::Ray ray = nyxGame::Player::Camera->ScreenPointToRay(Vector3{p.x, p.y, 0});
        const std::optional<platform::RaycastHit> hit =
            w.physics->Raycast(ray, platform::kInfiniteDistance, w.player->floorClickMask);
        if (hit && hit->gameObject()->layer() == Layers::Floor) ++floorHits;
        benchmark::DoNotOptimize(hit);
    }
    state.counters["floor_share"] = static_cast<double>(floorHits) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_PickFloor)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
