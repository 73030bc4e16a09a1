// Skills in numbers.
//
// BM_ProjectileSweeps: 200 projectiles in flight through a field of 100
// targets (sphere colliders on the object layer), each sweeping a sphere
// over the way it moved this frame; "per_frame" is the frame steps of all
// 200 together, target under 0.5 ms on one core. Their lanes pass between
// the targets, so every sweep runs and none ends a flight; they are put
// back to the start of their lanes now and then. BM_ProjectileSweepsFrame
// is the same as whole engine frames (physics, routines, late steps).
// BM_SkillTimers: 1,000 executing skills counting their timers down;
// "per_skill" target under 1 us. BM_SkillTimersFrame: the same as whole
// engine frames.

#include <benchmark/benchmark.h>

#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/NumberText.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "rpg/actors/Actor.h"
#include "rpg/actors/ActorCharacter.h"
#include "rpg/actors/nyxObject.h"
#include "rpg/skills/Skill.h"
#include "rpg/skills/SkillProjectile.h"
#include "rpg/skills/SkillsTypes.h"
#include "services/GameGlobal.h"

namespace {

using namespace nyxGame;
using platform::Vector3;

// The global object without its start-up: targets only ask that it exists.
class BenchGlobal : public GameGlobal {
public:
    void OnCreated() override {}
};

// An owner that only has to be alive and known.
class StillActor : public Actor {
public:
    void OnCreated() override {}
    void OnStarted() override {}
    void FrameStep() override {}
    void LateFrameStep() override {}
};

constexpr int kTargets = 100;
constexpr int kProjectiles = 200;
constexpr int kSkills = 1000;
// Lanes run along z from here to the far end of the field.
constexpr float kLaneStart = -2;
constexpr float kLaneEnd = 22;

struct World {
    platform::LogCapture log{false};
    platform::Engine engine;
    platform::PhysicsWorld* physics = nullptr;
    StillActor* actor = nullptr;
    std::vector<Skill*> skills;
    std::vector<SkillProjectile*> projectiles;

    World() {
        static const bool registered = [] {
            registerSkillsTypes(platform::Registry::Instance());
            return true;
        }();
        (void)registered;
        engine.CreateScene("Bench", 0);
        GameGlobal::Instance = engine.CreateObject("Global")->AddComponent<BenchGlobal>();
        physics = &engine.AddService<platform::PhysicsWorld>(engine);
        platform::SceneObject* hero = engine.CreateObject("Hero");
        actor = hero->AddComponent<StillActor>();
        hero->AddComponent<ActorCharacter>();
    }

    Skill* AddSkill(int i) {
        platform::SceneObject* o = engine.CreateObject("Skill " + platform::FormatInt(i));
        o->SetParent(&actor->gameObject(), false);
        Skill* s = o->AddComponent<Skill>();
        s->SetOwner(actor);
        s->validTargetsMask = Skill::VT_RPGObject;
        skills.push_back(s);
        return s;
    }

    // 10 x 10 targets two units apart; 200 projectiles in 20 lanes between
    // the columns, ten to a lane at two heights.
    void Field() {
        for (int i = 0; i < kTargets; ++i) {
            platform::SceneObject* t = engine.CreateObject("Target " + platform::FormatInt(i));
            t->transform().SetPosition({2.0f * static_cast<float>(i % 10), 1, 2.0f * static_cast<float>(i / 10)});
            t->AddComponent<nyxObject>();
            t->AddComponent<platform::SphereCollider>()->radius = 0.4f;
        }
        Skill* skill = AddSkill(0);
        skill->collisionRayWidth = 0.2f;
        skill->destroyProjectileOnHit = true;
        for (int i = 0; i < kProjectiles; ++i) {
            platform::SceneObject* o = engine.CreateObject("Projectile " + platform::FormatInt(i));
            auto* p = o->AddComponent<SkillProjectile>();
            p->owner = skill;
            p->moveSpeed = 6;
            p->collisionRayWidth = skill->collisionRayWidth;
            p->validTargetsLayerMask = skill->TargetLayerMask();
            p->maxLiveTime = 9999;
            projectiles.push_back(p);
        }
        Rewind();
        for (SkillProjectile* p : projectiles) p->gameObject().SetActive(true);
        physics->SyncTransforms();
        engine.Run(2);
    }

    void Rewind() {
        for (int i = 0; i < kProjectiles; ++i) {
            SkillProjectile* p = projectiles[static_cast<std::size_t>(i)];
            const float x = 2.0f * static_cast<float>(i % 10) + 1;
            const float y = (i / 10) % 2 == 0 ? 1.0f : 0.5f;
            const float z = kLaneStart + 0.2f * static_cast<float>(i / 20);
            p->transform().SetPosition({x, y, z});
            p->targetLocation = {x, y, kLaneEnd};
        }
    }

    // A sweep down a column meets its targets; one down a lane meets none.
    bool LanesClear(benchmark::State& state) const {
        const float along = kLaneEnd - kLaneStart;
        const int32_t mask = platform::LayerBit(Skill::kObjectLayer);
        const bool column = physics->SphereCast(platform::Ray{{0, 1, kLaneStart}, {0, 0, 1}}, 0.2f, along, mask)
                                .has_value();
        const bool lane = physics->SphereCast(platform::Ray{{1, 1, kLaneStart}, {0, 0, 1}}, 0.2f, along, mask)
                              .has_value();
        if (!column || lane) state.SkipWithError("the field is not laid out as the lanes expect");
        return column && !lane;
    }

    bool AllFlying(benchmark::State& state) const {
        for (SkillProjectile* p : projectiles) {
            if (!p->gameObject().activeSelf()) {
                state.SkipWithError("a projectile ended its flight");
                return false;
            }
        }
        return true;
    }
};

void ProjectileSweeps(benchmark::State& state, bool wholeFrame) {
    World w;
    w.Field();
    if (!w.LanesClear(state) || !w.AllFlying(state)) return;
    int frame = 0;
    for (auto _ : state) {
        if (wholeFrame) {
            w.engine.Run(1);
        } else {
            for (SkillProjectile* p : w.projectiles) p->FrameStep();
        }
        // 0.1 a frame: back to the lane's start before leaving the field.
        if (++frame % 150 == 0) w.Rewind();
    }
    if (!w.AllFlying(state)) return;
    state.counters["per_frame"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_ProjectileSweeps(benchmark::State& state) { ProjectileSweeps(state, false); }
void BM_ProjectileSweepsFrame(benchmark::State& state) { ProjectileSweeps(state, true); }

void SkillTimers(benchmark::State& state, bool wholeFrame) {
    World w;
    for (int i = 0; i < kSkills; ++i) {
        Skill* s = w.AddSkill(i);
        s->validTargetsMask = 0;
        s->executionTimeout = 1e9f;
        s->cooldownTimeout = 1;
    }
    w.engine.Run(1);
    for (Skill* s : w.skills) s->Execute(nullptr, {}, {});
    for (auto _ : state) {
        if (wholeFrame) {
            w.engine.Run(1);
        } else {
            for (Skill* s : w.skills) s->FrameStep();
            for (Skill* s : w.skills) s->LateFrameStep();
        }
    }
    for (Skill* s : w.skills) {
        if (!s->IsExecuting() || !s->gameObject().activeSelf()) {
            state.SkipWithError("a skill stopped executing");
            return;
        }
    }
    state.counters["per_skill"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kSkills,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_SkillTimers(benchmark::State& state) { SkillTimers(state, false); }
void BM_SkillTimersFrame(benchmark::State& state) { SkillTimers(state, true); }

}  // namespace

BENCHMARK(BM_ProjectileSweeps)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ProjectileSweepsFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SkillTimers)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SkillTimersFrame)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
