// Engine event handlers on the platform's real physics, pointer delivery,
// application events and draw passes: every kind reaches its event with its
// temporary variables, state switches end or keep the running list, and the
// drawing handler draws the tooltip.
#include "tests/cirq/CirqTestUtil.h"

#include <cmath>
#include <functional>
#include <map>
#include <optional>

#include "cirq/EngineEventHandlers.h"
#include "platform/physics/Collider.h"
#include "platform/gui/GuiService.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

namespace cirqtest {
namespace {

using platform::Variant;
using platform::Vector3;

// Runs a test's function as a block.
class CallBlock : public nyxBlock {
    NYX_CLASS(CallBlock, nyxBlock)
public:
    // May be left empty, in which case the block does nothing and returns OK.
    std::function<void()> fn;
    BlockReturn Run(BlockReturn) override {
        if (fn) fn();
        return BlockReturn::OK;
    }
};

// What an event saw of its temporary variables when it ran.
struct Seen {
    std::string event;
    std::map<std::string, std::pair<VariableType, Variant>> vars;  // the defined ones
};

// Copies the event's temporary variables at the moment of the run, because a later raise of the
// same event writes new values into them. Add sets the sink, which must be there before the event
// runs.
class SnapshotBlock : public nyxBlock {
    NYX_CLASS(SnapshotBlock, nyxBlock)
public:
    std::vector<Seen>* sink = nullptr;
    BlockReturn Run(BlockReturn) override {
        Seen s;
        s.event = owningEvent->name;
        for (const auto& v : owningEvent->tempVars.ordered()) s.vars[v->name] = {v->type, v->GetValue()};
        sink->push_back(std::move(s));
        return BlockReturn::OK;
    }
};

// Picks both halves of a parameterized case: the scene built before the script is attached, and
// the actions that should raise the event.
enum class Stage { Contact, Trigger, Pointer, Application, Draw };

using ValueCheck = std::function<bool(const Variant&)>;

struct VarCheck {
    std::string name;
    VariableType type;
    ValueCheck value;
};

constexpr int kRepeats = -1;  // a step that comes again and again: at least two runs

// One event kind with its expected group, handler and runs. With an exact count, seen needs as
// many entries as runs, because the test indexes it by run number.
struct Row {
    const char* cls;
    const char* group;
    const char* handler;
    Stage stage;
    int runs;  // exact count, or kRepeats
    // One entry per run; for repeating steps one entry for every run.
    std::vector<std::vector<VarCheck>> seen;
};

// GoogleTest finds this by argument-dependent lookup and prints the kind's name for a failing case
// instead of the raw bytes of the row.
void PrintTo(const Row& r, std::ostream* os) { *os << r.cls; }

ValueCheck IsBool(bool b) {
    // The type is tested first, so Get is dereferenced only when the variant does hold a bool.
    return [b](const Variant& v) { return v.Is<bool>() && *v.Get<bool>() == b; };
}
ValueCheck IsObject(std::string name) {
    return [name](const Variant& v) {
        auto* o = v.AsObject<platform::SceneObject>();
        // Compares by name, so the names given in the scenes (Floor, Ball) must match those in the
        // expectations. A variant that yields no such object fails the check instead of crashing.
        return o && o->name() == name;
    };
}
ValueCheck Near(Vector3 want) {
    return [want](const Variant& v) {
        const Vector3* p = v.Get<Vector3>();
        // Each axis may be off by less than 0.001, which absorbs float error: (0, 0.9995, 0)
        // passes for (0, 1, 0). A value of another type gives a null pointer and fails.
        return p && std::fabs(p->x - want.x) < 1e-3f && std::fabs(p->y - want.y) < 1e-3f &&
               std::fabs(p->z - want.z) < 1e-3f;
    };
}
// A point where the falling box meets the floor's top face (y 0.5).
ValueCheck OnFloorTop() {
    return [](const Variant& v) {
        const Vector3* p = v.Get<Vector3>();
        // The body is 1 wide and centred on x = z = 0, so its contact points lie within 0.5 of the
        // axis; 0.52 leaves room for solver error. Any such point is accepted, since the test does
        // not depend on which corner is reported.
        return p && std::fabs(p->y - 0.5f) < 0.02f && std::fabs(p->x) <= 0.52f && std::fabs(p->z) <= 0.52f;
    };
}

// The normal points up, from the floor towards the falling body, which is the object that carries
// the script.
std::vector<VarCheck> Touching() {
    return {{"collisionObject", VariableType::WorldObject, IsObject("Floor")},
            {"collisionPoint", VariableType::Vector3, OnFloorTop()},
            {"collisionNormal", VariableType::Vector3, Near({0, 1, 0})}};
}
std::vector<VarCheck> Parted() {
    // An ended contact carries no points.
    return {{"collisionObject", VariableType::WorldObject, IsObject("Floor")},
            {"collisionPoint", VariableType::Vector3, Near({0, 0, 0})},
            {"collisionNormal", VariableType::Vector3, Near({0, 0, 0})}};
}
std::vector<VarCheck> Ball() { return {{"triggerObject", VariableType::WorldObject, IsObject("Ball")}}; }

// Shared scenes and helpers for the engine event tests. A test builds its objects first, then
// fills states through Kind and Add, and attaches them with Script last. Frames, Pointer or the
// engine's own calls then raise the events, and the test reads the snapshots back through Of.
class EngineEvents : public CirqFixture {
protected:
    void SetUp() override {
        CirqFixture::SetUp();
        engine->SetFrameTime(0.02);  // one physics step per frame
        // The service needs the engine that the base SetUp has made, and must exist before a scene
        // adds its colliders.
        world = &engine->AddService<platform::PhysicsWorld>(*engine);
    }

    platform::SceneObject* Object(const std::string& name, Vector3 pos) {
        platform::SceneObject* o = engine->CreateObject(name);
        o->transform().SetPosition(pos);
        return o;
    }
    platform::BoxCollider* Box(platform::SceneObject* o, Vector3 size, bool trigger = false) {
        auto* b = o->AddComponent<platform::BoxCollider>();
        b->size = size;
        b->isTrigger = trigger;
        return b;
    }
    // An event of a registered kind, as a stored program would make it.
    std::shared_ptr<nyxEvent> Kind(const std::string& cls, const std::string& name) {
        const platform::TypeInfo* t = platform::Registry::Instance().FindAnywhere("nyxCirqKit." + cls);
        // A null result means that the kind is unknown, cannot be created, is no event or lacks
        // its attribute. Callers that assert on it report a missing registration instead of
        // crashing.
        if (!t || !t->createPlain) return nullptr;
        auto e = std::dynamic_pointer_cast<nyxEvent>(t->createPlain());
        const auto* attr = t->Attribute<nyxEventAttribute>();
        if (!e || !attr) return nullptr;
        e->name = name;
        // The ident comes from the attribute, not from the class name, so two classes may share
        // one. The handler test for kinds of one ident relies on this.
        e->uniqueIdent = attr->Name;
        return e;
    }
    // The event runs the given blocks, then notes what it saw.
    nyxEvent* Add(nyxState& s, std::shared_ptr<nyxEvent> e, std::vector<nyxBlock*> blocks = {}) {
        auto* snap = e->AddBlock<SnapshotBlock>();
        snap->sink = &seen;
        // The snapshot goes last, so it records the variables as they stand after the given blocks
        // have run, including events raised from inside those blocks.
        blocks.push_back(snap);
        SetChain(*e, blocks);
        // Taken before the move below, after which e can no longer be used to reach the event.
        nyxEvent* raw = e.get();
        s.AddEvent(std::move(e), nullptr);
        return raw;
    }
    CallBlock* Call(nyxEvent& e, std::function<void()> fn) {
        auto* b = e.AddBlock<CallBlock>();
        b->fn = std::move(fn);
        return b;
    }
    SetState_nyxBlock* Switch(nyxEvent& e, const std::string& state) {
        auto* b = e.AddBlock<SetState_nyxBlock>();
        // The target state is a value block of its own, not a plain string, so it has to be
        // created and linked before the name can be set.
        b->newState = e.AddBlock<String_Value>();
        b->newState->value = state;
        return b;
    }
    // Like MakeCirq, but for an object that exists already, so that the script lands beside the
    // colliders and bodies the scene has put there.
    nyxCirq* Script(platform::SceneObject* o, std::vector<nyxStatePtr> states) {
        auto c = std::make_unique<nyxCirq>();
        c->states = std::move(states);
        return static_cast<nyxCirq*>(o->Attach(std::move(c), true));
    }
    // Returns copies in the order of the runs, so index 0 is the first run and later runs do not
    // change a result already taken.
    std::vector<Seen> Of(const std::string& event) const {
        std::vector<Seen> out;
        for (const auto& s : seen) {
            if (s.event == event) out.push_back(s);
        }
        return out;
    }

    // Scenes. Each leaves its scripted object in `host`.
    void FloorAndBody() {
        // The floor is 1 high around y 0, so its top is at 0.5. The body's centre starts at 1.5
        // and its underside at 1.0, which leaves a gap of 0.5 to fall through before the first
        // contact.
        Box(Object("Floor", {0, 0, 0}), {10, 1, 10});
        body = Object("Body", {0, 1.5f, 0});
        Box(body, {1, 1, 1});
        rigidbody = body->AddComponent<platform::Rigidbody>();
        host = body;
    }
    // Steps until the body reaches the floor (its centre 0.5 above the top)
    // and a little longer, so that the contact has begun.
    bool Fall() {
        // 200 frames of 0.02 s give the fall 4 s of game time. The limit keeps a body that never
        // lands from hanging the test.
        for (int i = 0; i < 200; ++i) {
            Frames(1);
            // A resting body has its centre at 1.0 (floor top 0.5 plus half its height), so 1.005
            // accepts it slightly before full rest.
            if (body->transform().position().y < 1.005f) {
                Frames(2);
                return true;
            }
        }
        return false;
    }
    void Lift() {
        // The underside is then at 4.5, 4 above the floor. With the velocity cleared as well, the
        // body cannot land again in the few frames that follow, which would add a second enter
        // run.
        body->transform().SetPosition({0, 5, 0});
        rigidbody->SetVelocity({0, 0, 0});
    }
    void ZoneAndBall() {
        host = Object("Zone", {0, 0, 0});
        // The zone reaches 1 from the origin on each side, so a ball at x 10 is well outside and
        // one at the origin is inside. Moving the ball between the two gives one enter and one
        // exit.
        Box(host, {2, 2, 2}, true);
        ball = Object("Ball", {10, 0, 0});
        ball->AddComponent<platform::SphereCollider>();
        // Without gravity the ball stays where the test puts it. Otherwise it would drift out of
        // the zone by itself and the stay and exit counts would depend on timing.
        ball->AddComponent<platform::Rigidbody>()->useGravity = false;
    }
    void Pointer(bool at, bool held, bool down, bool up) {
        // Both rays run along +z from z 2. The button at z 5 has its front face at 4.5 and spans x
        // -0.5 to 0.5, so the ray at x 0 hits it and the one at x -5 passes by.
        const platform::Ray ray(at ? Vector3{0, 0, 2} : Vector3{-5, 0, 2}, {0, 0, 1});
        world->DeliverPointer(ray, held, down, up);
    }

    platform::PhysicsWorld* world = nullptr;
    platform::SceneObject* host = nullptr;
    platform::SceneObject* body = nullptr;
    platform::SceneObject* ball = nullptr;
    platform::Rigidbody* rigidbody = nullptr;
    std::vector<Seen> seen;
};

class EngineEventKinds : public EngineEvents, public ::testing::WithParamInterface<Row> {};

// Runs one row in four steps: check the kind's registration, build its scene, perform the stage's
// actions, and compare the snapshots with the row. The row's kind is the one event in the program,
// so each snapshot belongs to it.
TEST_P(EngineEventKinds, ReachTheirEventWithTheirVariables) {
    const Row& row = GetParam();
    auto evt = Kind(row.cls, "Probe");
    ASSERT_TRUE(evt) << "kind not registered";
    const platform::TypeInfo& type = evt->GetType();
    EXPECT_EQ(type.Attribute<nyxEventAttribute>()->Group, row.group);
    ASSERT_TRUE(evt->HandlerType());
    // Checked by name first, because the cast further down trusts that the component of this type
    // is an event handler.
    EXPECT_EQ(evt->HandlerType()->fullName, std::string("nyxCirqKit.") + row.handler);

    auto s = State("Watch");
    switch (row.stage) {
        case Stage::Contact: FloorAndBody(); break;
        case Stage::Trigger: ZoneAndBall(); break;
        case Stage::Pointer:
            host = Object("Button", {0, 0, 5});
            Box(host, {1, 1, 1});
            break;
        case Stage::Application:
        case Stage::Draw: host = Object("App", {0, 0, 0}); break;
    }
    nyxEvent* probe = Add(*s, evt);
    // Attached after the scene is built and the state has its event. The handler is expected on
    // the object right away, before a frame has passed.
    nyxCirq* c = Script(host, {s});
    EXPECT_TRUE(c->NeedObjectActive);
    auto* handler = static_cast<nyxEventHandler*>(host->GetComponent(*probe->HandlerType()));
    ASSERT_TRUE(handler);
    EXPECT_TRUE(handler->enabled());
    Frames(2);

    switch (row.stage) {
        case Stage::Contact:
            ASSERT_TRUE(Fall()) << "the body never landed";
            // The extra frames keep the body on the floor, so that the stay kinds collect their
            // runs before the contact is ended.
            Frames(5);
            Lift();
            Frames(2);
            break;
        case Stage::Trigger:
            ball->transform().SetPosition({0, 0, 0});
            // Several frames inside the zone give the stay kinds at least two runs, while enter
            // must still come just once.
            Frames(4);
            ball->transform().SetPosition({10, 0, 0});
            Frames(2);
            break;
        case Stage::Pointer:
            // Five deliveries stand for one full click. The first four hit the button, which is
            // why over is expected 4 times, while enter, down, drag, up, click and exit each come
            // once.
            Pointer(true, false, false, false);  // enter, over
            Pointer(true, true, true, false);    // down, over
            Pointer(true, true, false, false);   // drag, over
            Pointer(true, false, false, true);   // up, click, over
            Pointer(false, false, false, false); // exit
            break;
        case Stage::Application:
            // Every application kind gets all five calls. A pause event that also answered the
            // focus calls would run 4 times instead of 2 and fail its count.
            engine->SetPaused(true);
            engine->SetPaused(false);
            engine->SetFocus(false);
            engine->SetFocus(true);
            engine->Quit();
            break;
        case Stage::Draw: Frames(3); break;
    }

    const std::vector<Seen> runs = Of("Probe");
    if (row.runs == kRepeats) {
        EXPECT_GE(runs.size(), 2u);
    } else {
        // An assertion rather than an expectation, because the loop below indexes the row's
        // entries by run and must not go past their end.
        ASSERT_EQ(runs.size(), static_cast<std::size_t>(row.runs));
    }
    for (std::size_t i = 0; i < runs.size(); ++i) {
        SCOPED_TRACE("run " + std::to_string(i));
        // A repeating kind compares all its runs with entry 0. An exact one pairs them by
        // position: for PauseEvent, run 0 must have paused true and run 1 paused false.
        const auto& want = row.seen[row.runs == kRepeats ? 0 : i];
        // Comparing the sizes catches a variable too many, which the lookups by expected name
        // would not notice.
        EXPECT_EQ(runs[i].vars.size(), want.size()) << "only the kind's own variables";
        for (const VarCheck& v : want) {
            auto it = runs[i].vars.find(v.name);
            ASSERT_NE(it, runs[i].vars.end()) << v.name;
            EXPECT_EQ(it->second.first, v.type) << v.name;
            EXPECT_TRUE(v.value(it->second.second)) << v.name << " = " << it->second.second.ToText();
        }
    }
}

// An empty list is a real expectation: the sizes are compared, so the run must have no defined
// variables at all.
const std::vector<VarCheck> kNone;

// The class name becomes the test's name suffix, so it has to be unique in the table and made of
// letters and digits. A new kind needs a row with its stage and, for an exact count, one entry per
// run.
INSTANTIATE_TEST_SUITE_P(
    AllKinds, EngineEventKinds,
    ::testing::Values(
        Row{"QuitEvent", "Application", "EventHandler_Application", Stage::Application, 1, {kNone}},
        Row{"PauseEvent", "Application", "EventHandler_Application", Stage::Application, 2,
            {{{"paused", VariableType::Bool, IsBool(true)}}, {{"paused", VariableType::Bool, IsBool(false)}}}},
        Row{"FocusEvent", "Application", "EventHandler_Application", Stage::Application, 2,
            {{{"focused", VariableType::Bool, IsBool(false)}}, {{"focused", VariableType::Bool, IsBool(true)}}}},
        Row{"ImmUIEvent", "GUI", "EventHandler_ImmUI", Stage::Draw, kRepeats, {kNone}},
        Row{"CollisionEnterEvent1", "Collision", "EventHandler_Collision1", Stage::Contact, 1, {kNone}},
        Row{"CollisionExitEvent1", "Collision", "EventHandler_Collision1", Stage::Contact, 1, {kNone}},
        Row{"CollisionStayEvent1", "Collision", "EventHandler_Collision1", Stage::Contact, kRepeats, {kNone}},
        Row{"CollisionEnterEvent2", "Collision/with info", "EventHandler_Collision2", Stage::Contact, 1, {Touching()}},
        Row{"CollisionExitEvent2", "Collision/with info", "EventHandler_Collision2", Stage::Contact, 1, {Parted()}},
        Row{"CollisionStayEvent2", "Collision/with info", "EventHandler_Collision2", Stage::Contact, kRepeats,
            {Touching()}},
        Row{"TriggerEnterEvent", "Trigger/with info", "EventHandler_Trigger", Stage::Trigger, 1, {Ball()}},
        Row{"TriggerExitEvent", "Trigger/with info", "EventHandler_Trigger", Stage::Trigger, 1, {Ball()}},
        Row{"TriggerStayEvent", "Trigger/with info", "EventHandler_Trigger", Stage::Trigger, kRepeats, {Ball()}},
        Row{"TriggerEnterEvent2", "Trigger", "EventHandler_Trigger2", Stage::Trigger, 1, {kNone}},
        Row{"TriggerExitEvent2", "Trigger", "EventHandler_Trigger2", Stage::Trigger, 1, {kNone}},
        Row{"TriggerStayEvent2", "Trigger", "EventHandler_Trigger2", Stage::Trigger, kRepeats, {kNone}},
        Row{"MouseDownEvent", "Input", "EventHandler_MouseInput1", Stage::Pointer, 1, {kNone}},
        Row{"MouseUpEvent", "Input", "EventHandler_MouseInput1", Stage::Pointer, 1, {kNone}},
        Row{"MouseUpAsButtonEvent", "Input", "EventHandler_MouseInput1", Stage::Pointer, 1, {kNone}},
        Row{"MouseDragEvent", "Input", "EventHandler_MouseInput2", Stage::Pointer, 1, {kNone}},
        Row{"MouseEnterEvent", "Input", "EventHandler_MouseInput2", Stage::Pointer, 1, {kNone}},
        Row{"MouseExitEvent", "Input", "EventHandler_MouseInput2", Stage::Pointer, 1, {kNone}},
        Row{"MouseOverEvent", "Input", "EventHandler_MouseInput2", Stage::Pointer, 4, {kNone, kNone, kNone, kNone}}),
    [](const ::testing::TestParamInfo<Row>& info) { return std::string(info.param.cls); });

TEST_F(EngineEvents, KindsOfOneIdentGoToTheirOwnHandlers) {
    FloorAndBody();
    auto s = State("Watch");
    auto plain = Kind("CollisionEnterEvent1", "Plain");
    auto detailed = Kind("CollisionEnterEvent2", "Detailed");
    // The case means something only if both kinds share the ident. If they differed, keeping them
    // apart would prove nothing about the handler choice.
    ASSERT_EQ(plain->uniqueIdent, detailed->uniqueIdent);
    Add(*s, plain);
    Add(*s, detailed);
    Script(body, {s});
    ASSERT_TRUE(body->GetComponent<EventHandler_Collision1>());
    ASSERT_TRUE(body->GetComponent<EventHandler_Collision2>());
    // One event in each list shows that the events were sorted by kind, not both handed to both
    // handlers. The runs after the landing then confirm it: Plain sees no variables and Detailed
    // sees 3.
    EXPECT_EQ(body->GetComponent<EventHandler_Collision1>()->enterEvents.size(), 1u);
    EXPECT_EQ(body->GetComponent<EventHandler_Collision2>()->enterEvents.size(), 1u);
    ASSERT_TRUE(Fall());
    ASSERT_EQ(Of("Plain").size(), 1u);
    ASSERT_EQ(Of("Detailed").size(), 1u);
    EXPECT_TRUE(Of("Plain")[0].vars.empty());
    EXPECT_EQ(Of("Detailed")[0].vars.size(), 3u);
}

// A switch during a run: the own loops stop at once, the argument loops run
// the list they took to its end. Afterwards the handlers hold the new state's
// events only, and are off when it has none.
TEST_F(EngineEvents, StateSwitchEndsOwnLoopsButNotArgumentLoops) {
    // The pointer handler on a button, the trigger handler on the zone.
    platform::SceneObject* button = Object("Button", {0, 0, 5});
    Box(button, {1, 1, 1});
    auto a = State("A");
    auto b = State("B");
    auto down1 = Kind("MouseDownEvent", "down1");
    // The switch comes before down1's snapshot. That down1 is still recorded once shows that the
    // running event finishes its own blocks even though its state has been left.
    Add(*a, down1, {Switch(*down1, "B")});
    Add(*a, Kind("MouseDownEvent", "down2"));
    // The new state's events take the list's places and must not run now.
    Add(*b, Kind("MouseDownEvent", "downB1"));
    // The second event matters: a loop that carried on at index 1 after down1 would now find
    // downB2 there, not down2.
    Add(*b, Kind("MouseDownEvent", "downB2"));
    nyxCirq* pressed = Script(button, {a, b});

    ZoneAndBall();
    auto za = State("A");
    auto zb = State("B");
    auto enter1 = Kind("TriggerEnterEvent", "enter1");
    Add(*za, enter1, {Switch(*enter1, "B")});
    Add(*za, Kind("TriggerEnterEvent", "enter2"));
    Add(*zb, Kind("TriggerEnterEvent", "enterB"));
    nyxCirq* zone = Script(host, {za, zb});
    Frames(1);

    // The delivery raises the events within the call, so the results can be read without running a
    // frame.
    Pointer(true, true, true, false);
    EXPECT_EQ(pressed->CurrentState()->name, "B");
    EXPECT_EQ(Of("down1").size(), 1u);
    EXPECT_TRUE(Of("down2").empty());
    EXPECT_TRUE(Of("downB1").empty());
    EXPECT_TRUE(Of("downB2").empty());
    auto* mouse = button->GetComponent<EventHandler_MouseInput1>();
    EXPECT_TRUE(mouse->stateChanged);
    // The handler already holds the events of B, in the order they were added.
    ASSERT_EQ(mouse->mouseDownEvents.size(), 2u);
    EXPECT_EQ(mouse->mouseDownEvents[0]->name, "downB1");

    // The same switch through the trigger handler: enter1 moves the script to B, yet enter2 still
    // runs and has its triggerObject. enterB was not in the list taken at the start, so it stays
    // silent.
    ball->transform().SetPosition({0, 0, 0});
    Frames(1);
    EXPECT_EQ(zone->CurrentState()->name, "B");
    ASSERT_EQ(Of("enter1").size(), 1u);
    ASSERT_EQ(Of("enter2").size(), 1u);
    EXPECT_TRUE(Of("enter2")[0].vars.count("triggerObject"));
    EXPECT_TRUE(Of("enterB").empty());
    auto* trigger = host->GetComponent<EventHandler_Trigger>();
    ASSERT_EQ(trigger->enterEvents.size(), 1u);
    EXPECT_EQ(trigger->enterEvents[0]->name, "enterB");

    // A state without such events leaves the handler empty and off.
    auto c = State("C");
    // Added to the live script after it has started; the switch by name finds it all the same.
    zone->states.push_back(c);
    EXPECT_TRUE(zone->SetCurrentState("C"));
    EXPECT_TRUE(trigger->enterEvents.empty());
    EXPECT_FALSE(trigger->enabled());
    // Going back to A fills and enables the same component again. It was switched off rather than
    // removed, so the pointer taken before still serves.
    EXPECT_TRUE(zone->SetCurrentState("A"));
    EXPECT_TRUE(trigger->enabled());
    EXPECT_EQ(trigger->enterEvents.size(), 2u);
}

// An event that switches a collider off ends its contact at once, so an
// exit runs inside the enter list; the enter events after it still see
// their own contact.
TEST_F(EngineEvents, NestedContactInsideARunKeepsEachRaiseItsOwnValues) {
    FloorAndBody();
    auto s = State("Watch");
    auto first = Kind("CollisionEnterEvent2", "first");
    // Runs before first's own snapshot, so the order is: first switches the collider off, exit
    // runs inside that call, first is recorded, then second runs.
    Add(*s, first, {Call(*first, [this] {
            body->GetComponent<platform::BoxCollider>()->SetEnabled(false);
        })});
    Add(*s, Kind("CollisionEnterEvent2", "second"));
    Add(*s, Kind("CollisionExitEvent2", "exit"));
    Script(body, {s});
    Fall();  // through the floor, once its collider is off
    ASSERT_EQ(Of("exit").size(), 1u);
    ASSERT_EQ(Of("second").size(), 1u);
    EXPECT_TRUE(Near({0, 0, 0})(Of("exit")[0].vars["collisionPoint"].second));
    // The exit between the two enter events carries zeros. If both raises shared one set of
    // values, second would see a point at y 0 and no normal instead of y 0.5 and (0, 1, 0).
    EXPECT_TRUE(OnFloorTop()(Of("second")[0].vars["collisionPoint"].second));
    EXPECT_TRUE(Near({0, 1, 0})(Of("second")[0].vars["collisionNormal"].second));
}

// Variables are found once and then set directly; one replaced in the table
// behind the handler's back is found again rather than written unseen.
TEST_F(EngineEvents, ReplacedTemporaryVariableIsFoundAgain) {
    ZoneAndBall();
    auto s = State("Watch");
    nyxEvent* enter = Add(*s, Kind("TriggerEnterEvent", "enter"));
    Script(host, {s});
    Frames(1);
    ball->transform().SetPosition({0, 0, 0});
    Frames(1);
    // The first enter has created the variable, and from here on the handler may set it without
    // looking it up by name.
    nyxVar* first = enter->GetTempVariable("triggerObject");
    ASSERT_TRUE(first);
    // The ball has to leave the zone first, or moving it to the origin again would raise no second
    // enter.
    ball->transform().SetPosition({10, 0, 0});
    Frames(1);

    // The new variable is made before the table lets go of the old one, so the two have different
    // addresses. From here first is used for comparison only and must not be dereferenced.
    enter->tempVars.Add(std::make_shared<nyxVar>("triggerObject"));
    nyxVar* replaced = enter->GetTempVariable("triggerObject");
    ASSERT_NE(replaced, first);
    ball->transform().SetPosition({0, 0, 0});
    Frames(1);
    ASSERT_EQ(Of("enter").size(), 2u);
    // The replacement was made with nothing but a name, so the ball found in it must have been
    // written by the second enter.
    EXPECT_EQ(replaced->type, VariableType::WorldObject);
    EXPECT_EQ(replaced->goValue.Get(), ball);
}

class ImmUIEvents : public EngineEvents {
protected:
    // Adds the service with a fixed screen size, on which the expected positions depend. A test
    // calls this once, before it runs frames. With rendering off the draw list is still filled,
    // and that is what the tests read.
    platform::GuiService& Gui() {
        platform::GuiServiceSettings settings;
        settings.width = 1024;
        settings.height = 768;
        settings.render = false;
        return engine->AddService<platform::GuiService>(settings);
    }
    // Draws a label that carries a tooltip; the pointer is over it when at (100, 50).
    EventHandler_ImmUI* Drawing(std::string tip) {
        host = Object("UI", {0, 0, 0});
        auto s = State("Menu");
        auto e = Kind("ImmUIEvent", "draw");
        // The text is captured by copy because the block runs in later frames, after this function
        // has returned.
        Add(*s, e, {Call(*e, [tip] {
                // The label covers x 0 to 300 and y 700 to 768 from the top, so the pointer at
                // (100, 718) is over it and its tooltip becomes active.
                platform::gui::Label(platform::Rect(0, 700, 300, 68),
                                     platform::gui::GuiContent("Gate", platform::TextureHandle{}, tip));
            })});
        Script(host, {s});
        return host->GetComponent<EventHandler_ImmUI>();
    }
    static bool DrewText(const platform::DrawList& list, const std::string& text) {
        for (const auto& c : list.commands()) {
            // Matches a text command as a whole, so a longer text that merely contains the wanted
            // one does not count.
            if (c.kind == platform::DrawKind::Text && c.text == text) return true;
        }
        return false;
    }
};

TEST_F(ImmUIEvents, TooltipIsDrawnBelowRightOfThePointer) {
    platform::GuiService& gui = Gui();
    // The pointer at (100, 50) from the bottom of a 768 pixel screen.
    gui.SetPointerPosition({100, 768 - 50});
    EventHandler_ImmUI* h = Drawing("Open the gate");
    Frames(2);
    ASSERT_FALSE(Of("draw").empty());
    // Measured with the box style of the default skin, so the expected size follows the font and
    // needs no fixed numbers.
    const platform::Vector2 size =
        gui.context().CalcSize(*gui.context().defaultSkin().box, platform::gui::GuiContent("Open the gate"));
    EXPECT_GT(size.x, 0);
    EXPECT_EQ(h->tooltip.text, "Open the gate");
    EXPECT_EQ(h->wh, size);
    // The pointer is at (100, 718) from the top, and the tooltip starts 10 to the right and 10
    // below: (110, 728).
    EXPECT_EQ(h->tooltipRect, platform::Rect(110, 728, size.x, size.y));
    EXPECT_TRUE(DrewText(gui.context().drawList(), "Open the gate"));
}

TEST_F(ImmUIEvents, NoTooltipTextDrawsNoTooltip) {
    platform::GuiService& gui = Gui();
    gui.SetPointerPosition({100, 768 - 50});
    EventHandler_ImmUI* h = Drawing("");
    Frames(2);
    ASSERT_FALSE(Of("draw").empty());
    // Shows that the label itself was drawn, so the missing tooltip is not just the result of a
    // pass that drew nothing. The rectangle keeps its default value.
    EXPECT_TRUE(DrewText(gui.context().drawList(), "Gate"));
    EXPECT_EQ(h->tooltipRect, platform::Rect());
    EXPECT_TRUE(h->tooltip.text.empty());
}

}  // namespace
}  // namespace cirqtest
