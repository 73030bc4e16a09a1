/*
 * Runs blocks inside a real event so that tests can watch them. SetUp registers the test block
 * types and makes the "Go" event; the value makers add holders to that event; Build links the
 * tested blocks into its chain, attaches a component and steps one frame. GlobalStore has to come
 * before Build, which hands the component whatever globals holds at that moment. Recording blocks
 * reach the fixture's runs list through a static pointer that is valid between SetUp and TearDown.
 */
#include "tests/blocks/BlockTestUtil.h"

#include "cirq/nyxCirqGlobal.h"

namespace blocktest {

std::vector<std::string>* RecordBlock::sink = nullptr;

BlockReturn RecordBlock::Run(BlockReturn) {
    std::string entry = tag;
    // The value is read at the moment of the run, so the list shows how it changes along the
    // chain. Tag "a" with a watched value whose text is "5" gives "a=5"; without a watch name the
    // entry is plain "a".
    if (!watch.empty() && owningEvent) entry += "=" + owningEvent->GetTempVarValue(watch).ToText();
    if (sink) sink->push_back(entry);
    return ret;
}

BlockReturn SetTempOnce::Run(BlockReturn) {
    if (!done) owningEvent->SetTempVarValue(name, to);
    done = true;
    return BlockReturn::OK;
}

void BlockFixture::SetUp() {
    EngineFixture::SetUp();
    auto& r = platform::Registry::Instance();
    registerBlockTypes(r);
    r.Class<RecordBlock>("nyxCirqKit.Test_RecordBlock", "nyxCirq");
    r.Class<SetTempOnce>("nyxCirqKit.Test_SetTempOnce", "nyxCirq");
    r.Class<CountingBool>("nyxCirqKit.Test_CountingBool", "nyxCirq");
    RecordBlock::sink = &runs;
    evt = std::make_shared<CustomEvent>();
    evt->name = "Go";
    evt->uniqueIdent = EventIdent::Custom;
}

void BlockFixture::TearDown() {
    EngineFixture::TearDown();
    // The pointer is static but runs dies with the fixture, so it must not outlive this test.
    // Clearing it after the engine's teardown keeps the list reachable until then.
    RecordBlock::sink = nullptr;
}

Int_Value* BlockFixture::Int(int32_t v) {
    auto* b = Add<Int_Value>();
    b->value = v;
    return b;
}

Float_Value* BlockFixture::Flt(float v) {
    auto* b = Add<Float_Value>();
    b->value = v;
    return b;
}

Bool_Value* BlockFixture::Bool(bool v) {
    auto* b = Add<Bool_Value>();
    b->value = v;
    return b;
}

String_Value* BlockFixture::Str(std::string v) {
    auto* b = Add<String_Value>();
    b->value = std::move(v);
    return b;
}

SystemObject_Value* BlockFixture::Any(Variant v) {
    auto* b = Add<SystemObject_Value>();
    b->value = std::move(v);
    return b;
}

RecordBlock* BlockFixture::Rec(std::string tag, BlockReturn ret, std::string watch) {
    auto* b = Add<RecordBlock>();
    b->tag = std::move(tag);
    b->ret = ret;
    b->watch = std::move(watch);
    return b;
}

namespace {
nyxBlock* Link(const std::vector<nyxBlock*>& blocks) {
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        // Both links are rewritten for each listed block, with null at the two ends: for {a, b,
        // c}, b gets prev a and next c. An empty list yields a null first block.
        blocks[i]->prev = i > 0 ? blocks[i - 1] : nullptr;
        blocks[i]->next = i + 1 < blocks.size() ? blocks[i + 1] : nullptr;
    }
    return blocks.empty() ? nullptr : blocks.front();
}
}  // namespace

void BlockFixture::Children(nyxBlock& container, const std::vector<nyxBlock*>& blocks) {
    container.child = Link(blocks);
    for (nyxBlock* b : blocks) b->owner = &container;
}

nyxCirq* BlockFixture::Build(const std::vector<nyxBlock*>& chain, std::vector<nyxVarPtr> vars) {
    evt->firstBlock = Link(chain);
    auto state = std::make_shared<nyxState>("Idle");
    state->AddEvent(evt, nullptr);
    // An empty start event keeps the component on until it has started, so
    // that its blocks are initialised as in a running scene.
    auto start = std::make_shared<StartEvent>();
    start->name = "Start";
    start->uniqueIdent = EventIdent::Start;
    state->AddEvent(start, nullptr);
    platform::SceneObject* o = engine->CreateObject("Obj");
    auto c = std::make_unique<nyxCirq>();
    c->states = {state};
    c->vars = std::move(vars);
    c->nyxCirqGlobalBlueprint = globals;
    cirq = static_cast<nyxCirq*>(o->Attach(std::move(c), true));
    Frames(1);
    return cirq;
}

void BlockFixture::GlobalStore(std::vector<nyxVarPtr> vars) {
    globals = engine->CreateBlueprint("GlobalsBP");
    globals->AddComponent<nyxCirqGlobal>()->vars = std::move(vars);
}

nyxCirq* BlockFixture::Other(const std::string& name, std::vector<nyxVarPtr> vars) {
    platform::SceneObject* o = engine->CreateObject(name);
    auto c = std::make_unique<nyxCirq>();
    c->vars = std::move(vars);
    return static_cast<nyxCirq*>(o->Attach(std::move(c), true));
}

std::string BlockFixture::Line(const std::string& menuPath, const std::string& message) {
    // The object, state and event names repeat those set in Build and SetUp; renaming one there
    // makes every LoggedError check miss.
    return "[" + menuPath + "] in [Obj/Idle/Go]: " + message;
}

bool BlockFixture::LoggedError(const std::string& menuPath, const std::string& message) const {
    return log->Contains(LogLevel::Error, Line(menuPath, message));
}

nyxVarPtr BlockFixture::Var(const std::string& name, const Variant& value) {
    auto v = std::make_shared<nyxVar>(name);
    v->SetValue(value);
    return v;
}

}  // namespace blocktest
