// Actor, attribute, faction and roster events on live programs: every kind
// reaches its event from its real raiser with its temporary variables, the
// announcements come in order, state switches end or keep the running list,
// and raises with no host, on a removed object, without their subject or
// from inside their own run stay safe.
#include <gtest/gtest.h>

#include <functional>

#include "cirq/CommonEvents.h"
#include "cirq/nyxCirq.h"
#include "rpg/actors/ActorEventHandlers.h"
#include "rpg/actors/PlayerManager.h"
#include "tests/rpg/actors/ActorsTestUtil.h"
#include "tests/rpg/actors/RpgEventsTestUtil.h"

using namespace nyxGame;
using actorstest::ActorsFixture;
using nyxCirqKit::nyxCirq;
using nyxCirqKit::nyxEvent;
using nyxCirqKit::nyxState;
using nyxCirqKit::VariableType;
using platform::LogLevel;
using platform::Variant;

namespace {

using rpgeventstest::ExpectKind;
using rpgeventstest::ExpectVars;
using rpgeventstest::Is;
using rpgeventstest::IsBool;
using rpgeventstest::IsFloat;
using rpgeventstest::IsInt;
using rpgeventstest::IsPlain;
using rpgeventstest::IsText;
using rpgeventstest::Seen;
using rpgeventstest::VarCheck;
using Runs = std::vector<std::vector<VarCheck>>;

// Builds the six expected variables of an attribute announcement, shared by the attribute, HP and
// XP kinds. Value and consumable are the state after the change, and the two deltas are new minus
// old: health 20 losing 5 consumable points gives 20, 15, true, 0, -5.
std::vector<VarCheck> AttributeVars(const ActorAttribute* a, float value, float consumable, bool wentDown,
                                    float deltaVal, float deltaCVal) {
    return {{"attrib", VariableType::SystemObject, IsPlain(a)},
            {"attribValue", VariableType::Float, IsFloat(value)},
            {"attribConsumable", VariableType::Float, IsFloat(consumable)},
            {"wentDown", VariableType::Bool, IsBool(wentDown)},
            {"deltaVal", VariableType::Float, IsFloat(deltaVal)},
            {"deltaCVal", VariableType::Float, IsFloat(deltaCVal)}};
}

// Holds the scene builders and the objects they leave behind. hero, manager and roster are filled
// by their own scene, so a test calls the matching builder before it raises anything. The builders
// are public because the lambdas in kRows use them from outside the class.
class ActorEvents : public rpgeventstest::RpgEventsFixture {
public:
    // The table of kinds below reaches into the fixture.
    using ActorsFixture::experience;
    using ActorsFixture::Frames;
    using ActorsFixture::health;
    using ActorsFixture::strength;

protected:
    void SetUp() override {
        RpgEventsFixture::SetUp();
        // These start values are what the expected numbers count from, for instance 5 + 3 = 8 when
        // strength is raised by 3.
        warrior = ClassFab("Warrior", {Settings(health, 20), Settings(experience, 0), Settings(strength, 5)});
        fireball = SkillFab("Fireball");
    }

public:
    // Scenes, each with its program. A started, ready warrior.
    nyxCirq* HeroScene(std::vector<std::shared_ptr<nyxState>> states) {
        hero = MakeCharacter("Hero", warrior);
        // The program is attached before the frames run, so that the ready announcement, which
        // comes once, finds its event in place.
        nyxCirq* c = Script(hero.object, std::move(states));
        Frames(3);
        return c;
    }
    // Finds the hero's own attribute, in the class the actor made for itself, from the shared
    // definition's id. The result is dereferenced unchecked: the class copy must exist, which
    // takes a frame after MakeCharacter, and it must list the attribute.
    ActorAttribute& Attr(const ActorAttributePtr& definition) {
        return *hero.actor->actorClass()->GetAttribute(definition->id);
    }
    // The faction manager's program with two factions, Town and Wolves.
    nyxCirq* FactionScene(std::vector<std::shared_ptr<nyxState>> states) {
        platform::SceneObject* o = engine->CreateObject("Manager");
        nyxCirq* c = Script(o, std::move(states));
        manager = o->AddComponent<ActorFactionManager>();
        manager->cirq = c;
        for (const char* name : {"Town", "Wolves"}) {
            auto f = std::make_shared<ActorFaction>();
            f->id = nyxCommon::UniqueID::Create();
            f->def->screenName = name;
            // One status and one rep variable per faction index, 0 for Town and 1 for Wolves, so
            // both lists are as long as the list of factions.
            f->statusTo = {StatusTowardsOther::Friendly, StatusTowardsOther::Neutral};
            auto rep = std::make_shared<FactionVarList>();
            rep->name = "rep";
            for (int i = 0; i < 2; ++i) rep->vars.push_back(std::make_shared<nyxCirqKit::nyxVar>("rep"));
            f->varListDef.push_back(rep);
            manager->definedFactions.push_back(f);
        }
        // The definitions go in before this frame, and Faction() reads the separate live list
        // afterwards.
        Frames(1);
        return c;
    }
    ActorFaction& Faction(int i) { return *manager->factions[static_cast<std::size_t>(i)]; }
    // The roster's program; the roster spawns a peasant by default.
    nyxCirq* RosterScene(std::vector<std::shared_ptr<nyxState>> states) {
        platform::SceneObject* o = engine->CreateObject("Roster");
        roster = o->AddComponent<PlayerManager>();
        roster->defaultPlayerFab = engine->CreateBlueprint("Peasant");
        nyxCirq* c = Script(o, std::move(states));
        Frames(1);
        return c;
    }

    ActorClass* warrior = nullptr;
    actorstest::ScriptedSkill* fireball = nullptr;
    Character hero;
    ActorSkill* learned = nullptr;
    ActorFactionManager* manager = nullptr;
    PlayerManager* roster = nullptr;
};

// ---- every kind, from its real raiser ----

struct Row {
    const char* cls;
    const char* group;
    const char* handler;
    const char* ident;
    // Builds the scene around the program with the probe and raises.
    std::function<nyxCirq*(ActorEvents&, std::shared_ptr<nyxState>)> raise;
    // One entry per run the probe must make.
    std::function<Runs(ActorEvents&)> want;
};

// googletest finds this by argument-dependent lookup and prints the class name for a parameter,
// where it would otherwise dump the bytes of the row.
void PrintTo(const Row& r, std::ostream* os) { *os << r.cls; }

class ActorEventKinds : public ActorEvents, public ::testing::WithParamInterface<Row> {};

// Takes one row through the whole path: make the event by name, put it in a state, let the row
// build the scene and raise, then compare each recorded run with the expected one. The raise
// happens inside row.raise, so the recording is complete by the time the host is returned.
TEST_P(ActorEventKinds, ReachTheirEventFromTheirRaiserWithTheirVariables) {
    const Row& row = GetParam();
    auto evt = Kind(row.cls, "Probe");
    ASSERT_TRUE(evt) << "kind not registered";
    ExpectKind(*evt, row.ident, row.group, row.handler);

    auto s = State("Watch");
    nyxEvent* probe = Add(*s, evt);
    nyxCirq* host = row.raise(*this, s);
    ASSERT_TRUE(host);
    EXPECT_FALSE(host->NeedObjectActive) << "these handlers leave it alone";
    // The test adds no handler itself; it looks on the program's object for the type that the
    // event names. The lookup by runtime type returns a general pointer, which makes the cast
    // needed.
    auto* handler = static_cast<nyxCirqKit::nyxEventHandler*>(host->gameObject().GetComponent(*probe->HandlerType()));
    ASSERT_TRUE(handler);
    EXPECT_TRUE(handler->enabled());

    // want is called after the raise because it reads pointers that exist only then, such as the
    // learned skill or an attribute of the hero's class.
    const Runs want = row.want(*this);
    const std::vector<Seen> runs = Of("Probe");
    ASSERT_EQ(runs.size(), want.size());
    for (std::size_t i = 0; i < runs.size(); ++i) {
        SCOPED_TRACE("run " + std::to_string(i));
        ExpectVars(runs[i], want[i]);
    }
    EXPECT_EQ(log->Count(LogLevel::Error), 0u);
    EXPECT_EQ(log->Count(LogLevel::Warning), 0u);
}

// Expected variables of the three skill kinds: the skill's own object and the skill itself. With
// learned still null, the object check expects null instead of dereferencing it.
std::vector<VarCheck> SkillVars(ActorEvents& t) {
    ActorSkill* s = t.learned;
    return {{"skillObject", VariableType::WorldObject, Is(s ? &s->gameObject() : nullptr)},
            {"skillData", VariableType::AssetObject, Is(s)}};
}

// Each row pairs a raise with the runs it must cause. Runs{{}} means one run without variables, as
// opposed to Runs{}, which would mean no run at all. Where a raise first does something that must
// stay silent, the single expected run proves that silence too.
const Row kRows[] = {
    {"OnActorDeathEvent", "nyxRPG/Actor", "EventHandler_Actor", "On Actor Death",
     [](ActorEvents& t, auto s) {
         nyxCirq* c = t.HeroScene({s});
         t.hero.actor->Kill();
         return c;
     },
     [](ActorEvents&) { return Runs{{}}; }},
    {"OnActorRestoreEvent", "nyxRPG/Actor", "EventHandler_Actor", "On Actor Restored",
     [](ActorEvents& t, auto s) {
         nyxCirq* c = t.HeroScene({s});
         t.hero.actor->Kill();
         t.hero.actor->Restore();
         return c;
     },
     [](ActorEvents&) { return Runs{{}}; }},
    {"OnActorReadyEvent", "nyxRPG/Actor", "EventHandler_Actor", "On Actor Ready",
     [](ActorEvents& t, auto s) {
         nyxCirq* c = t.HeroScene({s});
         t.Frames(3);  // once only
         return c;
     },
     [](ActorEvents&) { return Runs{{}}; }},
    {"OnActorUseSkillEvent", "nyxRPG/Actor", "EventHandler_Actor", "On Actor Uses Skill",
     [](ActorEvents& t, auto s) {
         nyxCirq* c = t.HeroScene({s});
         auto& k = t;
         k.learned = k.hero.actor->LearnSkill(k.fireball, false, false);
         // What a skill sends its owner after its activation events.
         k.hero.object->BroadcastMessage("OnUsesSkill", Variant(k.learned));
         return c;
     },
     [](ActorEvents& t) { return Runs{SkillVars(t)}; }},
    {"OnActorLearnSkillEvent", "nyxRPG/Actor", "EventHandler_Actor", "On Actor Learn Skill",
     [](ActorEvents& t, auto s) {
         nyxCirq* c = t.HeroScene({s});
         auto& k = t;
         k.hero.actor->LearnSkill(k.fireball, false, false);  // not asked for: no event
         k.hero.actor->UnlearnSkill(k.fireball->id);
         // The last argument asks for the announcement, so of the two learns in this row this one
         // alone may run the probe. The skill is unlearned in between so that it can be learned
         // anew.
         k.learned = k.hero.actor->LearnSkill(k.fireball, false, true);
         return c;
     },
     [](ActorEvents& t) { return Runs{SkillVars(t)}; }},
    {"OnActorUnLearnSkillEvent", "nyxRPG/Actor", "EventHandler_Actor", "On Actor UnLearn Skill",
     [](ActorEvents& t, auto s) {
         nyxCirq* c = t.HeroScene({s});
         auto& k = t;
         k.learned = k.hero.actor->LearnSkill(k.fireball, false, false);
         k.hero.actor->UnlearnSkill(k.fireball->id);
         return c;
     },
     [](ActorEvents& t) { return Runs{SkillVars(t)}; }},
    {"AttribChangeEvent", "nyxRPG/Attribute", "EventHandler_Attributes", "On Attribute Change",
     [](ActorEvents& t, auto s) {
         nyxCirq* c = t.HeroScene({s});
         // Base 5 becomes 8 while the consumable stays at 5, so the row expects deltaVal 3,
         // deltaCVal 0 and wentDown false.
         t.Attr(t.strength).ChangeBaseValueBy(3);
         return c;
     },
     [](ActorEvents& t) { return Runs{AttributeVars(&t.Attr(t.strength), 8, 5, false, 3, 0)}; }},
    {"LevelChangeEvent", "nyxRPG/Attribute", "EventHandler_Attributes", "On Level Change",
     [](ActorEvents& t, auto s) {
         nyxCirq* c = t.HeroScene({s});
         // 2500 is past the 2040 experience that level 2 starts at and short of level 3 at 4081,
         // so the level sent is 2.
         t.Attr(t.experience).SetBaseValue(2500);
         return c;
     },
     [](ActorEvents&) { return Runs{{{"level", VariableType::Int, IsInt(2)}}}; }},
    {"XPChangeEvent", "nyxRPG/Attribute", "EventHandler_Attributes", "On XP Change",
     [](ActorEvents& t, auto s) {
         nyxCirq* c = t.HeroScene({s});
         t.Attr(t.strength).ChangeBaseValueBy(3);  // not experience: no event
         t.Attr(t.experience).SetBaseValue(2500);
         return c;
     },
     [](ActorEvents& t) { return Runs{AttributeVars(&t.Attr(t.experience), 2500, 0, false, 2500, 0)}; }},
    {"HPChangeEvent", "nyxRPG/Attribute", "EventHandler_Attributes", "On HP Change",
     [](ActorEvents& t, auto s) {
         nyxCirq* c = t.HeroScene({s});
         // Spending 5 of the 20 points changes the consumable alone: the value stays 20, deltaCVal
         // is -5 and wentDown is true.
         t.Attr(t.health).SetConsumableValue(15, nullptr);
         return c;
     },
     [](ActorEvents& t) { return Runs{AttributeVars(&t.Attr(t.health), 20, 15, true, 0, -5)}; }},
    {"FactionVarChangedEvent", "nyxRPG/Factions", "EventHandler_Factions", "On Variable Change",
     [](ActorEvents& t, auto s) {
         nyxCirq* c = t.FactionScene({s});
         // The variable that Wolves hold about Town changes, so faction is index 1 and otherFac
         // index 0. The status row below goes the other way round, so a swapped pair would show up
         // in either.
         t.Faction(1).SetFactionVarValue("rep", Variant(7), t.Faction(0));
         return c;
     },
     [](ActorEvents& t) {
         return Runs{{{"varName", VariableType::String, IsText("rep")},
                      {"varValue", VariableType::Int, IsInt(7)},
                      {"faction", VariableType::SystemObject, IsPlain(&t.Faction(1))},
                      {"otherFac", VariableType::SystemObject, IsPlain(&t.Faction(0))},
                      {"factionIdx", VariableType::Int, IsInt(1)},
                      {"otherFacIdx", VariableType::Int, IsInt(0)}}};
     }},
    {"FactionStatusChangedEvent", "nyxRPG/Factions", "EventHandler_Factions", "On Status Change",
     [](ActorEvents& t, auto s) {
         nyxCirq* c = t.FactionScene({s});
         t.Faction(0).SetStatusTowards(t.Faction(1), StatusTowardsOther::Hostile);
         return c;
     },
     [](ActorEvents& t) {
         return Runs{{{"newStatus", VariableType::Int, IsInt(3)},
                      {"faction", VariableType::SystemObject, IsPlain(&t.Faction(0))},
                      {"otherFac", VariableType::SystemObject, IsPlain(&t.Faction(1))},
                      {"factionIdx", VariableType::Int, IsInt(0)},
                      {"otherFacIdx", VariableType::Int, IsInt(1)}}};
     }},
    {"PM_PlayerCreatedEvent", "nyxRPG/PlayerManager", "EventHandler_PlayerManager", "On Player Created",
     [](ActorEvents& t, auto s) {
         nyxCirq* c = t.RosterScene({s});
         t.roster->SpawnPlayer("", nullptr);
         return c;
     },
     [](ActorEvents&) { return Runs{{}}; }},
};

INSTANTIATE_TEST_SUITE_P(AllKinds, ActorEventKinds, ::testing::ValuesIn(kRows));

// ---- order, state switches, several hosts ----

TEST_F(ActorEvents, HealthAndExperienceAnnounceInOrderWithTheSameValues) {
    // All four kinds sit in one state, so the shared record shows the order between them and not
    // merely that each ran.
    auto s = State("Watch");
    Add(*s, "AttribChangeEvent", "Attribute");
    Add(*s, "HPChangeEvent", "HP");
    Add(*s, "XPChangeEvent", "XP");
    Add(*s, "LevelChangeEvent", "Level");
    HeroScene({s});

    Attr(health).SetConsumableValue(12, nullptr);
    EXPECT_EQ(Names(), (std::vector<std::string>{"Attribute", "HP"}));
    EXPECT_EQ(seen[0].vars, seen[1].vars);

    seen.clear();
    Attr(experience).SetBaseValue(2500);
    // The level event comes after both attribute announcements. It carries a level and not an
    // attribute, so it is left out of the comparison of variables below.
    EXPECT_EQ(Names(), (std::vector<std::string>{"Attribute", "XP", "Level"}));
    EXPECT_EQ(seen[0].vars, seen[1].vars);
}

TEST_F(ActorEvents, ASwitchEndsTheDeathEventsButNotTheAttributeEventsTakenAtEntry) {
    auto watch = State("Watch");
    auto attr = State("Attr");
    // The last argument names the state that the event moves to. Death1 sits before Death2 in the
    // list, so its switch comes while Death2 is still waiting.
    Add(*watch, "OnActorDeathEvent", "Death1", {}, "Attr");
    Add(*watch, "OnActorDeathEvent", "Death2");
    Add(*attr, "AttribChangeEvent", "Attr1", {}, "Done");
    Add(*attr, "AttribChangeEvent", "Attr2");
    nyxCirq* c = HeroScene({watch, attr, State("Done")});
    auto* handler = hero.object->GetComponent<EventHandler_Actor>();
    ASSERT_TRUE(handler);

    hero.actor->Kill();
    // The death events stop at a state change: Death2 belongs to a state that is no longer
    // current, so it is dropped.
    EXPECT_EQ(Names(), (std::vector<std::string>{"Death1"}));
    EXPECT_TRUE(handler->stateChanged);
    EXPECT_EQ(c->CurrentState()->name, "Attr");

    seen.clear();
    Attr(strength).ChangeBaseValueBy(1);
    // Attribute events keep the list taken when the raise began. Attr1 moves the program to Done,
    // yet Attr2 still runs once; the next change finds Done without events and nothing runs.
    EXPECT_EQ(Names(), (std::vector<std::string>{"Attr1", "Attr2"}));
    EXPECT_EQ(c->CurrentState()->name, "Done");
    seen.clear();
    Attr(strength).ChangeBaseValueBy(1);
    EXPECT_TRUE(seen.empty());
}

TEST_F(ActorEvents, ProgramsOnTheActorAndItsClassBothHearOneAnnouncement) {
    auto onActor = State("Watch");
    Add(*onActor, "AttribChangeEvent", "OnActor");
    hero = MakeCharacter("Hero", warrior);
    Script(hero.object, {onActor});
    Frames(1);  // the class copy is made
    ASSERT_TRUE(hero.actor->actorClass());
    // A class program that works every frame keeps the class object on, and
    // so hears the actor's announcements.
    auto onClass = State("Watch");
    Add(*onClass, "AttribChangeEvent", "OnClass");
    auto tick = std::make_shared<nyxCirqKit::UpdateEvent>();
    tick->name = "Tick";
    tick->uniqueIdent = nyxCirqKit::EventIdent::Update;
    onClass->AddEvent(tick, nullptr);
    Script(&hero.actor->actorClass()->gameObject(), {onClass});
    Frames(2);
    ASSERT_TRUE(hero.actor->actorClass()->gameObject().activeInHierarchy());

    Attr(strength).ChangeBaseValueBy(2);
    EXPECT_EQ(Names(), (std::vector<std::string>{"OnActor", "OnClass"}));
}

TEST_F(ActorEvents, AnEventWhoseIdentMatchesNoneOfItsHandlerIsNeverRun) {
    auto s = State("Watch");
    auto odd = Kind("OnActorDeathEvent", "Odd");
    // Changing the ident leaves the type, and so the handler, as it was, but the event then fits
    // none of the handler's lists. With nothing in them the handler stays disabled.
    odd->uniqueIdent = "On Actor Died";
    Add(*s, odd);
    HeroScene({s});
    auto* handler = hero.object->GetComponent<EventHandler_Actor>();
    ASSERT_TRUE(handler);
    EXPECT_FALSE(handler->enabled()) << "nothing to run";
    hero.actor->Kill();
    EXPECT_TRUE(seen.empty());
}

TEST_F(ActorEvents, StatusEncodingsShiftByOneAndTheSameValueStillAnnounces) {
    auto s = State("Watch");
    Add(*s, "FactionStatusChangedEvent", "Status");
    FactionScene({s});
    struct Case {
        StatusTowardsOther status;
        int32_t encoded;
    };
    // Wolves start out Friendly towards Town, so even the first row sets the value already held,
    // and the second repeats it. The 7 matches no named status and is sent as 3, like Hostile.
    const Case cases[] = {{StatusTowardsOther::Friendly, 1}, {StatusTowardsOther::Friendly, 1},
                          {StatusTowardsOther::Neutral, 2},  {StatusTowardsOther::Hostile, 3},
                          {static_cast<StatusTowardsOther>(7), 3}};
    for (const Case& c : cases) {
        seen.clear();
        Faction(1).SetStatusTowards(Faction(0), c.status);
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_TRUE(IsInt(c.encoded)(seen[0].vars["newStatus"].second)) << c.encoded;
    }
}

// ---- failures ----

// Raises about an attribute as its object goes away, after the handler went.
class AnnounceOnRemoval : public platform::Component {
    NYX_CLASS(AnnounceOnRemoval, platform::Component)
public:
    // Filled in by the test so that the message carries a real attribute; an empty one would be
    // refused for a different reason.
    ActorAttributePtr attribute;
    // Runs while the object is being destroyed, so the broadcast reaches a handler whose object is
    // on its way out.
    void OnRemoved() override { gameObject().BroadcastMessage("OnAttributeChange", Variant(attribute)); }
};

TEST_F(ActorEvents, AHandlerWithoutAProgramLogsAndRunsNothing) {
    platform::SceneObject* lonely = engine->CreateObject("Lonely");
    lonely->AddComponent<EventHandler_Actor>();
    EXPECT_TRUE(log->Contains(LogLevel::Warning, "[EventHandler_Actor] No nyxCirq found on [Lonely]; its events cannot run."));
    // With no program there are no events to run, so both messages, one bare and one carrying a
    // skill, have to pass without an error.
    lonely->BroadcastMessage("OnActorDeath");
    lonely->BroadcastMessage("OnLearnSkill", Variant(fireball));
    EXPECT_EQ(log->Count(LogLevel::Error), 0u);
}

TEST_F(ActorEvents, AHandlerWhoseProgramWentAwayLogsOnceAndRunsNothing) {
    auto s = State("Watch");
    Add(*s, "OnActorDeathEvent", "Death");
    Add(*s, "HPChangeEvent", "HP");
    nyxCirq* c = HeroScene({s});
    // Destroys the program component alone; the hero's object and the handlers on it stay, still
    // holding lists from the program.
    engine->DestroyNow(c);  // its events go with it
    ASSERT_TRUE(hero.object->GetComponent<EventHandler_Actor>());

    // One kill raises twice, for the death and for the drop in health, so each of the two handlers
    // logs its own warning.
    hero.actor->Kill();
    EXPECT_TRUE(seen.empty());
    EXPECT_TRUE(log->Contains(LogLevel::Warning, "[EventHandler_Actor] No nyxCirq found on [Hero]; the \"On Actor "
                                                 "Death\" events were not run."));
    EXPECT_TRUE(log->Contains(LogLevel::Warning, "[EventHandler_Attributes] No nyxCirq found on [Hero]; the \"On HP "
                                                 "Change\" events were not run."));
    log->Clear();
    hero.actor->Restore();
    // The handlers gave up their lists at the first refusal, so a second restore and kill has
    // nothing left to warn about. Clearing the log beforehand keeps the earlier warnings out of
    // the count.
    hero.actor->Kill();
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(log->Count(LogLevel::Warning), 0u) << "the lists went with the program";
}

TEST_F(ActorEvents, AnAnnouncementOnAnObjectBeingRemovedRunsNothing) {
    platform::SceneObject* ghost = engine->CreateObject("Ghost");
    auto s = State("Watch");
    Add(*s, "AttribChangeEvent", "Attribute");
    Script(ghost, {s});
    ghost->AddComponent<AnnounceOnRemoval>()->attribute = std::make_shared<ActorAttribute>();
    Frames(1);

    engine->DestroyNow(ghost);
    EXPECT_TRUE(seen.empty());
    EXPECT_TRUE(log->Contains(LogLevel::Warning, "[EventHandler_Attributes] The \"On Attribute Change\" events were "
                                                 "raised on the destroyed object [Ghost]; they were not run."));
}

TEST_F(ActorEvents, AnAnnouncementWithoutItsSkillOrAttributeRunsNothing) {
    auto s = State("Watch");
    Add(*s, "OnActorLearnSkillEvent", "Learn");
    Add(*s, "AttribChangeEvent", "Attribute");
    HeroScene({s});
    // An empty Variant gets to the handler like a real payload, so the handler itself must notice
    // that the skill or attribute is missing, log it and keep the events from running.
    hero.object->BroadcastMessage("OnLearnSkill", Variant());
    hero.object->BroadcastMessage("OnAttributeChange", Variant());
    EXPECT_TRUE(seen.empty());
    EXPECT_TRUE(log->Contains(LogLevel::Warning, "[EventHandler_Actor] The \"On Actor Learn Skill\" events on [Hero] "
                                                 "were raised without a skill; they were not run."));
    EXPECT_TRUE(log->Contains(LogLevel::Warning, "[EventHandler_Attributes] The \"On Attribute Change\" events on "
                                                 "[Hero] were raised without an attribute; they were not run."));
}

TEST_F(ActorEvents, AChangeMadeInsideItsOwnChangeEventStopsAtTheNestingBound) {
    bool grow = true;
    auto s = State("Watch");
    // The action raises the very announcement it is running under, so each run starts another
    // inside itself until the handler refuses. grow is captured by reference so that the test can
    // end the chain later.
    Add(*s, "AttribChangeEvent", "Grow", [this, &grow](nyxEvent&) {
        if (grow) Attr(strength).ChangeBaseValueBy(1);
    });
    HeroScene({s});

    Attr(strength).ChangeBaseValueBy(1);
    // With a bound of 3, say, there would be the outer change, 3 runs and the 3 changes made by
    // them, for a value of 5 + 1 + 3 = 9. The last change is applied to the attribute but not
    // announced.
    EXPECT_EQ(seen.size(), static_cast<std::size_t>(EventHandler_Attributes::kMaxNesting));
    EXPECT_EQ(Attr(strength).Value(), 5 + 1 + EventHandler_Attributes::kMaxNesting);
    EXPECT_EQ(log->Messages(LogLevel::Error),
              std::vector<std::string>{"[EventHandler_Attributes] The \"On Attribute Change\" events on [Hero] were "
                                       "raised from inside their own run too many times; the change was not "
                                       "announced to them."});

    // The bound belongs to one chain of raises: the next change is announced.
    grow = false;
    seen.clear();
    log->Clear();
    Attr(strength).ChangeBaseValueBy(1);
    EXPECT_EQ(seen.size(), 1u);
    EXPECT_EQ(log->Count(LogLevel::Error), 0u);
}

}  // namespace
