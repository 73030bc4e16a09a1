// Item and skill events on live programs: every kind reaches its event with
// its temporary variables through its handler's entry point, validation
// answers for the skill, and raises with no host or about objects that are
// gone run nothing.
#include <gtest/gtest.h>

#include "rpg/actors/ActorItem.h"
#include "rpg/actors/ItemSkillEvents.h"
#include "tests/rpg/actors/RpgEventsTestUtil.h"

namespace rpgeventstest {
namespace {

using nyxGame::EventHandler_Item;
using nyxGame::EventHandler_Skills;

// Fixture shared by the tests here: it builds a hero who owns a skill, a bag with a potion, a
// goblin to hit and a bolt, all without programs. A test fills states with events, attaches them
// with Script or SkillProgram, calls an entry point on the handler component of that object, then
// checks what the probes left in seen and what reached log. The skill's program sits on the
// skill's own object, while item events sit on the bag. The table further down derives from this
// class so that its rows can reach the same objects.
class ItemSkillEvents : public RpgEventsFixture {
protected:
    void SetUp() override {
        // The base must be set up first, because the lines below already use engine.
        RpgEventsFixture::SetUp();
        hero = engine->CreateObject("Hero");
        heroActor = hero->AddComponent<actorstest::BareActor>();
        skillObject = engine->CreateObject("Fireball");
        skillObject->SetParent(hero);
        skill = skillObject->AddComponent<nyxGame::ActorSkill>();
        skill->def->screenName = "Fireball";
        skill->SetOwner(heroActor);
        bag = engine->CreateObject("Bag");
        potion = engine->CreateObject("Potion")->AddComponent<nyxGame::ActorItem>();
        goblin = engine->CreateObject("Goblin");
        goblinActor = goblin->AddComponent<actorstest::BareActor>();
        // The goblin carries a controller as well as an actor, since hits are raised with the
        // controller. The rows then expect hitObject to be the goblin itself and hitObjectData to
        // be goblinActor, so the handler has to find both from the controller.
        goblinController = goblin->AddComponent<actorstest::ScriptedController>();
        bolt = engine->CreateObject("Bolt");
    }

    EventHandler_Item::Message ItemMessage(int32_t slot) const {
        EventHandler_Item::Message m;
        m.item = potion;
        m.slot = slot;
        m.owner = bag;
        return m;
    }
    // The amount travels in slot, and item is left at its default. CurrencyMessage(25) is
    // therefore expected to reach the event as amount = 25, with no item or slot variable in the
    // row's list.
    EventHandler_Item::Message CurrencyMessage(int32_t amount) const {
        EventHandler_Item::Message m;
        m.slot = amount;
        m.owner = bag;
        return m;
    }

    // A program on the skill's object; the handler it made.
    EventHandler_Skills* SkillProgram(std::vector<std::shared_ptr<nyxState>> states) {
        // Kept in the fixture so that a probe can switch the program's state while it runs, and so
        // that a test can destroy the program and leave the handler standing. The returned handler
        // may be null, which is why callers assert on it before use.
        skillHost = Script(skillObject, std::move(states));
        return skillObject->GetComponent<EventHandler_Skills>();
    }

    // The four variables shared by the activate, effect and validate rows. Owner and skill each
    // appear twice: as the scene object (WorldObject) and as the component on it (AssetObject).
    std::vector<VarCheck> SkillVars() const {
        return {{"skillOwner", VariableType::WorldObject, Is(hero)},
                {"skillObject", VariableType::WorldObject, Is(skillObject)},
                {"skillOwnerData", VariableType::AssetObject, Is(heroActor)},
                {"skillData", VariableType::AssetObject, Is(skill)}};
    }
    // Takes the first list by value, so the appended result is a fresh list and the caller's stays
    // unchanged.
    static std::vector<VarCheck> With(std::vector<VarCheck> a, const std::vector<VarCheck>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    }

    // Raw pointers to things created through engine. Once a test destroys one of them its pointer
    // must not be passed on, so such tests hand over nullptr instead.
    platform::SceneObject* hero = nullptr;
    actorstest::BareActor* heroActor = nullptr;
    platform::SceneObject* skillObject = nullptr;
    nyxGame::ActorSkill* skill = nullptr;
    nyxCirq* skillHost = nullptr;
    platform::SceneObject* bag = nullptr;
    nyxGame::ActorItem* potion = nullptr;
    platform::SceneObject* goblin = nullptr;
    actorstest::BareActor* goblinActor = nullptr;
    actorstest::ScriptedController* goblinController = nullptr;
    platform::SceneObject* bolt = nullptr;
};

// Each raise calls one entry point of the handler on `host`, when it is there.
using Raise = std::function<void(ItemSkillEvents&, platform::SceneObject& host)>;

// One event kind: its class name, the identity, group and handler type expected of it, the call
// that raises it and the variables it should carry. The variables are a function and not a list
// because rows are built before any fixture exists, so the objects to compare with are known only
// once a test is running.
struct Row {
    const char* cls;
    const char* ident;
    const char* group;
    const char* handler;
    Raise raise;
    std::function<std::vector<VarCheck>(const ItemSkillEvents&)> vars;
};

// GoogleTest finds this by argument-dependent lookup and prints the class name for a parameter,
// where it would otherwise dump the bytes of the struct.
void PrintTo(const Row& r, std::ostream* os) { *os << r.cls; }

// Gives null when the object has no handler of type H. The raises test for that, so item raises do
// nothing on the skill's object and skill raises do nothing on the bag.
template <class H> H* On(platform::SceneObject& host) { return host.GetComponent<H>(); }

// Holds the rows in a class derived from the fixture, because they read its protected members. C++
// allows that access only through the derived type, hence the casts to F in every lambda. The
// casts hold only for an object that really is an ItemSkillTable, so a raise or vars function must
// not be given a plain ItemSkillEvents.
class ItemSkillTable : public ItemSkillEvents {
public:
    // Static because the instantiation below needs the rows without a fixture object. A row added
    // here becomes a test of its own, and its raise is also called in the tests of all the other
    // rows.
    static std::vector<Row> Rows() {
        using F = ItemSkillTable;
        // The slot's variable name is a parameter because bag events call it bagSlot and equip
        // events equipSlot. The number must match the one in the row's raise: ItemMessage(4) goes
        // with bagVars("bagSlot", 4). Each item row uses a different number, so an entry point
        // that ran another kind's list would show up as a wrong slot.
        auto bagVars = [](const char* slotName, int32_t slot) {
            return [slotName, slot](const ItemSkillEvents& e) {
                const auto& f = static_cast<const F&>(e);
                return std::vector<VarCheck>{{slotName, VariableType::Int, IsInt(slot)},
                                             {"item", VariableType::AssetObject, Is(f.potion)},
                                             {"owner", VariableType::WorldObject, Is(f.bag)}};
            };
        };
        auto currencyVars = [](int32_t amount) {
            return [amount](const ItemSkillEvents& e) {
                const auto& f = static_cast<const F&>(e);
                return std::vector<VarCheck>{{"amount", VariableType::Int, IsInt(amount)},
                                             {"owner", VariableType::WorldObject, Is(f.bag)}};
            };
        };
        // The three hit kinds share seven variables and differ in the last: a projectile object
        // for direct and secondary hits, a number for proxy hits. The point {1, 1, 2} is fixed
        // here, so the raises of those rows must pass the same one.
        auto hitVars = [](const char* lastName, VariableType lastType, ValueCheck last) {
            // Captures by copy, since the returned function is called long after hitVars has
            // returned.
            return [=](const ItemSkillEvents& e) {
                const auto& f = static_cast<const F&>(e);
                return std::vector<VarCheck>{{"skillOwner", VariableType::WorldObject, Is(f.hero)},
                                             {"skillObject", VariableType::WorldObject, Is(f.skillObject)},
                                             {"hitObject", VariableType::WorldObject, Is(f.goblin)},
                                             {"hitPoint", VariableType::Vector3, IsVector({1, 1, 2})},
                                             {"skillOwnerData", VariableType::AssetObject, Is(f.heroActor)},
                                             {"skillData", VariableType::AssetObject, Is(f.skill)},
                                             {"hitObjectData", VariableType::AssetObject, Is(f.goblinActor)},
                                             {lastName, lastType, last}};
            };
        };
        return {
            {"OnAddItemToBagEvent", "On Add Item to Bag", "nyxRPG/Items", "EventHandler_Item",
             [](ItemSkillEvents& e, platform::SceneObject& host) {
                 if (auto* h = On<EventHandler_Item>(host)) h->OnItemAddedToBag(static_cast<F&>(e).ItemMessage(4));
             },
             bagVars("bagSlot", 4)},
            {"OnRemoveItemFromBagEvent", "On Remove Item from Bag", "nyxRPG/Items", "EventHandler_Item",
             [](ItemSkillEvents& e, platform::SceneObject& host) {
                 if (auto* h = On<EventHandler_Item>(host)) h->OnItemRemovedFromBag(static_cast<F&>(e).ItemMessage(5));
             },
             bagVars("bagSlot", 5)},
            {"OntemUseEvent", "On Use Item from Bag", "nyxRPG/Items", "EventHandler_Item",
             [](ItemSkillEvents& e, platform::SceneObject& host) {
                 if (auto* h = On<EventHandler_Item>(host)) h->OnItemUse(static_cast<F&>(e).ItemMessage(6));
             },
             bagVars("bagSlot", 6)},
            {"OnEquipItemEvent", "On Equip Item", "nyxRPG/Items", "EventHandler_Item",
             [](ItemSkillEvents& e, platform::SceneObject& host) {
                 if (auto* h = On<EventHandler_Item>(host)) h->OnItemEquipped(static_cast<F&>(e).ItemMessage(1));
             },
             bagVars("equipSlot", 1)},
            {"OnUnEquipItemEvent", "On UnEquip Item", "nyxRPG/Items", "EventHandler_Item",
             [](ItemSkillEvents& e, platform::SceneObject& host) {
                 if (auto* h = On<EventHandler_Item>(host)) h->OnItemUnEquipped(static_cast<F&>(e).ItemMessage(2));
             },
             bagVars("equipSlot", 2)},
            {"OnAddCurrencyToBagEvent", "On Add Currency", "nyxRPG/Items", "EventHandler_Item",
             [](ItemSkillEvents& e, platform::SceneObject& host) {
                 if (auto* h = On<EventHandler_Item>(host)) h->OnCurrencyAddedToBag(static_cast<F&>(e).CurrencyMessage(25));
             },
             currencyVars(25)},
            {"OnRemCurrencyFromBagEvent", "On Remove Currency", "nyxRPG/Items", "EventHandler_Item",
             [](ItemSkillEvents& e, platform::SceneObject& host) {
                 if (auto* h = On<EventHandler_Item>(host))
                     h->OnCurrencyRemovedFromBag(static_cast<F&>(e).CurrencyMessage(7));
             },
             currencyVars(7)},
            {"SkillActivateEvent", "On Skill Activate", "nyxRPG/Skill", "EventHandler_Skills",
             [](ItemSkillEvents& e, platform::SceneObject& host) {
                 auto& f = static_cast<F&>(e);
                 if (auto* h = On<EventHandler_Skills>(host)) h->OnActivate(f.heroActor, f.skill, {1, 2, 3}, {4, 5, 6});
             },
             [](const ItemSkillEvents& e) {
                 const auto& f = static_cast<const F&>(e);
                 return With(f.SkillVars(), {{"selectedPos", VariableType::Vector3, IsVector({1, 2, 3})},
                                             {"mouseClickPos", VariableType::Vector3, IsVector({4, 5, 6})}});
             }},
            // An instant skill: no projectile.
            {"SkillEffectEvent", "On Skill Effect", "nyxRPG/Skill", "EventHandler_Skills",
             [](ItemSkillEvents& e, platform::SceneObject& host) {
                 auto& f = static_cast<F&>(e);
                 if (auto* h = On<EventHandler_Skills>(host))
                     h->OnEffect(f.heroActor, f.skill, {7, 8, 9}, f.goblin, {0, 0, 1}, nullptr);
             },
             [](const ItemSkillEvents& e) {
                 const auto& f = static_cast<const F&>(e);
                 // The null projectile is still expected as a variable, but typed SystemObject
                 // with no value. When a bolt is passed, as in the hit rows, the type is
                 // WorldObject.
                 return With(f.SkillVars(), {{"targetLocation", VariableType::Vector3, IsVector({7, 8, 9})},
                                             {"targetObject", VariableType::WorldObject, Is(f.goblin)},
                                             {"projectileForward", VariableType::Vector3, IsVector({0, 0, 1})},
                                             {"projectileObject", VariableType::SystemObject, IsNone()}});
             }},
            {"SkillHitEvent", "On Skill Hit", "nyxRPG/Skill", "EventHandler_Skills",
             [](ItemSkillEvents& e, platform::SceneObject& host) {
                 auto& f = static_cast<F&>(e);
                 if (auto* h = On<EventHandler_Skills>(host))
                     h->OnHit(f.heroActor, f.skill, f.goblinController, {1, 1, 2}, f.bolt);
             },
             [hitVars](const ItemSkillEvents& e) {
                 // Builds the list in two steps: hitVars needs the bolt of the running fixture for
                 // its last entry, so it is called here and its result is applied to the same
                 // fixture at once.
                 return hitVars("projectileObject", VariableType::WorldObject, Is(static_cast<const F&>(e).bolt))(e);
             }},
            {"SkillSecondHitEvent", "On Skill Secondary Hit", "nyxRPG/Skill", "EventHandler_Skills",
             [](ItemSkillEvents& e, platform::SceneObject& host) {
                 auto& f = static_cast<F&>(e);
                 if (auto* h = On<EventHandler_Skills>(host))
                     h->OnSecondaryHit(f.heroActor, f.skill, f.goblinController, {1, 1, 2}, f.bolt);
             },
             [hitVars](const ItemSkillEvents& e) {
                 return hitVars("projectileObject", VariableType::WorldObject, Is(static_cast<const F&>(e).bolt))(e);
             }},
            {"SkillProxyHitEvent", "On Skill Proxy Hit", "nyxRPG/Skill", "EventHandler_Skills",
             [](ItemSkillEvents& e, platform::SceneObject& host) {
                 auto& f = static_cast<F&>(e);
                 if (auto* h = On<EventHandler_Skills>(host))
                     h->OnProxyHit(f.heroActor, f.skill, f.goblinController, {1, 1, 2}, 2.5f);
             },
             [hitVars](const ItemSkillEvents& e) { return hitVars("proxyNumber", VariableType::Float, IsFloat(2.5f))(e); }},
            {"SkillFizzleEvent", "On Skill Fizzle", "nyxRPG/Skill", "EventHandler_Skills",
             [](ItemSkillEvents& e, platform::SceneObject& host) {
                 auto& f = static_cast<F&>(e);
                 if (auto* h = On<EventHandler_Skills>(host)) h->OnFizzle(f.heroActor, f.skill, {3, 0, 3}, true, f.bolt);
             },
             [](const ItemSkillEvents& e) {
                 const auto& f = static_cast<const F&>(e);
                 // Written out in full and not built on SkillVars; the obstacle flag is raised as
                 // true, so a value left at false would be noticed.
                 return std::vector<VarCheck>{{"skillOwner", VariableType::WorldObject, Is(f.hero)},
                                              {"skillObject", VariableType::WorldObject, Is(f.skillObject)},
                                              {"fizzlePos", VariableType::Vector3, IsVector({3, 0, 3})},
                                              {"wasObstacle", VariableType::Bool, IsBool(true)},
                                              {"skillOwnerData", VariableType::AssetObject, Is(f.heroActor)},
                                              {"skillData", VariableType::AssetObject, Is(f.skill)},
                                              {"projectileObject", VariableType::WorldObject, Is(f.bolt)}};
             }},
            {"SkillValidateEvent", "On Validate", "nyxRPG/Skill", "EventHandler_Skills",
             [](ItemSkillEvents& e, platform::SceneObject& host) {
                 auto& f = static_cast<F&>(e);
                 // The returned verdict is ignored here; the row only checks that the probe runs
                 // with the right variables. The tests under "validation" cover the verdict.
                 if (auto* h = On<EventHandler_Skills>(host)) h->OnValidateSkill(f.heroActor, f.skill);
             },
             [](const ItemSkillEvents& e) { return static_cast<const F&>(e).SkillVars(); }},
        };
    }
};

// Joins the table's fixture with the Row parameter, which makes the casts to F valid when the test
// passes itself to raise and vars.
class ItemSkillKindsTest : public ItemSkillTable, public ::testing::WithParamInterface<Row> {};

TEST_P(ItemSkillKindsTest, ReachTheirEventWithTheirVariables) {
    const Row& row = GetParam();
    // Kind gives null for a class name that is not registered, so the assert has to come before
    // the event is dereferenced.
    auto evt = Kind(row.cls, "Probe");
    ASSERT_TRUE(evt) << "kind not registered";
    ExpectKind(*evt, row.ident, row.group, row.handler);

    // Items announce on the bag's object, skills on the skill's own.
    platform::SceneObject* host = std::string(row.handler) == "EventHandler_Item" ? bag : skillObject;
    auto s = State("Watch");
    // Answers for the validation row, harmless for the others.
    Add(*s, std::move(evt), [](nyxEvent& e) { e.returnValue = Variant(true); });
    nyxCirq* c = Script(host, {s});
    EXPECT_FALSE(c->NeedObjectActive);
    // The handler is looked up through the type that the event itself names, which ties the event
    // to the component it needs. The event is fetched back from the state because evt was moved
    // into it above.
    auto* handler = static_cast<nyxCirqKit::nyxEventHandler*>(host->GetComponent(*s->Events(c)[0]->HandlerType()));
    ASSERT_TRUE(handler);
    EXPECT_TRUE(handler->enabled());
    // A handler that finds no program on its object says so in the log once a frame has run.
    // Letting one pass here means the check for an empty warning list below covers that message
    // too.
    Frames(1);

    // Every entry point of both handlers: only this kind's runs the probe.
    for (const Row& other : Rows()) other.raise(*this, *host);
    // An assert and not an expect, because the next line reads seen[0]. Zero would mean the entry
    // point missed its event, and two or more that another kind's entry point ran it as well.
    ASSERT_EQ(seen.size(), 1u) << "runs of the probe";
    ExpectVars(seen[0], row.vars(*this));
    EXPECT_TRUE(log->Messages(platform::LogLevel::Warning).empty());
    // For the validation row this depends on the probe's answer of true: a validate event that
    // sets no return value logs an error.
    EXPECT_TRUE(log->Messages(platform::LogLevel::Error).empty());
}

// The class name becomes the test's name suffix, so it must be unique among the rows and made only
// of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(All, ItemSkillKindsTest, ::testing::ValuesIn(ItemSkillTable::Rows()),
                         [](const auto& info) { return std::string(info.param.cls); });

// ---- validation ----

// An "On Validate" event that answers with the value given (none: no answer).
std::function<void(nyxEvent&)> Answer(Variant value) {
    return [value](nyxEvent& e) {
        // An empty Variant leaves returnValue untouched, which differs from answering false: false
        // refuses quietly, while no answer refuses and logs kNoAnswer.
        if (value.HasValue()) e.returnValue = value;
    };
}

// Compared whole, so any change to the wording in the handler must be made here too. The same text
// serves both causes, an answer never set and one that cannot be read as a boolean.
const std::string kNoAnswer =
    "[On Validate] for Skill [Fireball] could not perform as the Event did not set its Return Value or it could not "
    "be converted to a Boolean (True/ False) value.";

TEST_F(ItemSkillEvents, ValidationWithoutValidateEventsLetsTheSkillExecute) {
    auto s = State("Idle");
    // An event of another skill kind gives the object its handler without adding anything to
    // validate. It also shows that validation leaves activate events alone, as seen stays empty.
    Add(*s, "SkillActivateEvent", "Activate");
    EventHandler_Skills* h = SkillProgram({s});
    ASSERT_TRUE(h);
    EXPECT_TRUE(h->OnValidateSkill(heroActor, skill));
    EXPECT_TRUE(seen.empty());
}

TEST_F(ItemSkillEvents, AFalseAnswerRefusesTheSkillAndTheRestDoNotRun) {
    auto s = State("Idle");
    Add(*s, "SkillValidateEvent", "First", Answer(Variant(false)));
    // Would allow the skill if it ran, so the result and the recorded names together show that the
    // first false ends the pass.
    Add(*s, "SkillValidateEvent", "Second", Answer(Variant(true)));
    EventHandler_Skills* h = SkillProgram({s});
    ASSERT_TRUE(h);
    EXPECT_FALSE(h->OnValidateSkill(heroActor, skill));
    EXPECT_EQ(Names(), (std::vector<std::string>{"First"}));
    EXPECT_TRUE(log->Messages(platform::LogLevel::Error).empty()) << "a refusal is no error";
}

// Numbers count as true when they are not zero: 0.5 is allowed, which it would not be if it were
// first cut to the integer 0. The texts "true" and "False" are both understood despite their
// different capitals. "yes" cannot be converted, so it ends like no answer at all: refused, with
// an error.
TEST_F(ItemSkillEvents, AnswersAreReadAsBooleans) {
    struct Case {
        const char* what;
        Variant answer;
        bool allowed;
        bool logged;
    };
    const std::vector<Case> cases = {
        {"true", Variant(true), true, false},         {"false", Variant(false), false, false},
        {"integer 1", Variant(int32_t(1)), true, false}, {"integer 0", Variant(int32_t(0)), false, false},
        {"float 0.5", Variant(0.5f), true, false},     {"text true", Variant("true"), true, false},
        {"text False", Variant("False"), false, false}, {"text yes", Variant("yes"), false, true},
        {"none", Variant(), false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // All cases run in one fixture, so the log and the recorded runs of the case before must
        // be emptied, or the counts below would add up across cases.
        log->Clear();
        seen.clear();
        // Each case gets its own object, skill and program, so its Judge event is the only one
        // that can answer. The object keeps the name Fireball, which is the name quoted in
        // kNoAnswer.
        platform::SceneObject* o = engine->CreateObject("Fireball");
        auto* sk = o->AddComponent<nyxGame::ActorSkill>();
        sk->SetOwner(heroActor);
        auto s = State("Idle");
        Add(*s, "SkillValidateEvent", "Judge", Answer(c.answer));
        Script(o, {s});
        auto* h = o->GetComponent<EventHandler_Skills>();
        ASSERT_TRUE(h);
        EXPECT_EQ(h->OnValidateSkill(heroActor, sk), c.allowed);
        // The event runs once even when its answer is unusable, so a refusal with an error still
        // means that the event was asked.
        EXPECT_EQ(seen.size(), 1u);
        const auto errors = log->Messages(platform::LogLevel::Error);
        if (c.logged) {
            EXPECT_EQ(errors, (std::vector<std::string>{kNoAnswer}));
        } else {
            EXPECT_TRUE(errors.empty());
        }
    }
}

// The event object lives on between calls, and with it the returnValue it was given. The handler
// must forget that value before each run. The first call finds runs at 0 and gets true; the second
// finds 1, gets nothing, and must refuse with the error and not reuse the old true.
TEST_F(ItemSkillEvents, AnAnswerLeftByAnEarlierRunDoesNotDecideTheNext) {
    int runs = 0;
    auto s = State("Idle");
    // Answers true once, then never again.
    Add(*s, "SkillValidateEvent", "Once", [&runs](nyxEvent& e) {
        if (runs++ == 0) e.returnValue = Variant(true);
    });
    EventHandler_Skills* h = SkillProgram({s});
    ASSERT_TRUE(h);
    EXPECT_TRUE(h->OnValidateSkill(heroActor, skill));
    EXPECT_TRUE(log->Messages(platform::LogLevel::Error).empty());
    EXPECT_FALSE(h->OnValidateSkill(heroActor, skill));
    EXPECT_EQ(log->Messages(platform::LogLevel::Error), (std::vector<std::string>{kNoAnswer}));
}

// Validation keeps its position but reads the list of the current state at each step. A0 at
// position 0 answers true and switches to B, so position 1 is read from B and B1 answers true. B0
// would have refused and is passed over; A1 is never reached. Starting over in B would give false.
TEST_F(ItemSkillEvents, AStateSwitchDuringValidationGoesOnOverTheNewStateFromTheNextPosition) {
    auto a = State("A");
    auto b = State("B");
    Add(*a, "SkillValidateEvent", "A0", [this](nyxEvent& e) {
        e.returnValue = Variant(true);
        // Read when the event runs, not when it is made: skillHost is still null at this point and
        // is set by SkillProgram before validation is called.
        skillHost->SetState("B");
    });
    Add(*a, "SkillValidateEvent", "A1", Answer(Variant(true)));
    Add(*b, "SkillValidateEvent", "B0", Answer(Variant(false)));
    Add(*b, "SkillValidateEvent", "B1", Answer(Variant(true)));
    EventHandler_Skills* h = SkillProgram({a, b});
    ASSERT_TRUE(h);
    EXPECT_TRUE(h->OnValidateSkill(heroActor, skill));
    EXPECT_EQ(Names(), (std::vector<std::string>{"A0", "B1"}));
}

// ---- runs, hosts and objects that are gone ----

TEST_F(ItemSkillEvents, ARaiseRunsTheWholeListEvenWhenARunSwitchesState) {
    auto a = State("A");
    auto b = State("B");
    // Captured by reference because the event has to exist before the program that holds it.
    // Script fills it in below, before the first raise.
    nyxCirq* host = nullptr;
    Add(*a, "OnAddItemToBagEvent", "Switches", [&host](nyxEvent&) { host->SetState("B"); });
    Add(*a, "OnAddItemToBagEvent", "StillRuns");
    Add(*b, "OnAddItemToBagEvent", "NewState");
    host = Script(bag, {a, b});
    auto* h = bag->GetComponent<EventHandler_Item>();
    ASSERT_TRUE(h);
    h->OnItemAddedToBag(ItemMessage(0));
    // Unlike validation, an ordinary raise finishes the list it started with: StillRuns belongs to
    // A and runs although A is no longer the current state.
    EXPECT_EQ(Names(), (std::vector<std::string>{"Switches", "StillRuns"}));
    // The switch takes effect for the next raise, which runs B's list, so NewState is the last
    // name recorded.
    h->OnItemAddedToBag(ItemMessage(0));
    EXPECT_EQ(Names().back(), "NewState");
}

TEST_F(ItemSkillEvents, AHandlerWithoutAScriptedComponentSaysSoAndRunsNothing) {
    // The handlers are added by hand, without Script, so neither object has a program. The frame
    // that follows gives them the chance to look for one and warn.
    auto* h = bag->AddComponent<EventHandler_Item>();
    auto* sh = skillObject->AddComponent<EventHandler_Skills>();
    Frames(1);
    EXPECT_TRUE(log->Contains(platform::LogLevel::Warning,
                              "[EventHandler_Item] on [Bag] found no nyxCirq on its object; its events will not run."));
    EXPECT_TRUE(log->Contains(
        platform::LogLevel::Warning,
        "[EventHandler_Skills] on [Fireball] found no nyxCirq on its object; its events will not run."));
    h->OnItemAddedToBag(ItemMessage(0));
    h->OnCurrencyRemovedFromBag(CurrencyMessage(3));
    // With no program there is nothing to refuse the skill, so the answer is true, the same as for
    // a program without validate events.
    EXPECT_TRUE(sh->OnValidateSkill(heroActor, skill));
    sh->OnHit(heroActor, skill, goblinController, {}, nullptr);
    EXPECT_TRUE(seen.empty());
}

TEST_F(ItemSkillEvents, WhenTheHostIsGoneItsEventsAreDroppedOnce) {
    auto s = State("Idle");
    Add(*s, "OnAddItemToBagEvent", "Added");
    nyxCirq* bagHost = Script(bag, {s});
    auto* h = bag->GetComponent<EventHandler_Item>();
    auto k = State("Idle");
    Add(*k, "SkillValidateEvent", "Judge", Answer(Variant(false)));
    EventHandler_Skills* sh = SkillProgram({k});
    ASSERT_TRUE(h && sh);
    // Only the programs are destroyed; the bag, the skill's object and both handlers stay, so the
    // entry points can still be called. Emptying the log afterwards leaves just the messages
    // caused by the raises below.
    engine->DestroyNow(bagHost);
    engine->DestroyNow(skillHost);
    log->Clear();

    h->OnItemAddedToBag(ItemMessage(0));
    // The second raise is there to show that the warning is given once and not per raise: the list
    // below holds a single entry. It is compared before the skill handler is called, so nothing
    // that call may log is part of it.
    h->OnItemAddedToBag(ItemMessage(0));
    EXPECT_EQ(log->Messages(platform::LogLevel::Warning),
              (std::vector<std::string>{"[EventHandler_Item] on [Bag] has no nyxCirq to run its events; they were "
                                        "dropped."}));
    // The program that would refuse is gone with its host.
    EXPECT_TRUE(sh->OnValidateSkill(heroActor, skill));
    EXPECT_TRUE(seen.empty());
}

TEST_F(ItemSkillEvents, ARaiseAboutAnObjectThatIsGoneRunsNothing) {
    auto s = State("Idle");
    Add(*s, "OnRemoveItemFromBagEvent", "Removed");
    Script(bag, {s});
    auto* h = bag->GetComponent<EventHandler_Item>();
    auto k = State("Skill");
    Add(*k, "SkillHitEvent", "Hit");
    Add(*k, "SkillActivateEvent", "Activate");
    Add(*k, "SkillValidateEvent", "Judge", Answer(Variant(true)));
    EventHandler_Skills* sh = SkillProgram({k});
    ASSERT_TRUE(h && sh);

    // Built while the potion is alive, so the message refers to a real item that then goes away.
    // The assert after the frame confirms that the item reads as empty before the raise is made.
    const EventHandler_Item::Message msg = ItemMessage(3);
    engine->Destroy(&potion->gameObject());
    engine->Destroy(goblin);
    Frames(1);
    ASSERT_FALSE(msg.item);
    h->OnItemRemovedFromBag(msg);
    // The goblin was destroyed above, so goblinController must not be used any more; nullptr
    // stands for the missing target.
    sh->OnHit(heroActor, skill, nullptr, {}, nullptr);
    sh->OnActivate(heroActor, nullptr, {}, {});
    // A missing skill is refused even though Judge would answer true, because Judge is not run.
    // This is the opposite of a missing program, where the skill is allowed.
    EXPECT_FALSE(sh->OnValidateSkill(heroActor, nullptr));
    EXPECT_TRUE(seen.empty());
    // The whole list is compared in order, so the four raises above must stay in this sequence,
    // each adding one warning that names its event and what was missing.
    EXPECT_EQ(log->Messages(platform::LogLevel::Warning),
              (std::vector<std::string>{
                  "[EventHandler_Item] on [Bag] \"On Remove Item from Bag\" was raised for an item that no longer "
                  "exists; no event ran.",
                  "[EventHandler_Skills] on [Fireball] \"On Skill Hit\" was raised for a hit target that no longer "
                  "exists; no event ran.",
                  "[EventHandler_Skills] on [Fireball] \"On Skill Activate\" was raised for a skill that no longer "
                  "exists; no event ran.",
                  "[EventHandler_Skills] on [Fireball] \"On Validate\" was raised for a skill that no longer exists; "
                  "no event ran."}));

    // An owner that is gone is no reason to stay silent: its values are none.
    sh->OnActivate(nullptr, skill, {}, {});
    // The raises before this one recorded nothing, so the single entry is the activate event run
    // without an owner. Its owner variables are still set, with type SystemObject and no value,
    // and are not left out.
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].vars.at("skillOwner").first, VariableType::SystemObject);
    EXPECT_TRUE(seen[0].vars.at("skillOwnerData").second.IsNone());
}

// Events are sorted into the handler's lists by uniqueIdent, compared with case, and not by their
// class. The class is the one for adding items, but "To" in place of "to" keeps the event out of
// pickupEvents.
TEST_F(ItemSkillEvents, AKindThatMatchesNoIdentIsNeverFiled) {
    auto s = State("Idle");
    auto odd = Kind("OnAddItemToBagEvent", "Odd");
    ASSERT_TRUE(odd);
    odd->uniqueIdent = "On Add Item To Bag";  // case differs
    Add(*s, std::move(odd));
    // The counterpart with an unchanged ident: its list holds one event, which shows that sorting
    // did take place and that pickupEvents is empty only because of the changed name.
    Add(*s, "OnAddCurrencyToBagEvent", "Coins");
    Script(bag, {s});
    auto* h = bag->GetComponent<EventHandler_Item>();
    ASSERT_TRUE(h);
    EXPECT_TRUE(h->pickupEvents.empty());
    EXPECT_EQ(h->addCurrencyEvents.size(), 1u);
}

}  // namespace
}  // namespace rpgeventstest
