// Walking a node graph of 10,000 nodes from its start to its end in one call:
// once through nodes that only answer their link, once through condition
// nodes that each compare two literal values.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "foundation/FoundationTypes.h"
#include "foundation/nyxGraph.h"
#include "foundation/nyxGraphManager.h"
#include "foundation/nyxGraphNodes.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"

using namespace nyxCommon;

namespace {

constexpr int32_t kNodes = 10000;

// Start, then condition nodes 1 .. kNodes - 1 in a chain; the last one's
// link is open, which ends the walk.
nyxGraphPtr Chain(bool withConditions) {
    std::vector<nyxNodePtr> nodes;
    auto start = std::make_shared<nyxNode_Start>();
    start->id = 0;
    start->outLinkIds = {1};
    nodes.push_back(start);
    for (int32_t i = 1; i < kNodes; ++i) {
        auto n = std::make_shared<nyxNode_Cond>();
        n->id = i;
        n->outLinkIds = {i + 1 < kNodes ? i + 1 : -1, -1};
        if (withConditions) {
            auto c = std::make_shared<nyxCondition>();
            c->aType = 0;
            c->bType = 0;
            c->op = 3;  // <=
            c->aVal->SetValue(platform::Variant(i));
            c->bVal->SetValue(platform::Variant(kNodes));
            n->conditions.push_back(c);
        }
        nodes.push_back(n);
    }
    auto g = std::make_shared<nyxGraph>();
    g->name = "Chain";
    g->data->Serialize(nodes);
    return g;
}

void Walk(benchmark::State& state, bool withConditions) {
    platform::Log::SetConsole(false);
    registerFoundationTypes(platform::Registry::Instance());
    platform::Engine engine;
    platform::SceneObject* o = engine.CreateObject("Bench");
    auto* m = static_cast<nyxGraphManager*>(o->Attach(std::make_unique<nyxGraphManager>(), false));
    nyxGraphPtr g = Chain(withConditions);
    m->graphs = {g};
    engine.FinishCreation({o});
    if (static_cast<int32_t>(g->nodes().size()) != kNodes) state.SkipWithError("graph not rebuilt");

    for (auto _ : state) {
        m->BeginGraph(g);
        benchmark::DoNotOptimize(m->ActiveGraph());
    }
    if (m->ActiveGraph()) state.SkipWithError("walk did not reach the end");
    state.SetItemsProcessed(state.iterations() * kNodes);
    state.counters["ns_per_node"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kNodes,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_GraphWalkLinkNodes(benchmark::State& state) { Walk(state, false); }
void BM_GraphWalkConditionNodes(benchmark::State& state) { Walk(state, true); }

}  // namespace

BENCHMARK(BM_GraphWalkLinkNodes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GraphWalkConditionNodes)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
