// Non-player characters thinking, detecting and moving in the 100 x 100
// dungeon: each has a navigation agent with the navigation-mesh mover, a
// capsule on the NPC layer, an actor of a class with health and an NPC
// controller that wanders round its home; a player stand-in walks a circle
// through the middle. Detection passes and think steps are spread over the
// frames, as characters that spawned at different times have them.
//
// - BM_NPCFrames/N/0 ("watch"): every character counts every other one and
//   the player, so each pass overlaps a sphere and casts a line of sight to
//   every character in reach and tells the list; nobody engages.
// - BM_NPCFrames/N/1 ("hunt"): characters count only the player and engage
//   it: those near it chase, keep their band and give up as it walks away.
// - BM_NPCBrainsOnly/N: "watch" with characters that never move: no crowd,
//   the controllers' own share of the frame.
// - BM_NPCFramesWithoutControllers/N: the same dungeon with the controllers
//   switched off after the start: the crowd and physics alone, the yardstick.
//
// One whole engine frame at 60 frames a second; "per_npc" is that frame per
// character, "passes_per_frame" the detection passes that found someone.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "bench/NavDungeon.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavigationWorld.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "rpg/actors/Actor.h"
#include "rpg/actors/ActorAttributesAsset.h"
#include "rpg/actors/ActorClass.h"
#include "rpg/actors/ActorClassesAsset.h"
#include "rpg/actors/Player.h"
#include "rpg/control/ControlTypes.h"
#include "rpg/control/NPCController.h"
#include "rpg/control/NPCMoveNone.h"
#include "rpg/control/NPCMovePro.h"
#include "services/DataAsset.h"
#include "services/GameGlobal.h"

namespace {

using namespace nyxGame;
using platform::Vector3;

constexpr float kFrame = 1.0f / 60.0f;

// The global object without its start-up: only its settings are read.
class BenchGlobal final : public GameGlobal {
public:
    void OnCreated() override {}
};

// The player: walks a circle of radius 20 round the dungeon's middle.
class CirclingPlayer final : public CharacterControllerBase {
    NYX_CLASS(CirclingPlayer, CharacterControllerBase)
public:
    float angle = 0;
    bool IsPlayer() const override { return true; }
    void FrameStep() override {
        angle += 0.2f * static_cast<float>(engine().time().deltaTime);
        transform().SetPosition({20 * std::cos(angle), 0, 20 * std::sin(angle)});
    }
};

// Hears what a detection pass tells, as the character's block program would.
class DetectCounter final : public platform::Component {
    NYX_CLASS(DetectCounter, platform::Component)
public:
    static inline long heard = 0;
    void Heard(platform::Variant) { ++heard; }
};

struct NPCWorld {
    // walk: on the navigation mesh; otherwise with a mover that never moves.
    NPCWorld(int count, bool hunt, bool walk = true) {
        platform::Log::SetConsole(false);
        static const bool registered = [] {
            auto& r = platform::Registry::Instance();
            registerControlTypes(r);
            r.Class<CirclingPlayer>("Bench.CirclingPlayer", "Bench");
            r.Class<DetectCounter>("Bench.DetectCounter", "Bench").Receiver("OnDetectCharacters", &DetectCounter::Heard);
            return true;
        }();
        (void)registered;
        engine = std::make_unique<platform::Engine>();
        engine->SetFrameTime(kFrame);
        scene = &engine->CreateScene("Dungeon", 0);
        engine->AddService<platform::PhysicsWorld>(*engine);
        nav = &engine->AddService<platform::NavigationWorld>(*engine);
        navdungeon::Build(*engine, scene, GameGlobal::LayerMapping::Floor);
        nav->Bake(platform::NavMeshBuildSettings{});
        Settings();

        platform::SceneObject* hero = engine->CreateObject("Hero", scene);
        hero->SetLayer(GameGlobal::LayerMapping::Player);
        hero->AddComponent<platform::CapsuleCollider>()->center = {0, 1, 0};
        Actor* heroActor = hero->AddComponent<Actor>();
        heroActor->classId = cls->id->Copy();
        Player::Instance = hero->AddComponent<CirclingPlayer>();
        Player::IsReady = true;

        navdungeon::WalkablePoints points(*nav, 19);
        for (int i = 0; i < count; ++i) Spawn(points.Next(), hunt, walk);
        engine->Run(2);  // started, classes made, listeners registered

        // Spread the passes and thoughts as staggered spawns would.
        std::mt19937 rng(5);
        std::uniform_real_distribution<float> unit(0, 1);
        for (NPCController* c : npcs) {
            c->detectionTimer = unit(rng) * c->detectionTimeout;
            c->thinkTimer = unit(rng) * c->thinkInterval;
            c->idleTimer = unit(rng) * c->wanderDelayMax;
        }
    }
    ~NPCWorld() {
        Player::Instance = nullptr;
        Player::IsReady = false;
        GameGlobal::Instance = nullptr;
        CharacterControllerBase::colliderHits.clear();
    }

    void Settings() {
        global = engine->CreateObject("Global", scene)->AddComponent<BenchGlobal>();
        GameGlobal::Instance = global;
        auto* settings = engine->AddAsset<DataAsset>("Settings");
        // Room for a crowded room's characters in one overlap.
        settings->sphereCastResultsSize = 24;
        auto* attributes = engine->AddAsset<ActorAttributesAsset>("Attributes");
        auto* classes = engine->AddAsset<ActorClassesAsset>("Classes");
        settings->AddAsset(attributes);
        settings->AddAsset(classes);
        global->dataAsset = settings;
        auto hp = std::make_shared<ActorAttribute>();
        hp->id = nyxCommon::UniqueID::Create();
        hp->def->screenName = "Health";
        attributes->attributes.push_back(hp);
        attributes->hpAttribId = hp->id->Copy();
        platform::SceneObject* fab = engine->CreateBlueprint("Skeleton");
        cls = fab->AddComponent<ActorClass>();
        cls->id = nyxCommon::UniqueID::Create();
        auto d = std::make_shared<ActorAttributeData>();
        d->id = hp->id->Copy();
        d->baseValue = 20;
        cls->attributesInitData.push_back(d);
        classes->classFabs.emplace_back(fab);
        CharacterControllerBase::colliderHits.clear();
    }

    void Spawn(Vector3 at, bool hunt, bool walk) {
        platform::SceneObject* o = engine->CreateObject("Skeleton", scene);
        o->transform().SetPosition(at);
        if (walk) {
            auto* agent = o->AddComponent<platform::NavMeshAgent>();
            agent->acceleration = 60;
            agent->stoppingDistance = 1;
            o->AddComponent<NPCMovePro>();
        } else {
            o->AddComponent<NPCMoveNone>();
        }
        auto* capsule = o->AddComponent<platform::CapsuleCollider>();
        capsule->center = {0, 1, 0};
        capsule->radius = 0.4f;
        Actor* actor = o->AddComponent<Actor>();
        actor->classId = cls->id->Copy();
        actor->overwriteStatus = true;
        actor->statusTowardsPlayer = StatusTowardsOther::Hostile;
        o->AddComponent<DetectCounter>();
        auto* c = o->AddComponent<NPCController>();
        c->moveSpeed = 3;
        c->turnSpeed = 180;
        c->idleMode = NPCController::IdleMode::Wander;
        c->wanderRadius = 4;
        c->canDetectPlayer = true;
        c->detectionTimeout = 0.5f;
        if (hunt) {
            c->whenStatusTowardNPC = StatusTowardsOther::Hostile;  // they are friends: only the player counts
        } else {
            c->canDetectNPCs = true;
            c->whenStatusTowardNPC = StatusTowardsOther::Friendly;
            c->autoEngageClosest = false;
        }
        npcs.push_back(c);
    }

    std::unique_ptr<platform::Engine> engine;
    platform::Scene* scene = nullptr;
    platform::NavigationWorld* nav = nullptr;
    GameGlobal* global = nullptr;
    ActorClass* cls = nullptr;
    std::vector<NPCController*> npcs;
};

void BM_NPCFrames(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    NPCWorld w(n, state.range(1) != 0);
    w.engine->Run(60);  // past the start: walks, passes and chases under way
    const long before = DetectCounter::heard;
    for (auto _ : state) w.engine->Step();
    int engaged = 0;
    for (const NPCController* c : w.npcs) engaged += c->selectedTarget ? 1 : 0;
    state.counters["per_npc"] =
        benchmark::Counter(n, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["passes_per_frame"] =
        static_cast<double>(DetectCounter::heard - before) / static_cast<double>(state.iterations());
    state.counters["engaged_at_end"] = engaged;
}
BENCHMARK(BM_NPCFrames)
    ->ArgsProduct({{50, 500, 5000}, {0, 1}})
    ->ArgNames({"npcs", "hunt"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(300);

// The controllers without the crowd: characters that never move (the
// mover that does nothing), watching as in BM_NPCFrames/N/0. What is left of
// the frame is thinking, detecting and the idle requests.
void BM_NPCBrainsOnly(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    NPCWorld w(n, false, false);
    w.engine->Run(60);
    const long before = DetectCounter::heard;
    for (auto _ : state) w.engine->Step();
    state.counters["per_npc"] =
        benchmark::Counter(n, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["passes_per_frame"] =
        static_cast<double>(DetectCounter::heard - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_NPCBrainsOnly)->Arg(50)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond)->Iterations(300);

void BM_NPCFramesWithoutControllers(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    NPCWorld w(n, false);
    w.engine->Run(60);
    for (NPCController* c : w.npcs) c->SetEnabled(false);
    for (auto _ : state) w.engine->Step();
    state.counters["per_npc"] =
        benchmark::Counter(n, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_NPCFramesWithoutControllers)->Arg(50)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond)->Iterations(300);

}  // namespace

BENCHMARK_MAIN();
