// Finding scene objects by name and by tag in scenes of 1,000 and 100,000
// objects: the cost should not grow with the scene.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/NumberText.h"

using platform::Engine;
using platform::SceneObject;

namespace {

constexpr int kTags = 10;

// Every object has its own name; tags go round ten names, and every other run
// of ten objects is switched off, so the first object of a tag is inactive and
// a tag lookup has to pass it.
struct Scene {
    std::unique_ptr<Engine> engine;
    std::vector<std::string> names;  // probed names, spread over the scene
    std::vector<std::string> tags;

    explicit Scene(int count) {
        platform::Log::SetConsole(false);
        engine = std::make_unique<Engine>();
        for (int t = 0; t < kTags; ++t) tags.push_back("Tag " + platform::FormatInt(t));
        for (int i = 0; i < count; ++i) {
            SceneObject* o = engine->CreateObject("Object " + platform::FormatInt(i));
            o->SetTag(tags[i % kTags]);
            if ((i / kTags) % 2 == 0) o->SetActive(false);
        }
        for (int k = 0; k < 64; ++k) names.push_back("Object " + platform::FormatInt((count / 64) * k + count / 128));
    }
};

// Built once and left standing at exit: tearing a large scene down is not
// what is measured here.
Scene& SceneOf(int count) {
    static Scene* small = new Scene(1000);
    static Scene* large = new Scene(100000);
    return count == 1000 ? *small : *large;
}

void BM_FindByName(benchmark::State& state) {
    Scene& s = SceneOf(static_cast<int>(state.range(0)));
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(s.engine->Find(s.names[i++ & 63], true));
    }
}
BENCHMARK(BM_FindByName)->Arg(1000)->Arg(100000);

void BM_FindActiveByName(benchmark::State& state) {
    Scene& s = SceneOf(static_cast<int>(state.range(0)));
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(s.engine->Find(s.names[i++ & 63]));
    }
}
BENCHMARK(BM_FindActiveByName)->Arg(1000)->Arg(100000);

void BM_FindWithTag(benchmark::State& state) {
    Scene& s = SceneOf(static_cast<int>(state.range(0)));
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(s.engine->FindWithTag(s.tags[i++ % kTags]));
    }
}
BENCHMARK(BM_FindWithTag)->Arg(1000)->Arg(100000);

void BM_FindMissingName(benchmark::State& state) {
    Scene& s = SceneOf(static_cast<int>(state.range(0)));
    const std::string missing = "Nobody";
    for (auto _ : state) {
        benchmark::DoNotOptimize(s.engine->Find(missing, true));
    }
}
BENCHMARK(BM_FindMissingName)->Arg(1000)->Arg(100000);

}  // namespace

BENCHMARK_MAIN();
