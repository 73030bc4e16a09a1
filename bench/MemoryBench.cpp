// Memory held per object, counted by a replaced global operator new: an idle
// scripted object (a program that only reacts to a custom event, as in
// bench_cirq's BM_IdleObjects) and a character whose actor has a class of 10
// attributes (as in bench_actor), each after its start and load. The figures
// are "bytes_per_object" (as the allocator hands them out) and
// "allocs_per_object" (blocks still held); the time is not the point.

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstdlib>
#include <new>

#include "bench/ActorWorld.h"
#include "blocks/BlockTypes.h"
#include "cirq/CommonEvents.h"
#include "cirq/nyxCirq.h"

namespace {

// Live blocks and their usable sizes, counted on the main thread only.
thread_local bool t_counting = false;
long long g_liveBlocks = 0;
long long g_liveBytes = 0;

void* Allocate(std::size_t size) {
    void* p = std::malloc(size ? size : 1);
    if (!p) throw std::bad_alloc();
    if (t_counting) {
        ++g_liveBlocks;
        g_liveBytes += static_cast<long long>(malloc_usable_size(p));
    }
    return p;
}

void Release(void* p) {
    if (!p) return;
    if (t_counting) {
        --g_liveBlocks;
        g_liveBytes -= static_cast<long long>(malloc_usable_size(p));
    }
    std::free(p);
}

}  // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void operator delete(void* p) noexcept { Release(p); }
void operator delete[](void* p) noexcept { Release(p); }
void operator delete(void* p, std::size_t) noexcept { Release(p); }
void operator delete[](void* p, std::size_t) noexcept { Release(p); }

namespace {

using namespace nyxCirqKit;

constexpr int kObjects = 1000;

struct Held {
    long long blocks;
    long long bytes;
};
Held Now() { return {g_liveBlocks, g_liveBytes}; }

void Report(benchmark::State& state, Held before, Held after) {
    state.counters["bytes_per_object"] = static_cast<double>(after.bytes - before.bytes) / kObjects;
    state.counters["allocs_per_object"] = static_cast<double>(after.blocks - before.blocks) / kObjects;
}

void MakeIdle(platform::Engine& engine, int i) {
    auto e = std::make_shared<CustomEvent>();
    e->name = "Poke";
    e->uniqueIdent = EventIdent::Custom;
    auto s = std::make_shared<nyxState>("Idle");
    s->AddEvent(std::move(e), nullptr);
    platform::SceneObject* o = engine.CreateObject("Idle" + platform::FormatInt(i));
    auto c = std::make_unique<nyxCirq>();
    c->states = {s};
    o->Attach(std::move(c), true);
}

void BM_IdleScriptedObjectMemory(benchmark::State& state) {
    registerBlockTypes(platform::Registry::Instance());
    for (auto _ : state) {
        platform::LogCapture log(false);
        platform::Engine engine;
        engine.CreateScene("Bench", 0);
        MakeIdle(engine, -1);  // the first of its kind makes what all share
        engine.Step();
        t_counting = true;
        const Held before = Now();
        for (int i = 0; i < kObjects; ++i) MakeIdle(engine, i);
        engine.Step();
        const Held after = Now();
        t_counting = false;
        Report(state, before, after);
    }
}
BENCHMARK(BM_IdleScriptedObjectMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_ActorMemory(benchmark::State& state) {
    for (auto _ : state) {
        actorbench::ActorWorld world(1);
        t_counting = true;
        const Held before = Now();
        world.AddActors(kObjects);
        world.engine.Run(4);
        const Held after = Now();
        t_counting = false;
        if (!world.Ready(state)) return;
        Report(state, before, after);
    }
}
BENCHMARK(BM_ActorMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
