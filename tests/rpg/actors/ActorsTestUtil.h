/*
 * Support for tests of actors, classes, attributes and skills, layered on the engine fixture.
 * SetUp registers the component types, then builds the global object, its memory provider and the
 * settings assets. Tests add classes, skills and characters through helpers that hand back plain
 * pointers to components held by engine objects. The scripted controller and skill answer from
 * public fields set beforehand and note what was asked of them, while recorders keep the messages
 * an actor's object passes down. The block fixture adds a call order of its own: NewProgram, then
 * the blocks, then Build, then Go.
 */
#pragma once
// A global object without its start-up, a key store over a memory provider,
// the actor settings assets listed in the global settings, and an actor
// object whose messages a recorder on a child object writes down. Real
// actors stand on a character with a scripted controller and a persistable
// object, and learn scripted skills.

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "cirq/CommonEvents.h"
#include "cirq/nyxCirqData.h"
#include "platform/core/Registry.h"
#include "platform/core/SceneObject.h"
#include "rpg/actors/Actor.h"
#include "rpg/actors/ActorFactionManager.h"
#include "rpg/actors/ActorCharacter.h"
#include "rpg/actors/Player.h"
#include "rpg/actors/ActorSkill.h"
#include "rpg/actors/SkillCatalogue.h"
#include "services/PersistableObject.h"
#include "rpg/actors/ActorAttributesAsset.h"
#include "rpg/actors/ActorClass.h"
#include "rpg/actors/ActorClassesAsset.h"
#include "rpg/actors/ActorsTypes.h"
#include "services/DataAsset.h"
#include "services/GameGlobal.h"
#include "tests/services/ServicesTestUtil.h"
#include "tests/support/EngineFixture.h"

namespace actorstest {

// Writes down every role-playing message it receives, in order.
class MessageRecorder : public platform::Component {
    NYX_CLASS(MessageRecorder, platform::Component)
public:
    struct Entry {
        std::string message;
        platform::Variant arg;
    };
    // Grows until a test clears it. Building a class can itself send messages, so tests clear the
    // list after set-up to look at one step alone.
    std::vector<Entry> entries;

    void OnAttributeChange(platform::Variant a) { entries.push_back({"OnAttributeChange", a}); }
    void OnXPChanged(platform::Variant a) { entries.push_back({"OnXPChanged", a}); }
    void OnHPChanged(platform::Variant a) { entries.push_back({"OnHPChanged", a}); }
    void OnLevelChanged(platform::Variant a) { entries.push_back({"OnLevelChanged", a}); }
    // Messages without an argument are stored with an empty Variant, so every entry has the same
    // shape.
    void OnActorReady() { entries.push_back({"OnActorReady", {}}); }
    void OnActorDeath() { entries.push_back({"OnActorDeath", {}}); }
    void OnActorRestored() { entries.push_back({"OnActorRestored", {}}); }
    void OnLearnSkill(platform::Variant a) { entries.push_back({"OnLearnSkill", a}); }
    void OnUnLearnSkill(platform::Variant a) { entries.push_back({"OnUnLearnSkill", a}); }

    // Adds one for each exact match of the name. With OnXPChanged, OnHPChanged, OnXPChanged
    // recorded, asking for OnXPChanged gives 2, and a name never received gives 0.
    std::size_t Count(const std::string& message) const {
        std::size_t n = 0;
        for (const auto& e : entries) n += e.message == message;
        return n;
    }

    // Drops the arguments so that a test can compare the whole sequence with a list of strings,
    // which catches missing, extra and misordered messages at once.
    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        for (const auto& e : entries) out.push_back(e.message);
        return out;
    }
};

// The actor's own steps stay out of these tests: only its object matters here.
class BareActor : public nyxGame::Actor {
public:
    // With these four overrides empty, none of Actor's own versions run for this object. Tests set
    // up the class themselves by calling Init with this actor.
    void OnCreated() override {}
    void OnStarted() override {}
    void FrameStep() override {}
    void LateFrameStep() override {}
};

// A controller whose answers the test chooses.
class ScriptedController : public nyxGame::ActorCharacter {
    NYX_CLASS(ScriptedController, nyxGame::ActorCharacter)
public:
    bool player = false;
    platform::Vector3 velocity{};
    // Answers every move request until the test changes it. A refused request is written to
    // movesTo all the same.
    bool acceptMove = true;
    bool acceptFace = true;
    int stops = 0;
    // Destinations in the order they were asked for; the request's bool argument is not kept.
    std::vector<platform::Vector3> movesTo;
    // One delay for each request to turn, accepted or not. The direction asked for is not kept.
    std::vector<float> faceDelays;

    bool IsPlayer() const override { return player; }
    platform::Vector3 Velocity() const override { return velocity; }
    void Stop() override { ++stops; }
    bool RequestMoveTo(platform::Vector3 p, bool) override {
        movesTo.push_back(p);
        return acceptMove;
    }
    bool RequestFaceDirection(platform::Vector3, float delayAfter) override {
        faceDelays.push_back(delayAfter);
        return acceptFace;
    }
};

// A skill whose state the test sets: busy, in range (with a point to walk
// to), facing, and the target it finds.
class ScriptedSkill : public nyxGame::ActorSkill {
    NYX_CLASS(ScriptedSkill, nyxGame::ActorSkill)
public:
    // Execute sets this to true and nothing in this class sets it back, so a test ends the skill
    // by clearing it. Execute leaves cooling alone.
    bool executing = false;
    bool cooling = false;
    bool inRange = true;
    platform::Vector3 walkTo{};
    bool facing = true;
    bool validTarget = true;
    platform::Ref<nyxGame::Targetable> found;
    int executions = 0;
    // Together with executedTowards this holds the latest execution only; executions tells whether
    // there were earlier ones.
    platform::Ref<nyxGame::Targetable> executedAt;
    platform::Vector3 executedTowards{};

    bool IsExecuting() const override { return executing; }
    bool CoolingDown() const override { return cooling; }
    // The positions passed in are ignored. The walk point is written out even when the answer is
    // true, so a caller's out argument changes in both cases.
    bool DistanceAcceptable(platform::Vector3, platform::Vector3, platform::Vector3, platform::Vector3& out,
                            nyxGame::Targetable*) override {
        out = walkTo;
        return inRange;
    }
    // The direction given back is the positive x axis whatever the positions are, and only the yes
    // or no is scripted.
    bool FacingAcceptable(platform::Vector3, platform::Vector3, platform::Vector3, platform::Vector3& dir) override {
        dir = {1, 0, 0};
        return facing;
    }
    // A null target is refused even while validTarget is true.
    bool IsValidTargetable(nyxGame::Targetable* t, platform::SceneObject*, platform::Vector3, float, int32_t) override {
        return t && validTarget;
    }
    nyxGame::Targetable* FindValidTargetAt(const platform::Ray&) override { return found.Get(); }
    void Execute(nyxGame::Targetable* selected, platform::Vector3 target, platform::Vector3) override {
        ++executions;
        executedAt = selected;
        executedTowards = target;
        executing = true;
    }
};

// The skills database as far as the actor reads it: blueprints in order.
class TestSkillCatalogue : public nyxGame::SkillCatalogue {
    NYX_CLASS(TestSkillCatalogue, nyxGame::SkillCatalogue)
public:
    std::vector<platform::Ref<platform::SceneObject>> skillFabs;
    // Walks the list on every call and returns the first blueprint whose id matches, so with
    // duplicate ids the earlier one wins. Ids match by value, which lets a copied id find its
    // skill.
    nyxGame::ActorSkill* FindSkill(const nyxCommon::UniqueIDPtr& id) override {
        // Answers before the search, so a request without an id cannot match a blueprint that has
        // none either.
        if (nyxGame::IsNoId(id)) return nullptr;
        for (const auto& fab : skillFabs) {
            // Empty list entries and blueprints without a skill component both end up as null here
            // and are passed over.
            nyxGame::ActorSkill* s = fab ? fab->GetComponent<nyxGame::ActorSkill>() : nullptr;
            if (s && s->id == id) return s;
        }
        return nullptr;
    }
};

// Must run before any of these components is added to an object. A new message to record needs
// both a method in MessageRecorder and a Receiver line here, with the same name in the two places.
inline void RegisterActorsTestTypes() {
    platform::Registry& r = platform::Registry::Instance();
    nyxGame::registerActorsTypes(r);
    servicestest::RegisterServicesTestTypes();
    r.Class<MessageRecorder>("ActorsTest.MessageRecorder", "ActorsTest")
        .Receiver("OnAttributeChange", &MessageRecorder::OnAttributeChange)
        .Receiver("OnXPChanged", &MessageRecorder::OnXPChanged)
        .Receiver("OnHPChanged", &MessageRecorder::OnHPChanged)
        .Receiver("OnLevelChanged", &MessageRecorder::OnLevelChanged)
        .Receiver("OnActorReady", &MessageRecorder::OnActorReady)
        .Receiver("OnActorDeath", &MessageRecorder::OnActorDeath)
        .Receiver("OnActorRestored", &MessageRecorder::OnActorRestored)
        .Receiver("OnLearnSkill", &MessageRecorder::OnLearnSkill)
        .Receiver("OnUnLearnSkill", &MessageRecorder::OnUnLearnSkill);
    r.Class<ScriptedController>("ActorsTest.ScriptedController", "ActorsTest");
    r.Class<ScriptedSkill>("ActorsTest.ScriptedSkill", "ActorsTest");
    r.Class<TestSkillCatalogue>("ActorsTest.TestSkillCatalogue", "ActorsTest");
}

class ActorsFixture : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        // Creates the engine that everything below uses, so it comes first.
        EngineFixture::SetUp();
        RegisterActorsTestTypes();
        global = engine->CreateObject("Global")->AddComponent<servicestest::BareGameGlobal>();
        provider = engine->CreateObject("Provider")->AddComponent<servicestest::MemoryProvider>();
        // Provider and slot are set before UpdateMainKey. With these settings a flushed key starts
        // with "0.1.", which the save tests spell out in full.
        global->loadSaveProvider = provider;
        global->loadSaveSlot = 1;
        global->UpdateMainKey();

        settings = engine->AddAsset<nyxGame::DataAsset>("Settings");
        attributesAsset = engine->AddAsset<nyxGame::ActorAttributesAsset>("Attributes");
        classesAsset = engine->AddAsset<nyxGame::ActorClassesAsset>("Classes");
        skillsAsset = engine->AddAsset<TestSkillCatalogue>("Skills");
        settings->AddAsset(attributesAsset);
        settings->AddAsset(classesAsset);
        settings->AddAsset(skillsAsset);
        global->dataAsset = settings;

        // Define appends to attributesAsset, so the asset must exist by now.
        health = Define("Health", "hp");
        experience = Define("Experience", "xp");
        strength = Define("Strength", "str");
        // Marks two of the three definitions as the health and experience of a class, which HP()
        // and XP() return. Strength stays an ordinary attribute. The ids are copied so that the
        // asset does not share an id object with the definition.
        attributesAsset->hpAttribId = health->id->Copy();
        attributesAsset->xpAttribId = experience->id->Copy();
    }
    void TearDown() override {
        // These are static and outlive the test. They are cleared before the engine goes down, so
        // the next test does not start with this one's player or camera.
        nyxGame::Player::Instance = nullptr;
        nyxGame::Player::Camera = nullptr;
        EngineFixture::TearDown();
    }

    // A new attribute definition in the asset.
    nyxGame::ActorAttributePtr Define(const std::string& screenName, const std::string& ident) {
        auto a = std::make_shared<nyxGame::ActorAttribute>();
        a->id = nyxCommon::UniqueID::Create();
        a->def->screenName = screenName;
        a->def->ident = ident;
        // The asset and the caller share this one object, so an edit through health, experience or
        // strength also changes the listed definition.
        attributesAsset->attributes.push_back(a);
        return a;
    }

    // Names the attribute by a copy of its id and sets the starting value. All other settings keep
    // their defaults, such as the maximum of 999.
    static nyxGame::ActorAttributeDataPtr Settings(const nyxGame::ActorAttributePtr& definition, int32_t base) {
        auto d = std::make_shared<nyxGame::ActorAttributeData>();
        d->id = definition->id->Copy();
        d->baseValue = base;
        return d;
    }

    // An actor object "Hero" with a recorder below it, and its class copy
    // as a child object; the class is not yet set up.
    nyxGame::ActorClass* MakeClass(std::vector<nyxGame::ActorAttributeDataPtr> data) {
        platform::SceneObject* hero = engine->CreateObject("Hero");
        // Each call builds another Hero and points actor and recorder at the new one, so after a
        // second call in the same test the fields no longer lead to the first.
        actor = hero->AddComponent<BareActor>();
        platform::SceneObject* ears = engine->CreateObject("Ears");
        ears->SetParent(hero);
        recorder = ears->AddComponent<MessageRecorder>();
        platform::SceneObject* classObject = engine->CreateObject("ActorClass: Warrior");
        classObject->SetParent(hero);
        nyxGame::ActorClass* c = classObject->AddComponent<nyxGame::ActorClass>();
        c->id = nyxCommon::UniqueID::Create();
        c->def->screenName = "Warrior";
        // Only the list is moved. The records in it are shared pointers, so a test that kept its
        // own pointer sees the base value change as the attribute changes it.
        c->attributesInitData = std::move(data);
        return c;
    }

    // A class blueprint listed in the classes asset.
    nyxGame::ActorClass* ClassFab(const std::string& screenName, std::vector<nyxGame::ActorAttributeDataPtr> data) {
        platform::SceneObject* fab = engine->CreateBlueprint(screenName);
        auto* c = fab->AddComponent<nyxGame::ActorClass>();
        c->id = nyxCommon::UniqueID::Create();
        c->def->screenName = screenName;
        c->attributesInitData = std::move(data);
        classesAsset->classFabs.emplace_back(fab);
        // Called again after each addition so that the cache takes in the new blueprint too.
        classesAsset->UpdateCache();
        return c;
    }

    // A skill blueprint listed in the skills asset.
    ScriptedSkill* SkillFab(const std::string& screenName) {
        platform::SceneObject* fab = engine->CreateBlueprint(screenName);
        auto* s = fab->AddComponent<ScriptedSkill>();
        s->id = nyxCommon::UniqueID::Create();
        s->def->screenName = screenName;
        // No cache to refresh here, because FindSkill reads the list itself.
        skillsAsset->skillFabs.emplace_back(fab);
        return s;
    }

    // Plain pointers to the parts of one character, for reading and scripting; the struct owns
    // none of them.
    struct Character {
        platform::SceneObject* object = nullptr;
        nyxGame::PersistableObject* persistable = nullptr;
        nyxGame::Actor* actor = nullptr;
        ScriptedController* controller = nullptr;
        MessageRecorder* recorder = nullptr;
    };

    // A character object: persistable object (with the key given), actor of
    // the class, controller and a recorder below. Nothing has started yet.
    Character MakeCharacter(const std::string& name, const nyxGame::ActorClass* cls, const std::string& key = "") {
        Character ch;
        ch.object = engine->CreateObject(name);
        ch.persistable = ch.object->AddComponent<nyxGame::PersistableObject>();
        // Without a key the name serves as one: MakeCharacter("Hero", cls) saves under "Hero". Two
        // characters of the same name need different keys if their saved data must stay apart.
        ch.persistable->customKey = key.empty() ? name : key;
        ch.persistable->persistPosition = false;
        ch.actor = ch.object->AddComponent<nyxGame::Actor>();
        // With a null class the actor keeps the classId it was constructed with.
        if (cls) ch.actor->classId = cls->id->Copy();
        ch.actor->def->screenName = name;
        ch.controller = ch.object->AddComponent<ScriptedController>();
        platform::SceneObject* ears = engine->CreateObject(name + " Ears");
        ears->SetParent(ch.object);
        ch.recorder = ears->AddComponent<MessageRecorder>();
        return ch;
    }

    // The pending store flushed into the active slot, as an explicit save does.
    void Flush() { global->PendingKeys().PersistData(global->loadSaveMainKey, *provider); }

    servicestest::BareGameGlobal* global = nullptr;
    servicestest::MemoryProvider* provider = nullptr;
    nyxGame::DataAsset* settings = nullptr;
    nyxGame::ActorAttributesAsset* attributesAsset = nullptr;
    nyxGame::ActorClassesAsset* classesAsset = nullptr;
    TestSkillCatalogue* skillsAsset = nullptr;
    nyxGame::ActorAttributePtr health;
    nyxGame::ActorAttributePtr experience;
    nyxGame::ActorAttributePtr strength;
    // Null until MakeClass runs. MakeCharacter leaves this and recorder alone and returns its own
    // pointers in Character.
    BareActor* actor = nullptr;
    MessageRecorder* recorder = nullptr;
};

// The block tests' program: an event "Go" in the state "Idle" of a scripted
// component, on a new object "Obj" or on the object given.
class BlockProgramFixture : public ActorsFixture {
public:
    // Starts a fresh event. It has to come before Add or Val, which put their blocks into evt.
    void NewProgram() {
        evt = std::make_shared<nyxCirqKit::CustomEvent>();
        evt->name = "Go";
        evt->uniqueIdent = nyxCirqKit::EventIdent::Custom;
    }
    template <class T> T* Add() { return evt->AddBlock<T>(); }
    // Makes a value block and fills it in one step, so that it can be used directly as the input
    // of another block.
    template <class H, class V> H* Val(V v) {
        auto* b = Add<H>();
        b->value = v;
        return b;
    }
    // Links the blocks in both directions in the order given. For {a, b, c}, a has no prev, b lies
    // between a and c, and c has no next. Old links of these blocks are overwritten, and an empty
    // chain leaves the event without a first block.
    void Build(const std::vector<nyxCirqKit::nyxBlock*>& chain, platform::SceneObject* on = nullptr) {
        for (std::size_t i = 0; i < chain.size(); ++i) {
            chain[i]->prev = i ? chain[i - 1] : nullptr;
            chain[i]->next = i + 1 < chain.size() ? chain[i + 1] : nullptr;
        }
        evt->firstBlock = chain.empty() ? nullptr : chain.front();
        state = std::make_shared<nyxCirqKit::nyxState>("Idle");
        state->AddEvent(evt, nullptr);
        auto c = std::make_unique<nyxCirqKit::nyxCirq>();
        c->states = {state};
        if (!on) on = engine->CreateObject("Obj");
        // The object takes over the component, and cirq keeps only a plain pointer to it. The
        // states are filled in beforehand, so the component is complete when it is attached.
        cirq = static_cast<nyxCirqKit::nyxCirq*>(on->Attach(std::move(c), true));
    }
    // Needs Build first, since cirq is null until then. It runs the event at once, without waiting
    // for a frame.
    void Go() { cirq->RunEvent(evt.get()); }
    // How many times the error line was logged.
    std::size_t Logged(const std::string& line) const {
        // Only whole lines at error level count; the same text at another level, or inside a
        // longer line, does not.
        const auto errors = log->Messages(platform::LogLevel::Error);
        return static_cast<std::size_t>(std::count(errors.begin(), errors.end(), line));
    }

    std::shared_ptr<nyxCirqKit::nyxEvent> evt;
    std::shared_ptr<nyxCirqKit::nyxState> state;
    nyxCirqKit::nyxCirq* cirq = nullptr;
};

}  // namespace actorstest
