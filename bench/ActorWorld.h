/*
 * Constructing an ActorWorld points the preference store at a new scratch directory, fills the
 * settings asset, creates the characters and runs the engine so that every actor can load its
 * class. A benchmark then calls Ready before timing and works through engine, actors and
 * persistables, where entries at the same index belong to one character. GameGlobal::Instance and
 * the store's data directory are shared by the whole process, so two worlds must not be alive at
 * once.
 */
#pragma once
// The actor benchmarks' world: a class of 10 attributes in the settings, and
// characters with a persistable object, an actor of that class and a
// controller, saved into the SQLite preference store in a scratch directory.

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

namespace actorbench {

using namespace nyxGame;

inline constexpr int kActors = 1000;
inline constexpr int kAttributes = 10;

// The global object without its start-up: only the save front end is used.
class BenchGlobal : public GameGlobal {
public:
    void OnCreated() override {}
};

struct ActorWorld {
    // Declared before engine, so it is constructed first and destroyed after it, covering the
    // engine's whole life.
    platform::LogCapture log{false};
    std::string dir;
    platform::Engine engine;
    GameGlobal* global = nullptr;
    std::vector<Actor*> actors;
    std::vector<PersistableObject*> persistables;
    // The component on the blueprint, not the class an actor plays with; that one is reached
    // through actorClass().
    ActorClass* cls = nullptr;

    explicit ActorWorld(int count = kActors) {
        // A function-local static runs its initialiser once per process, however many worlds the
        // benchmarks build.
        static const bool registered = [] {
            registerActorsTypes(platform::Registry::Instance());
            return true;
        }();
        (void)registered;
        // mkdtemp overwrites the X's in place, so the pattern has to be a writable string and
        // holds the real name afterwards.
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
        cls = fab->AddComponent<ActorClass>();
        cls->id = nyxCommon::UniqueID::Create();
        cls->def->screenName = "Warrior";
        for (int i = 0; i < kAttributes; ++i) {
            auto a = std::make_shared<ActorAttribute>();
            a->id = nyxCommon::UniqueID::Create();
            a->def->screenName = "Attribute " + platform::FormatInt(i);
            attributes->attributes.push_back(a);
            auto d = std::make_shared<ActorAttributeData>();
            // The class data refers to its attribute by an equal id, not by pointer. Base values
            // run from 10 to 19.
            d->id = a->id->Copy();
            d->baseValue = 10 + i;
            cls->attributesInitData.push_back(d);
        }
        // Indices 0 and 1 become health and experience, which is why Frames in the actor benchmark
        // starts its changes at index 2.
        attributes->hpAttribId = attributes->attributes[0]->id->Copy();
        attributes->xpAttribId = attributes->attributes[1]->id->Copy();
        classes->classFabs.emplace_back(fab);

        // Comes after the class setup because AddActors copies cls->id.
        AddActors(count);
        // Start, load (which makes each class), ready.
        engine.Run(4);
    }
    // Characters of the class; their start and load follow in the next frames.
    void AddActors(int count) {
        // Numbering goes on from the actors already present: adding 100 to a world of 1,000 names
        // them 1000 to 1099.
        const int first = static_cast<int>(actors.size());
        for (int i = first; i < first + count; ++i) {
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
    }
    // The store is pointed elsewhere before its directory is deleted. The error_code overload
    // keeps a failed delete from throwing out of the destructor.
    ~ActorWorld() {
        platform::PreferenceStore::SetDataDirectory("");
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    // On false the benchmark is already marked as skipped, and the caller must return without
    // timing. A world with no actors counts as ready.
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

}  // namespace actorbench
