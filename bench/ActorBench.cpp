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

#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/NumberText.h"
#include "platform/store/PreferenceStore.h"
#include "platform/core/Registry.h"
#include "rpg/actors/Actor.h"
#include "rpg/actors/ActorAttributesAsset.h"
#include "rpg/actors/ActorClass.h"
#include "rpg/actors/ActorClassesAsset.h"
#include "rpg/actors/ActorsTypes.h"
#include "rpg/actors/ActorCharacter.h"
#include "services/DataAsset.h"
#include "services/GameGlobal.h"
#include "services/LoadSave_PrefStore.h"
#include "services/PersistableObject.h"

namespace {

using namespace nyxGame;

constexpr int kActors = 1000;
constexpr int kAttributes = 10;

// The global object without its start-up: only the save front end is used.
class BenchGlobal : public GameGlobal {
public:
    void OnCreated() override {}
};

struct ActorWorld {
    platform::LogCapture log{false};
    std::string dir;
    platform::Engine engine;
    GameGlobal* global = nullptr;
    std::vector<Actor*> actors;
    std::vector<PersistableObject*> persistables;

    explicit ActorWorld(int count = kActors) {
        static const bool registered = [] {
            registerActorsTypes(platform::Registry::Instance());
            return true;
        }();
        (void)registered;
        std::string pattern = (std::filesystem::temp_directory_path() / "murkhall-actorbench-XXXXXX").string();
        if (mkdtemp(pattern.data())) dir = pattern;
        platform::PreferenceStore::SetDataDirectory(dir);
        engine.CreateScene("Bench", 0);

        global = engine.CreateObject("Global")->AddComponent<BenchGlobal>();
        GameGlobal::Instance = global;
        global->loadSaveProvider = engine.CreateObject("Provider")->AddComponent<LoadSave_PrefStore>();
        global->loadSaveSlot = 1;
        global->UpdateMainKey();

        auto* settings = engine.AddAsset<DataAsset>("Settings");
        auto* attributes = engine.AddAsset<ActorAttributesAsset>("Attributes");
        auto* classes = engine.AddAsset<ActorClassesAsset>("Classes");
        settings->AddAsset(attributes);
        settings->AddAsset(classes);
        global->dataAsset = settings;

        platform::SceneObject* fab = engine.CreateBlueprint("Warrior");
        auto* cls = fab->AddComponent<ActorClass>();
        cls->id = nyxCommon::UniqueID::Create();
        cls->def->screenName = "Warrior";
        for (int i = 0; i < kAttributes; ++i) {
            auto a = std::make_shared<ActorAttribute>();
            a->id = nyxCommon::UniqueID::Create();
            a->def->screenName = "Attribute " + platform::FormatInt(i);
            attributes->attributes.push_back(a);
            auto d = std::make_shared<ActorAttributeData>();
            d->id = a->id->Copy();
            d->baseValue = 10 + i;
            cls->attributesInitData.push_back(d);
        }
        attributes->hpAttribId = attributes->attributes[0]->id->Copy();
        attributes->xpAttribId = attributes->attributes[1]->id->Copy();
        classes->classFabs.emplace_back(fab);

        for (int i = 0; i < count; ++i) {
            platform::SceneObject* o = engine.CreateObject("Character " + platform::FormatInt(i));
            auto* po = o->AddComponent<PersistableObject>();
            po->id = nyxCommon::UniqueID::Create();
            auto* actor = o->AddComponent<Actor>();
            actor->classId = cls->id->Copy();
            actor->persistClass = true;
            o->AddComponent<ActorCharacter>();
            actors.push_back(actor);
            persistables.push_back(po);
        }
        // Start, load (which makes each class), ready.
        engine.Run(4);
    }
    ~ActorWorld() {
        platform::PreferenceStore::SetDataDirectory("");
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    bool Ready(benchmark::State& state) const {
        for (Actor* a : actors) {
            if (!a->actorClass() || a->actorClass()->attributes().size() != kAttributes) {
                state.SkipWithError("an actor has no class with its attributes");
                return false;
            }
        }
        return true;
    }
};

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
    ActorWorld world;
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
BENCHMARK(BM_SaveActors)->Unit(benchmark::kMillisecond)->UseRealTime();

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
