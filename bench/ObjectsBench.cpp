// Setting up and tearing down scenes of 1,000, 10,000 and 100,000 objects,
// each with two components (one that takes frame steps, one that does not):
// creating them, destroying them during play (marked, removed at the end of
// the frame), unloading their scene and ending the engine with them. The
// figure to read is "per_object"; it should not grow with the scene.

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/NumberText.h"

namespace {

// Pairs with Marker below: this one overrides FrameStep and so gives the engine a call to make per
// object in each frame, while Marker overrides nothing.
class Ticker : public platform::Component {
    NYX_CLASS(Ticker, platform::Component)
public:
    int ticks = 0;
    void FrameStep() override { ++ticks; }
};

class Marker : public platform::Component {
    NYX_CLASS(Marker, platform::Component)
};

// Gives each object its own name, "Object 0" up to count - 1. BM_CreateObjects is the only caller
// that runs this between its two clock readings, so there the building of the names is part of the
// figure.
void Populate(platform::Engine& engine, platform::Scene* scene, int count) {
    for (int i = 0; i < count; ++i) {
        platform::SceneObject* o = engine.CreateObject("Object " + platform::FormatInt(i), scene);
        o->AddComponent<Ticker>();
        o->AddComponent<Marker>();
    }
}

using Clock = std::chrono::steady_clock;
// duration<double> counts in whole seconds by default, the unit SetIterationTime takes.
double Seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

// Call it after the loop, when iterations() is final. The rate divides objects by measured time
// and the invert flips it to seconds per object: 10 iterations of 1,000 objects in 0.02 s are
// 500,000 a second, so 2 microseconds each.
void PerObject(benchmark::State& state) {
    state.counters["per_object"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * static_cast<double>(state.range(0)),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_CreateObjects(benchmark::State& state) {
    platform::LogCapture log(false);
    for (auto _ : state) {
        // A new engine per iteration, made before t0 and destroyed at the end of the body after
        // t1, so neither cost reaches the figure.
        auto engine = std::make_unique<platform::Engine>();
        engine->CreateScene("Bench", 0);
        auto t0 = Clock::now();
        Populate(*engine, nullptr, static_cast<int>(state.range(0)));
        engine->Step();  // their start
        auto t1 = Clock::now();
        state.SetIterationTime(Seconds(t0, t1));
    }
    PerObject(state);
}

void BM_DestroyObjects(benchmark::State& state) {
    platform::LogCapture log(false);
    for (auto _ : state) {
        auto engine = std::make_unique<platform::Engine>();
        engine->CreateScene("Bench", 0);
        Populate(*engine, nullptr, static_cast<int>(state.range(0)));
        // Runs the objects' first frame before the clock starts, so that their start is not
        // charged to destruction.
        engine->Step();
        auto t0 = Clock::now();
        for (platform::SceneObject* o : engine->AllObjects()) engine->Destroy(o);
        // Destroy only marks; this step reaches the end of the frame, where the removal happens,
        // and so must stay before t1.
        engine->Step();
        auto t1 = Clock::now();
        if (!engine->liveObjects().empty()) state.SkipWithError("objects were left after their destruction");
        state.SetIterationTime(Seconds(t0, t1));
    }
    PerObject(state);
}

void BM_UnloadScene(benchmark::State& state) {
    platform::LogCapture log(false);
    for (auto _ : state) {
        auto engine = std::make_unique<platform::Engine>();
        platform::Scene& scene = engine->CreateScene("Bench", 0);
        Populate(*engine, &scene, static_cast<int>(state.range(0)));
        engine->Step();
        auto t0 = Clock::now();
        // No step follows, so the check below expects the objects to be gone as soon as this
        // returns.
        engine->UnloadScene(scene);
        auto t1 = Clock::now();
        if (!engine->liveObjects().empty()) state.SkipWithError("objects were left after the unload");
        state.SetIterationTime(Seconds(t0, t1));
    }
    PerObject(state);
}

void BM_EngineEnd(benchmark::State& state) {
    platform::LogCapture log(false);
    for (auto _ : state) {
        auto engine = std::make_unique<platform::Engine>();
        engine->CreateScene("Bench", 0);
        Populate(*engine, nullptr, static_cast<int>(state.range(0)));
        engine->Step();
        auto t0 = Clock::now();
        // Ends the engine between the clock readings; left to the end of the body, it would happen
        // after t1.
        engine.reset();
        auto t1 = Clock::now();
        state.SetIterationTime(Seconds(t0, t1));
    }
    PerObject(state);
}

// UseManualTime makes the library count only what SetIterationTime reports; otherwise building and
// filling the engine would be measured too.
BENCHMARK(BM_CreateObjects)->Arg(1000)->Arg(10000)->Arg(100000)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DestroyObjects)->Arg(1000)->Arg(10000)->Arg(100000)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UnloadScene)->Arg(1000)->Arg(10000)->Arg(100000)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EngineEnd)->Arg(1000)->Arg(10000)->Arg(100000)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
