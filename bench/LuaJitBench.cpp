// The block-program loop of bench_cirq as a LuaJIT script run by LuaJIT's
// interpreter (its compiler switched off): the fast interpreter the block
// runtime is measured against. A program of its own, since LuaJIT's symbols
// clash with the embedded Lua 5.4's. Run it beside bench_cirq's
// BM_BlockProgram and BM_LuaScript and compare "ns_per_round".

#include <benchmark/benchmark.h>

extern "C" {
#include <luajit-2.1/lauxlib.h>
#include <luajit-2.1/lua.h>
#include <luajit-2.1/luajit.h>
#include <luajit-2.1/lualib.h>
}

#include <cstdint>

namespace {

constexpr int kRounds = 1000;

// The same work and the same table-held variable as bench_cirq's Lua script.
constexpr const char* kScript = R"(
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

int64_t PlainRounds() {
    int64_t sum = 0;
    for (int i = 0; i < kRounds; ++i) {
        sum += 3;
        if (sum > 1000) sum = 0;
    }
    return sum;
}

void BM_LuaJitInterpreter(benchmark::State& state) {
    lua_State* L = luaL_newstate();
    luaL_openlibs(L);
    luaJIT_setmode(L, 0, LUAJIT_MODE_ENGINE | LUAJIT_MODE_OFF);
    if (luaL_dostring(L, kScript) != 0) {
        state.SkipWithError(lua_tostring(L, -1));
        lua_close(L);
        return;
    }
    lua_getglobal(L, "run");
    const int run = luaL_ref(L, LUA_REGISTRYINDEX);
    lua_rawgeti(L, LUA_REGISTRYINDEX, run);
    lua_call(L, 0, 1);
    const bool same = lua_tointeger(L, -1) == PlainRounds();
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
    state.counters["ns_per_round"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kRounds,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_LuaJitInterpreter);

}  // namespace

BENCHMARK_MAIN();
