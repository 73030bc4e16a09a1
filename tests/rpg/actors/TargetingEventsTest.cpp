// Targeting, interaction, NPC, spawn-point and area-trigger events on live
// programs: every kind reaches its event with its temporary variables through
// the message or call its raiser uses, the area filters who may set it off,
// and raises with no host or about objects that are gone run nothing.
#include <gtest/gtest.h>

#include <set>

#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "rpg/actors/ActorAreaTrigger.h"
#include "rpg/actors/ActorNPC.h"
#include "rpg/actors/TargetingEvents.h"
#include "rpg/actors/nyxItem.h"
#include "rpg/actors/nyxObject.h"
#include "tests/rpg/actors/RpgEventsTestUtil.h"

namespace rpgeventstest {
namespace {

using nyxGame::ActorAreaTrigger;
using nyxGame::EventHandler_NPC;
using nyxGame::EventHandler_SpawnPoint;
using nyxGame::EventHandler_TATrigger;
using Only = ActorAreaTrigger::TriggerOnlyOn;

// Sets up one object for each role an event can involve, and leaves it to the test to put a
// program on the ones it needs. The object names matter: the expected log texts quote them, and
// the table below picks its host by name.
class TargetingEvents : public RpgEventsFixture {
protected:
    void SetUp() override {
        RpgEventsFixture::SetUp();
        hero = Character("Hero", true);
        heroController = hero->GetComponent<actorstest::ScriptedController>();
        goblin = Character("Goblin", false);
        goblinController = goblin->GetComponent<actorstest::ScriptedController>();
        wolf = Character("Wolf", false);
        chest = engine->CreateObject("Chest");
        chestTarget = chest->AddComponent<nyxGame::nyxObject>();
        loot = engine->CreateObject("Loot");
        lootTarget = loot->AddComponent<nyxGame::nyxItem>();
        stone = engine->CreateObject("Stone");
        stoneTarget = stone->AddComponent<nyxGame::Targetable>();
        orc = engine->CreateObject("Orc");
        // The orc has an actor and a plain ActorCharacter, which lets the spawn event be checked
        // for reporting the actor as data and not the controller it was handed.
        orcActor = orc->AddComponent<actorstest::BareActor>();
        orcController = orc->AddComponent<nyxGame::ActorCharacter>();
        spawner = engine->CreateObject("Spawner");
        area = engine->CreateObject("Area");
        trigger = area->AddComponent<ActorAreaTrigger>();
        // With Any the crate, which is no character, can set off the area in the table test. The
        // filter test puts its own setting in for each case.
        trigger->triggerOnlyOn = Only::Any;
        crate = engine->CreateObject("Crate");
        // The crate has a volume but neither actor nor controller, so the area counts it as a
        // non-character and reports type 0.
        crateVolume = crate->AddComponent<platform::SphereCollider>();
    }

    // A character with an actor, a controller and a volume of its own.
    platform::SceneObject* Character(const std::string& name, bool player) {
        platform::SceneObject* o = engine->CreateObject(name);
        o->AddComponent<actorstest::BareActor>();
        // The player flag is what separates the hero from the goblin and the wolf: the area
        // reports type 1 for a player and 2 for another character.
        o->AddComponent<actorstest::ScriptedController>()->player = player;
        o->AddComponent<platform::SphereCollider>();
        return o;
    }
    static nyxGame::Actor* ActorOf(platform::SceneObject* o) { return o->GetComponent<nyxGame::Actor>(); }
    static platform::Collider& Volume(platform::SceneObject* o) { return *o->GetComponent<platform::Collider>(); }

    // What the controller sends with "OnDetectCharacters".
    static Variant Detected(const std::vector<std::pair<platform::SceneObject*, float>>& found) {
        // The entries are shared pointers, so the list can be kept in a Variant and sent after one
        // of its characters has been destroyed.
        std::vector<std::shared_ptr<nyxGame::NPCDetectedTarget>> list;
        for (const auto& [o, distance] : found) {
            auto d = std::make_shared<nyxGame::NPCDetectedTarget>();
            // A null object makes an entry without a character.
            d->chara = o ? o->GetComponent<nyxGame::ActorCharacter>() : nullptr;
            d->distance = distance;
            list.push_back(d);
        }
        // The conversion goes through the traits of this exact list type, because the handler
        // answers other content, such as a number, with a warning and runs nothing.
        return platform::VariantTraits<decltype(list)>::To(list);
    }

    // These pointers are filled by SetUp and do not follow an object's end. A test that destroys
    // one and still needs to refer to it takes a platform::Ref first.
    platform::SceneObject* hero = nullptr;
    actorstest::ScriptedController* heroController = nullptr;
    platform::SceneObject* goblin = nullptr;
    actorstest::ScriptedController* goblinController = nullptr;
    platform::SceneObject* wolf = nullptr;
    platform::SceneObject* chest = nullptr;
    nyxGame::nyxObject* chestTarget = nullptr;
    platform::SceneObject* loot = nullptr;
    nyxGame::nyxItem* lootTarget = nullptr;
    platform::SceneObject* stone = nullptr;
    nyxGame::Targetable* stoneTarget = nullptr;
    platform::SceneObject* orc = nullptr;
    actorstest::BareActor* orcActor = nullptr;
    nyxGame::ActorCharacter* orcController = nullptr;
    platform::SceneObject* spawner = nullptr;
    platform::SceneObject* area = nullptr;
    ActorAreaTrigger* trigger = nullptr;
    platform::SceneObject* crate = nullptr;
    platform::SphereCollider* crateVolume = nullptr;
};

// Gives null when the host has no such handler. The raises test for that, since the table test
// fires them at hosts that carry a different handler.
template <class H> H* On(platform::SceneObject& host) { return host.GetComponent<H>(); }

// Each raise reaches `host` the way its raiser does: a message, a direct
// call of the handler on it, or the engine's trigger step.
using Raise = std::function<void(TargetingEvents&, platform::SceneObject& host)>;

// One event kind: how it is registered, where its program sits, how it is raised and what its run
// must see. The last two are functions because the rows are built before a fixture exists; they
// get the fixture and read its objects when the test runs.
struct Row {
    // Also serves as the test's name suffix, so it has to be unique and made of letters, digits
    // and underscores.
    const char* cls;
    // Not unique: the Object and Actor kinds of "On Interact" share it, as do those of "On
    // Interact Stopped", and the group tells them apart.
    const char* ident;
    const char* group;
    const char* handler;
    const char* where;  // the object that holds the program
    Raise raise;
    std::function<std::vector<VarCheck>(const TargetingEvents&)> vars;
};

// Found by GoogleTest through the argument type; it prints the class name where the default would
// dump the bytes of the row.
void PrintTo(const Row& r, std::ostream* os) { *os << r.cls; }

// Holds the rows in a class derived from the fixture, because the lambdas in Rows() read the
// fixture's protected members.
class TargetingTable : public TargetingEvents {
public:
    // Static, since GoogleTest calls it while registering the tests, before SetUp has made any
    // object. No row may therefore capture a fixture pointer; it has to go through the argument it
    // is given.
    static std::vector<Row> Rows() {
        using F = TargetingTable;
        auto interact = [](const char* message) {
            return [message](TargetingEvents& e, platform::SceneObject& host) {
                // Protected members of TargetingEvents can be reached from here only through the
                // derived type, hence the cast. It holds because the table's raises are run by
                // TargetingKindsTest, which derives from F.
                auto& f = static_cast<F&>(e);
                host.BroadcastMessage(message, Variant(static_cast<platform::Object*>(f.heroController)));
            };
        };
        auto heroVars = [](const TargetingEvents& e) {
            const auto& f = static_cast<const F&>(e);
            return std::vector<VarCheck>{{"character", VariableType::WorldObject, Is(f.hero)},
                                         {"characterData", VariableType::AssetObject, Is(ActorOf(f.hero))}};
        };
        // Takes the handler's step as a member pointer, so that enter, exit and stay share one
        // raise. The step is called directly, with no physics world involved.
        auto step = [](void (EventHandler_TATrigger::*fn)(platform::Collider&)) {
            return [fn](TargetingEvents& e, platform::SceneObject& host) {
                auto& f = static_cast<F&>(e);
                // A host without the area handler is passed over, which happens whenever this
                // raise is tried on the hero, the chest, the orc or the spawner.
                if (auto* h = On<EventHandler_TATrigger>(host)) (h->*fn)(*f.crateVolume);
            };
        };
        auto crateVars = [](const TargetingEvents& e) {
            return std::vector<VarCheck>{{"type", VariableType::Int, IsInt(0)},
                                         {"obj", VariableType::WorldObject, Is(static_cast<const F&>(e).crate)}};
        };

        return {
            {"ActorMakesSelectionEvent", "On Actor makes Selection", "nyxRPG/Actor", "EventHandler_Targeting", "Hero",
             [](TargetingEvents& e, platform::SceneObject& host) {
                 host.BroadcastMessage("OnTargetSelected",
                                       Variant(static_cast<platform::Object*>(static_cast<F&>(e).goblinController)));
             },
             [](const TargetingEvents& e) {
                 const auto& f = static_cast<const F&>(e);
                 // The target is reported twice, as the world object and as its data. For a
                 // character the data is the actor component, not the controller that was sent,
                 // and the type code is 1.
                 return std::vector<VarCheck>{{"target", VariableType::WorldObject, Is(f.goblin)},
                                              {"targetData", VariableType::AssetObject, Is(ActorOf(f.goblin))},
                                              {"targetType", VariableType::Int, IsInt(1)}};
             }},
            {"ActorClearsSelectionEvent", "On Actor clears Selection", "nyxRPG/Actor", "EventHandler_Targeting", "Hero",
             [](TargetingEvents& e, platform::SceneObject& host) {
                 host.BroadcastMessage("OnTargetCleared",
                                       Variant(static_cast<platform::Object*>(static_cast<F&>(e).chestTarget)));
             },
             [](const TargetingEvents& e) {
                 const auto& f = static_cast<const F&>(e);
                 // For a target that is no character the data is the targetable component itself;
                 // an nyxObject has type code 2.
                 return std::vector<VarCheck>{{"target", VariableType::WorldObject, Is(f.chest)},
                                              {"targetData", VariableType::AssetObject, Is(f.chestTarget)},
                                              {"targetType", VariableType::Int, IsInt(2)}};
             }},
            // An item target: its type value is 4, its code 3.
            {"ActorInteractsWithEvent", "On Actor Starts Interaction", "nyxRPG/Actor", "EventHandler_Targeting", "Hero",
             [](TargetingEvents& e, platform::SceneObject& host) {
                 host.BroadcastMessage("OnInteractStarted",
                                       Variant(static_cast<platform::Object*>(static_cast<F&>(e).lootTarget)));
             },
             [](const TargetingEvents& e) {
                 const auto& f = static_cast<const F&>(e);
                 return std::vector<VarCheck>{{"target", VariableType::WorldObject, Is(f.loot)},
                                              {"targetData", VariableType::AssetObject, Is(f.lootTarget)},
                                              {"targetType", VariableType::Int, IsInt(3)}};
             }},
            {"ActorInteractStoppedWithEvent", "On Actor Stopped Interaction", "nyxRPG/Actor", "EventHandler_Targeting",
             "Hero",
             [](TargetingEvents& e, platform::SceneObject& host) {
                 host.BroadcastMessage("OnInteractStopped",
                                       Variant(static_cast<platform::Object*>(static_cast<F&>(e).stoneTarget)));
             },
             [](const TargetingEvents& e) {
                 const auto& f = static_cast<const F&>(e);
                 // The stone has a plain Targetable, whose type is Unknown with the value 1024,
                 // but the event reports code 0.
                 return std::vector<VarCheck>{{"target", VariableType::WorldObject, Is(f.stone)},
                                              {"targetData", VariableType::AssetObject, Is(f.stoneTarget)},
                                              {"targetType", VariableType::Int, IsInt(0)}};
             }},
            {"ObjectOnInteractEvent", "On Interact", "nyxRPG/Object", "EventHandler_ObjectInteract", "Chest",
             interact("OnInteract"), heroVars},
            {"ActorOnInteractEvent", "On Interact", "nyxRPG/Actor", "EventHandler_ObjectInteract", "Chest",
             interact("OnInteract"), heroVars},
            {"ObjectOnInteractStoppedEvent", "On Interact Stopped", "nyxRPG/Object", "EventHandler_ObjectInteract",
             "Chest", interact("OnInteractStop"), heroVars},
            {"ActorOnInteractStoppedEvent", "On Interact Stopped", "nyxRPG/Actor", "EventHandler_ObjectInteract",
             "Chest", interact("OnInteractStop"), heroVars},
            {"NPCAIThinkEvent", "On AI Think", "nyxRPG/NPC", "EventHandler_NPC", "Orc",
             [](TargetingEvents&, platform::SceneObject& host) {
                 // Thinking is raised by a direct call, not by a message, so it reaches only the
                 // handler on the host itself.
                 if (auto* h = On<EventHandler_NPC>(host)) h->OnAIThink();
             },
             [](const TargetingEvents&) { return std::vector<VarCheck>{}; }},
            {"NPCDetectEvent", "On Detect Characters", "nyxRPG/NPC", "EventHandler_NPC", "Orc",
             [](TargetingEvents& e, platform::SceneObject& host) {
                 auto& f = static_cast<F&>(e);
                 // The hero is both first in the list and nearest, at 2, so it is the expected
                 // "closest"; "total" counts all three entries.
                 host.BroadcastMessage("OnDetectCharacters", Detected({{f.hero, 2}, {f.goblin, 4}, {f.wolf, 9}}));
             },
             [](const TargetingEvents& e) {
                 return std::vector<VarCheck>{{"closest", VariableType::WorldObject, Is(static_cast<const F&>(e).hero)},
                                              {"total", VariableType::Int, IsInt(3)}};
             }},
            {"SpawnCreatedNPCEvent", "On Created NPC", "nyxRPG/SpawnPoint", "EventHandler_SpawnPoint", "Spawner",
             [](TargetingEvents& e, platform::SceneObject& host) {
                 if (auto* h = On<EventHandler_SpawnPoint>(host)) h->OnCreatedNPC(static_cast<F&>(e).orcController);
             },
             [](const TargetingEvents& e) {
                 const auto& f = static_cast<const F&>(e);
                 // The event gets the controller and reports its object as "npc" and the actor on
                 // that object as "npcData".
                 return std::vector<VarCheck>{{"npc", VariableType::WorldObject, Is(f.orc)},
                                              {"npcData", VariableType::AssetObject, Is(f.orcActor)}};
             }},
            {"TA_TriggerEnterEvent", "On AreaTrigger Enter", "Trigger/Area Trigger", "EventHandler_TATrigger", "Area",
             step(&EventHandler_TATrigger::OverlapBeganStep), crateVars},
            {"TA_TriggerExitEvent", "On AreaTrigger Exit", "Trigger/Area Trigger", "EventHandler_TATrigger", "Area",
             step(&EventHandler_TATrigger::OverlapEndedStep), crateVars},
            {"TA_TriggerStayEvent", "On AreaTrigger Stay", "Trigger/Area Trigger", "EventHandler_TATrigger", "Area",
             step(&EventHandler_TATrigger::OverlapStayStep), crateVars},
        };
    }

    // Knows just the five objects that the rows name as hosts. A row with another name gets null
    // and fails at the host assertion until the object is added to this list.
    platform::SceneObject* Where(const std::string& name) const {
        for (platform::SceneObject* o : {hero, chest, orc, spawner, area}) {
            if (o->name() == name) return o;
        }
        return nullptr;
    }
};

class TargetingKindsTest : public TargetingTable, public ::testing::WithParamInterface<Row> {};

// Puts a program with a single event of the row's kind on the row's host, fires the raises of the
// whole table at that host and expects one run. This shows both that the kind hears its own raise
// and that it ignores the others, including those that arrive at the same handler.
TEST_P(TargetingKindsTest, ReachTheirEventWithTheirVariables) {
    const Row& row = GetParam();
    auto evt = Kind(row.cls, "Probe");
    ASSERT_TRUE(evt) << "kind not registered";
    ExpectKind(*evt, row.ident, row.group, row.handler);

    platform::SceneObject* host = Where(row.where);
    ASSERT_TRUE(host);
    auto s = State("Watch");
    // The event is handed over to the state here, so the checks on evt itself have to come before
    // this line.
    Add(*s, std::move(evt));
    nyxCirq* c = Script(host, {s});
    // Only the area's trigger steps need the object kept active.
    EXPECT_EQ(c->NeedObjectActive, std::string(row.handler) == "EventHandler_TATrigger");
    // The handler is found through the type the event asks for. The test did not add it, so
    // finding it shows that placing the program put it on the host.
    auto* handler = static_cast<nyxCirqKit::nyxEventHandler*>(host->GetComponent(*s->Events(c)[0]->HandlerType()));
    ASSERT_TRUE(handler);
    EXPECT_TRUE(handler->enabled());
    // The area handler looks for its ActorAreaTrigger at start, so a frame has to pass before the
    // first step is raised.
    Frames(1);

    // Every raise of the table, once per ident: only this kind's runs the probe.
    std::set<std::string> raised;
    for (const Row& other : Rows()) {
        // insert() reports true just for the first row with an ident. The 14 rows have 12 idents;
        // raising "On Interact" for both of its rows would send the same message twice and run the
        // probe twice.
        if (raised.insert(other.ident).second) other.raise(*this, *host);
    }
    ASSERT_EQ(seen.size(), 1u) << "runs of the probe";
    ExpectVars(seen[0], row.vars(*this));
    // Raises for which the program has no event must be quiet too. On the hero, for example, the
    // same handler gets the messages for cleared selections and interactions and logs nothing
    // about them.
    EXPECT_TRUE(log->Messages(platform::LogLevel::Warning).empty());
    EXPECT_TRUE(log->Messages(platform::LogLevel::Error).empty());
}

// Names each test after its event class, so that a failing kind can be read from the test name and
// picked with a filter.
INSTANTIATE_TEST_SUITE_P(All, TargetingKindsTest, ::testing::ValuesIn(TargetingTable::Rows()),
                         [](const auto& info) { return std::string(info.param.cls); });

// ---- the area's filter ----

TEST_F(TargetingEvents, TheAreaLetsInWhomItsSettingAllows) {
    struct Case {
        Only only;
        const char* who;
        int32_t type;  // -1: nothing runs
    };
    // Type 0 is a non-character, 1 the player and 2 another character. Each of the four settings
    // meets all three visitors; the goblin under Player and the hero under NPC are characters that
    // are still turned away.
    const std::vector<Case> cases = {
        {Only::Any, "Crate", 0},
        {Only::Any, "Hero", 1},
        {Only::Any, "Goblin", 2},
        {Only::Player, "Crate", -1},
        {Only::Player, "Hero", 1},
        {Only::Player, "Goblin", -1},
        {Only::NPC, "Crate", -1},
        {Only::NPC, "Hero", -1},
        {Only::NPC, "Goblin", 2},
        {Only::AnyExcludeNonCharacter, "Crate", -1},
        {Only::AnyExcludeNonCharacter, "Hero", 1},
        {Only::AnyExcludeNonCharacter, "Goblin", 2},
        // A setting outside the four lets in every character.
        {static_cast<Only>(7), "Crate", -1},
        {static_cast<Only>(7), "Goblin", 2},
    };
    auto s = State("Watch");
    Add(*s, "TA_TriggerEnterEvent", "Enter");
    Script(area, {s});
    auto* h = area->GetComponent<EventHandler_TATrigger>();
    ASSERT_TRUE(h);
    // Lets the handler start and find the trigger on its object; the next line makes sure it did,
    // since without it no case could run an event.
    Frames(1);
    ASSERT_EQ(h->at.Get(), trigger);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.who) + " with setting " + std::to_string(static_cast<int>(c.only)));
        seen.clear();
        // The setting is changed long after start, so the handler has to read it at each step and
        // may not keep a copy from when it found the trigger.
        trigger->triggerOnlyOn = c.only;
        // Compares with std::string so that the text counts; two const char pointers would be
        // compared by address.
        platform::SceneObject* who = c.who == std::string("Crate") ? crate : c.who == std::string("Hero") ? hero : goblin;
        h->OverlapBeganStep(Volume(who));
        if (c.type < 0) {
            EXPECT_TRUE(seen.empty());
        } else {
            ASSERT_EQ(seen.size(), 1u);
            ExpectVars(seen[0], {{"type", VariableType::Int, IsInt(c.type)}, {"obj", VariableType::WorldObject, Is(who)}});
        }
    }
}

TEST_F(TargetingEvents, TheEnginesTriggerNotificationsReachTheArea) {
    engine->SetFrameTime(0.02);
    engine->AddService<platform::PhysicsWorld>(*engine);
    platform::SceneObject* zone = engine->CreateObject("Zone");
    auto* box = zone->AddComponent<platform::BoxCollider>();
    // Centred on the origin and 2 wide, the box reaches from -1 to 1, so a body at x = 10 is well
    // outside and one at the origin is inside.
    box->size = {2, 2, 2};
    box->isTrigger = true;
    zone->AddComponent<ActorAreaTrigger>()->triggerOnlyOn = Only::AnyExcludeNonCharacter;
    auto s = State("Watch");
    Add(*s, "TA_TriggerEnterEvent", "Enter");
    Add(*s, "TA_TriggerExitEvent", "Exit");
    Script(zone, {s});

    // Makes a body that waits outside the zone. Gravity is off so that it moves only when the test
    // sets its position, and the controller is what makes it a character.
    auto body = [this](const std::string& name, bool character, bool player) {
        platform::SceneObject* o = engine->CreateObject(name);
        o->transform().SetPosition({10, 0, 0});
        o->AddComponent<platform::SphereCollider>();
        o->AddComponent<platform::Rigidbody>()->useGravity = false;
        if (character) o->AddComponent<actorstest::ScriptedController>()->player = player;
        return o;
    };
    platform::SceneObject* box2 = body("FallingCrate", false, false);
    platform::SceneObject* player = body("Player", true, true);
    Frames(2);
    // The bodies go in and out one after the other. Several frames follow each move, so that the
    // engine can notice the overlap beginning or ending before the next one.
    for (platform::SceneObject* o : {box2, player}) {
        o->transform().SetPosition({0, 0, 0});
        Frames(3);
        o->transform().SetPosition({10, 0, 0});
        Frames(3);
    }
    // Four crossings give two runs: the area's setting shuts out the crate, so both events belong
    // to the player.
    EXPECT_EQ(Names(), (std::vector<std::string>{"Enter", "Exit"}));
    ASSERT_EQ(seen.size(), 2u);
    ExpectVars(seen[0], {{"type", VariableType::Int, IsInt(1)}, {"obj", VariableType::WorldObject, Is(player)}});
}

TEST_F(TargetingEvents, AnAreaHandlerWithoutAnAreaTriggerSaysSoOnceAndRunsNothing) {
    platform::SceneObject* plain = engine->CreateObject("Plain");
    auto s = State("Watch");
    Add(*s, "TA_TriggerEnterEvent", "Enter");
    Add(*s, "TA_TriggerStayEvent", "Stay");
    Script(plain, {s});
    Frames(2);
    plain->AddComponent<ActorAreaTrigger>();  // found only at start
    auto* h = plain->GetComponent<EventHandler_TATrigger>();
    ASSERT_TRUE(h);
    h->OverlapBeganStep(*crateVolume);
    h->OverlapStayStep(*crateVolume);
    EXPECT_TRUE(seen.empty());
    // The list must match exactly: two steps with two kinds of event still leave a single error,
    // and adding the trigger after start changes nothing.
    EXPECT_EQ(log->Messages(platform::LogLevel::Error),
              (std::vector<std::string>{
                  "The Area Trigger Events can only function if they are in a Cirq object placed on an Area Trigger."}));
}

// ---- where the programs sit ----

TEST_F(TargetingEvents, BothInteractKindsOfOneStateRunInStateOrder) {
    auto s = State("Watch");
    // The Actor kind is added first here, the reverse of the table's order, so the result shows
    // that the order in the state decides and not the kind.
    Add(*s, "ActorOnInteractEvent", "AsActor");
    Add(*s, "ObjectOnInteractEvent", "AsObject");
    Script(chest, {s});
    chest->BroadcastMessage("OnInteract", Variant(static_cast<platform::Object*>(heroController)));
    EXPECT_EQ(Names(), (std::vector<std::string>{"AsActor", "AsObject"}));
}

TEST_F(TargetingEvents, ProgramsBelowTheCharacterHearItsMessages) {
    platform::SceneObject* below = engine->CreateObject("Below");
    // The program sits on a child, and the message is sent to the parent. BroadcastMessage passes
    // it down, so a character's logic can live on objects below it.
    below->SetParent(hero);
    auto s = State("Watch");
    Add(*s, "ActorMakesSelectionEvent", "Below");
    Script(below, {s});
    platform::SceneObject* brain = engine->CreateObject("Brain");
    brain->SetParent(orc);
    auto b = State("Watch");
    Add(*b, "NPCDetectEvent", "Detect");
    Script(brain, {b});

    hero->BroadcastMessage("OnTargetSelected", Variant(static_cast<platform::Object*>(goblinController)));
    orc->BroadcastMessage("OnDetectCharacters", Detected({{goblin, 1}}));
    EXPECT_EQ(Names(), (std::vector<std::string>{"Below", "Detect"}));
    ASSERT_EQ(seen.size(), 2u);
    // The list held the goblin alone, so the total is 1; the value is compared as text.
    EXPECT_EQ(seen[1].vars.at("total").second.ToText(), "1");
}

TEST_F(TargetingEvents, ARaiseRunsTheWholeListEvenWhenARunSwitchesState) {
    auto a = State("A");
    auto b = State("B");
    nyxCirq* host = nullptr;
    // Captures host by reference because Script gives it its value only after this callback has
    // been made. The event runs later, in the raise, when the pointer is set.
    Add(*a, "NPCAIThinkEvent", "Switches", [&host](nyxEvent&) { host->SetState("B"); });
    Add(*a, "NPCAIThinkEvent", "StillRuns");
    Add(*b, "NPCAIThinkEvent", "NewState");
    host = Script(orc, {a, b});
    auto* h = orc->GetComponent<EventHandler_NPC>();
    ASSERT_TRUE(h);
    // The run of the first event switches to state B in the middle of the raise. The second event
    // of A still runs, and the event of B waits for the next raise, so one raise never mixes two
    // states.
    h->OnAIThink();
    EXPECT_EQ(Names(), (std::vector<std::string>{"Switches", "StillRuns"}));
}

// ---- hosts and objects that are gone ----

TEST_F(TargetingEvents, AHandlerWithoutAScriptedComponentSaysSoAndRunsNothing) {
    // The handlers are added by hand here, without a program, so there is no nyxCirq on the object
    // for them to use.
    hero->AddComponent<nyxGame::EventHandler_Targeting>();
    auto* npc = orc->AddComponent<EventHandler_NPC>();
    // The warnings come when the handlers start, before anything is raised.
    Frames(1);
    EXPECT_TRUE(log->Contains(
        platform::LogLevel::Warning,
        "[EventHandler_Targeting] on [Hero] found no nyxCirq on its object; its events will not run."));
    EXPECT_TRUE(log->Contains(platform::LogLevel::Warning,
                              "[EventHandler_NPC] on [Orc] found no nyxCirq on its object; its events will not run."));
    hero->BroadcastMessage("OnTargetSelected", Variant(static_cast<platform::Object*>(goblinController)));
    npc->OnAIThink();
    orc->BroadcastMessage("OnDetectCharacters", Detected({{goblin, 1}}));
    EXPECT_TRUE(seen.empty());
}

TEST_F(TargetingEvents, ARaiseAboutAnObjectThatIsGoneRunsNothing) {
    auto s = State("Watch");
    Add(*s, "ActorMakesSelectionEvent", "Selected");
    Script(hero, {s});
    auto n = State("Watch");
    Add(*n, "NPCDetectEvent", "Detect");
    Script(orc, {n});
    auto p = State("Watch");
    Add(*p, "SpawnCreatedNPCEvent", "Created");
    Script(spawner, {p});
    auto i = State("Watch");
    Add(*i, "ObjectOnInteractEvent", "Interact");
    Script(chest, {i});

    // A Ref follows the life of its object and turns false once it is gone, so it can be sent
    // after the goblin's end, where goblinController could not.
    const platform::Ref<nyxGame::Targetable> target(goblinController);
    // Built while the goblin still exists, because Detected reads the controller from the object.
    const Variant detected = Detected({{goblin, 1}, {wolf, 2}});
    engine->Destroy(goblin);
    // Destroy takes effect in the next frame; without this step the goblin would still be there
    // for the raises below.
    Frames(1);
    ASSERT_FALSE(target);
    hero->BroadcastMessage("OnTargetSelected", Variant(target));
    // The wolf at distance 2 is still alive, but the nearest entry is the lost goblin, and the
    // event is dropped rather than passed on to the next character.
    orc->BroadcastMessage("OnDetectCharacters", detected);
    spawner->GetComponent<EventHandler_SpawnPoint>()->OnCreatedNPC(nullptr);
    chest->BroadcastMessage("OnInteract", Variant());
    EXPECT_TRUE(seen.empty());
    // Four raises give four warnings in the order they were made. Each names the handler, the
    // object it sits on and the event, and the exact match means that nothing else was logged as a
    // warning.
    EXPECT_EQ(log->Messages(platform::LogLevel::Warning),
              (std::vector<std::string>{
                  "[EventHandler_Targeting] on [Hero] \"On Actor makes Selection\" was raised for a target that no "
                  "longer exists; no event ran.",
                  "[EventHandler_NPC] on [Orc] \"On Detect Characters\" was raised for a character that no longer "
                  "exists; no event ran.",
                  "[EventHandler_SpawnPoint] on [Spawner] \"On Created NPC\" was raised for a character that no "
                  "longer exists; no event ran.",
                  "[EventHandler_ObjectInteract] on [Chest] \"On Interact\" was raised for a character that no longer "
                  "exists; no event ran."}));
}

TEST_F(TargetingEvents, DetectionNeedsAListAndAnEmptyOneRunsNothing) {
    auto n = State("Watch");
    Add(*n, "NPCDetectEvent", "Detect");
    Script(orc, {n});
    // Finding nobody is an ordinary result and passes without a warning.
    orc->BroadcastMessage("OnDetectCharacters", Detected({}));
    EXPECT_TRUE(log->Messages(platform::LogLevel::Warning).empty());
    // A number in place of the list is a mistake by the sender, so it is reported, and the value
    // is not taken for a count.
    orc->BroadcastMessage("OnDetectCharacters", Variant(int32_t(3)));
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(log->Messages(platform::LogLevel::Warning),
              (std::vector<std::string>{
                  "[EventHandler_NPC] \"On Detect Characters\" needs the list of detected characters; no event ran."}));
}

TEST_F(TargetingEvents, WhenTheHostIsGoneItsEventsAreDroppedOnce) {
    auto s = State("Watch");
    Add(*s, "TA_TriggerStayEvent", "Stay");
    nyxCirq* host = Script(area, {s});
    Frames(1);
    auto* h = area->GetComponent<EventHandler_TATrigger>();
    ASSERT_TRUE(h);
    // Destroys only the nyxCirq component. The area object and its handler stay, so h can still be
    // called and has to find out that its host is gone.
    engine->DestroyNow(host);
    // Drops what was logged up to here, so that the list below holds only what the two steps
    // report.
    log->Clear();
    h->OverlapStayStep(*crateVolume);
    // The second step is dropped as well but adds no further warning; otherwise a stay event,
    // raised over and over, would flood the log.
    h->OverlapStayStep(*crateVolume);
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(log->Messages(platform::LogLevel::Warning),
              (std::vector<std::string>{
                  "[EventHandler_TATrigger] on [Area] has no nyxCirq to run its events; they were dropped."}));
}

}  // namespace
}  // namespace rpgeventstest
