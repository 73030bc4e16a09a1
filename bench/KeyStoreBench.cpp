// A slot of 10,000 (and 100,000) keys saved through the key store into the
// SQLite preference store, and restored from disk. Targets: save under 20 ms,
// restore under 10 ms at 10,000 keys. Beside each, the baseline: the same rows
// written and read straight through SQLite with the store's settings.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/NumberText.h"
#include "platform/store/PreferenceStore.h"
#include "services/GameGlobal.h"
#include "services/LoadSave_PrefStore.h"
#include "bench/SqliteBaseline.h"

using nyxGame::GameGlobal;
using platform::PreferenceStore;

namespace {


// The global object without its start-up: only the save front end is used.
class BenchGlobal : public GameGlobal {
public:
    void OnCreated() override { Instance = this; }
};

// A global object with the built-in provider over a scratch data directory.
struct SlotFixture {
    std::string dir;
    platform::Engine engine;
    GameGlobal* global = engine.CreateObject("Global")->AddComponent<BenchGlobal>();
    nyxGame::LoadSave_PrefStore* provider = engine.CreateObject("Provider")->AddComponent<nyxGame::LoadSave_PrefStore>();
    std::vector<std::string> keys;
    int kKeys;

    explicit SlotFixture(int count) : kKeys(count) {
        platform::Log::SetConsole(false);
        std::string pattern = (std::filesystem::temp_directory_path() / "murkhall-bench-XXXXXX").string();
        if (mkdtemp(pattern.data())) dir = pattern;
        PreferenceStore::SetDataDirectory(dir);
        global->loadSaveProvider = provider;
        global->loadSaveSlot = 1;
        global->UpdateMainKey();
        // The families a scene of 2,500 persistable objects would write.
        static const char* kFamilies[] = {".pos", ".hp", ".act", ".name"};
        for (int i = 0; i < kKeys; ++i) keys.push_back("3f2a9c1e-obj" + platform::FormatInt(i / 4) + kFamilies[i % 4]);
    }
    ~SlotFixture() {
        PreferenceStore::SetDataDirectory("");
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    void Write(int generation) {
        for (int i = 0; i < kKeys; ++i) {
            const std::string& k = keys[i];
            switch (i % 4) {
                case 0: GameGlobal::SetVector3Key(k, platform::Vector3(float(i), float(generation), -1.5f)); break;
                case 1: GameGlobal::SetIntKey(k, generation * kKeys + i); break;
                case 2: GameGlobal::SetBoolKey(k, (i + generation) % 2 == 0); break;
                default: GameGlobal::SetStringKey(k, "Guard " + platform::FormatInt(generation)); break;
            }
        }
    }
    void Save() {
        global->PendingKeys().PersistData(global->loadSaveMainKey, *provider);
        provider->Save();
    }
};

void BM_SaveSlot(benchmark::State& state) {
    SlotFixture f(static_cast<int>(state.range(0)));
    int generation = 0;
    f.Write(generation++);
    f.Save();
    for (auto _ : state) {
        state.PauseTiming();
        f.Write(generation++);
        state.ResumeTiming();
        f.Save();
    }
}
BENCHMARK(BM_SaveSlot)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();

std::string StorePath(const SlotFixture& f) {
    return (std::filesystem::path(f.dir) / PreferenceStore::kFileName).string();
}

void BM_SaveSlot_SqliteBaseline(benchmark::State& state) {
    SlotFixture f(static_cast<int>(state.range(0)));
    f.Write(0);
    f.Save();
    std::vector<sqlitebaseline::Row> rows = sqlitebaseline::RowsOf(StorePath(f));
    PreferenceStore::SetDataDirectory(f.dir);  // the store's own connection closed
    sqlitebaseline::TimeWrites(state, StorePath(f), std::move(rows));
}
BENCHMARK(BM_SaveSlot_SqliteBaseline)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RestoreSlot_SqliteBaseline(benchmark::State& state) {
    SlotFixture f(static_cast<int>(state.range(0)));
    f.Write(1);
    f.Save();
    PreferenceStore::SetDataDirectory(f.dir);
    sqlitebaseline::TimeReads(state, StorePath(f));
}
BENCHMARK(BM_RestoreSlot_SqliteBaseline)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RestoreSlot(benchmark::State& state) {
    SlotFixture f(static_cast<int>(state.range(0)));
    f.Write(1);
    f.Save();
    f.global->isSessionRestore = true;
    int64_t sum = 0;
    for (auto _ : state) {
        // From disk: the store is opened again, then every key is read. Closing
        // the open one belongs to the run before and is not timed.
        state.PauseTiming();
        PreferenceStore::SetDataDirectory(f.dir);
        state.ResumeTiming();
        for (int i = 0; i < f.kKeys; ++i) {
            const std::string& k = f.keys[i];
            switch (i % 4) {
                case 0: sum += static_cast<int64_t>(GameGlobal::GetVector3Key(k, {}).x); break;
                case 1: sum += GameGlobal::GetIntKey(k, 0); break;
                case 2: sum += GameGlobal::GetBoolKey(k, false); break;
                default: sum += static_cast<int64_t>(GameGlobal::GetStringKey(k, "").size()); break;
            }
        }
    }
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_RestoreSlot)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
