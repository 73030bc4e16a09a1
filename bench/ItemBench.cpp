// A bag of 200 stacks and 1,000 objects switched by the player's distance.
//
// BM_BagAddRemove: one unit joins the last of 200 stacks and leaves again
// (the stacking walk passes every entry); BM_BagSort: the 200 entries'
// slots reversed, then compacted. Target for each: under 50 us.
// BM_BagSave / BM_BagLoad: the bag's keys written into the pending store,
// and the bag rebuilt from them (200 copies made). Target: under 2 ms.
// BM_DistanceActivationFrame: one engine frame with 1,000 objects that
// each check the player's distance at the default interval, their checks
// spread over the frames as objects started at different times would be.
// Target: under 0.2 ms per frame.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/NumberText.h"
#include "platform/core/Registry.h"
#include "rpg/actors/ActorCharacter.h"
#include "rpg/actors/Player.h"
#include "rpg/items/DistanceBasedActivation.h"
#include "rpg/items/Item.h"
#include "rpg/items/ItemBag.h"
#include "rpg/items/ItemsAsset.h"
#include "rpg/items/ItemsTypes.h"
#include "services/DataAsset.h"
#include "services/GameGlobal.h"
#include "tests/services/MemorySaveStore.h"

namespace {

using namespace nyxGame;

constexpr int kStacks = 200;
constexpr int kObjects = 1000;

class BenchGlobal : public GameGlobal {
public:
    void OnCreated() override { Instance = this; }
};

struct ItemWorld {
    platform::LogCapture log{false};
    platform::Engine engine;
    ItemsAsset* items = nullptr;
    ItemBag* bag = nullptr;
    std::vector<Item*> definitions;

    ItemWorld() {
        static const bool registered = [] {
            registerItemsTypes(platform::Registry::Instance());
            return true;
        }();
        (void)registered;
        engine.CreateScene("Bench", 0);
        auto* global = engine.CreateObject("Global")->AddComponent<BenchGlobal>();
        global->loadSaveProvider = engine.CreateObject("Provider")->AddComponent<servicestest::MemoryProvider>();
        global->loadSaveSlot = 1;
        global->UpdateMainKey();
        auto* settings = engine.AddAsset<DataAsset>("Settings");
        items = engine.AddAsset<ItemsAsset>("Items");
        items->storageMethod = ItemsAsset::StorageMethod::Unlimited;
        items->autoPickItemDisableDistance = 0;
        settings->AddAsset(items);
        global->dataAsset = settings;
        for (int i = 0; i < kStacks; ++i) {
            platform::SceneObject* fab = engine.CreateBlueprint("Item " + platform::FormatInt(i));
            auto* it = fab->AddComponent<Item>();
            it->blueprintId = nyxCommon::UniqueID::Create();
            it->maxStack = 99;
            items->itemFabs.emplace_back(fab);
            definitions.push_back(it);
        }
        bag = engine.CreateObject("Bag")->AddComponent<ItemBag>();
        engine.Run(1);
        for (Item* it : definitions) bag->AddItemToBag(it, -1);
        engine.Run(3);
    }
};

void BM_BagAddRemove(benchmark::State& state) {
    ItemWorld w;
    Item* last = w.definitions.back();
    for (auto _ : state) {
        w.bag->AddItemToBag(last, -1);
        w.bag->RemoveItemFromBag(last, ItemBag::ItemDropOption::andDestroy, true);
    }
    state.SetLabel("one add and one remove");
}
BENCHMARK(BM_BagAddRemove)->Unit(benchmark::kMicrosecond);

void BM_BagSort(benchmark::State& state) {
    ItemWorld w;
    for (auto _ : state) {
        state.PauseTiming();
        int32_t n = static_cast<int32_t>(w.bag->items().size());
        for (const auto& e : w.bag->items()) e->slot = 2 * n--;
        state.ResumeTiming();
        w.bag->Sort();
    }
}
BENCHMARK(BM_BagSort)->Unit(benchmark::kMicrosecond);

void BM_BagSave(benchmark::State& state) {
    ItemWorld w;
    for (auto _ : state) w.bag->Save("bench");
}
BENCHMARK(BM_BagSave)->Unit(benchmark::kMicrosecond);

void BM_BagLoad(benchmark::State& state) {
    ItemWorld w;
    w.bag->Save("bench");
    for (auto _ : state) {
        w.bag->Load("bench");
        state.PauseTiming();
        w.engine.Run(1);  // the replaced copies go
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BagLoad)->Unit(benchmark::kMicrosecond);

void BM_DistanceActivationFrame(benchmark::State& state) {
    platform::LogCapture log{false};
    platform::Engine engine;
    engine.CreateScene("Bench", 0);
    auto* player = engine.CreateObject("Player")->AddComponent<ActorCharacter>();
    Player::Instance = player;
    Player::IsReady = true;
    for (int i = 0; i < kObjects; ++i) {
        platform::SceneObject* o = engine.CreateObject("Thing");
        o->transform().SetPosition({static_cast<float>(i % 40), 0, static_cast<float>(i / 40)});
        auto* d = o->AddComponent<DistanceBasedActivation>();
        d->inactivePlayerDistance = 30;
    }
    engine.Run(2);
    // Each object's next check at its own moment within the interval.
    int i = 0;
    for (DistanceBasedActivation* d : engine.FindObjectsOfType<DistanceBasedActivation>()) {
        d->checkTime = static_cast<float>(engine.time().time) + 10.0f * static_cast<float>(i++) / kObjects;
    }
    for (auto _ : state) engine.Step();
    Player::Instance = nullptr;
    Player::IsReady = false;
}
BENCHMARK(BM_DistanceActivationFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
