// Rebuilding a scripted component from a stored program of 1,000 blocks: the
// work every scripted object does once when its scene loads.
#include <benchmark/benchmark.h>

#include <memory>

#include "blocks/BlockTypes.h"
#include "cirq/nyxCirq.h"
#include "cirq/nyxCirqData.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "tools/ProgramBuilder.h"

namespace {

using nlohmann::json;

// 250 rounds of "set ticks to ticks + 1": four blocks each.
json Program() {
    json blocks = json::array();
    for (int i = 0; i < 250; ++i) {
        blocks.push_back(
            {{"block", "nyxCirqKit.SetLocalVar_nyxBlock"},
             {"fields",
              {{"varName", "ticks"},
               {"toValue",
                {{"block", "nyxCirqKit.Int_A_plus_B_nyxBlock"},
                 {"fields",
                  {{"a", {{"block", "nyxCirqKit.GetLocalVar_asInt_nyxBlock"}, {"fields", {{"varName", "ticks"}}}}},
                   {"b", 1}}}}}}}});
    }
    // One state with one event that holds all the blocks, which is why the benchmark takes only
    // the front state.
    return json::array({{{"state", "Idle"},
                         {"events", json::array({{{"event", "nyxCirqKit.UpdateEvent"}, {"name", "Tick"}, {"blocks", blocks}}})}}});
}

void BM_RebuildThousandBlocks(benchmark::State& state) {
    // The library may call this function several times while it settles on an iteration count; the
    // static limits registration to the first call.
    static const bool once = [] {
        nyxCirqKit::registerBlockTypes(platform::Registry::Instance());
        return true;
    }();
    (void)once;
    platform::Log::SetConsole(false);
    platform::Engine engine;
    nyxtools::BuildReport report;
    auto states = nyxtools::BuildProgram(Program(), "bench", report);
    // Built and serialized once, before the loop, so the iterations share one record and start
    // from its copies.
    auto record = nyxCirqKit::nyxCirqData::Serialize(states.front()->Events(nullptr));
    std::size_t blocks = record->blockTypes.size();
    for (auto _ : state) {
        state.PauseTiming();
        auto* obj = engine.CreateObject("Scripted");
        auto cirq = std::make_unique<nyxCirqKit::nyxCirq>();
        auto st = std::make_shared<nyxCirqKit::nyxState>("Idle");
        st->data = record->Copy();
        cirq->states.push_back(st);
        state.ResumeTiming();
        // The only timed call: the component arrives with just its stored data, and the object
        // takes ownership of it.
        obj->Attach(std::move(cirq), true);
        state.PauseTiming();
        // Removed untimed in each iteration, so objects do not pile up in the shared engine.
        engine.DestroyNow(obj);
        state.ResumeTiming();
    }
    state.counters["blocks"] = static_cast<double>(blocks);
    // Seconds per block, despite the scale in the name: 1,000 blocks over 200 iterations in 0.1 s
    // give 2,000,000 a second, inverted to 0.0000005, which the console shows as 500n.
    state.counters["ns_per_block"] = benchmark::Counter(static_cast<double>(blocks) * static_cast<double>(state.iterations()),
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RebuildThousandBlocks)->Unit(benchmark::kMicrosecond);

}  // namespace
BENCHMARK_MAIN();
