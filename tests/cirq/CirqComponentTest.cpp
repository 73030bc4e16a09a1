// The scripted component: routing per step kind, state switches, raising by
// name (at once and delayed) and event parameters.
#include "tests/cirq/CirqTestUtil.h"

#include <algorithm>

namespace cirqtest {
namespace {

using platform::LogLevel;

// Builds states out of recording events, hands them to a component, then steps frames or raises
// events directly and compares the trace in runs and the log. A trace entry is a label, "<" and
// the result number passed to that block, which is 0 for the first block of a chain. Events are
// filled and added to their state before the component is made, and raw pointers are kept for
// raising them or reading their parameters later. Most checks compare the whole ordered trace, so
// an extra run fails as surely as a missing one; this helper counts exact matches where order does
// not matter.
int Count(const std::vector<std::string>& v, const std::string& s) {
    return static_cast<int>(std::count(v.begin(), v.end(), s));
}

TEST_F(CirqFixture, EachCommonKindRunsOnItsStep) {
    auto s = State("Idle");
    AddRecEvent(*s, "s", EventIdent::Start, "start");
    AddRecEvent(*s, "u", EventIdent::Update, "update");
    AddRecEvent(*s, "l", EventIdent::LateUpdate, "late");
    AddRecEvent(*s, "f", EventIdent::FixedUpdate, "fixed");
    AddRecEvent(*s, "en", EventIdent::Enable, "enable");
    AddRecEvent(*s, "dis", EventIdent::Disable, "disable");
    AddRecEvent(*s, "d", EventIdent::Destroy, "destroy");
    AddRecEvent(*s, "in", EventIdent::StateEnter, "enter");
    AddRecEvent(*s, "c", EventIdent::Custom, "custom");
    nyxCirq* c = MakeCirq("Obj", {s});
    // Created enabled: the engine switches it on right after creation.
    EXPECT_EQ(runs, std::vector<std::string>{"enable<0"});
    runs.clear();

    // The exact list below has no "fixed<0", so no physics step falls in the first frame. The ten
    // counted later all come from the two frames after it.
    Frames(1);
    // First frame: start events run in the frame step (before the start
    // routine's next-frame wait ends), then the enter check, then updates.
    EXPECT_EQ(runs, (std::vector<std::string>{"start<0", "enter<0", "update<0", "late<0"}));
    runs.clear();
    Frames(2);
    EXPECT_EQ(Count(runs, "update<0"), 2);
    EXPECT_EQ(Count(runs, "late<0"), 2);
    // Frame time 0.1 s with a 0.02 s fixed step: five physics steps a frame.
    EXPECT_EQ(Count(runs, "fixed<0"), 10);
    // Counts cannot be negative, so a zero sum means that each of the three is zero.
    EXPECT_EQ(Count(runs, "start<0") + Count(runs, "enter<0") + Count(runs, "custom<0"), 0);

    runs.clear();
    // No frame is stepped between the two calls, so both events run inside SetEnabled itself. The
    // enter event does not run again, as the state has not changed.
    c->SetEnabled(false);
    c->SetEnabled(true);
    EXPECT_EQ(runs, (std::vector<std::string>{"disable<0", "enable<0"}));
    runs.clear();
    engine->Destroy(&c->gameObject());
    // Destruction is carried out by the next frame and runs the disable event as well as the
    // destroy event. The component pointer is not used after this.
    Frames(1);
    EXPECT_EQ(Count(runs, "destroy<0"), 1);
    EXPECT_EQ(Count(runs, "disable<0"), 1);
}

TEST_F(CirqFixture, ComponentWithoutStatesIsOffAndRunsNothing) {
    nyxCirq* c = MakeCirq("Obj", {});
    EXPECT_FALSE(c->enabled());
    // The current state can be null, so callers have to check it before using it.
    EXPECT_EQ(c->CurrentState(), nullptr);
    Frames(2);
    EXPECT_TRUE(runs.empty());
}

TEST_F(CirqFixture, StateWithOnlyCustomEventsLeavesComponentOff) {
    auto s = State("Idle");
    AddRecEvent(*s, "c", EventIdent::Custom, "custom");
    nyxCirq* c = MakeCirq("Obj", {s});
    Frames(1);
    EXPECT_FALSE(c->enabled());
    // The return value tells whether the state changed, not whether an event was found: it is
    // false here although the event runs. A direct raise also works while the component is
    // disabled.
    EXPECT_FALSE(c->RunEvent("c")) << "no state change";
    EXPECT_EQ(runs, std::vector<std::string>{"custom<0"});
}

TEST_F(CirqFixture, StateSwitchRunsExitAtOnceAndEnterAtNextCheck) {
    auto a = State("A");
    auto b = State("B");
    AddRecEvent(*a, "ax", EventIdent::StateExit, "exitA");
    AddRecEvent(*a, "au", EventIdent::Update, "updA");
    AddRecEvent(*b, "bin", EventIdent::StateEnter, "enterB");
    AddRecEvent(*b, "bu", EventIdent::Update, "updB");
    AddRecEvent(*b, "bs", EventIdent::Start, "startB");
    nyxCirq* c = MakeCirq("Obj", {a, b});
    // This frame gets A past its start and enter steps; clearing the trace then drops the "updA<0"
    // it leaves.
    Frames(1);
    runs.clear();
    EXPECT_TRUE(c->SetCurrentState("B"));
    EXPECT_EQ(runs, std::vector<std::string>{"exitA<0"});
    // B's enter and update events share one frame. Its start event is missing from the trace,
    // because a state entered later does not run its start events.
    Frames(1);
    EXPECT_EQ(runs, (std::vector<std::string>{"exitA<0", "enterB<0", "updB<0"}));
    // Switching to the current state changes nothing; unknown names fail.
    runs.clear();
    EXPECT_TRUE(c->SetCurrentState(c->CurrentState(), false));
    EXPECT_FALSE(c->SetCurrentState("Nope"));
    // SetState reports an unknown name in the log, where SetCurrentState returns false.
    c->SetState("Nope");
    EXPECT_TRUE(log->Contains(LogLevel::Error, "Failed to set the state named: Nope"));
    EXPECT_TRUE(runs.empty());
    // A state of another component is refused.
    auto other = State("Other");
    EXPECT_FALSE(c->SetCurrentState(other.get(), false));
}

TEST_F(CirqFixture, StartEventThatSwitchesStateStopsTheOtherStartEvents) {
    auto a = State("A");
    auto b = State("B");
    auto sw = MakeEvent<StartEvent>("go", EventIdent::Start);
    auto* block = sw->AddBlock<SetState_nyxBlock>();
    // The name is itself a value block, created through the same event as the block that reads it.
    block->newState = sw->AddBlock<String_Value>();
    block->newState->value = "B";
    SetChain(*sw, {block});
    a->AddEvent(sw, nullptr);
    AddRecEvent(*a, "s2", EventIdent::Start, "start2");
    AddRecEvent(*a, "ain", EventIdent::StateEnter, "enterA");
    AddRecEvent(*b, "bin", EventIdent::StateEnter, "enterB");
    nyxCirq* c = MakeCirq("Obj", {a, b});
    Frames(2);
    EXPECT_EQ(c->CurrentState()->name, "B");
    // Neither "start2" nor "enterA" appears: the switch comes before the first enter check, so
    // that check already sees B.
    EXPECT_EQ(runs, std::vector<std::string>{"enterB<0"});
}

TEST_F(CirqFixture, UpdateEventThatSwitchesStateEndsTheOldList) {
    auto a = State("A");
    auto b = State("B");
    auto sw = MakeEvent<UpdateEvent>("go", EventIdent::Update);
    auto* block = sw->AddBlock<SetState_nyxBlock>();
    block->newState = sw->AddBlock<String_Value>();
    block->newState->value = "B";
    // The recorder sits behind the switching block in one chain, and "u2" is a separate event in
    // the same state. This tells apart ending the chain from ending the list of update events.
    SetChain(*sw, {block, Rec(*sw, "sameChain")});
    a->AddEvent(sw, nullptr);
    AddRecEvent(*a, "u2", EventIdent::Update, "updA2");
    AddRecEvent(*b, "bu", EventIdent::Update, "updB");
    MakeCirq("Obj", {a, b});
    Frames(1);
    // The rest of the switching chain still runs; the next update event does not.
    EXPECT_EQ(runs, std::vector<std::string>{"sameChain<0"});
    // The switch leaves the changed flag set and B has no enter events, so the
    // next frame step ends at its enter check; the one after runs normally.
    Frames(1);
    EXPECT_EQ(runs, std::vector<std::string>{"sameChain<0"});
    Frames(1);
    // Frame by frame the trace gains "sameChain<0", then nothing, then "updB<0".
    EXPECT_EQ(runs, (std::vector<std::string>{"sameChain<0", "updB<0"}));
}

TEST_F(CirqFixture, QuietSwitchStillRunsExitAndEnter) {
    auto a = State("A");
    auto b = State("B");
    AddRecEvent(*a, "ax", EventIdent::StateExit, "exitA");
    AddRecEvent(*b, "bin", EventIdent::StateEnter, "enterB");
    nyxCirq* c = MakeCirq("Obj", {a, b});
    Frames(1);
    // The second argument asks for a quiet switch, yet the exit and enter events still run.
    EXPECT_TRUE(c->SetCurrentState(b.get(), true));
    Frames(1);
    EXPECT_EQ(runs, (std::vector<std::string>{"exitA<0", "enterB<0"}));
}

TEST_F(CirqFixture, RaiseByNameSearchesOnlyTheCurrentState) {
    auto a = State("A");
    auto b = State("B");
    AddRecEvent(*a, "Hit", EventIdent::Custom, "first");
    // With two events of one name, the one added first wins and the other cannot be reached by
    // name.
    AddRecEvent(*a, "Hit", EventIdent::Custom, "second");
    AddRecEvent(*b, "OnlyB", EventIdent::Custom, "b");
    nyxCirq* c = MakeCirq("Door", {a, b});
    // No frame has been stepped yet: the first state in the list is current as soon as the
    // component exists.
    c->TriggerEvent("Hit");
    EXPECT_EQ(runs, std::vector<std::string>{"first<0"});  // the first of two with one name
    // The event exists in B, but the search covers only A, so this is a warning. An empty name is
    // logged as an error instead.
    c->TriggerEvent("OnlyB");
    EXPECT_TRUE(log->Contains(LogLevel::Warning, "The Event [OnlyB] does not exist in the current State [A] of the Cirq [Door]"));
    c->TriggerEvent("");
    EXPECT_TRUE(log->Contains(LogLevel::Error, "The Event name should not be null or empty."));
    EXPECT_FALSE(c->RunEvent(std::string_view("Missing")));
    EXPECT_EQ(c->GetEvent("OnlyB"), nullptr);
}

TEST_F(CirqFixture, InactiveEventNeverRuns) {
    auto s = State("A");
    nyxEvent* e = AddRecEvent(*s, "Hit", EventIdent::Custom, "x");
    // The flag blocks the run even when the event is raised by its exact name.
    e->active = false;
    nyxCirq* c = MakeCirq("Obj", {s});
    c->TriggerEvent("Hit");
    EXPECT_TRUE(runs.empty());
}

TEST_F(CirqFixture, DelayedRaiseRunsAfterItsTimeUnlessTheStateChanges) {
    auto a = State("A");
    auto b = State("B");
    nyxEvent* hit = AddRecEvent(*a, "Hit", EventIdent::Custom, "hit");
    nyxCirq* c = MakeCirq("Obj", {a, b});
    // Switching the object off first makes the activation checked below the work of the delayed
    // raise.
    c->gameObject().SetActive(false);
    c->RunEvent(hit, 0.25f);
    EXPECT_TRUE(c->gameObject().activeSelf()) << "a delayed raise activates its object";
    EXPECT_TRUE(c->enabled());
    EXPECT_TRUE(c->NeedObjectActive);
    // Two frames of 0.1 s give 0.2 s, still short of the 0.25 s delay; the third passes it.
    Frames(2);
    EXPECT_TRUE(runs.empty());
    Frames(1);  // 0.3 s have passed
    EXPECT_EQ(runs, std::vector<std::string>{"hit<0"});
    Frames(2);
    EXPECT_EQ(runs.size(), 1u);
    // The raise fires once and leaves the queue. State A has only a custom event, so the component
    // then switches itself off.
    EXPECT_FALSE(c->enabled()) << "nothing left to run";

    runs.clear();
    c->RunEvent(hit, 0.1f);
    c->SetCurrentState("B");
    // A 0.1 s delay would be over well within three frames, so an empty trace means the raise was
    // dropped, not late.
    Frames(3);
    EXPECT_TRUE(runs.empty()) << "a state switch clears the queue";
}

TEST_F(CirqFixture, TriggerBlockSetsAllThreeParamsAndRaisesAtOnceOrLater) {
    auto s = State("A");
    auto target = MakeEvent<CustomEvent>("Target", EventIdent::Custom);
    SetChain(*target, {Rec(*target, "target")});
    nyxEvent* targetRaw = target.get();
    s->AddEvent(target, nullptr);

    auto go = MakeEvent<CustomEvent>("Go", EventIdent::Custom);
    auto* trig = go->AddBlock<TriggerEvent_nyxBlock>();
    trig->name = go->AddBlock<String_Value>();
    trig->name->value = "Target";
    auto* p2 = go->AddBlock<Int_Value>();
    p2->value = 7;
    // Only param2 gets a source; param1 and param3 stay unset to show what the block writes for
    // them.
    trig->param2 = p2;
    SetChain(*go, {trig});
    nyxEvent* goRaw = go.get();
    s->AddEvent(go, nullptr);

    nyxCirq* c = MakeCirq("Obj", {s});
    // This stands for a value left by an earlier raise. The block must overwrite it with an empty
    // one, or the target would read a stale parameter.
    targetRaw->SetTempVarValue("param1", platform::Variant("old"));
    targetRaw->SetTempVarValue("keep", platform::Variant(int32_t{3}));
    c->RunEvent(goRaw);
    EXPECT_EQ(runs, std::vector<std::string>{"target<0"});
    EXPECT_EQ(targetRaw->GetTempVariable("param1")->type, VariableType::SystemObject);
    EXPECT_TRUE(targetRaw->GetTempVarValue("param1").IsNone());
    EXPECT_EQ(*targetRaw->GetTempVarValue("param2").Get<int32_t>(), 7);
    EXPECT_TRUE(targetRaw->GetTempVarValue("param3").IsNone());
    EXPECT_EQ(*targetRaw->GetTempVarValue("keep").Get<int32_t>(), 3) << "other temporaries survive";

    runs.clear();
    // The delay is added after the component was made and still takes effect, since the block
    // reads its inputs when it runs. Two frames give 0.2 s, which covers 0.15 s.
    trig->timeout = go->AddBlock<Float_Value>();
    trig->timeout->value = 0.15f;
    c->RunEvent(goRaw);
    EXPECT_TRUE(runs.empty());
    Frames(2);
    EXPECT_EQ(runs, std::vector<std::string>{"target<0"});

    trig->name->value = "Nope";
    c->RunEvent(goRaw);
    // The path in the message names the event that raises, Go, not the one it failed to find.
    EXPECT_TRUE(log->Contains(LogLevel::Error, "[Flow/System/Trigger Event] in [Obj/A/Go]: The Event Name is invalid: Nope"));
}

TEST_F(CirqFixture, RaisingAnEventThatSwitchesAnotherComponentsStateGivesExit) {
    auto sa = State("A");
    auto sb = State("B");
    auto flip = MakeEvent<CustomEvent>("Flip", EventIdent::Custom);
    auto* set = flip->AddBlock<SetState_nyxBlock>();
    set->newState = flip->AddBlock<String_Value>();
    set->newState->value = "B";
    SetChain(*flip, {set});
    sa->AddEvent(flip, nullptr);
    // This component has to exist first, because the trigger block below stores a pointer to it as
    // its target.
    nyxCirq* other = MakeCirq("Other", {sa, sb});

    auto s = State("Main");
    auto go = MakeEvent<CustomEvent>("Go", EventIdent::Custom);
    auto* trig = go->AddBlock<TriggerEvent_nyxBlock>();
    trig->name = go->AddBlock<String_Value>();
    trig->name->value = "Flip";
    trig->target = go->AddBlock<nyxCirq_Value>();
    trig->target->value = other;
    SetChain(*go, {trig, Rec(*go, "after")});
    nyxEvent* goRaw = go.get();
    s->AddEvent(go, nullptr);
    nyxCirq* main = MakeCirq("Main", {s});
    main->RunEvent(goRaw);
    // The other component switches during the raise, with no frame needed. The raising chain stops
    // even though its own component's state is unchanged.
    EXPECT_EQ(other->CurrentState()->name, "B");
    EXPECT_TRUE(runs.empty()) << "the raising chain stops with Exit";
}

TEST_F(CirqFixture, SelfRaiseIsCappedInDepth) {
    auto s = State("A");
    auto loop = MakeEvent<CustomEvent>("Again", EventIdent::Custom);
    auto* trig = loop->AddBlock<TriggerEvent_nyxBlock>();
    trig->name = loop->AddBlock<String_Value>();
    trig->name->value = "Again";
    // The recorder comes before the raise, so each nested run leaves its entry before going one
    // level deeper.
    SetChain(*loop, {Rec(*loop, "r"), trig});
    nyxEvent* raw = loop.get();
    s->AddEvent(loop, nullptr);
    nyxCirq* c = MakeCirq("Obj", {s});
    c->RunEvent(raw);
    // The outermost call counts as one of the allowed levels, since the entries match the limit
    // exactly. Without the limit this recursion would not end.
    EXPECT_EQ(static_cast<int>(runs.size()), kMaxEventNesting);
    EXPECT_TRUE(log->Contains(LogLevel::Error,
                              "The Event [Again] on [Obj] was raised from inside its own run too many times; the raise was skipped."));
}

TEST_F(CirqFixture, ListenersHearEveryRunInOrder) {
    auto s = State("A");
    nyxEvent* hit = AddRecEvent(*s, "Hit", EventIdent::Custom, "hit");
    nyxCirq* c = MakeCirq("Door", {s});
    std::vector<std::string> heard;
    // The listeners are added in the reverse of the order in which they are heard, so the order
    // depends on their kind and not on when they were added. The binding receives the object's
    // name, "Door", and the other two give the event's name.
    c->AddCirqEventSBinding([&](const std::string& t) { heard.push_back("bindS:" + t); });
    c->AddEventSListener([&](const std::string& t) { heard.push_back("S:" + t); });
    int id = c->AddEventListener([&](nyxEvent* e) { heard.push_back("E:" + e->name); });
    c->RunEvent(hit);
    EXPECT_EQ(heard, (std::vector<std::string>{"E:Hit", "S:Hit", "bindS:Door"}));
    // The id returned on adding removes just that listener; the other two stay.
    c->RemoveListener(id);
    heard.clear();
    c->RunEvent(hit);
    EXPECT_EQ(heard, (std::vector<std::string>{"S:Hit", "bindS:Door"}));
}

// A listener that adds or removes listeners changes the next run, not the one
// being heard.
TEST_F(CirqFixture, ListenersChangedDuringARunApplyFromTheNextRun) {
    auto s = State("A");
    nyxEvent* hit = AddRecEvent(*s, "Hit", EventIdent::Custom, "hit");
    nyxCirq* c = MakeCirq("Door", {s});
    std::vector<std::string> heard;
    // Zero means there is no second listener to remove. The callback captures this variable by
    // reference, so it sees the id stored after both listeners are added.
    int second = 0;
    c->AddEventListener([&](nyxEvent*) {
        heard.push_back("first");
        if (second) {
            c->RemoveListener(second);
            // Resetting the id makes the swap happen once; otherwise each later run would add
            // another "third".
            second = 0;
            c->AddEventListener([&](nyxEvent*) { heard.push_back("third"); });
        }
    });
    second = c->AddEventListener([&](nyxEvent*) { heard.push_back("second"); });
    c->RunEvent(hit);
    EXPECT_EQ(heard, (std::vector<std::string>{"first", "second"}));
    heard.clear();
    c->RunEvent(hit);
    // The removed listener was still heard in the run that removed it, and its replacement is
    // first heard here.
    EXPECT_EQ(heard, (std::vector<std::string>{"first", "third"}));
}

TEST_F(CirqFixture, StoredTriggerRecordSetsTextParams) {
    auto s = State("A");
    nyxEvent* hit = AddRecEvent(*s, "Hit", EventIdent::Custom, "hit");
    nyxCirq* c = MakeCirq("Door", {s});
    // Only param1 is filled in. The unset param3 arrives as an empty string, whereas the trigger
    // block leaves its unset parameters with no value at all.
    nyxEventTrigger t;
    t.eventName = "Hit";
    t.param1 = "x";
    t.Trigger(c);
    EXPECT_EQ(*hit->GetTempVarValue("param1").Get<std::string>(), "x");
    EXPECT_EQ(*hit->GetTempVarValue("param3").Get<std::string>(), "");
    t.eventName = "Gone";
    t.Trigger(c);
    EXPECT_TRUE(log->Contains(LogLevel::Error, "The Event (Gone) is not present in the nyxCirq (Door) (or its current State)"));
}

}  // namespace
}  // namespace cirqtest
