// 1,000 actors, each of a class with 10 attributes, on characters with a
// persistable object, saved into the SQLite preference store.
//
// BM_ActorFrames (and BM_ActorFramesScale at 100 and 10,000 actors): every frame one attribute of every actor changes (and is
// announced by name to the actor's object) and the engine steps a frame, so
// the actors' frame and late frame steps run. "per_actor" is the cost per
// actor per frame; target under 2 us. BM_ActorFrames_Quiet is the same frame
// without the changes.
// BM_SaveActors: a session save of the 1,000 actors (keys written, slot
// flushed and committed to disk); BM_SaveActors_KeysOnly is the actors' own
// share, their keys written into the pending store. BM_LoadActors: every actor's load from the
// slot (class copy made again, level and attributes read). Target for each:
// under 100 ms.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/ActorWorld.h"
#include "bench/SqliteBaseline.h"

namespace {

using namespace nyxGame;
using actorbench::ActorWorld;
using actorbench::kActors;
using actorbench::kAttributes;

void Frames(benchmark::State& state, bool changes, int count = kActors) {
    ActorWorld world(count);
    if (!world.Ready(state)) return;
    int32_t frame = 0;
    for (auto _ : state) {
        if (changes) {
            // An attribute other than health and experience, back and forth.
            const std::size_t which = 2 + static_cast<std::size_t>(frame % (kAttributes - 2));
            const int32_t by = (frame / (kAttributes - 2)) % 2 == 0 ? 1 : -1;
            for (Actor* a : world.actors) a->actorClass()->attributes()[which]->ChangeSimpleBonus(by);
        }
        world.engine.Step();
        ++frame;
    }
    state.counters["per_actor"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * count,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_ActorFrames(benchmark::State& state) { Frames(state, true); }
// The cost per actor should not grow with their number.
void BM_ActorFramesScale(benchmark::State& state) { Frames(state, true, static_cast<int>(state.range(0))); }
BENCHMARK(BM_ActorFramesScale)->Arg(100)->Arg(10000)->Unit(benchmark::kMicrosecond);
void BM_ActorFrames_Quiet(benchmark::State& state) { Frames(state, false); }
BENCHMARK(BM_ActorFrames)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ActorFrames_Quiet)->Unit(benchmark::kMicrosecond);

void BM_SaveActors(benchmark::State& state) {
    ActorWorld world(static_cast<int>(state.range(0)));
    if (!world.Ready(state)) return;
    GameGlobal::SaveGameSession();
    int32_t round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (Actor* a : world.actors) a->actorClass()->HP()->SetConsumableValue(static_cast<float>(round % 10), nullptr);
        ++round;
        state.ResumeTiming();
        GameGlobal::SaveGameSession();
    }
}
BENCHMARK(BM_SaveActors)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same rows as a save of the actors, written straight through SQLite.
void BM_SaveActors_SqliteBaseline(benchmark::State& state) {
    ActorWorld world(static_cast<int>(state.range(0)));
    if (!world.Ready(state)) return;
    GameGlobal::SaveGameSession();
    const std::string path = (std::filesystem::path(world.dir) / platform::PreferenceStore::kFileName).string();
    std::vector<sqlitebaseline::Row> rows = sqlitebaseline::RowsOf(path);
    platform::PreferenceStore::SetDataDirectory(world.dir);  // the store's own connection closed
    sqlitebaseline::TimeWrites(state, path, std::move(rows));
}
BENCHMARK(BM_SaveActors_SqliteBaseline)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();

// The actors' own share of a save: their keys written into the pending store.
void BM_SaveActors_KeysOnly(benchmark::State& state) {
    ActorWorld world;
    if (!world.Ready(state)) return;
    for (auto _ : state) {
        for (PersistableObject* po : world.persistables) po->Save(platform::Variant(), {});
        state.PauseTiming();
        world.global->PendingKeys().ClearData();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SaveActors_KeysOnly)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LoadActors(benchmark::State& state) {
    ActorWorld world;
    if (!world.Ready(state)) return;
    GameGlobal::SaveGameSession();
    world.global->PendingKeys().ClearData();
    for (auto _ : state) {
        for (PersistableObject* po : world.persistables) po->Load();
        state.PauseTiming();
        // The replaced class copies go at the end of the frame.
        world.engine.Step();
        state.ResumeTiming();
    }
    if (!world.Ready(state)) return;
}
BENCHMARK(BM_LoadActors)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
