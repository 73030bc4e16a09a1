#pragma once
// Non-player characters on a generated floor: a 40 x 40 floor on the floor
// layer, walls on a layer of the test's choosing, characters that stand on
// it with a capsule, the straight-line mover, a real actor of a class with
// health, and an NPC controller; the player is a walking controller with an
// actor of the same class, registered as the player.

#include <cmath>
#include <string>

#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "rpg/actors/Player.h"
#include "rpg/control/NPCController.h"
#include "rpg/control/NPCManager.h"
#include "rpg/control/NPCMoveNone.h"
#include "rpg/control/NPCMoveSimple.h"
#include "services/GameGlobal.h"
#include "services/PersistableObject.h"
#include "tests/rpg/control/ControlTestUtil.h"

namespace npctest {

using platform::Vector3;

class NPCFixture : public controltest::ControlFixture {
public:
    static constexpr float kDt = 0.05f;

    // The table cases build their scenes through these.
    using EngineFixture::engine;
    using EngineFixture::Frames;
    using EngineFixture::log;
    using ActorsFixture::SkillFab;
    using RpgEventsFixture::Add;
    using RpgEventsFixture::Names;
    using RpgEventsFixture::Script;
    using RpgEventsFixture::State;

    void SetUp() override {
        ControlFixture::SetUp();
        engine->SetFrameTime(kDt);
        Box("Floor", {0, -0.5f, 0}, {40, 1, 40}, nyxGame::GameGlobal::LayerMapping::Floor);
        skeleton = ClassFab("Skeleton", {Settings(health, 10)});
    }
    void TearDown() override {
        nyxGame::GameGlobal::Paused = false;
        nyxGame::Player::IsReady = false;
        ControlFixture::TearDown();
    }

    platform::SceneObject* Box(const std::string& name, Vector3 center, Vector3 size, int layer) {
        platform::SceneObject* o = engine->CreateObject(name);
        o->SetLayer(layer);
        o->transform().SetPosition(center);
        o->AddComponent<platform::BoxCollider>()->size = size;
        return o;
    }
    // A wall 3 high and 4 wide across the z axis at that z.
    void WallAt(float z, int layer) { Box("Wall", {0, 1.5f, z}, {4, 3, 0.4f}, layer); }

    // The parts every character shares: a persistable object, a capsule on
    // the floor, and an actor of the class.
    platform::SceneObject* Body(const std::string& name, Vector3 at, Vector3 facing) {
        platform::SceneObject* o = engine->CreateObject(name);
        o->transform().SetPosition(at);
        o->transform().SetRotation(platform::Quaternion::LookRotation(facing));
        auto* po = o->AddComponent<nyxGame::PersistableObject>();
        po->customKey = name;
        po->persistPosition = false;
        o->AddComponent<platform::CharacterController>()->center = {0, 1, 0};
        return o;
    }
    nyxGame::Actor* ActorOn(platform::SceneObject* o, const std::string& name) {
        auto* a = o->AddComponent<nyxGame::Actor>();
        a->classId = skeleton->id->Copy();
        a->def->screenName = name;
        return a;
    }

    struct Npc {
        platform::SceneObject* object = nullptr;
        nyxGame::NPCMoveSimple* mover = nullptr;
        nyxGame::Actor* actor = nullptr;
        nyxGame::NPCController* ctl = nullptr;
        Vector3 at() const { return object->transform().position(); }
    };
    // Hostile towards the player; nothing started yet.
    Npc MakeNpc(const std::string& name, Vector3 at, Vector3 facing = {0, 0, 1}) {
        Npc n;
        n.object = Body(name, at, facing);
        n.mover = n.object->AddComponent<nyxGame::NPCMoveSimple>();
        n.actor = ActorOn(n.object, name);
        n.actor->overwriteStatus = true;
        n.actor->statusTowardsPlayer = nyxGame::StatusTowardsOther::Hostile;
        n.ctl = n.object->AddComponent<nyxGame::NPCController>();
        return n;
    }

    struct Hero {
        platform::SceneObject* object = nullptr;
        nyxGame::Actor* actor = nullptr;
        controltest::WalkingController* ctl = nullptr;
    };
    Hero MakePlayer(Vector3 at) {
        Hero h;
        h.object = Body("Hero", at, {0, 0, 1});
        h.object->SetLayer(nyxGame::GameGlobal::LayerMapping::Player);
        h.actor = ActorOn(h.object, "Hero");
        h.ctl = h.object->AddComponent<controltest::WalkingController>();
        h.ctl->player = true;
        nyxGame::Player::Instance = h.ctl;
        nyxGame::Player::IsReady = true;
        return h;
    }

    void Run(float seconds) { Frames(static_cast<int>(std::lround(seconds / kDt))); }
    static float Level(Vector3 a, Vector3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

    nyxGame::ActorClass* skeleton = nullptr;
};

}  // namespace npctest
