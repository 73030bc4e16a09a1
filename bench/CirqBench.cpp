// One event chain of simple blocks against the same work as a plain C++ loop
// and as a Lua script, and the per-frame cost of idle scripted objects.
//
// The work: 1,000 rounds of "sum = sum + 3; if sum > 1000 then sum = 0", with
// sum a variable of the object. The block program nests a repeat of 100 in a
// repeat of 10: a single repeat of 1,000 reaches the loops' round cap, which
// reports a possible dead loop and switches the loop off for later runs.

#include <benchmark/benchmark.h>

#include <lua5.4/lua.hpp>

#include <cstdint>
#include <memory>
#include <string>

#include "blocks/BlockTypes.h"
#include "blocks/CompareBlocks.h"
#include "blocks/FlowControlBlocks.h"
#include "blocks/NumberBlocks.h"
#include "blocks/VariableBlocks.h"
#include "cirq/CommonEvents.h"
#include "cirq/nyxCirq.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/NumberText.h"
#include "platform/core/Registry.h"

namespace {

using namespace nyxCirqKit;

constexpr int kOuter = 10;
constexpr int kInner = 100;
constexpr int kRounds = kOuter * kInner;
constexpr int32_t kStep = 3;
constexpr int32_t kLimit = 1000;

void RegisterOnce() {
    static const bool done = [] {
        registerBlockTypes(platform::Registry::Instance());
        return true;
    }();
    (void)done;
}

void Link(nyxBlock* container, std::initializer_list<nyxBlock*> children) {
    nyxBlock* prev = nullptr;
    for (nyxBlock* b : children) {
        b->owner = container;
        b->prev = prev;
        if (prev) prev->next = b;
        else if (container) container->child = b;
        prev = b;
    }
}

template <class T> T* IntConst(nyxEvent& e, int32_t v) {
    T* b = e.AddBlock<T>();
    b->value = v;
    return b;
}

GetLocalVar_asInt_nyxBlock* ReadSum(nyxEvent& e) {
    auto* b = e.AddBlock<GetLocalVar_asInt_nyxBlock>();
    b->varName = "sum";
    return b;
}

// The "Go" event: repeat 10 { repeat 100 { sum = sum + 3; if sum > 1000 { sum = 0 } } }.
std::shared_ptr<nyxEvent> CountingEvent() {
    auto e = std::make_shared<CustomEvent>();
    e->name = "Go";
    e->uniqueIdent = EventIdent::Custom;

    auto* outer = e->AddBlock<RepeatCountLoop_nyxBlock>();
    outer->count = IntConst<Int_Value>(*e, kOuter);
    outer->counterName = "outer";
    auto* inner = e->AddBlock<RepeatCountLoop_nyxBlock>();
    inner->count = IntConst<Int_Value>(*e, kInner);
    inner->counterName = "inner";

    auto* add = e->AddBlock<SetLocalVar_nyxBlock>();
    add->varName = "sum";
    auto* plus = e->AddBlock<Int_A_plus_B_nyxBlock>();
    plus->a = ReadSum(*e);
    plus->b = IntConst<Int_Value>(*e, kStep);
    add->toValue = plus;

    auto* over = e->AddBlock<IfCondition_nyxBlock>();
    auto* bigger = e->AddBlock<IsBiggerComparison_nyxBlock>();
    bigger->var1 = ReadSum(*e);
    bigger->var2 = IntConst<Int_Value>(*e, kLimit);
    over->val = bigger;
    auto* reset = e->AddBlock<SetLocalVar_nyxBlock>();
    reset->varName = "sum";
    reset->toValue = IntConst<Int_Value>(*e, 0);

    Link(over, {reset});
    Link(inner, {add, over});
    Link(outer, {inner});
    e->firstBlock = outer;
    return e;
}

// A scripted component on a new object; an empty start event keeps it on
// until it has started, so its blocks are initialised as in a scene.
nyxCirq* MakeCirq(platform::Engine& engine, const std::string& name, std::shared_ptr<nyxEvent> program,
                  bool withStart) {
    auto s = std::make_shared<nyxState>("Idle");
    s->AddEvent(std::move(program), nullptr);
    if (withStart) {
        auto start = std::make_shared<StartEvent>();
        start->name = "Start";
        start->uniqueIdent = EventIdent::Start;
        s->AddEvent(start, nullptr);
    }
    platform::SceneObject* o = engine.CreateObject(name);
    auto c = std::make_unique<nyxCirq>();
    c->states = {s};
    return static_cast<nyxCirq*>(o->Attach(std::move(c), true));
}

int32_t PlainRounds(int32_t sum) {
    for (int o = 0; o < kOuter; ++o) {
        for (int i = 0; i < kInner; ++i) {
            sum = sum + kStep;
            if (sum > kLimit) sum = 0;
            benchmark::DoNotOptimize(sum);
        }
    }
    return sum;
}

void PerRound(benchmark::State& state) {
    state.counters["ns_per_round"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kRounds,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_BlockProgram(benchmark::State& state) {
    RegisterOnce();
    platform::LogCapture log(false);
    platform::Engine engine;
    engine.CreateScene("Bench", 0);
    nyxCirq* cirq = MakeCirq(engine, "Counter", CountingEvent(), true);
    cirq->SetLocalVarValue("sum", platform::Variant(int32_t{0}));
    engine.Step();
    nyxEvent* go = cirq->GetEvent("Go");

    // One checked run before timing: the same result as the plain loop, no errors.
    cirq->RunEvent(go);
    const platform::Variant once = cirq->GetLocalVarValue("sum");
    if (once != platform::Variant(PlainRounds(0)) || log.Count(platform::LogLevel::Error) != 0) {
        state.SkipWithError("the block program did not compute the plain loop's result");
        return;
    }
    for (auto _ : state) cirq->RunEvent(go);
    if (log.Count(platform::LogLevel::Error) != 0) state.SkipWithError("the block program logged an error");
    PerRound(state);
}
BENCHMARK(BM_BlockProgram);

void BM_PlainLoop(benchmark::State& state) {
    int32_t sum = 0;
    for (auto _ : state) sum = PlainRounds(sum);
    benchmark::DoNotOptimize(sum);
    PerRound(state);
}
BENCHMARK(BM_PlainLoop);

// The variable lives in a table, as the object's variable does in its store.
constexpr const char* kLuaScript = R"(
local vars = { sum = 0 }
function run()
  for o = 1, 10 do
    for i = 1, 100 do
      vars.sum = vars.sum + 3
      if vars.sum > 1000 then vars.sum = 0 end
    end
  end
  return vars.sum
end
)";

void BM_LuaScript(benchmark::State& state) {
    lua_State* L = luaL_newstate();
    luaL_openlibs(L);
    if (luaL_dostring(L, kLuaScript) != LUA_OK) {
        state.SkipWithError(lua_tostring(L, -1));
        lua_close(L);
        return;
    }
    lua_getglobal(L, "run");
    const int run = luaL_ref(L, LUA_REGISTRYINDEX);
    lua_rawgeti(L, LUA_REGISTRYINDEX, run);
    lua_call(L, 0, 1);
    const bool same = lua_tointeger(L, -1) == PlainRounds(0);
    lua_pop(L, 1);
    if (!same) {
        state.SkipWithError("the script did not compute the plain loop's result");
        lua_close(L);
        return;
    }
    for (auto _ : state) {
        lua_rawgeti(L, LUA_REGISTRYINDEX, run);
        lua_call(L, 0, 1);
        lua_pop(L, 1);
    }
    lua_close(L);
    PerRound(state);
}
BENCHMARK(BM_LuaScript);

// Objects whose program only reacts to a custom event: the component is off,
// and a frame should cost them next to nothing, however many there are.
void BM_IdleObjects(benchmark::State& state) {
    RegisterOnce();
    platform::LogCapture log(false);
    platform::Engine engine;
    engine.CreateScene("Bench", 0);
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        auto e = std::make_shared<CustomEvent>();
        e->name = "Poke";
        e->uniqueIdent = EventIdent::Custom;
        MakeCirq(engine, "Idle" + platform::FormatInt(i), std::move(e), false);
    }
    engine.Step();
    for (auto _ : state) engine.Step();
    state.counters["ns_per_object_frame"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * count,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_IdleObjects)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
