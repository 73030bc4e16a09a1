// Writing and reading back 10,000 variables in the persistence text: once as
// a plain list (read into a new list) and once through a host's local table
// (read back over the same variables, as a load does).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "cirq/CirqTypes.h"
#include "cirq/nyxCirq.h"
#include "platform/core/Engine.h"
#include "platform/core/NumberText.h"
#include "platform/core/Registry.h"

using nyxCirqKit::nyxCirq;
using nyxCirqKit::nyxVar;
using nyxCirqKit::nyxVarPtr;
using platform::Variant;

namespace {

constexpr int kCount = 10000;

// A mix of the plain types as a save holds them.
Variant SampleValue(int i) {
    switch (i % 6) {
        case 0: return Variant(int32_t{i * 7 - 5000});
        case 1: return Variant(static_cast<float>(i) * 0.37f);
        case 2: return Variant(i % 4 == 1);
        case 3: return Variant("quest step " + platform::FormatInt(i));
        case 4: return Variant(platform::Vector3{static_cast<float>(i), 1.5f, -0.25f});
        default: return Variant(platform::Color{0.25f, 0.5f, static_cast<float>(i % 100) / 100.0f, 1});
    }
}

std::vector<nyxVarPtr> SampleList() {
    std::vector<nyxVarPtr> list;
    list.reserve(kCount);
    for (int i = 0; i < kCount; ++i) {
        auto v = std::make_shared<nyxVar>("var" + platform::FormatInt(i));
        v->SetValue(SampleValue(i));
        list.push_back(std::move(v));
    }
    return list;
}

void BM_VarTextListWriteRead(benchmark::State& state) {
    const auto list = SampleList();
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::string text = nyxCirq::EncodeVariables(list, false);
        auto back = nyxCirq::DecodeVariables(text);
        bytes = text.size();
        benchmark::DoNotOptimize(back.data());
    }
    state.counters["textBytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_VarTextListWriteRead)->Unit(benchmark::kMillisecond);

void BM_VarTextLocalWriteRead(benchmark::State& state) {
    nyxCirqKit::registerCirqTypes(platform::Registry::Instance());
    platform::Engine engine;
    platform::SceneObject* o = engine.CreateObject("Bench");
    nyxCirq* host = o->AddComponent<nyxCirq>();
    for (int i = 0; i < kCount; ++i) host->SetLocalVarValue("var" + platform::FormatInt(i), SampleValue(i), true);
    for (auto _ : state) {
        std::string text = host->EncodeLocalVariables(false);
        bool ok = host->DecodeLocalVariables(text);
        benchmark::DoNotOptimize(ok);
    }
}
BENCHMARK(BM_VarTextLocalWriteRead)->Unit(benchmark::kMillisecond);

}  // namespace
