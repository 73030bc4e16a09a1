#pragma once
// A hero (the player) at the origin facing +z with a skill it has learned, a
// program on the skill that notes every skill event it runs, targets with
// sphere colliders on their layers, walls, and the physics service.

#include <memory>
#include <string>
#include <vector>

#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "rpg/actors/nyxObject.h"
#include "rpg/skills/Skill.h"
#include "rpg/skills/SkillProjectile.h"
#include "rpg/skills/SkillsAsset.h"
#include "rpg/skills/SkillsTypes.h"
#include "services/InyxPool.h"
#include "tests/rpg/actors/RpgEventsTestUtil.h"

namespace skillstest {

using nyxGame::Skill;
using nyxGame::Targetable;
using platform::SceneObject;
using platform::Vector3;

inline constexpr const char* kSkillEvents[] = {"SkillValidateEvent", "SkillActivateEvent", "SkillEffectEvent",
                                               "SkillHitEvent",      "SkillSecondHitEvent", "SkillFizzleEvent"};

class SkillsFixture : public rpgeventstest::RpgEventsFixture {
protected:
    void SetUp() override {
        RpgEventsFixture::SetUp();
        nyxGame::registerSkillsTypes(platform::Registry::Instance());
        world = &engine->AddService<platform::PhysicsWorld>(*engine);
        // The real catalogue in place of the actors' stand-in.
        settings->RemoveAsset(skillsAsset);
        catalogue = engine->AddAsset<nyxGame::SkillsAsset>("Skills");
        settings->AddAsset(catalogue);
        Skill::GlobalCooldown = 0;
        Skill::SkillProjectilePool = nullptr;

        hero = engine->CreateObject("Hero");
        hero->SetLayer(Skill::kPlayerLayer);
        heroActor = hero->AddComponent<actorstest::BareActor>();
        heroController = hero->AddComponent<actorstest::ScriptedController>();
        heroController->player = true;
        heroActor->SetIsPlayer(true);
    }
    void TearDown() override {
        Skill::GlobalCooldown = 0;
        Skill::SkillProjectilePool = nullptr;
        RpgEventsFixture::TearDown();
    }

    // A skill object below the hero, owned by it, with a program noting
    // every skill event (validate answers `allow`).
    template <class S = Skill> S* LearnedSkill(const std::string& name, bool withProgram = true) {
        SceneObject* o = engine->CreateObject("Skill: " + name);
        o->SetParent(hero, false);
        S* s = o->AddComponent<S>();
        s->def->screenName = name;
        s->SetOwner(heroActor);
        if (withProgram) {
            auto idle = State("Idle");
            for (const char* kind : kSkillEvents) {
                const std::string cls = kind;
                Add(*idle, cls, cls, [this, cls](nyxCirqKit::nyxEvent& e) {
                    if (cls == "SkillValidateEvent") e.returnValue = platform::Variant(allow);
                });
            }
            Script(o, {idle});
        }
        return s;
    }

    // A target of kind Object at a point, with a sphere collider.
    SceneObject* Thing(const std::string& name, Vector3 at, float radius = 0.5f) {
        SceneObject* o = engine->CreateObject(name);
        o->transform().SetPosition(at);
        o->AddComponent<nyxGame::nyxObject>();
        o->AddComponent<platform::SphereCollider>()->radius = radius;
        world->SyncTransforms();
        return o;
    }

    // A character target whose status towards the player is `status`.
    SceneObject* Character(const std::string& name, Vector3 at, nyxGame::StatusTowardsOther status) {
        SceneObject* o = engine->CreateObject(name);
        o->transform().SetPosition(at);
        o->SetLayer(Skill::kNpcLayer);
        auto* a = o->AddComponent<actorstest::BareActor>();
        a->overwriteStatus = true;
        a->statusTowardsPlayer = status;
        o->AddComponent<actorstest::ScriptedController>();
        o->AddComponent<platform::SphereCollider>()->radius = 0.5f;
        world->SyncTransforms();
        return o;
    }

    // A solid box on the floor layer, between things.
    SceneObject* Wall(const std::string& name, Vector3 at, Vector3 size, int layer = 8) {
        SceneObject* o = engine->CreateObject(name);
        o->transform().SetPosition(at);
        o->SetLayer(layer);
        o->AddComponent<platform::BoxCollider>()->size = size;
        world->SyncTransforms();
        return o;
    }

    // A projectile template (the skill gives it its projectile component).
    SceneObject* Bolt(const std::string& name = "Bolt") { return engine->CreateBlueprint(name); }

    static Targetable* T(SceneObject* o) { return o ? o->GetComponent<Targetable>() : nullptr; }

    // The events the program ran, with the object each was about: the hit
    // object, the effect's target object, or nothing.
    std::vector<std::string> Trace() const {
        std::vector<std::string> out;
        for (const auto& s : seen) {
            std::string line = s.event;
            for (const char* about : {"hitObject", "targetObject"}) {
                auto it = s.vars.find(about);
                if (it == s.vars.end()) continue;
                const platform::Object* obj = it->second.second.AsObject();
                line += ":" + (obj ? obj->name() : std::string("-"));
            }
            out.push_back(line);
        }
        return out;
    }
    template <class T> const T* Var(const rpgeventstest::Seen& s, const std::string& name) const {
        auto it = s.vars.find(name);
        return it == s.vars.end() ? nullptr : it->second.second.Get<T>();
    }

    platform::PhysicsWorld* world = nullptr;
    nyxGame::SkillsAsset* catalogue = nullptr;
    SceneObject* hero = nullptr;
    actorstest::BareActor* heroActor = nullptr;
    actorstest::ScriptedController* heroController = nullptr;
    bool allow = true;
};

}  // namespace skillstest
